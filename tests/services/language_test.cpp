/*
 * Tests how a text is looked up in the chosen language file, how the default language follows from
 * the locale variables, and how a language switch reaches listeners and formats. The lookup tests
 * work on small files in a temporary program folder and watch LanguageFile(), the shared setting
 * that a fallback to German rewrites. Program folder, language file, environment and step log
 * settings outlive a test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "services/program_folders.h"
#include "platform/file_reader.h"
#include "services/format_settings.h"
#include "services/language.h"
#include "services/steplog.h"
#include "support/test_env.h"

namespace tf {
namespace {

// A program folder of its own, and the language state put back afterwards.
class LangTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = ProgramFolder();
        savedFile_ = LanguageFile();
        // The German fallback is looked for below the program folder, so this must point to the
        // temporary one before any lookup.
        SetProgramFolder(dir_.folder());
    }
    void TearDown() override {
        SetProgramFolder(savedFolder_);
        // LanguageFile() hands out a reference, so assigning to the call changes the shared
        // setting itself.
        LanguageFile() = savedFile_;
    }
    std::string German() { return dir_.write("lang/german.lng", "[Tandriflex]\r\nID5008=Abbruch\r\n"); }
    // Differs from the German file on purpose: section and key in lower case, blanks around the
    // equals sign, quotes and bare line feeds. A lookup of ID5008 must still give Stopped without
    // the quotes.
    std::string English() { return dir_.write("lang/english.lng", "[tandriflex]\nid5008 = \"Stopped\"\n"); }

    test::TempDir dir_;

private:
    std::string savedFolder_, savedFile_;
};

TEST_F(LangTextTest, ReadsTheGivenFileAndFallsBackToGerman) {
    const std::string german = German();
    const std::string english = English();
    struct Case {
        const char* name;
        std::string langFile;
        const char* id;
        const char* expected;
        std::string fileAfter;  // LanguageFile() afterwards
    };
    const Case cases[] = {
        {"present key", english, "ID5008", "Stopped", "unchanged"},
        {"missing key gives the empty text", english, "ID9999", "", "unchanged"},
        {"missing file falls back to German", dir_.folder() + "lang/gone.lng", "ID5008", "Abbruch", german},
        {"no file chosen yet falls back to German", "", "ID5008", "Abbruch", german},
        {"a folder is no language file", dir_.folder() + "lang", "ID5008", "Abbruch", german},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that is no real path: it survives when the given file is used and turns into
        // the German path on a fallback.
        LanguageFile() = "unchanged";
        // Shows that a missing key overwrites the text with an empty one instead of leaving it
        // alone.
        std::string text = "before";
        GetLangText(c.langFile, c.id, text);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(LanguageFile(), c.fileAfter);
    }
}

TEST_F(LangTextTest, DeletingTheEnglishFileMakesTheNextTextGermanForTheRestOfTheRun) {
    German();
    LanguageFile() = English();
    EXPECT_EQ(LangText("ID5008"), "Stopped");
    std::filesystem::remove(LanguageFile());
    EXPECT_EQ(LangText("ID5008"), "Abbruch");
    EXPECT_EQ(LanguageFile(), dir_.folder() + "lang/german.lng");
    English();  // back again, but the run stays with German
    EXPECT_EQ(LangText("ID5008"), "Abbruch");
}

TEST_F(LangTextTest, WithoutAnyLanguageFileTheTextStaysAsItWas) {
    LanguageFile() = dir_.folder() + "lang/english.lng";
    std::string text = "kept";
    GetLangText(LanguageFile(), "ID5008", text);
    EXPECT_EQ(text, "kept");
    // With no German file to fall back to, neither the text nor the chosen file changes.
    EXPECT_EQ(LanguageFile(), dir_.folder() + "lang/english.lng");
    // LangText is given no earlier text to keep, so the same failure yields an empty one.
    EXPECT_EQ(LangText("ID5008"), "");
}

// Sets the locale variables for one case and puts the old values back.
class LocaleEnv {
public:
    LocaleEnv(std::optional<std::string> all, std::optional<std::string> messages, std::optional<std::string> lang) {
        const std::pair<const char*, std::optional<std::string>> values[] = {
            {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        for (const auto& [name, value] : values) {
            // getenv points into the environment, which Set is about to change, so the old value
            // is copied first. A null pointer means unset and is kept apart from an empty value,
            // so that the destructor can restore either.
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~LocaleEnv() {
        for (const auto& [name, value] : saved_)
            Set(name.c_str(), value);
    }

private:
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultLanguage, GermanOnlyForTheFiveGermanLocales) {
    using O = std::optional<std::string>;
    struct Case {
        O all, messages, lang;
        int expected;
    };
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG decides. What follows a dot or an at
    // sign does not count, so de_LI.UTF-8@euro is taken as de_LI. Language and country must both
    // fit: de alone, de_BE and fr_DE give English.
    const Case cases[] = {
        {{}, {}, O("de_DE.UTF-8"), LangGerman},
        {{}, {}, O("de_CH"), LangGerman},
        {{}, {}, O("de_AT.utf8"), LangGerman},
        {{}, {}, O("de_LU@euro"), LangGerman},
        {{}, {}, O("de_LI.UTF-8@euro"), LangGerman},
        {{}, {}, O("de_BE.UTF-8"), LangEnglish},
        {{}, {}, O("de"), LangEnglish},
        {{}, {}, O("en_US.UTF-8"), LangEnglish},
        {{}, {}, O("C"), LangEnglish},
        {{}, {}, O("fr_DE.UTF-8"), LangEnglish},
        {{}, {}, {}, LangEnglish},
        {O("en_GB.UTF-8"), O("de_DE.UTF-8"), O("de_DE.UTF-8"), LangEnglish},  // LC_ALL first
        {O(""), O("de_AT.UTF-8"), O("en_US.UTF-8"), LangGerman},             // empty counts as unset
        {{}, O("en_US.UTF-8"), O("de_DE.UTF-8"), LangEnglish},
        {O(""), O(""), O("de_CH.UTF-8"), LangGerman},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " / " + c.messages.value_or("-") + " / " + c.lang.value_or("-"));
        // Lives until the end of this pass, so each case starts from the original environment.
        LocaleEnv env(c.all, c.messages, c.lang);
        EXPECT_EQ(DefaultLanguage(), c.expected);
    }
}

TEST(DefaultLanguage, WritesItsStepLogLines) {
    test::TempDir dir;
    auto& log = StepLog();
    // Plain auto makes a copy, not a second reference. It is put back before the assertions, so a
    // failing one cannot leave logging switched on.
    const auto saved = log;
    log.StepLogOn = true;
    log.StepLogFile = dir.folder() + "_Steplog.log";
    DefaultLanguage();
    log = saved;
    std::string content;
    ASSERT_TRUE(ReadWholeFileText(dir.folder() + "_Steplog.log", content));
    const size_t a = content.find("[      inis] , [ 1146] , data: -");
    const size_t b = content.find("[      inis] , [ 1147] , data: -");
    const size_t c = content.find("[      inis] , [ 1148] , data: -");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST(ActiveLanguage, AnyNumberButGermanIsEnglishAndSwitchesEveryListenerAndTheFormats) {
    std::vector<int> seen1, seen2;
    const int id1 = AddLanguageListener([&](int l) { seen1.push_back(l); });
    const int id2 = AddLanguageListener([&](int l) { seen2.push_back(l); });
    // Every call notifies, even when English is already active, so these four values give four
    // entries of 2.
    for (int stored : {7, 0, -1, 2}) {
        SetActiveLanguage(stored);
        EXPECT_EQ(ActiveLanguage(), LangEnglish);
        EXPECT_EQ(CurrentFormat().DecimalSeparator, '.');
    }
    SetActiveLanguage(LangGerman);
    EXPECT_TRUE(GermanActive());
    EXPECT_EQ(CurrentFormat().ShortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(CurrentFormat().LongMonthNames[2], "M\u00E4rz");
    RemoveLanguageListener(id1);
    SetActiveLanguage(LangEnglish);
    RemoveLanguageListener(id2);
    SetActiveLanguage(LangGerman);
    // The first listener is removed after the switch to German and misses the English one that
    // follows. The second still gets that 2, and neither sees the last call with German.
    EXPECT_EQ(seen1, (std::vector<int>{2, 2, 2, 2, 1}));
    EXPECT_EQ(seen2, (std::vector<int>{2, 2, 2, 2, 1, 2}));
}

}  // namespace
}  // namespace tf
