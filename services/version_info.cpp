/*
 * Formats the program's own version and reads version records out of ELF files on disk.
 * ReadFixedFileInfo checks the identification bytes and picks the 32-bit or 64-bit layout,
 * FindVersionRecord then goes through the section table to the named section and its signature,
 * and GetFileVersionText turns the record into text. A check or read that fails on this path gives
 * an empty result, not an error. File access uses explicit offsets, so no read depends on the
 * position an earlier one left.
 */
#include "services/version_info.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tf_version.h"

// The parts are packed two to a 32-bit word in the version record and stored as uint16_t in
// TVersionInfo; a larger one would spill into its neighbour or be cut off.
static_assert(TF_VERSION_MAJOR >= 0 && TF_VERSION_MAJOR <= 65535, "version parts are 16-bit");
static_assert(TF_VERSION_MINOR >= 0 && TF_VERSION_MINOR <= 65535, "version parts are 16-bit");
static_assert(TF_VERSION_PATCH >= 0 && TF_VERSION_PATCH <= 65535, "version parts are 16-bit");
static_assert(TF_BUILD_NUMBER >= 0 && TF_BUILD_NUMBER <= 65535, "the build number is 16-bit");

// Every binary that links the engine carries the version it was built as.
TF_DEFINE_VERSION_RECORD(1u);

namespace tf {

const std::optional<TVersionInfo>& VersionInfo() {
    static const std::optional<TVersionInfo> info = TVersionInfo{
        TF_VERSION_MAJOR, TF_VERSION_MINOR, TF_VERSION_PATCH, TF_BUILD_NUMBER};
    return info;
}

// Each part after the major one brings its own dot, whether or not a part precedes it: for
// 6.0.0.2815, major and build alone give "6.2815".
std::string VersionText(const std::optional<TVersionInfo>& info, bool showMajor, bool showMinor,
                        bool showRelease, bool showBuild) {
    if (!info)
        return "-";
    std::string text;
    if (showMajor)
        text += std::to_string(info->Major);
    if (showMinor)
        text += "." + std::to_string(info->Minor);
    if (showRelease)
        text += "." + std::to_string(info->Release);
    if (showBuild)
        text += "." + std::to_string(info->Build);
    return text;
}

std::string GetVersionText(bool showMajor, bool showMinor, bool showRelease, bool showBuild) {
    return VersionText(VersionInfo(), showMajor, showMinor, showRelease, showBuild);
}

std::string BuildText(const std::optional<TVersionInfo>& info) {
    return info ? "Build " + std::to_string(info->Build) : std::string("-");
}

std::string GetBuildText() { return BuildText(VersionInfo()); }

namespace {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& name)
        // Non-blocking, so that a named pipe among the files cannot hang the caller.
        : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Size of a regular file; nothing for anything else.
    std::optional<uint64_t> RegularSize() const {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        return static_cast<uint64_t>(st.st_size);
    }

    // All or nothing: pread may deliver less than asked, so the loop goes on from where it stopped
    // and retries after a signal. The file ending early counts as failure, and Out may then be
    // partly filled.
    bool ReadAt(uint64_t offset, void* out, size_t size) const {
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            offset += static_cast<uint64_t>(n);
            size -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

// Subtracts instead of adding, since offset + size could wrap. With offset 100, a size of 2^64 - 1
// and a file of 200 bytes the sum would be 99 and seem to fit; here the size is compared with 100
// and refused.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// Every header field is checked against the file's size: the file may be anything found on disk.
template <typename Ehdr, typename Shdr>
std::optional<FixedFileInfo> FindVersionRecord(const ReadOnlyFile& file, uint64_t fileSize) {
    Ehdr header{};
    if (!file.ReadAt(0, &header, sizeof header))
        return std::nullopt;
    // Widened to 64 bits before the multiplication below; both factors are 16-bit fields, so their
    // product cannot overflow. The field also limits the vector to 65535 entries.
    const uint64_t count = header.e_shnum;
    if (count == 0 || header.e_shstrndx >= count || header.e_shentsize < sizeof(Shdr) ||
        !Within(header.e_shoff, count * header.e_shentsize, fileSize))
        return std::nullopt;
    std::vector<Shdr> sections(count);
    // The step between entries is the size the file states, which may exceed sizeof(Shdr); only
    // the known leading part of each entry is read.
    for (uint64_t i = 0; i < count; ++i)
        if (!file.ReadAt(header.e_shoff + i * header.e_shentsize, &sections[i], sizeof(Shdr)))
            return std::nullopt;

    const Shdr& names = sections[header.e_shstrndx];
    // The table's size comes from the file, so the limit of 1 MiB bounds what is allocated for it.
    constexpr uint64_t MaxNameTable = 1 << 20;
    if (names.sh_type == SHT_NOBITS || names.sh_size > MaxNameTable ||
        !Within(names.sh_offset, names.sh_size, fileSize))
        return std::nullopt;
    std::string table(names.sh_size, '\0');
    if (!file.ReadAt(names.sh_offset, table.data(), table.size()))
        return std::nullopt;

    const std::string_view wanted = VersionSectionName;
    // An unsuitable section is passed over and the search goes on, also when the name matches but
    // the signature does not.
    for (const Shdr& s : sections) {
        if (s.sh_name >= table.size() || s.sh_type == SHT_NOBITS || s.sh_size < sizeof(FixedFileInfo) ||
            !Within(s.sh_offset, s.sh_size, fileSize))
            continue;
        // sh_name was checked to lie inside the table. The name's end was not, so strnlen stops at
        // the table's end if the closing zero is missing.
        const char* name = table.data() + s.sh_name;
        if (std::string_view(name, ::strnlen(name, table.size() - s.sh_name)) != wanted)
            continue;
        FixedFileInfo info;
        if (file.ReadAt(s.sh_offset, &info, sizeof info) && info.Signature == FixedFileInfoSignature)
            return info;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FixedFileInfo> ReadFixedFileInfo(const std::string& fileName) {
    const ReadOnlyFile file(fileName);
    const auto size = file.RegularSize();
    unsigned char ident[EI_NIDENT] = {};
    // Without a size the file is missing or not a regular one, and the short circuit keeps it from
    // being read.
    if (!size || !file.ReadAt(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr unsigned char NativeData = ELFDATA2LSB;
#else
    constexpr unsigned char NativeData = ELFDATA2MSB;
#endif
    // Headers and record are copied straight into native structs without swapping bytes, so a file
    // of the other byte order must be turned away here.
    if (ident[EI_DATA] != NativeData)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return FindVersionRecord<Elf64_Ehdr, Elf64_Shdr>(file, *size);
    if (ident[EI_CLASS] == ELFCLASS32)
        return FindVersionRecord<Elf32_Ehdr, Elf32_Shdr>(file, *size);
    return std::nullopt;
}

std::string GetFileVersionText(const std::string& fileName) {
    const auto info = ReadFixedFileInfo(fileName);
    if (!info)
        return {};
    // The high half of each word comes first: MS 0x00060000 and LS 0x00000AFF give "6.0.0.2815".
    return std::to_string(info->ProductVersionMS >> 16) + "." + std::to_string(info->ProductVersionMS & 0xFFFF) +
           "." + std::to_string(info->ProductVersionLS >> 16) + "." + std::to_string(info->ProductVersionLS & 0xFFFF);
}

}  // namespace tf
