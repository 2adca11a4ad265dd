#include "services/qkutils.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "support/fake_power_off.h"
#include "support/fixed_clock.h"
#include "services/format_settings.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

void MakeExecutable(const std::string& path) {
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(FormatThousands, GroupsOfThree) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {999999, "999.999"},
        {1234567, "1.234.567"},
        {1000000000, "1.000.000.000"},
        {-5000, "-5000"},  // negative values stay ungrouped
        {-1, "-1"},
        {1000000000000, "1.000.000.000.000"},
        {999999999999999, "999.999.999.999.999"},
        {1234567890123456, "1234.567.890.123.456"},  // the first group takes what four separators leave
        {INT64_MAX, "9223372.036.854.775.807"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(FormatThousands(".", value), expected);
    }
    EXPECT_EQ(FormatThousands(", ", 1234567), "1, 234, 567");
    EXPECT_EQ(FormatThousands("", 1234567), "1234567");
}

TEST(BoolToText, UpperCaseWords) {
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
}

TEST(TrailingSlash, AddAndRemove) {
    struct Case {
        const char* in;
        const char* added;
        const char* removed;
    };
    const Case cases[] = {
        {"", "", ""},
        {"/", "/", "/"},  // the root folder stays a folder
        {"/home", "/home/", "/home"},
        {"/home/", "/home/", "/home"},
        {"/home//", "/home//", "/home/"},
        {"name", "name/", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(AddBackslash(c.in), c.added);
        EXPECT_EQ(RemoveBackslash(c.in), c.removed);
    }
}

TEST(DateToDMYText, NowAndParsedDates) {
    SetCurrentFormat(GermanFormatSettings());
    test::FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)));
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Now", ".", "05.03.2007"},
        {"Now", "-", "05-03-2007"},
        {"now", ".", "-"},  // only the exact word means today
        {"NOW", ".", "-"},
        {"15.10.2007", "/", "15/10/2007"},
        {"31.02.2007", ".", "-"},
        {"", ".", "-"},
        {"yesterday", ".", "-"},
    };
    for (const auto& [text, separator, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " " + separator);
        EXPECT_EQ(DateToDMYText(text, separator), expected);
    }
    SetCurrentFormat(EnglishFormatSettings());
    EXPECT_EQ(DateToDMYText("10/15/2007", "."), "15.10.2007");
    EXPECT_EQ(DateToDMYText("15.10.2007", "."), "-");
    SetCurrentFormat(GermanFormatSettings());
}

TEST(FreeAndNilObject, DeletesOnceAndClears) {
    struct Probe {
        int* deletions;
        ~Probe() { ++*deletions; }
    };
    int deletions = 0;
    Probe* p = new Probe{&deletions};
    FreeAndNilObject(p);
    EXPECT_EQ(p, nullptr);
    FreeAndNilObject(p);
    EXPECT_EQ(deletions, 1);
}

TEST(GetProgramDir, FolderOfTheExecutableWithSlash) {
    const std::string expected = QCoreApplication::applicationDirPath().toStdString() + "/";
    EXPECT_EQ(GetProgramDir(), expected);
}

TEST(SystemQuestions, FixedAnswersOfThisPlatform) {
    EXPECT_TRUE(IsWinNT());
    EXPECT_TRUE(WordInstalled());
    EXPECT_TRUE(SetProcessPrivilege("SeShutdownPrivilege", true));
    EXPECT_FALSE(SetProcessPrivilege("SeDebugPrivilege", true));
    const std::string language = GetWindowsLanguage();
    EXPECT_FALSE(language.empty());
    EXPECT_LE(QString::fromStdString(language).size(), 49);
}

TEST(SystemQuestions, ThemesFollowTheDesktopSession) {
    for (const auto& [value, expected] :
         {std::pair<std::optional<std::string>, bool>{std::nullopt, false}, {"", false}, {"GNOME", true}}) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("XDG_CURRENT_DESKTOP", value);
        EXPECT_EQ(ThemesActive(), expected);
    }
}

TEST(SystemQuestions, SpreadsheetProgramOnPath) {
    test::TempDir bin;
    ScopedEnv path("PATH", bin.path().string());
    EXPECT_FALSE(ExcelInstalled());
    const std::string notExecutable = bin.write("gnumeric", "#!/bin/sh\n");
    EXPECT_FALSE(ExcelInstalled());
    MakeExecutable(notExecutable);
    EXPECT_TRUE(ExcelInstalled());
}

// ---- powering off -------------------------------------------------------------------------------

