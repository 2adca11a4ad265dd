/*
 * Checks reading, changing and saving INI text, mostly in memory: a text is parsed, changed
 * through the writing calls, and compared with the exact text expected. Lookups ignore case and
 * take the first section and the first key of a name, so erasing has to remove later copies too.
 * Writing keeps comments, line ends and the byte order mark, and refuses what could not be read
 * back. A random test at the end compares each lookup with a plain scan of the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "services/inifile.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Gives an IniFile that has text but no file name.
IniFile Parse(const std::string& text) {
    IniFile ini;
    ini.SetText(text);
    return ini;
}

TEST(IniFileRead, ProfileRules) {
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        const char* expected;  // with the default "<def>"
    };
    // Must outlive the table, because the last row keeps a pointer into it through c_str().
    const std::string longValue(100000, 'x');
    // The value starts after the first equals sign, so k=a=b gives a=b. Blanks are trimmed first,
    // then a single matching pair of quotes is removed: \"\"x\"\" becomes \"x\". Blanks inside the
    // quotes survive. In \"first section wins\" the key x stands only in the second copy of the
    // section, so the default comes back.
    const Case cases[] = {
        {"plain", "[Job]\nName=abc\n", "Job", "Name", "abc"},
        {"section and key without regard to case", "[JoB]\nnAmE=abc\n", "jOb", "NAME", "abc"},
        {"blanks around names and value", "  [ Job ]  \n  Name\t =  a b  \t\n", "Job", "Name", "a b"},
        {"double quotes stripped", "[s]\nk=\"  quoted  \"\n", "s", "k", "  quoted  "},
        {"single quotes stripped", "[s]\nk='x'\n", "s", "k", "x"},
        {"only one pair stripped", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
        {"unmatched quotes kept", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
        {"a lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
        {"equals sign inside the value", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"empty value is not the default", "[s]\nk=\n", "s", "k", ""},
        {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        {"first section wins", "[s]\nk=1\n[S]\nk=2\nx=3\n", "s", "x", "<def>"},
        {"missing section", "[s]\nk=1\n", "t", "k", "<def>"},
        {"missing key", "[s]\nk=1\n", "s", "j", "<def>"},
        {"key of the next section", "[s]\n[t]\nk=1\n", "s", "k", "<def>"},
        {"line before any section", "k=1\n[s]\n", "s", "k", "<def>"},
        {"comment line", "[s]\n;k=1\n", "s", ";k", "<def>"},
        {"comment line with blanks in front", "[s]\n  ;k=1\n", "s", ";k", "<def>"},
        {"CRLF line ends", "[s]\r\nk=v\r\nj=w\r\n", "s", "k", "v"},
        {"no line end at the end", "[s]\nk=v", "s", "k", "v"},
        {"byte order mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        {"UTF-8 bytes", "[Texte]\nGr\xC3\xB6\xC3\x9F" "e=\xC3\x84pfel\n", "texte", "Gr\xC3\xB6\xC3\x9F" "e",
         "\xC3\x84pfel"},
        {"no line length limit", "[s]\nk=" + longValue + "\n", "s", "k", longValue.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default is a text that no row stores, so a missing key can be told from an empty
        // value.
        EXPECT_EQ(Parse(c.text).ReadString(c.section, c.key, "<def>"), c.expected);
    }
}

TEST(IniFileRead, IntegersAndBooleans) {
    struct Case {
        const char* value;
        int32_t integer;  // with the default 99
        bool boolean;     // with the default true
    };
    // Hex is written with $ or 0x and may fill all 32 bits, so $FFFFFFFF reads as -1. In decimal,
    // 2147483648 is one above the largest int32_t and gives the default, as do nine hex digits and
    // trailing letters. A boolean is the number compared with 0, so even the word true is
    // unreadable and gives the default.
    const Case cases[] = {
        {"12", 12, true},
        {" -7 ", -7, true},
        {"0", 0, false},
        {"$1F", 31, true},
        {"0x1f", 31, true},
        {"$FFFFFFFF", -1, true},
        {"-2147483648", INT32_MIN, true},
        {"2147483647", INT32_MAX, true},
        {"2147483648", 99, true},
        {"12abc", 99, true},
        {"abc", 99, true},
        {"true", 99, true},
        {"", 99, true},
        {"$", 99, true},
        {"0x123456789", 99, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const IniFile ini = Parse(std::string("[s]\nk=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("s", "k", 99), c.integer);
        EXPECT_EQ(ini.ReadBool("s", "k", true), c.boolean);
    }
    // In the table the default is true, which cannot tell an unreadable value from one taken as
    // true. A default of false can.
    EXPECT_FALSE(Parse("[s]\nk=x\n").ReadBool("s", "k", false));
    EXPECT_EQ(Parse("").ReadInteger("s", "k", 5), 5);
}

TEST(IniFileRead, SectionAndKeyListsInFileOrderEachOnce) {
    // Left out of the lists are a=0, which stands before any section, the comment, the line
    // without an equals sign, and the repeated count. The second [ZETA] adds neither a section nor
    // its key z. Names keep the spelling of their first appearance.
    const IniFile ini = Parse("a=0\n[Zeta]\nCount=2\n1=*.jpg\n;2=x\nnot a pair\ncount=9\n[alpha]\n[ZETA]\nz=1\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeta", "alpha"}));
    EXPECT_EQ(ini.ReadSection("zeta"), (std::vector<std::string>{"Count", "1"}));
    EXPECT_TRUE(ini.ReadSection("missing").empty());
    EXPECT_TRUE(ini.SectionExists("ALPHA"));
    EXPECT_FALSE(ini.ValueExists("Zeta", "2"));
}

TEST(IniFileFile, MissingFileReadsAsEmpty) {
    test::TempDir dir;
    const IniFile missing(dir.folder() + "none.ini");
    // Reading gives only defaults from a missing file, so Loaded() is how a caller tells it from
    // an empty one.
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.ReadString("s", "k", "def"), "def");
    const IniFile folder(dir.folder());  // a folder is no file
    EXPECT_FALSE(folder.Loaded());
}

TEST(IniFileWrite, ReplacesInPlaceAndKeepsEverythingElse) {
    IniFile ini = Parse("; job\r\n[Header]\r\nDescription=old\r\nUnknown=kept\r\n\r\n[Paths]\r\nCount=1\r\n");
    // The line is replaced where it stands but takes the spelling of the new key, DESCRIPTION.
    ASSERT_TRUE(ini.WriteString("header", "DESCRIPTION", "new"));
    // A new key goes after the last key of its section and before the blank line, so the gap to
    // the next section stays.
    ASSERT_TRUE(ini.WriteInteger("Header", "Version", 6));
    // A section that does not exist yet is added at the end of the text.
    ASSERT_TRUE(ini.WriteBool("Exports", "Auto", true));
    EXPECT_EQ(ini.Text(),
              "; job\r\n[Header]\r\nDESCRIPTION=new\r\nUnknown=kept\r\nVersion=6\r\n\r\n[Paths]\r\nCount=1\r\n"
              "[Exports]\r\nAuto=1\r\n");
}

TEST(IniFileWrite, KeepsLfFilesLfAndByteOrderMark) {
    // New lines copy the line end already used in the file. With no text to copy from, as in fresh
    // below, CRLF is used.
    IniFile lf = Parse("[s]\nk=1\n");
    lf.WriteString("s", "j", "2");
    EXPECT_EQ(lf.Text(), "[s]\nk=1\nj=2\n");
    IniFile bom = Parse("\xEF\xBB\xBF[s]\r\n");
    bom.WriteString("s", "k", "v");
    EXPECT_EQ(bom.Text(), "\xEF\xBB\xBF[s]\r\nk=v\r\n");
    IniFile fresh;
    fresh.WriteString("s", "k", "v");
    EXPECT_EQ(fresh.Text(), "[s]\r\nk=v\r\n");
}

TEST(IniFileWrite, EveryValueReadsBackAsWritten) {
    // Reading trims blanks and strips one pair of quotes, so values with outer blanks or quotes
    // must be written in a form that survives both steps.
    for (const char* value : {"", "plain", "  outer blanks  ", "\"quoted\"", "'single'", "\"", "a \"b\" c", "\"x'",
                              "tab\t", "C:\\Backup.sqx", "[not a section]", ";not a comment", "k=v"}) {
        SCOPED_TRACE(value);
        IniFile ini;
        ASSERT_TRUE(ini.WriteString("s", "k", value));
        EXPECT_EQ(Parse(ini.Text()).ReadString("s", "k", "<def>"), value);
    }
}

TEST(IniFileWrite, RefusesWhatALineCannotHold) {
    struct Case {
        const char* name;
        std::string section, key, value;
    };
    // Each row would read back as something else. A line break would add a line of its own, here a
    // Signature key; the key a=b would read as key a with the value b=v; and the blank in front of
    // k would be trimmed away.
    const Case cases[] = {
        {"line break in the value", "s", "k", "a\nSignature=forged"},
        {"carriage return in the value", "s", "k", "a\rb"},
        {"equals sign in the key", "s", "a=b", "v"},
        {"empty key", "s", "", "v"},
        {"key that reads as a comment", "s", ";k", "v"},
        {"key that reads as a section", "s", "[k", "v"},
        {"blanks around the key", "s", " k", "v"},
        {"bracket in the section", "a]b", "k", "v"},
        {"empty section", "", "k", "v"},
        {"line break in the section", "a\nb", "k", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = Parse("[s]\nk=old\n");
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        // A refused write must leave the text as it was, without half a change.
        EXPECT_EQ(ini.Text(), "[s]\nk=old\n");
    }
}

TEST(IniFileWrite, EraseSectionAndDeleteKeyLeaveNoDuplicateBehind) {
    // Lookups take the first match. Removing only the first [Paths] would bring Item3 of the later
    // copy to light, and removing only x=1 would make x=2 the value.
    IniFile ini = Parse("[Paths]\nItem1=a\nItem2=b\n[Other]\nx=1\nx=2\ny=3\n[paths]\nItem3=c\n");
    ini.EraseSection("PATHS");
    EXPECT_FALSE(ini.SectionExists("Paths"));
    ini.DeleteKey("other", "X");
    EXPECT_FALSE(ini.ValueExists("Other", "x"));
    EXPECT_EQ(ini.Text(), "[Other]\ny=3\n");
}

TEST(IniFileWrite, ClearSectionKeepsItsPlaceAndDropsLaterCopies) {
    IniFile ini = Parse("[Paths]\nItem1=a\n; note\nItem2=b\n\n[Other]\nx=1\n[paths]\nItem3=c\n");
    // The header and the blank line after the section stay, while its keys and the comment go. The
    // later [paths] is removed whole, so Item3 cannot reappear.
    ini.ClearSection("PATHS");
    ASSERT_TRUE(ini.WriteString("Paths", "Item1", "new"));
    EXPECT_EQ(ini.Text(), "[Paths]\nItem1=new\n\n[Other]\nx=1\n");
    // Clearing a section that is not there must not create it.
    ini.ClearSection("missing");
    EXPECT_FALSE(ini.SectionExists("missing"));
}

TEST(IniFileRead, NumberedKeysAreThoseThatExistUpToTheLimit) {
    // Item01, ItemX and Item are not numbered keys. item3 and ITEM3 are the same key and count
    // once. The result is in ascending order, although 3 comes before 1 in the file.
    const IniFile ini = Parse("[Paths]\nitem3=c\nItem1=a\nItem01=x\nItemX=y\nItem=z\nITEM3=dup\nItem9=far\n"
                              "Item2147483647=huge\nCount=5\n");
    // Item9 lies above the limit of 5 and is left out.
    EXPECT_EQ(ini.NumberedKeys("paths", "Item", 5), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(ini.NumberedKeys("Paths", "Item", 2147483647), (std::vector<int32_t>{1, 3, 9}));
    EXPECT_TRUE(ini.NumberedKeys("Paths", "Item", 0).empty());
    EXPECT_TRUE(ini.NumberedKeys("missing", "Item", 5).empty());
}

TEST(IniFileFile, SaveWritesTheFileAndAFailedSaveSaysSo) {
    test::TempDir dir;
    const std::string name = dir.write("job.tfjb", "[Header]\r\nSignature=x\r\n");
    IniFile ini(name);
    ASSERT_TRUE(ini.Loaded());
    ini.WriteString("Header", "Description", "Fotos");
    ASSERT_TRUE(ini.Save());
    // A second object reads the file from disk, so this sees what was saved and not what ini holds
    // in memory.
    const IniFile again(name);
    EXPECT_EQ(again.ReadString("header", "description", ""), "Fotos");
    EXPECT_EQ(again.ReadString("header", "signature", ""), "x");

    // Saving does not create the missing folder; it fails and says so.
    EXPECT_FALSE(ini.SaveAs(dir.folder() + "missing/job.tfjb"));
    // An object made without a file name has nowhere to save to.
    EXPECT_FALSE(IniFile().Save());
}

// The profile rules read straight from the text, line by line: the first section of the name,
// then the first key of the name in it.
std::optional<std::string> NaiveRead(const std::string& text, const std::string& section, const std::string& key) {
    const auto trim = [](std::string v) {
        // On a text of blanks only, find_first_not_of gives npos and everything is erased. The
        // next line then gets npos + 1, which is 0, and erases nothing more.
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t") + 1);
        return v;
    };
    bool inSection = false, seenSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = trim(text.substr(pos, end - pos));
        // Without a final line end, end is npos: the line is the rest of the text and the loop
        // stops after it.
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line[0] == '[') {
            // Any header after the wanted section ends the search, so a later copy of the same
            // name is not looked at.
            if (seenSection)
                return std::nullopt;
            // For [Paths] the bracket is at 6, so 5 characters from position 1 give Paths.
            inSection = IniNamesEqual(trim(line.substr(1, line.find(']') - 1)), section);
            seenSection = inSection;
        } else if (inSection && line.find('=') != std::string::npos && line[0] != ';' &&
                   IniNamesEqual(trim(line.substr(0, line.find('='))), key)) {
            // Uses the same conversion as the class under test, so this reader checks which line
            // is found, not how quotes are removed.
            return IniValueFromText(line.substr(line.find('=') + 1));
        }
    }
    return std::nullopt;
}

// The indexes that spare every lookup a scan must follow every change; a naive reader of the
// saved text is the oracle.
TEST(IniFileIndex, EveryReadAgreesWithTheTextAfterAnyChange) {
    const std::vector<std::string> sections = {"Paths", "PATHS", "excludes", "Other"};
    const std::vector<std::string> keys = {"Item1", "ITEM1", "item2", "Count", "x"};
    IniFile ini;
    // Starts with a repeated section and a repeated key that differ only in case, so copies matter
    // from the first step on.
    ini.SetText("[Paths]\nItem1=a\n\n[Other]\nx=1\nX=2\n\n[paths]\nItem2=late\n; note\n");
    // A fixed seed gives the same run of changes each time, so a failing step can be repeated.
    std::mt19937 rng(14);
    const auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    for (int step = 0; step < 400; ++step) {
        const std::string section = pick(sections), key = pick(keys);
        // Cases 0 to 3 take one draw in eight each and writing takes the other four, so the text
        // keeps filling up again.
        switch (rng() % 8) {
        case 0: ini.EraseSection(section); break;
        case 1: ini.ClearSection(section); break;
        case 2: ini.DeleteKey(section, key); break;
        // Appends a section even if one of that name exists. WriteString would use the existing
        // one, so repeated sections come in only this way.
        case 3: ini.SetText(ini.Text() + "[" + section + "]\n" + key + "=appended\n\n"); break;
        // The step number makes each written value unique, so a stale index shows up as the value
        // of an older step.
        default: ini.WriteString(section, key, "v" + std::to_string(step)); break;
        }
        const std::string text = ini.Text();
        for (const auto& s : sections) {
            for (const auto& k : keys) {
                SCOPED_TRACE("step " + std::to_string(step) + ": [" + s + "] " + k + " in\n" + text);
                const auto expected = NaiveRead(text, s, k);
                // Checked apart from ReadString, because a key with an empty value still exists.
                EXPECT_EQ(ini.ValueExists(s, k), expected.has_value());
                EXPECT_EQ(ini.ReadString(s, k, "<none>"), expected.value_or("<none>"));
            }
        }
    }
}

}  // namespace
}  // namespace tf
