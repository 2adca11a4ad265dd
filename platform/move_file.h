#pragma once
#include <string>
#include <string_view>

namespace tf {

// Writes every byte to Fd, going on after short and interrupted writes. False on any other error.
bool WriteAll(int fd, std::string_view bytes);

// Moves or renames a regular file, copying it across file systems; never replaces an existing target.
// False (and the source untouched, no partial target) on any failure; folders and symbolic links are refused.
bool MoveFileCopyAllowed(const std::string& oldName, const std::string& newName);

// The ways MoveFileCopyAllowed can take; the forced ones exist so tests can reach the fallbacks.
enum class MoveRoute { Automatic, LinkThenUnlink, CopyThenDelete };
bool MoveFileByRoute(const std::string& oldName, const std::string& newName, MoveRoute route);

}  // namespace tf