TEST(ShutdownWindows, AsksBeforeItRequests) {
    using Call = test::FakePowerOff::Call;
    struct Case {
        const char* name;
        unsigned flags;
        bool allowed, accepted, expected;
        std::vector<Call> calls;
    };
    const auto off = PowerAction::PowerOff;
    const auto reboot = PowerAction::Reboot;
    const Case cases[] = {
        {"power off", EwxPowerOff, true, true, true, {{false, off}, {true, off}}},
        {"shut down", EwxShutdown, true, true, true, {{false, off}, {true, off}}},
        {"reboot", EwxReboot, true, true, true, {{false, reboot}, {true, reboot}}},
        {"not allowed", EwxPowerOff, false, true, false, {{false, off}}},
        {"request refused", EwxPowerOff, true, false, false, {{false, off}, {true, off}}},
        {"no action", 0, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePowerOff power;
        power.allowed = c.allowed;
        power.accepted = c.accepted;
        EXPECT_EQ(ShutdownWindows(c.flags, power), c.expected);
        ASSERT_EQ(power.calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(power.calls[i].request, c.calls[i].request);
            EXPECT_EQ(power.calls[i].action, c.calls[i].action);
        }
    }
}

// ---- associated program -------------------------------------------------------------------------

// A stand-in for xdg-mime first on PATH and the application entries in a data folder of the test's own
// (the system's data folders stay: the MIME database lives there).
class AssociatedProgramTest : public ::testing::Test {
protected:
    AssociatedProgramTest()
        : path_("PATH", bin.path().string() + ":/usr/bin:/bin"), data_("XDG_DATA_HOME", data.path().string()) {}

    void SetUp() override {
        MakeExecutable(bin.write("xdg-mime",
                                 "#!/bin/sh\n"
                                 "[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                                 "case \"$3\" in\n"
                                 "  text/plain) echo viewer.desktop ;;\n"
                                 "  text/html) echo tf-browser.desktop ;;\n"
                                 "  image/png) echo ../escape.desktop ;;\n"
                                 "esac\n"));
        viewer = bin.write("tfviewer", "#!/bin/sh\n");
        MakeExecutable(viewer);
    }
    void Entry(const std::string& relative, const std::string& exec) {
        data.write("applications/" + relative, "[Desktop Action New]\nExec=other\n[Desktop Entry]\nName=V\nExec" + exec + "\n");
    }

    test::TempDir bin, data, files;
    std::string viewer;

private:
    ScopedEnv path_, data_;
};

TEST_F(AssociatedProgramTest, ResolvesTheExecProgram) {
    const std::string spaced = bin.write("my viewer", "#!/bin/sh\n");
    MakeExecutable(spaced);
    const std::string text = files.write("a.txt", "hello\n");
    const std::pair<std::string, std::string> cases[] = {
        {"=tfviewer %f", viewer},
        {" = tfviewer", viewer},
        {"=" + viewer + " --new %U", viewer},
        {"=\"" + spaced + "\" %f", spaced},
        {"=\"" + bin.folder() + "my\\sviewer\" %f", spaced},  // the value escape for a blank
        {"=missing-program %f", ""},
        {"=relative/tfviewer", ""},
        {"=\"unterminated %f", ""},
        {"=", ""},
    };
    for (const auto& [exec, expected] : cases) {
        SCOPED_TRACE(exec);
        Entry("viewer.desktop", exec);
        EXPECT_EQ(GetAssociatedProgram(text), expected);
    }
}

TEST_F(AssociatedProgramTest, TypesFilesAndEntries) {
    Entry("viewer.desktop", "=tfviewer %f");
    Entry("tf/browser.desktop", "=tfviewer %u");  // "tf-browser.desktop" lives in a subfolder
    Entry("../escape.desktop", "=tfviewer");
    const std::pair<std::string, std::string> cases[] = {
        {files.write("b.txt", "text"), viewer},
        {files.write("c.cpp", "int main() {}\n"), viewer},  // no entry of its own: its parent type's
        {files.write("d.html", "<html><body></body></html>\n"), viewer},
        {files.write("e.png", "\x89PNG\r\n\x1a\n"), ""},  // an answer that leaves the applications folder
        {files.write("f.bin", std::string("\0\1\2\3", 4)), ""},
        {files.folder() + "missing.txt", ""},
        {"", ""},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(GetAssociatedProgram(file), expected);
    }
}

TEST_F(AssociatedProgramTest, NoQueryProgramGivesEmpty) {
    fs::remove(bin.path() / "xdg-mime");
    ScopedEnv onlyBin("PATH", bin.path().string());
    Entry("viewer.desktop", "=tfviewer %f");
    EXPECT_EQ(GetAssociatedProgram(files.write("a.txt", "hello\n")), "");
}

}  // namespace
}  // namespace tf
