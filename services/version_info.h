#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tf {

// The program's own version, taken from the build.
struct TVersionInfo {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// Always set: the version comes from the build, not from a resource that could be missing.
const std::optional<TVersionInfo>& VersionInfo();

// The parts asked for joined by "."; e.g. all four "6.0.0.2815", major and minor "6.0",
// minor alone ".0". "-" without version information.
std::string GetVersionText(bool showMajor, bool showMinor, bool showRelease, bool showBuild);
std::string VersionText(const std::optional<TVersionInfo>& info, bool showMajor, bool showMinor,
                        bool showRelease, bool showBuild);
// "Build " + the build number; "-" without version information.
std::string GetBuildText();
std::string BuildText(const std::optional<TVersionInfo>& info);

// The fixed version record our binaries carry in their ELF section ".tf_version"
// (the layout of a Windows VS_FIXEDFILEINFO, 52 bytes, native byte order).
struct FixedFileInfo {
    uint32_t Signature = 0;  // FixedFileInfoSignature
    uint32_t StrucVersion = 0;
    uint32_t FileVersionMS = 0;  // major << 16 | minor
    uint32_t FileVersionLS = 0;  // release << 16 | build
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0;
    uint32_t FileFlags = 0;
    uint32_t FileOS = 0;
    uint32_t FileType = 0;  // 1 program, 2 library
    uint32_t FileSubtype = 0;
    uint32_t FileDateMS = 0;
    uint32_t FileDateLS = 0;
};
static_assert(sizeof(FixedFileInfo) == 52);

inline constexpr uint32_t FixedFileInfoSignature = 0xFEEF04BD;
inline constexpr const char* VersionSectionName = ".tf_version";

// The record of an ELF file on disk; nothing when the file has none, is no ELF file or is damaged.
std::optional<FixedFileInfo> ReadFixedFileInfo(const std::string& fileName);
// The product version as "a.b.c.d"; empty when the file has no version record.
std::string GetFileVersionText(const std::string& fileName);

}  // namespace tf

// Gives a program or library built with tf_version.h its version record. Use once per binary,
// at namespace scope in a source file that is always linked in.
#define TF_DEFINE_VERSION_RECORD(fileType)                                                      \
    [[gnu::used, gnu::section(".tf_version")]] static const ::tf::FixedFileInfo tfVersionRecord = { \
        ::tf::FixedFileInfoSignature,                                                             \
        0x00010000u,                                                                              \
        (static_cast<uint32_t>(TF_VERSION_MAJOR) << 16) | static_cast<uint32_t>(TF_VERSION_MINOR), \
        (static_cast<uint32_t>(TF_VERSION_PATCH) << 16) | static_cast<uint32_t>(TF_BUILD_NUMBER), \
        (static_cast<uint32_t>(TF_VERSION_MAJOR) << 16) | static_cast<uint32_t>(TF_VERSION_MINOR), \
        (static_cast<uint32_t>(TF_VERSION_PATCH) << 16) | static_cast<uint32_t>(TF_BUILD_NUMBER), \
        0x3Fu, 0u, 0u, (fileType), 0u, 0u, 0u}
