/*
 * Checks what the program reports about its surroundings: system name, versions of binaries,
 * processor, memory, file owners, locale and folders. Functions that read system files take a
 * SystemRoots, so most tests build a small tree in a temp folder with FakeRoot and get the same
 * answers on any machine. Version records are tested on ELF files put together in memory. A few
 * tests ask the real system and compare only what must hold everywhere. Missing or malformed input
 * has to give a documented fallback such as an empty text, "-", -1 or 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <map>
#include <unistd.h>

#include "services/format_settings.h"
#include "services/sysinfo.h"
#include "support/scoped_env.h"
#include "support/test_env.h"
#include "tf_version.h"

namespace tf {
namespace {

using test::ScopedEnv;

using test::TempDir;

// A fake system tree: relative path -> content.
SystemRoots FakeRoot(const TempDir& dir, const std::map<std::string, std::string>& files) {
    // Only the listed files exist, so a source left out of the map is really missing for the
    // reader.
    for (const auto& [path, content] : files)
        dir.write(path, content);
    // Just the path goes into the result; the caller has to keep dir while the tree is being read.
    return SystemRoots{dir.path().string()};
}

// ---- Operating system of this platform ------------------------------------------------------

TEST(OSInfo, NameAndVersionFromTheFakeTree) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> files;
        std::string name;
        // Expected kernel release, cut to its leading numbers and filled up to three parts:
        // 6.1.0-18-amd64 gives 6.1.0 and 5.15 gives 5.15.0. Text without leading numbers is kept
        // as it is.
        std::string version;
    };
    // The rows follow shell quoting: in double quotes a backslash frees a quote, $ or another
    // backslash but stays in front of n, while in single quotes it is an ordinary character, even
    // before the closing quote. A later assignment replaces an earlier one. The name falls back
    // from PRETTY_NAME to NAME with VERSION or VERSION_ID, and without any os-release to the
    // kernel's ostype.
    const Case cases[] = {
        {"pretty name with escapes in double quotes",
         {{"etc/os-release", "NAME=x\nPRETTY_NAME=\"Acme \\\"Linux\\\" 3 \\$5 \\\\ \\n\"\n"},
          {"proc/sys/kernel/osrelease", "6.1.0-18-amd64\n"}},
         "Acme \"Linux\" 3 $5 \\ \\n",
         "6.1.0"},
        {"single quotes are literal",
         {{"etc/os-release", "PRETTY_NAME='Acme \\\"$HOME\\'\n"}, {"proc/sys/kernel/osrelease", "5.15\n"}},
         "Acme \\\"$HOME\\",
         "5.15.0"},
        {"bare value, comments, blanks and a later line",
         {{"etc/os-release", "# PRETTY_NAME=\"commented\"\n\n  PRETTY_NAME=First\r\nPRETTY_NAME=Acme\\ OS  \n"},
          {"proc/sys/kernel/osrelease", "7.2.11\n"}},
         "Acme OS",
         "7.2.11"},
        {"name and version without a pretty name; an open quote is no value",
         {{"etc/os-release", "NAME=\"Acme\"\nPRETTY_NAME=\"open\nVERSION=\"3 (fox)\"\nVERSION_ID=3\n"},
          {"proc/sys/kernel/osrelease", "weird-release\n"}},
         "Acme 3 (fox)",
         "weird-release"},
        {"version id when there is no version",
         {{"etc/os-release", "NAME=Acme\nVERSION_ID=\"12\"\n"}, {"proc/sys/kernel/osrelease", "6.18.44-fc\n"}},
         "Acme 12",
         "6.18.44"},
        {"the copy below usr/lib",
         {{"usr/lib/os-release", "PRETTY_NAME=\"Lib OS\"\n"}, {"proc/sys/kernel/osrelease", "6.1\n"}},
         "Lib OS",
         "6.1.0"},
        {"no os-release: the kernel's own name",
         {{"proc/sys/kernel/ostype", "Linux\n"}, {"proc/sys/kernel/osrelease", "6.1.0\n"}},
         "Linux",
         "6.1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const OSInfo info = ReadOSInfo(FakeRoot(dir, c.files));
        EXPECT_EQ(info.DetectedOSName, c.name);
        EXPECT_EQ(info.OSVersionNumber, c.version);
        EXPECT_EQ(info.ServicePackText, "");
    }
}

TEST(OSInfo, InitFillsTheSharedRecordAndTheDescriptionKeepsItsBlank) {
    TempDir dir;
    InitOSInfo(FakeRoot(dir, {{"etc/os-release", "PRETTY_NAME=\"Acme 3\"\nVARIANT=\"Workstation\"\n"}}));
    EXPECT_EQ(GetOSName(), "Acme 3");
    // The blank at the end belongs to the expected text, so a trim in GetOSDescription would fail
    // here.
    EXPECT_EQ(GetOSDescription(), "Acme 3 ");
    EXPECT_EQ(GetProductTypeText(), "Workstation");
    EXPECT_FALSE(GetRegisteredOwner().empty());
    // Fills the shared record from the real system again, so that tests running later do not see
    // the fake name.
    InitOSInfo();
    EXPECT_FALSE(GetOSName().empty());
}

// The answers do not depend on the machine: code that branches on the Windows family takes the
// Vista-or-later way.
TEST(OSInfo, WindowsFamilyQuestionsHaveFixedAnswers) {
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_FALSE(IsWinXP());
    EXPECT_FALSE(IsWin2000());
    EXPECT_FALSE(IsWinServer2003());
    EXPECT_FALSE(IsSafeMode());
}

// ---- Program and file versions -------------------------------------------------------------

TEST(VersionText, PartsAsAsked) {
    const std::optional<TVersionInfo> v = TVersionInfo{6, 0, 0, 2815};
    EXPECT_EQ(VersionText(v, true, true, false, false), "6.0");
    EXPECT_EQ(VersionText(v, true, true, true, true), "6.0.0.2815");
    // Each part after the first brings its own dot, also when the parts before it are left out.
    EXPECT_EQ(VersionText(v, false, true, false, false), ".0");
    EXPECT_EQ(VersionText(v, false, false, false, false), "");
    EXPECT_EQ(VersionText(std::nullopt, true, true, true, true), "-");
    EXPECT_EQ(BuildText(v), "Build 2815");
    EXPECT_EQ(BuildText(std::nullopt), "-");

    const std::string build = std::to_string(TF_BUILD_NUMBER);
    // TF_VERSION_TEXT supplies the first three parts and the build number is the fourth, so the
    // macro must keep three parts.
    EXPECT_EQ(GetVersionText(true, true, true, true), std::string(TF_VERSION_TEXT) + "." + build);
    EXPECT_EQ(GetBuildText(), "Build " + build);
}

// A minimal 64-bit ELF file with one section besides the name table.
std::string MakeElf(const std::string& sectionName, const std::string& payload) {
    // The explicit length 11 keeps the zero bytes. Index 0 is the empty name, .shstrtab starts at
    // 1, and the wanted name starts at 11; the sh_name values below rely on these positions.
    const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
    // Room for the header, left as zeros until the offset of the section table is known.
    std::string file(sizeof(Elf64_Ehdr), '\0');
    const uint64_t payloadAt = file.size();
    file += payload;
    const uint64_t namesAt = file.size();
    file += names;
    // Rounds up to a multiple of 8 for the section headers, for example 101 to 104; a size that
    // already fits stays.
    file.resize((file.size() + 7) / 8 * 8, '\0');
    const uint64_t sectionsAt = file.size();

    Elf64_Ehdr h{};
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = ELFCLASS64;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_DYN;
    h.e_machine = EM_X86_64;
    h.e_version = EV_CURRENT;
    h.e_shoff = sectionsAt;
    h.e_ehsize = sizeof(Elf64_Ehdr);
    h.e_shentsize = sizeof(Elf64_Shdr);
    // Three sections: the empty one that ELF puts at index 0, the name table at 1, which
    // e_shstrndx names, and the payload at 2.
    h.e_shnum = 3;
    h.e_shstrndx = 1;
    std::memcpy(file.data(), &h, sizeof h);

    Elf64_Shdr s[3] = {};
    s[1].sh_name = 1;
    s[1].sh_type = SHT_STRTAB;
    s[1].sh_offset = namesAt;
    s[1].sh_size = names.size();
    s[2].sh_name = 11;
    s[2].sh_type = SHT_PROGBITS;
    s[2].sh_offset = payloadAt;
    s[2].sh_size = payload.size();
    // The section table must come last with the payload's header at its end; the FileVersion test
    // finds the fields it patches by counting back from the end of the file.
    file.append(reinterpret_cast<const char*>(s), sizeof s);
    return file;
}

// Each argument packs two version parts, the high 16 bits first: 0x00010002 and 0x00030004 read as
// 1.2.3.4. The signature can be replaced to make a record that must be refused.
std::string Record(uint32_t ms, uint32_t ls, uint32_t signature = FixedFileInfoSignature) {
    FixedFileInfo info;
    info.Signature = signature;
    info.ProductVersionMS = ms;
    info.ProductVersionLS = ls;
    info.FileVersionMS = 0x00090009;  // the product version is the one shown
    return std::string(reinterpret_cast<const char*>(&info), sizeof info);
}

TEST(FileVersion, ReadsTheRecordAndRefusesEverythingElse) {
    // Headers and records are copied straight from memory while the ident bytes declare
    // little-endian, so on another byte order the file would contradict itself.
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
        GTEST_SKIP() << "the fixture writes little-endian files";
    TempDir dir;
    const std::string good = MakeElf(".tf_version", Record(0x00010002, 0x00030004));
    // Overwrites width bytes at one position in a copy of the good file, so each broken row
    // differs from the valid one in a single field. Taking the first bytes of a 64-bit value works
    // because the low bytes come first here.
    auto patched = [&good](size_t at, uint64_t value, size_t width) {
        std::string f = good;
        std::memcpy(f.data() + at, &value, width);
        return f;
    };
    const size_t shoffAt = offsetof(Elf64_Ehdr, e_shoff);
    // The last section header is the payload's, so its fields lie one Elf64_Shdr before the end of
    // the file.
    const size_t payloadSizeAt = good.size() - sizeof(Elf64_Shdr) + offsetof(Elf64_Shdr, sh_size);
    const size_t payloadOffsetAt = good.size() - sizeof(Elf64_Shdr) + offsetof(Elf64_Shdr, sh_offset);
    const size_t nameAt = good.size() - sizeof(Elf64_Shdr) + offsetof(Elf64_Shdr, sh_name);
    struct Case {
        const char* label;
        std::string content;
        std::string text;
    };
    // The wrapping rows guard the bounds checks against overflow: a table offset of 2^64 - 9 plus
    // three headers of 64 bytes comes out as 183, which would look like a position inside the
    // file. Offset and length therefore cannot simply be added and compared. The name row points
    // to 1000 in a table of 23 bytes, and .tf_versio shows that a name one letter short is no
    // match.
    const Case cases[] = {
        {"version record 1.2.3.4", good, "1.2.3.4"},
        {"high words", MakeElf(".tf_version", Record(0xFFFF0010, 0x00200B00)), "65535.16.32.2816"},
        {"other section name", MakeElf(".tf_versio", Record(0x00010002, 0x00030004)), ""},
        {"wrong signature", MakeElf(".tf_version", Record(0x00010002, 0x00030004, 0xFEEF04BC)), ""},
        {"section shorter than a record", MakeElf(".tf_version", Record(1, 2).substr(0, 40)), ""},
        {"section table past the end", patched(shoffAt, good.size(), 8), ""},
        {"section table offset that wraps", patched(shoffAt, ~uint64_t{0} - 8, 8), ""},
        {"section data past the end", patched(payloadSizeAt, good.size(), 8), ""},
        {"section data offset that wraps", patched(payloadOffsetAt, ~uint64_t{0} - 20, 8), ""},
        {"name outside the name table", patched(nameAt, 1000, 4), ""},
        {"header only", good.substr(0, sizeof(Elf64_Ehdr)), ""},
        {"truncated ident", good.substr(0, 6), ""},
        {"plain text", "hello, world\n", ""},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row overwrites the same file, and write returns the path to read. Refusal shows as
        // an empty text.
        EXPECT_EQ(GetFileVersionText(dir.write("f.bin", c.content)), c.text);
    }
    EXPECT_EQ(GetFileVersionText(dir.folder() + "missing.so"), "");
    EXPECT_EQ(GetFileVersionText(dir.folder()), "");  // a folder
    EXPECT_EQ(GetFileVersionText(""), "");
}

TEST(FileVersion, OurOwnBinariesCarryTheBuildVersion) {
    const std::string expected = std::string(TF_VERSION_TEXT) + "." + std::to_string(TF_BUILD_NUMBER);
    // This link leads to the running test program itself, so the test also proves that the build
    // put the record into it.
    EXPECT_EQ(GetFileVersionText("/proc/self/exe"), expected);
    const auto info = ReadFixedFileInfo("/proc/self/exe");
    ASSERT_TRUE(info.has_value());
    // Both versions are the same in a real build; the fixture above makes them differ to show
    // which one is read.
    EXPECT_EQ(info->FileVersionMS, info->ProductVersionMS);
}

// ---- Processor and memory -------------------------------------------------------------------

TEST(CpuSpeed, ClockFromSysfsOrCpuinfo) {
    // Two processors with different clocks, and a model name that also mentions a speed. The
    // result must come from the first "cpu MHz" line, not from the name.
    const std::string cpuinfo =
        "processor\t: 0\nmodel name\t: Some CPU @ 2.40GHz\ncpu MHz\t\t: 2394.124\n\nprocessor\t: 1\ncpu MHz\t\t: 800.000\n";
    const std::string maxFreq = "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
    const std::string baseFreq = "sys/devices/system/cpu/cpu0/cpufreq/base_frequency";
    struct Case {
        const char* label;
        std::map<std::string, std::string> files;
        double mhz;
    };
    // The sources are tried in order: rated maximum, base frequency, cpuinfo, and finally -1. The
    // sysfs files count in kHz, so 3600000 means 3600 MHz. A number has to be complete to count:
    // 21x is not 21, and 2,394 is not 2.
    const Case cases[] = {
        {"rated maximum first", {{maxFreq, "3600000\n"}, {baseFreq, "2100000\n"}, {"proc/cpuinfo", cpuinfo}}, 3600},
        {"base frequency", {{baseFreq, "2100000\n"}, {"proc/cpuinfo", cpuinfo}}, 2100},
        {"sysfs zero or garbage falls through", {{maxFreq, "0\n"}, {baseFreq, "21x\n"}, {"proc/cpuinfo", cpuinfo}},
         2394.124},
        {"first processor of cpuinfo", {{"proc/cpuinfo", cpuinfo}}, 2394.124},
        {"cpuinfo without a clock", {{"proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 50.00\n"}}, -1},
        {"cpuinfo with a broken clock", {{"proc/cpuinfo", "cpu MHz\t: 2,394\n"}}, -1},
        {"nothing to read", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        EXPECT_DOUBLE_EQ(MeasureCpuSpeed(FakeRoot(dir, c.files)), c.mhz);
    }
}

// The value is first rounded to five significant digits and then shown with three decimals:
// 2394.124 becomes 2394.1 and prints as 2.394,100, and 999.996 rounds up to 1.000,000. A negative
// speed stands for unknown and prints as n/a.
TEST(CpuSpeed, TextRoundsToFiveDigitsAndFollowsTheNumberFormat) {
    struct Case {
        double mhz;
        const char* german;
    };
    const Case cases[] = {
        {2394.12, "2.394,100 MHz"}, {2394.124, "2.394,100 MHz"}, {999.996, "1.000,000 MHz"},
        {12345.6, "12.346,000 MHz"}, {800, "800,000 MHz"},         {0.5, "0,500 MHz"},
        {-1, "n/a MHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mhz);
        EXPECT_EQ(CpuSpeedText(c.mhz, '.', ','), c.german);
    }
    // The thousands separator comes before the decimal one; swapping them gives the English form.
    EXPECT_EQ(CpuSpeedText(2394.12, ',', '.'), "2,394.100 MHz");

    // GetCpuSpeedText takes its separators from the process-wide format, so the old one is kept
    // here and put back at the end.
    const FormatSettings saved = CurrentFormat();
    TempDir dir;
    const SystemRoots roots = FakeRoot(dir, {{"proc/cpuinfo", "cpu MHz : 2394.12\n"}});
    SetCurrentFormat(EnglishFormatSettings());
    EXPECT_EQ(GetCpuSpeedText(roots), "2,394.100 MHz");
    SetCurrentFormat(GermanFormatSettings());
    EXPECT_EQ(GetCpuSpeedText(roots), "2.394,100 MHz");
    EXPECT_EQ(GetCpuSpeedText(SystemRoots{dir.folder() + "none"}), "n/a MHz");
    SetCurrentFormat(saved);
}

TEST(Memory, FiguresInKBBeyondThirtyTwoBits) {
    struct Case {
        const char* label;
        std::string meminfo;
        MemoryStatus expected;
    };
    // Expected fields in order: load in percent, physical total and available, the same with swap
    // added, and two zeros that are not compared. In the first row 67108864 - 50331648 is a
    // quarter of the total, so the load is 25, and 67108864 + 8388608 gives 75497472. MemAvailable
    // is preferred; MemFree steps in when it is absent or unreadable.
    const Case cases[] = {
        {"64 GiB with swap",
         "MemTotal:       67108864 kB\nMemFree:         1000000 kB\nMemAvailable:   50331648 kB\n"
         "SwapTotal:       8388608 kB\nSwapFree:        4194304 kB\n",
         {25, 67108864, 50331648, 75497472, 54525952, 0, 0}},
        {"8 TiB: more KB than 32 bits hold",
         "MemTotal:    8589934592 kB\nMemAvailable: 6442450944 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",
         {25, 8589934592ULL, 6442450944ULL, 8589934592ULL, 6442450944ULL, 0, 0}},
        {"old kernel without MemAvailable", "MemTotal: 4000 kB\nMemFree: 1000 kB\n", {75, 4000, 1000, 4000, 1000, 0, 0}},
        {"garbage lines are skipped", "MemTotal: 2000 kB\nMemAvailable: lots kB\nMemFree 5\nMemFree: 2000 kB\n",
         {0, 2000, 2000, 2000, 2000, 0, 0}},
        {"no meminfo", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // VmPeak stands before VmSize with another figure, so picking up the wrong line would show
        // in AvailVirtual.
        std::map<std::string, std::string> files{{"proc/self/status", "Name:\ttf\nVmPeak:\t  9000 kB\nVmSize:\t  8192 kB\n"}};
        // For the row without text no file is made at all, which tests a missing meminfo rather
        // than an empty one.
        if (!c.meminfo.empty())
            files["proc/meminfo"] = c.meminfo;
        const SystemRoots roots = FakeRoot(dir, files);
        const MemoryStatus m = ReadMemoryStatus(roots);
        EXPECT_EQ(m.MemoryLoad, c.expected.MemoryLoad);
        EXPECT_EQ(m.TotalPhys, c.expected.TotalPhys);
        EXPECT_EQ(m.AvailPhys, c.expected.AvailPhys);
        EXPECT_EQ(m.TotalPageFile, c.expected.TotalPageFile);
        EXPECT_EQ(m.AvailPageFile, c.expected.AvailPageFile);
        EXPECT_GT(m.TotalVirtual, 8192u);
        // The virtual total depends on the platform, so only the relation is fixed: available is
        // the total less the 8192 kB of VmSize.
        EXPECT_EQ(m.AvailVirtual, m.TotalVirtual - 8192);
        EXPECT_EQ(GetMemoryStatus(MemFieldTotalPhys, roots), c.expected.TotalPhys);
        EXPECT_EQ(GetMemoryStatus(MemFieldAvailPhys, roots), c.expected.AvailPhys);
        // Field numbers 0 and 8 name no field and give 0 instead of an error.
        EXPECT_EQ(GetMemoryStatus(0, roots), 0u);
        EXPECT_EQ(GetMemoryStatus(8, roots), 0u);
    }
}

TEST(Processors, CountFromTheOnlineList) {
    // Ranges include both ends: 0,2-3,7 counts 1 + 2 + 1 = 4. One bad piece spoils the whole list,
    // so "0,,1" gives 0 and not 2, and a reversed range is an error too.
    const std::pair<const char*, int32_t> lists[] = {
        {"0-14\n", 15}, {"0,2-3,7", 4}, {"0", 1}, {"", 0}, {"3-1", 0}, {"x", 0}, {"0-", 0}, {"0,,1", 0},
    };
    for (const auto& [list, count] : lists) {
        SCOPED_TRACE(list);
        EXPECT_EQ(CountCpuList(list), count);
    }

    TempDir dir;
    const SystemRoots roots = FakeRoot(dir, {{"sys/devices/system/cpu/online", "0-3,8-11\n"}});
    EXPECT_EQ(GetProcessorCount(roots), 8);
    EXPECT_EQ(GetSystemInfoValue(SysInfoProcessorCount, roots), 8);
    EXPECT_GE(GetProcessorCount(SystemRoots{dir.folder() + "none"}), 1);  // falls back to the system's count

    const auto page = GetSystemInfoValue(SysInfoPageSize);
    ASSERT_TRUE(page.has_value());
    EXPECT_GT(*page, 0);
    // True just for powers of two, for example 4096 & 4095 = 0; the size itself may differ between
    // machines.
    EXPECT_EQ(*page & (*page - 1), 0);
    EXPECT_NE(GetSystemInfoValue(SysInfoActiveProcessorMask).value_or(0), 0);
    // Unknown item numbers give no value, which a caller can tell apart from a real 0.
    EXPECT_FALSE(GetSystemInfoValue(0).has_value());
    EXPECT_FALSE(GetSystemInfoValue(6).has_value());
}

// ---- File owner ------------------------------------------------------------------------------

TEST(FileOwner, OwnerOfATempFileAndOfAMissingOne) {
    TempDir dir;
    const std::string file = dir.write("mine.txt", "x");
    // A file made by this process belongs to its effective user, so that account is the expected
    // owner.
    const auto me = LookupUserAccount(static_cast<uint32_t>(::geteuid()));
    ASSERT_TRUE(me.has_value());
    ASSERT_FALSE(HostName().empty());
    EXPECT_EQ(GetFileOwner(file), me->Login + "@" + HostName());
    EXPECT_EQ(GetFileOwner(dir.folder()), me->Login + "@" + HostName());

    const FileOwner missing = LookupFileOwner(dir.folder() + "missing.txt");
    EXPECT_EQ(missing.FileOwnerAccount, "");
    EXPECT_EQ(missing.FileOwnerDomain, "");
    // Account and host are both empty here, but the @ between them stays, so callers get "@" and
    // not an empty text.
    EXPECT_EQ(GetFileOwner(dir.folder() + "missing.txt"), "@");
    EXPECT_EQ(GetFileOwner(""), "@");
}

// ---- Language, date and folders ----------------------------------------------------------------

TEST(Locale, GermanFormatsOfTheFiveRegions) {
    // Language de and one of the regions DE, CH, AT, LU or LI must both be there. The separator
    // may be _ or -, and an encoding after a dot or a modifier after @ is ignored. German in
    // Belgium or Italy does not count, nor does de without a region.
    const std::pair<const char*, bool> names[] = {
        {"de_DE.UTF-8", true}, {"de_CH", true},  {"de_AT@euro", true}, {"de_LU.ISO-8859-1", true},
        {"de_LI", true},       {"de-DE", true},  {"de_BE.UTF-8", false}, {"de_IT", false},
        {"en_US.UTF-8", false}, {"de", false},   {"", false},          {"C.UTF-8", false},
        {"fr_CH", false},      {"deu_DE", false},
    };
    for (const auto& [name, german] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsGermanLocaleName(name), german);
    }

    {
        // An empty LC_ALL is treated as not set; LC_TIME then decides ahead of LANG.
        ScopedEnv all("LC_ALL", ""), time("LC_TIME", "de_AT.UTF-8"), lang("LANG", "en_US.UTF-8");
        EXPECT_TRUE(IsGermanLocale());
    }
    {
        // A filled LC_ALL overrides LC_TIME.
        ScopedEnv all("LC_ALL", "en_GB.UTF-8"), time("LC_TIME", "de_DE.UTF-8");
        EXPECT_FALSE(IsGermanLocale());
    }
    {
        ScopedEnv all("LC_ALL", nullptr), time("LC_TIME", nullptr), lang("LANG", nullptr);
        EXPECT_FALSE(IsGermanLocale());
    }
}

TEST(Locale, SystemLanguageFromTheLocaleFiles) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> files;
        const char* language;
    };
    // etc/default/locale is read first, and etc/locale.conf steps in when the first file is
    // missing or has no LANG. A known locale is named in its own language with its region; an
    // unknown one is returned as written, and C is the answer when nothing is found.
    const Case cases[] = {
        {"Debian's file", {{"etc/default/locale", "#  File generated\nLANG=\"de_DE.UTF-8\"\n"}}, "Deutsch (Deutschland)"},
        {"the other distributions' file", {{"etc/locale.conf", "LANG=de_AT.UTF-8\n"}}, "Österreichisches Deutsch (Österreich)"},
        {"a file without LANG", {{"etc/default/locale", "#  File generated by update-locale\n"},
                                 {"etc/locale.conf", "LANG=en_US.UTF-8\n"}}, "American English (United States)"},
        {"C locale", {{"etc/default/locale", "LANG=C.UTF-8\n"}}, "C"},
        {"unknown locale", {{"etc/default/locale", "LANG=xx_YY\n"}}, "xx_YY"},
        {"no file", {}, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        EXPECT_EQ(GetSystemLanguage(FakeRoot(dir, c.files)), c.language);
    }
}

TEST(DateTimeText, GermanAndTwelveHourForms) {
    const QDate day(2026, 12, 17);
    struct Case {
        QTime time;
        const char* german;
        const char* other;
    };
    // Midnight and noon are the edge cases of the twelve-hour form: hour 0 is written as 12 am and
    // hour 12 as 12 pm. Hours keep two digits, so 13:30 becomes 01:30 pm.
    const Case cases[] = {
        {QTime(13, 30, 49), "17.12.2026 13:30:49", "12/17/2026 01:30:49 pm"},
        {QTime(0, 5, 9), "17.12.2026 00:05:09", "12/17/2026 12:05:09 am"},
        {QTime(12, 0, 0), "17.12.2026 12:00:00", "12/17/2026 12:00:00 pm"},
        {QTime(11, 59, 59), "17.12.2026 11:59:59", "12/17/2026 11:59:59 am"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german);
        EXPECT_EQ(FormatDateTimeText(QDateTime(day, c.time), true), c.german);
        EXPECT_EQ(FormatDateTimeText(QDateTime(day, c.time), false), c.other);
    }
    // An invalid date and time gives an empty text instead of a broken one.
    EXPECT_EQ(FormatDateTimeText(QDateTime(), true), "");
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        // The real clock is used here, so only the length can be compared: 19 characters in the
        // German form against 22 with am or pm.
        EXPECT_EQ(GetDateTimeText().size(), std::string("17.12.2026 13:30:49").size());
    }
}

TEST(SpecialFolders, UserFoldersWithoutTrailingSlash) {
    // HOME and, further down, XDG_DATA_HOME must be set before this test runs, because a
    // std::string cannot be built from the null pointer getenv returns for a missing variable.
    const std::string home = std::getenv("HOME");
    // These paths end without a slash, unlike the one from GetProgramDir, so a caller has to add
    // it before a file name.
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Documents), home + "/Documents");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Desktop), home + "/Desktop");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::AppData), std::string(std::getenv("XDG_DATA_HOME")));
}

}  // namespace
}  // namespace tf
