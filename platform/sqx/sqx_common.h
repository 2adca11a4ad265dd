#pragma once
// Helpers shared by the archiver library's entry points (library side only).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sqx/sqx_records.h"

namespace sqx {

// The result code for a system error number of a failed file operation; Fallback when none fits.
int32_t CodeOfErrno(int error, int32_t fallback);
// The result code for a libzip error (its own code and the system error beside it).
int32_t CodeOfZipError(int zipError, int systemError, int32_t fallback);

// The text of a fixed field up to its first NUL, never reading past the field.
std::string FieldText(const char* field, size_t size);
// Copies Text into a fixed field, cut at a character boundary so that the NUL always fits.
void CopyToField(char* field, size_t size, std::string_view text);

bool IsValidUtf8(std::string_view text);

// Talks to the program's callback with one record that lives for one call of an entry point.
class Reporter {
public:
    Reporter(SqxProgressCallback callback, int32_t param, int32_t action);

    // Each gives false once the program asked to stop; from then on every call gives false.
    bool Progress(std::string_view entryName, int percent);
    bool FileDone(std::string_view entryName);
    // Asks for the archive password; nothing when the program asked to stop.
    bool AskPassword(std::string_view entryName, std::string& password);
    bool Stopped() const { return stopped_; }

private:
    bool Call(std::string_view entryName, int32_t kind, int32_t value);

    SqxProgressCallback callback_;
    int32_t param_;
    int32_t action_;
    SqxCallbackInfo info_{};
    bool stopped_ = false;
};

// The folder part of a path, with no trailing "/" ("." for a bare name) and the last component.
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

}  // namespace sqx
