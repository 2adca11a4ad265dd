/*
 * Checks a registry-like settings store kept as a text file in the user's config folder. The
 * fixture gives each test its own home; tests either plant raw file text with Store and read it
 * through the ReadReg functions, or write through the WriteReg functions and compare the raw text
 * from Stored. Two promises run through the tests: a read that finds nothing usable returns the
 * caller's default, and a write leaves the lines it does not concern as they were. A store that
 * exists but cannot be read must not be overwritten.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/scoped_home.h"
#include "services/reghelp.h"

namespace tf {
namespace {

using namespace std::string_literals;

// Shorthand for the key used by most tests; it is the section written out in full in the file
// texts below.
const std::string K = ProgramKey;

class RegHelpTest : public ::testing::Test {
protected:
    // Goes round the WriteReg functions to plant text they would not produce. The relative path
    // must name the same file as home.settingsFile(), which Stored reads.
    void Store(const std::string& text) const { home.dir().write(".config/Morvantis Software/Tandriflex.reg", text); }
    std::string Stored() const { return test::FileText(home.settingsFile()); }
    test::ScopedHome home;
};

TEST_F(RegHelpTest, StoreLivesInTheConfigFolder) {
    EXPECT_EQ(RegistryFileName(RegRoot::CurrentUser), home.settingsFile());
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(RegistryFileName(RegRoot::CurrentUser), home.settingsFile());
}

// One planted file serves the whole table. A value counts only if name, type and syntax all fit,
// otherwise the default comes back, so the defaults are chosen to differ from the stored values
// wherever that matters. For yes/no, 1 is true and 0 is false; 2 falls back to the default, which
// is why it is tried with both.
TEST_F(RegHelpTest, ReadsGiveTheStoredValueOnlyWhenItHasTheRightType) {
    Store("[Software\\Morvantis Software\\Tandriflex]\n"
          "\"Seven\"=dword:00000007\n"
          "\"MinusOne\"=dword:ffffffff\n"
          "\"Zero\"=dword:00000000\n"
          "\"One\"=dword:00000001\n"
          "\"Two\"=dword:00000002\n"
          "\"Text\"=\"abc\"\n"
          "\"Empty\"=\"\"\n"
          "\"Binary\"=hex:01,02\n"
          "\"TooLong\"=dword:000000001\n"
          "\"Unclosed\"=\"abc\n");
    struct Case {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    // Returns a deferred read, so every row can be run by the same loop after the table is built.
    // The name is captured as a pointer, which is fine for the string literals passed here.
    auto integer = [](const char* name, int32_t def) {
        return [=] { return std::to_string(ReadRegInteger(RegRoot::CurrentUser, K, name, def)); };
    };
    auto text = [](const char* name, const char* def) {
        return [=] { return ReadRegString(RegRoot::CurrentUser, K, name, def); };
    };
    auto boolean = [](const char* name, bool def) {
        return [=] { return std::string(ReadRegBool(RegRoot::CurrentUser, K, name, def) ? "true" : "false"); };
    };
    const Case cases[] = {
        {"integer stored", integer("Seven", 5), "7"},
        {"integer keeps its sign", integer("MinusOne", 5), "-1"},
        {"integer names are caseless", integer("SEVEN", 5), "7"},
        {"integer missing", integer("Nothing", 5), "5"},
        {"integer stored as text", integer("Text", 5), "5"},
        {"integer of another type", integer("Binary", 5), "5"},
        {"integer with nine digits", integer("TooLong", 5), "5"},
        {"integer in a missing key", [] { return std::to_string(ReadRegInteger(RegRoot::CurrentUser, K + "\\No", "Seven", 5)); }, "5"},
        {"text stored", text("Text", "d"), "abc"},
        {"empty text stored", text("Empty", "d"), ""},
        {"text stored as integer", text("Seven", "d"), "d"},
        {"text missing", text("Nothing", "d"), "d"},
        {"text not closed", text("Unclosed", "d"), "d"},
        {"yes/no 1", boolean("One", false), "true"},
        {"yes/no 0", boolean("Zero", true), "false"},
        {"yes/no 2 with default true", boolean("Two", true), "true"},
        {"yes/no 2 with default false", boolean("Two", false), "false"},
        {"yes/no -1", boolean("MinusOne", false), "false"},
        {"yes/no stored as text", boolean("Text", true), "true"},
        {"yes/no missing", boolean("Nothing", true), "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(RegHelpTest, WritesLookLikeARegistryExportAndReadBack) {
    // Covers what could break a line-based, quoted format: backslashes, quotes, LF, CR, a two-byte
    // UTF-8 letter and a lone 0xFF that is not valid UTF-8.
    const std::string odd = "C:\\dir \"q\"\nnext\rline \xC3\xA4 \xFF";
    WriteRegString(RegRoot::CurrentUser, K, "Text", odd);
    WriteRegInteger(RegRoot::CurrentUser, K, "Min", INT32_MIN);
    WriteRegBool(RegRoot::CurrentUser, K, "Yes", true);
    WriteRegInteger(RegRoot::CurrentUser, ExtensionsKey, "Count", 2);
    // Written after another key was added, yet it must join its own section and not the end of the
    // file.
    WriteRegBool(RegRoot::CurrentUser, K, "No", false);
    // Names match without regard to case: the line keeps its place and its first spelling, and
    // only the data changes.
    WriteRegString(RegRoot::CurrentUser, K, "TEXT", "again");  // same value, other spelling

    EXPECT_EQ(Stored(),
              "[Software\\Morvantis Software\\Tandriflex]\n"
              "\"Text\"=\"again\"\n"
              "\"Min\"=dword:80000000\n"
              "\"Yes\"=dword:00000001\n"
              "\"No\"=dword:00000000\n"
              "\n"
              "[Software\\Morvantis Software\\Tandriflex\\Priorities\\Extensions]\n"
              "\"Count\"=dword:00000002\n");

    WriteRegString(RegRoot::CurrentUser, K, "Text", odd);
    // Reading back must undo the escaping byte for byte, including the line breaks inside the
    // value.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, K, "Text", ""), odd);
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Min", 0), INT32_MIN);
    // A value written with the other type replaces the old one.
    WriteRegInteger(RegRoot::CurrentUser, K, "Text", 3);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, K, "Text", "d"), "d");
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Text", 0), 3);
}

// Hand-edited files: comments, CRLF, capital hex digits, odd spacing, lines we do not understand.
const std::string HandEdited[] = {
    "",
    "; my settings\r\n[Software\\Morvantis Software\\Tandriflex]\r\n\"Top\"=dword:0000000A\r\n",
    "[software\\morvantis software\\tandriflex]\n  \"Top\" = dword:a  \n\"Bad\n@=\"default\"\n\n[Other]\n\"X\"=\"y\"",
    "garbage before\n\"Loose\"=\"value\"\n[Software\\Morvantis Software\\Tandriflex]\n\"JobDir\"=\"/home/x/jobs/\n",
    "\x00\xFF\xFE[\n]]\n[\n\x01\x02\x03"s,
};

// Parse followed by Serialize must give back the identical bytes, even for text that makes no
// sense. Entries without Top stop there; the two that have it also go through the store.
TEST_F(RegHelpTest, HandEditedFilesSurviveARewriteByteForByte) {
    for (const auto& text : HandEdited) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RegDocument::Parse(text).Serialize(), text);
        if (text.find("Top") == std::string::npos)
            continue;
        Store(text);
        // Both files hold ten, once as 0000000A and once as a bare a. Writing 10 back must not
        // normalise either spelling to 0000000a.
        const int32_t top = ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10);
        WriteRegInteger(RegRoot::CurrentUser, K, "Top", top);  // unchanged: nothing is written
        EXPECT_EQ(Stored(), text);
    }
    // A changed value rewrites its own line and nothing else.
    Store(HandEdited[1]);
    WriteRegInteger(RegRoot::CurrentUser, K, "Top", 11);
    // The new data is in lower-case hex, while the comment and the CRLF line ends stay.
    EXPECT_EQ(Stored(), "; my settings\r\n[Software\\Morvantis Software\\Tandriflex]\r\n\"Top\"=dword:0000000b\r\n");
    Store(HandEdited[2]);
    WriteRegInteger(RegRoot::CurrentUser, K, "Left", 5);
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 0), 10);
    // The new value goes right behind Top, ahead of the broken line and the @ default, and stays
    // out of [Other]. The last line had no line end and gains one with the rewrite.
    EXPECT_EQ(Stored(),
              "[software\\morvantis software\\tandriflex]\n  \"Top\" = dword:a  \n\"Left\"=dword:00000005\n"
              "\"Bad\n@=\"default\"\n\n[Other]\n\"X\"=\"y\"\n");
}

TEST_F(RegHelpTest, GarbledFileGivesDefaultsAndKeepsWhatParses) {
    Store("\x00\x01garbage\xFF\n[Software\\Morvantis Software\\Tandriflex]\n\"Top\"=dword:zz\n"
          "\"Left\"=dword:00000003\n\"Version\"=\"1.0\n"s);
    // The zz is not hex, so the default 10 is returned; the damage stays confined to that line, as
    // Left still reads 3 below.
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10), 10);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, K, "Version", "none"), "none");
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Left", 10), 3);

    WriteRegInteger(RegRoot::CurrentUser, K, "Top", 20);
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10), 20);
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Left", 10), 3);
    // The unclosed line cannot be read as a value, but its text must still be in the file after
    // the rewrite.
    EXPECT_NE(Stored().find("\"Version\"=\"1.0"), std::string::npos);
}

// Stands in for a file that exists but cannot be read: tests run as root, so permissions would not do.
void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path and its terminating zero must both fit into sun_path, hence less-than; the copy
    // below takes size + 1 bytes.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // bind creates the socket entry in the file system, and it stays there after the descriptor is
    // closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(RegHelpTest, StoreThatCannotBeReadIsNeverReplaced) {
    const std::string file = home.settingsFile();
    const struct {
        const char* name;
        std::function<void()> make;
        std::filesystem::file_type type;
    } cases[] = {
        {"folder", [&] { std::filesystem::create_directories(file); }, std::filesystem::file_type::directory},
        {"socket", [&] { MakeSocket(file); }, std::filesystem::file_type::socket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, so the folder and the socket are each made on an
        // empty place.
        std::filesystem::remove_all(home.home() + "/.config");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        c.make();
        EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10), 10);
        WriteRegInteger(RegRoot::CurrentUser, K, "Top", 20);
        // Looks at the kind of entry: saving by replacing the file would turn the socket into a
        // regular file. The read after it shows that 20 was not stored anywhere it would be found.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.type);
        EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10), 10);
    }

    // A config folder that cannot be created: the write is dropped silently.
    std::filesystem::remove_all(home.home() + "/.config");
    home.dir().write(".config", "a file, not a folder");
    WriteRegInteger(RegRoot::CurrentUser, K, "Top", 20);
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, K, "Top", 10), 10);
}

}  // namespace
}  // namespace tf
