/*
 * Translates errno and libzip errors into the library's result codes, moves text in and out of
 * fixed-size record fields, and carries progress and password questions to the program's callback.
 * Reporter fills its one record through CopyToField before a callback and reads a password back
 * through FieldText. Its stop flag is never cleared, so after a refusal the callback is not called
 * again. The UTF-8 check and the path helpers keep no state.
 */
#include "platform/sqx/sqx_common.h"

#include <zip.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace sqx {

int32_t CodeOfErrno(int error, int32_t fallback) {
    switch (error) {
    case ENOENT: return kSqxFileNotFound;
    case ENOTDIR: return kSqxPathNotFound;
    case EMFILE:
    case ENFILE: return kSqxTooManyOpenFiles;
    case EACCES:
    case EPERM: return kSqxAccessDenied;
    case ENOMEM: return kSqxNoMemory;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kSqxDiskFull;
    case EROFS: return kSqxWriteProtected;
    default: return fallback;
    }
}

int32_t CodeOfZipError(int zipError, int systemError, int32_t fallback) {
    switch (zipError) {
    case ZIP_ER_OK: return kSqxOk;
    case ZIP_ER_CANCELLED: return kSqxUserAbort;
    case ZIP_ER_MEMORY: return kSqxNoMemory;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA: return kSqxBadCrc;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return kSqxEncrypted;
    case ZIP_ER_COMPNOTSUPP: return kSqxUnknownMethod;
    case ZIP_ER_NOZIP: return kSqxNotAnArchive;
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_MULTIDISK: return kSqxBadFormat;
    case ZIP_ER_NOENT: return kSqxFileNotFound;
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_OPEN:
    case ZIP_ER_CLOSE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    // For these failures libzip keeps the errno beside its own code, and that says more about the
    // cause.
    case ZIP_ER_REMOVE: return CodeOfErrno(systemError, fallback);
    default: return fallback;
    }
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void CopyToField(char* field, size_t size, std::string_view text) {
    if (size == 0)
        return;
    // One byte stays free for the NUL. "abé" has four bytes, so a field of 4 starts with n = 3;
    // text[3] is a continuation byte, n drops to 2 and "ab" is stored.
    size_t n = std::min(text.size(), size - 1);
    // Never leave half a UTF-8 sequence at the end.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, text.data(), n);
    // Clearing the whole rest ends the text and removes what a longer earlier name left in a
    // reused record.
    std::memset(field + n, 0, size - n);
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A lead byte needs all its continuation bytes inside the text; a sequence cut off at the
        // end is invalid.
        if (i + static_cast<size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are no characters.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

Reporter::Reporter(SqxProgressCallback callback, int32_t param, int32_t action)
    : callback_(callback), param_(param), action_(action) {
    info_.RecordSize = static_cast<int32_t>(sizeof(info_));
}

bool Reporter::Call(std::string_view entryName, int32_t kind, int32_t value) {
    if (stopped_)
        return false;
    if (!callback_)
        return true;
    CopyToField(info_.FileName, sizeof(info_.FileName), entryName);
    info_.Action = action_;
    info_.Kind = kind;
    info_.Value = value;
    // Zero from the callback means stop.
    if (callback_(param_, &info_) == 0)
        stopped_ = true;
    return !stopped_;
}

bool Reporter::Progress(std::string_view entryName, int percent) {
    return Call(entryName, kSqxKindProgress, percent);
}

bool Reporter::FileDone(std::string_view entryName) { return Call(entryName, kSqxKindFileDone, 0); }

bool Reporter::AskPassword(std::string_view entryName, std::string& password) {
    // Cleared first so that a callback that writes nothing yields an empty password.
    std::memset(info_.Password, 0, sizeof(info_.Password));
    if (!Call(entryName, kSqxKindPassword, 0))
        return false;
    password = FieldText(info_.Password, sizeof(info_.Password));
    // The record is reused for later callbacks, which must not carry the password.
    std::memset(info_.Password, 0, sizeof(info_.Password));
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a/b" gives "/a"; "/a" needs its own case, since the cut would leave an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace sqx
