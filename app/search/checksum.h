#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/search/records.h"
#include "platform/file_reader.h"

namespace tf {

// How a job identifies equal contents; the item index of the job's method choice, saved in the
// job file. Other values (no item chosen: -1) give no checksum at all.
enum class ChecksumMethod : std::int32_t { CRC32 = 0, MD5 = 1, SHA1 = 2 };

// The checksum of the whole file by Method as upper-case hexadecimal text: 8 digits for CRC-32,
// 32 for MD5, 40 for SHA-1. Nothing when the method is unknown or the file could not be read to
// its end (missing, not a regular file, a read error anywhere, any failure inside), so no text
// of a prefix or of a failure ever passes for a file's checksum. Callers that store a text
// write value_or("") as the missing checksum.
std::optional<std::string> ChecksumOfFile(const std::string& fileName, ChecksumMethod method,
                                          FileReader& reader = SystemFileReader());
// The same for a file the walk found: nothing when it is no longer the file the walk saw.
std::optional<std::string> ChecksumOfFile(const FoundFile& file, ChecksumMethod method,
                                          FileReader& reader = SystemFileReader());

// The single methods, with the same contract.
std::optional<std::string> CRC32OfFile(const std::string& fileName, FileReader& reader = SystemFileReader());
std::optional<std::string> CRC32OfFile(const FoundFile& file, FileReader& reader = SystemFileReader());
// The event pump before each file that the GUI needs belongs to the search's observer, which
// calls it before this; the routine itself never pumps.
std::optional<std::string> MD5OfFile(const std::string& fileName, FileReader& reader = SystemFileReader());
std::optional<std::string> SHA1OfFile(const std::string& fileName, FileReader& reader = SystemFileReader());
std::optional<std::string> MD5OfFile(const FoundFile& file, FileReader& reader = SystemFileReader());
std::optional<std::string> SHA1OfFile(const FoundFile& file, FileReader& reader = SystemFileReader());

// The same checksums as binary keys, which the passes keep instead of texts.
std::optional<ChecksumKey> ChecksumKeyOfFile(const FoundFile& file, ChecksumMethod method,
                                             FileReader& reader = SystemFileReader());
// The checksum of bytes in memory: a file already read whole.
std::optional<ChecksumKey> ChecksumKeyOfBytes(const unsigned char* data, std::size_t size, ChecksumMethod method);

// Hashes with MD5 the files that Next hands out, several at once in the vector lanes of the calling
// thread: Open opens an item's file (nothing when it cannot be), Done receives each item's key, or
// nothing when its file could not be opened or read to its end. Returns when Next gives nothing and
// every file taken is done.
struct Md5FileFeed {
    std::function<std::optional<std::size_t>()> Next;
    std::function<std::unique_ptr<FileStream>(std::size_t item)> Open;
    std::function<void(std::size_t item, std::optional<ChecksumKey> key)> Done;
};
void Md5FilesInLanes(const Md5FileFeed& feed);

// Size bytes as upper-case hexadecimal digits, each byte high half first.
std::string DigestText(const unsigned char* digest, std::size_t size);

}  // namespace tf
