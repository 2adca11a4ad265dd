/*
 * Checks how the program's settings are loaded from and saved to a registry-like text file in a
 * temporary home folder. Tests either save through the settings calls and compare the stored text,
 * or store a text by hand and look at what loads. Whatever is missing, of the wrong kind or out of
 * range loads as its default, one value at a time. Loading the language and settling the export
 * folder also change shared state, the active language and the step log, which those tests put
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/file_reader.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/reghelp.h"
#include "services/steplog.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

// Header of the program's own key; the values that follow it in a stored text belong to this key.
const std::string Head = "[Software\\Morvantis Software\\Tandriflex]\n";

class InisTest : public ::testing::Test {
protected:
    // Writes the settings file directly, going round the saving calls, so that damaged or foreign
    // content can be tested.
    void Store(const std::string& text) const { home.dir().write(".config/Morvantis Software/Tandriflex.reg", text); }
    std::string Stored() const { return test::FileText(home.settingsFile()); }
    void Forget() const { std::filesystem::remove(home.settingsFile()); }
    // The framework builds a new fixture for each test, so each one starts with a home of its own
    // and nothing stored.
    test::ScopedHome home;
};

TEST_F(InisTest, FirstRunGivesAndStoresTheDefaults) {
    const std::string docs = home.documents();
    EXPECT_EQ(LoadVersion(), "");
    // The expected texts are written out in full, so they pin the names, the order and the kind of
    // each value. Numbers are stored as hex dwords, so the window position 10 appears as 0000000a,
    // while Percent is stored as the text 10.
    const struct {
        const char* group;
        std::function<bool()> loadsDefaults;
        std::function<void()> saveDefaults;
        std::string expected;
    } cases[] = {
        {"version and window",
         [] { return LoadWindowPos() == WindowPos{}; },
         [] { SaveVersion("6.0.0.2815"); SaveWindowPos({}); },
         Head + "\"Version\"=\"6.0.0.2815\"\n\"Top\"=dword:0000000a\n\"Left\"=dword:0000000a\n"},
        {"export", [] { return LoadExportSettings() == ExportSettings{}; },
         [] { SaveExportSettings({}); },
         Head + "\"CSV_Separator\"=\";\"\n\"UNI_Separator\"=\";\"\n\"ExportToHTML\"=dword:00000001\n"
                "\"ExportToXML\"=dword:00000001\n\"ExportToDOC\"=dword:00000000\n\"ExportToXLS\"=dword:00000001\n"
                "\"ExportToCSV\"=dword:00000001\n\"ExportToRTF\"=dword:00000001\n\"ExportToUnicode\"=dword:00000001\n"
                "\"AutoExport\"=dword:00000000\n\"XMLRevision\"=\"2\"\n"},
        {"archive", [] { return LoadArchiveSettings() == ArchiveSettings{}; },
         [] { SaveArchiveSettings({}); },
         Head + "\"SQX_Filename\"=\"" + docs + "/Backup.sqx\"\n\"SQX_CRC\"=dword:00000001\n"
                "\"SQX_Progress\"=dword:00000001\n\"SQX_NotDisabled\"=dword:00000001\n\"SQX_SFX\"=dword:00000001\n"
                "\"SQX_Recovery\"=dword:00000001\n\"SQX_Internal\"=dword:00000000\n\"SQX_External\"=dword:00000001\n"
                "\"SQX_Kind\"=dword:00000000\n"},
        {"preferences", [] { return LoadPreferences() == Preferences{}; },
         [] { SavePreferences({}); },
         Head + "\"ConfirmAppstart\"=dword:00000001\n\"ShowTips\"=dword:00000001\n\"ConfirmDelete\"=dword:00000001\n"
                "\"Ramboost\"=dword:00000001\n\"Steplog\"=dword:00000001\n\"DeleteLog\"=dword:00000001\n"
                "\"WarnGroups\"=dword:00000001\n\"ActiveScreensaver\"=dword:00000001\n\"UseAPM\"=dword:00000001\n"
                "\"CheckBat\"=dword:00000001\n\"CheckBatOnStart\"=dword:00000001\n\"CheckPercent\"=dword:00000001\n"
                "\"Percent\"=\"10\"\n\"ExportDir\"=\"" + docs + "/Tandriflex/Export/\"\n"
                "\"VariableExportNames\"=dword:00000001\n\"Priority\"=dword:00000001\n\"UsePriority\"=dword:00000000\n"
                "\"CheckSysExt\"=dword:00000001\n\"XMLToZIP\"=dword:00000000\n\"ZIPToEXE\"=dword:00000000\n\n"
                "[Software\\Morvantis Software\\Tandriflex\\Priorities\\Extensions]\n\"Count\"=dword:00000000\n\n"
                "[Software\\Morvantis Software\\Tandriflex\\Priorities\\Values]\n\"Count\"=dword:00000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Removes what the previous group stored, so the file holds only the group being tested.
        Forget();
        // Run once with nothing stored and again after saving: the defaults must come out both
        // when values are missing and when they are read back.
        EXPECT_TRUE(c.loadsDefaults());
        c.saveDefaults();
        EXPECT_EQ(Stored(), c.expected);
        EXPECT_TRUE(c.loadsDefaults());
    }
    EXPECT_EQ(LoadJobDir(), docs + "/Tandriflex/jobs/");
}

TEST_F(InisTest, EveryGroupSurvivesARoundTripAndAReload) {
    // The values in this test differ from the defaults. A setting that is not stored, or is read
    // under another name, would come back as its default and fail the comparison.
    ExportSettings e{"\t", "|", false, false, true, false, false, false, false, true, "1"};
    // Quotes inside the file name must survive, although the stored text is itself set in quotes.
    ArchiveSettings a{"/media/usb/b \"1\".sqx", false, false, false, false, false, true, false, 2};
    Preferences p;
    p.ConfirmAppstart = p.ShowTips = p.ConfirmDelete = p.Ramboost = p.Steplog = p.DeleteLog = false;
    p.WarnGroups = p.ActiveScreensaver = p.UseAPM = p.CheckBat = p.CheckBatOnStart = p.CheckPercent = false;
    p.VariableExportNames = p.CheckSysExt = false;
    p.UsePriority = p.XMLToZIP = p.ZIPToEXE = true;
    p.Percent = "25";
    p.ExportDir = "/data/exports/";
    p.Priority = 2;
    // The blank row in the middle has to keep its place, or the rows after it would move up.
    p.Priorities = {{".exe", "1"}, {"", ""}, {".dll", "2"}};
    // A negative position has to survive storage as a 32-bit number; -20 has the bits ffffffec.
    const WindowPos w{-20, 3000};

    SaveVersion("1.2.3.4");
    SaveWindowPos(w);
    SaveExportSettings(e);
    SaveArchiveSettings(a);
    SavePreferences(p);
    SaveLanguage(1);
    // The version, the language and each group are in this text, so the comparison at the end also
    // shows that saving one group leaves the others alone.
    const std::string first = Stored();

    EXPECT_EQ(LoadVersion(), "1.2.3.4");
    EXPECT_EQ(LoadWindowPos(), w);
    EXPECT_EQ(LoadExportSettings(), e);
    EXPECT_EQ(LoadArchiveSettings(), a);
    EXPECT_EQ(LoadPreferences(), p);

    // What was loaded, saved again, gives the same file.
    SaveVersion(LoadVersion());
    SaveWindowPos(LoadWindowPos());
    SaveExportSettings(LoadExportSettings());
    SaveArchiveSettings(LoadArchiveSettings());
    SavePreferences(LoadPreferences());
    EXPECT_EQ(Stored(), first);
}

TEST_F(InisTest, ValuesOfTheWrongKindLoadAsDefaults) {
    // Each value but the last is of the wrong kind or out of range: a boolean must be a dword of 0
    // or 1, and the text 0 is not the number 0.
    Store(Head + "\"ExportToDOC\"=dword:00000002\n\"ExportToHTML\"=\"0\"\n\"CSV_Separator\"=dword:00000001\n"
                 "\"SQX_Kind\"=\"3\"\n\"SQX_CRC\"=dword:ffffffff\n\"Top\"=\"5\"\n\"Steplog\"=dword:00000002\n"
                 "\"AutoExport\"=dword:00000001\n");
    const ExportSettings e = LoadExportSettings();
    // The default here is false, so this shows that 2 is rejected and not taken as true.
    EXPECT_FALSE(e.ExportToDOC);
    EXPECT_TRUE(e.ExportToHTML);
    EXPECT_EQ(e.CSV_Separator, ";");
    EXPECT_TRUE(e.AutoExport);  // the one readable value
    EXPECT_EQ(LoadArchiveSettings(), ArchiveSettings{});
    EXPECT_EQ(LoadWindowPos(), WindowPos{});
    EXPECT_TRUE(LoadPreferences().Steplog);
}

TEST_F(InisTest, FolderValuesGetATrailingSlash) {
    Store(Head + "\"ExportDir\"=\"/data/out\"\n\"JobDir\"=\"/data/jobs\"\n");
    EXPECT_EQ(LoadPreferences().ExportDir, "/data/out/");
    EXPECT_EQ(LoadJobDir(), "/data/jobs/");

    Preferences p;
    p.ExportDir = "/data/other";
    SavePreferences(p);
    // Reads the stored value directly, which shows that the slash is added on saving and not only
    // on loading.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, "ExportDir", ""), "/data/other/");
    // An empty folder stays empty rather than turning into the root folder.
    p.ExportDir = "";
    SavePreferences(p);
    EXPECT_EQ(LoadPreferences().ExportDir, "");
}

TEST_F(InisTest, PriorityListsStoreTheirCountInBothKeys) {
    Preferences p;
    p.Priorities = {{".a", "1"}, {".b", "2"}, {".c", "3"}};
    SavePreferences(p);
    // Two rows after three: entries 1 and 2 are overwritten, and entry 3 stays in the file. Only
    // the count of 2 keeps it from being read.
    p.Priorities = {{".x", "7"}, {".y", "8"}};
    SavePreferences(p);
    const std::string stored = Stored();
    // The literal covers the whole key, with the left-over entry and the count in their exact
    // places.
    EXPECT_NE(stored.find("[Software\\Morvantis Software\\Tandriflex\\Priorities\\Extensions]\n"
                          "\"1\"=\".x\"\n\"2\"=\".y\"\n\"3\"=\".c\"\n\"Count\"=dword:00000002\n"),
              std::string::npos)
        << stored;
    EXPECT_NE(stored.find("[Software\\Morvantis Software\\Tandriflex\\Priorities\\Values]\n"
                          "\"1\"=\"7\"\n\"2\"=\"8\"\n\"3\"=\"3\"\n\"Count\"=dword:00000002\n"),
              std::string::npos)
        << stored;
    EXPECT_EQ(LoadPreferences().Priorities, p.Priorities);  // the left-over third entry is not read
}

TEST_F(InisTest, DamagedPriorityCountsGiveNoPhantomRows) {
    const std::string ext = "[Software\\Morvantis Software\\Tandriflex\\Priorities\\Extensions]\n";
    const std::string val = "[Software\\Morvantis Software\\Tandriflex\\Priorities\\Values]\n";
    // The count under Extensions sets how many rows are read, and it ends early where the entries
    // end: 7fffffff with two entries gives two rows. A row without a stored value gets an empty
    // one, as .b does. A count that is zero, negative or stored as text gives no rows.
    const struct {
        const char* name;
        std::string file;
        std::vector<PriorityEntry> expected;
    } cases[] = {
        {"count zero keeps the grid's own rows", ext + "\"1\"=\".a\"\n\"Count\"=dword:00000000\n", {}},
        {"negative count", ext + "\"1\"=\".a\"\n\"Count\"=dword:ffffffff\n", {}},
        {"count far above the entries", ext + "\"1\"=\".a\"\n\"2\"=\".b\"\n\"Count\"=dword:7fffffff\n" + val + "\"1\"=\"5\"\n",
         {{".a", "5"}, {".b", ""}}},
        {"count as text", ext + "\"1\"=\".a\"\n\"Count\"=\"1\"\n", {}},
        {"values count is not read", ext + "\"1\"=\".a\"\n\"Count\"=dword:00000001\n" + val + "\"Count\"=dword:00000005\n",
         {{".a", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.file);
        EXPECT_EQ(LoadPreferences().Priorities, c.expected);
    }
}

TEST_F(InisTest, ExportFolderFallsBackToAFolderThatExists) {
    const std::string programFolder = home.dir().folder() + "program/";
    std::filesystem::create_directories(programFolder);
    // Has no trailing slash, so the first case shows that one is added.
    const std::string chosen = home.dir().folder() + "chosen";
    std::filesystem::create_directories(chosen);
    const std::string aFile = home.dir().write("plain-file", "x");
    const std::string fallback = home.documents() + "/Tandriflex/Export/";

    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"existing folder, trailing slash added", chosen, chosen + "/"},
        {"missing folder", home.dir().folder() + "gone/away/", fallback},
        {"empty value", "", fallback},
        {"a file, not a folder", aFile, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the default folder made by an earlier case, so each fallback has to create it
        // again.
        std::filesystem::remove_all(home.documents() + "/Tandriflex");
        EXPECT_EQ(SettleExportFolder(c.stored, programFolder), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // Settling the folder also moves the step log there, so the log path always follows the
        // folder actually chosen.
        EXPECT_EQ(StepLog().StepLogFile, c.expected + "_Steplog.log");
    }

    // When even the default cannot be made, the program folder takes the exports.
    std::filesystem::remove_all(home.documents());
    home.dir().write("Documents", "a file where the documents folder should be");
    // The file named Documents stops the default folder from being created below it, and the
    // stored folder is missing too.
    EXPECT_EQ(SettleExportFolder(home.dir().folder() + "gone/", programFolder), programFolder);
    // The step log is shared, and its path would otherwise point into a temporary home that goes
    // away with this test.
    StepLog().StepLogFile.clear();
}

TEST_F(InisTest, LanguageLoadsStoredChoiceOrTheDefault) {
    // The fallback counts only when no number is stored. A stored 7 is a number, so it reads as
    // English even though the fallback is German.
    const struct {
        const char* name;
        std::string stored;
        int fallback;
        int expected;
    } cases[] = {
        {"nothing stored, German user", "", LangGerman, LangGerman},
        {"nothing stored, other user", "", LangEnglish, LangEnglish},
        {"English chosen by a German user", "\"Language\"=dword:00000002\n", LangGerman, LangEnglish},
        {"German chosen", "\"Language\"=dword:00000001\n", LangEnglish, LangGerman},
        {"number stored as text", "\"Language\"=\"1\"\n", LangEnglish, LangEnglish},
        {"other number reads as English", "\"Language\"=dword:00000007\n", LangGerman, LangEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(Head + c.stored);
        // Starts from the language that is not expected, so the check below passes only if
        // LoadLanguage really switches.
        SetActiveLanguage(c.expected == LangGerman ? LangEnglish : LangGerman);
        int calls = 0;
        EXPECT_EQ(LoadLanguage([&] { ++calls; return c.fallback; }), c.expected);
        EXPECT_EQ(ActiveLanguage(), c.expected);
        EXPECT_EQ(calls, 1);  // asked in any case, so its own step-log lines are always written
        // The list position is not the language number: German is at 0 and English at 1.
        EXPECT_EQ(LanguageComboIndex(c.expected), c.expected == LangGerman ? 0 : 1);
    }
    SetActiveLanguage(LangGerman);
}

TEST_F(InisTest, LanguageChoiceAndFileAreStoredApart) {
    // Takes the position in the list, not the language number: 1 means English, which is stored as
    // LangEnglish.
    SaveLanguage(1);
    LanguageFile() = "/opt/tf/lang/german.lng";
    SaveLanguageFile();
    // Empties the shared path again, so later tests do not find this one.
    LanguageFile().clear();
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Language", 0), LangEnglish);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, "LanguageFile", ""), "/opt/tf/lang/german.lng");
    SaveLanguage(0);
    // The fallback says English, so German can only come from the stored choice.
    EXPECT_EQ(LoadLanguage([] { return LangEnglish; }), LangGerman);
}

TEST_F(InisTest, LoadingTheLanguageWritesItsStepLogLines) {
    auto& log = StepLog();
    // A full copy, not a reference, so that the changes below can be undone in one go.
    const auto saved = log;
    log.StepLogOn = true;
    log.StepLogFile = home.dir().folder() + "_Steplog.log";
    LoadLanguage([] { return LangGerman; });
    // Restored before the first ASSERT, which could otherwise leave the log pointing at this
    // test's folder.
    log = saved;

    std::string text;
    ASSERT_TRUE(ReadWholeFileText(home.dir().folder() + "_Steplog.log", text));
    // The numbers are not in ascending order; what is checked is the order in which the lines were
    // written: 1046, 1051, 1048.
    const auto a = text.find("[      inis] , [ 1046] , data: -");
    const auto b = text.find("[      inis] , [ 1051] , data: -");
    const auto c = text.find("[      inis] , [ 1048] , data: -");
    ASSERT_NE(a, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Needed on its own: a missing line gives npos, the largest value, so b < c would hold without
    // it. A missing b needs no such check, because nothing is larger than npos.
    EXPECT_NE(c, std::string::npos);
}

}  // namespace
}  // namespace tf
