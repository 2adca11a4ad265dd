#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/search/folder_table.h"

namespace tf {

// "Dirdata.dat": two lines per slot of the folder table, in slot order, each ended by CR LF:
// the slot's index as a decimal number, then its path. Empty slots are written too ("0" and an
// empty line). Nothing when a path holds a line break: such a file would read back as other folders.
std::optional<std::string> FolderTableText(const FolderTable& table);

// Reads the lines in pairs (an unpaired last line is ignored). A first line that is not a number
// ends the reading: the slots not filled stay empty. Records point at slots by position, so a path
// goes into the slot of its pair whatever number stands above it. Nothing, with the reason in
// Error, when a path stands twice, and for what the writer never writes and a damaged file would
// load as another folder: a path that does not end in "/" or holds a zero byte, or a file that
// ends inside a line.
std::optional<FolderTable> ParseFolderTableText(std::string_view text, std::string& error);

}  // namespace tf
