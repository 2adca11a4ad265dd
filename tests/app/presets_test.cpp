/*
 * Tests how preset masks get from definition files to usable masks. A file name is built from a
 * folder, a language and the kind of mask, and the reader turns that file into named groups of
 * masks. One test feeds the reader a small file written on the spot. Another takes the shipped
 * files through the same functions and on into the mask matchers, so a preset that reads well but
 * matches nothing fails too.
 */
#include <gtest/gtest.h>

#include "app/job/presets.h"
#include "app/search/masks.h"
#include "services/inifile.h"
#include "services/language.h"
#include "support/test_env.h"

namespace tf {
namespace {

// The row with language 7 expects the English file, the fallback for a number that has no files of
// its own.
TEST(Presets, FileByLanguageAndMaskKind) {
    const struct {
        int language;
        bool wildcards;
        const char* file;
    } cases[] = {
        {LangGerman, true, "/p/extensions/DE_WILD.def"},  {LangGerman, false, "/p/extensions/DE_REGEX.def"},
        {LangEnglish, true, "/p/extensions/EN_WILD.def"}, {LangEnglish, false, "/p/extensions/EN_REGEX.def"},
        {7, true, "/p/extensions/EN_WILD.def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PresetFileName(PresetFolder("/p/"), c.language, c.wildcards), c.file);
    }
    EXPECT_EQ(PresetAllCaption(LangGerman), "ALLE");
    EXPECT_EQ(PresetAllCaption(LangEnglish), "ALL");
    for (const char* whole : {"ALL", "ALLE"})
        EXPECT_TRUE(IsWholeGroupCaption(whole));
    // The caption is compared exactly, so other letter case or a trailing space makes the text an
    // ordinary mask.
    for (const char* mask : {"all", "Alle", "ALL ", "*.all"})
        EXPECT_FALSE(IsWholeGroupCaption(mask));
}

TEST(Presets, GroupsInFileOrderWithTheMasksPresent) {
    test::TempDir dir;
    const std::string file = dir.write("EN_WILD.def",
                                       "; comment\n[Pictures]\nCount=3\n1=*.jpg\n3=*.png\nNote=ignored\n"
                                       "[No count]\n1=*.a\n2=*.b\n[Empty]\nCount=0\n1=*.x\n[A & B]\nCount=1\n1=a&b\n");
    const auto groups = ReadPresetGroups(file);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Name, "Pictures");
    // A missing key adds no empty mask.
    EXPECT_EQ(groups[0].Masks, (std::vector<std::string>{"*.jpg", "*.png"}));
    EXPECT_EQ(groups[1].Masks, (std::vector<std::string>{"*.a"}));  // Count defaults to 1
    EXPECT_TRUE(groups[2].Masks.empty());
    EXPECT_EQ(groups[3].Name, "A & B");
    EXPECT_EQ(groups[3].Masks, (std::vector<std::string>{"a&b"}));

    // The group is looked up without regard to letter case: "pictures" finds [Pictures].
    EXPECT_EQ(ReadPresetGroup(file, "pictures"), groups[0].Masks);
    EXPECT_TRUE(ReadPresetGroup(file, "missing").empty());
    EXPECT_TRUE(ReadPresetGroups(dir.folder() + "none.def").empty());
}

// The shipped files: both languages, both kinds, usable masks in every group.
TEST(Presets, ShippedFilesOfferUsableGroups) {
    size_t groupCount = 0;
    for (const int language : {LangGerman, LangEnglish}) {
        for (const bool wildcards : {true, false}) {
            const std::string file = PresetFileName(PresetFolder(test::ProgramDir()), language, wildcards);
            SCOPED_TRACE(file);
            const IniFile ini(file);
            ASSERT_TRUE(ini.Loaded());
            const auto groups = ReadPresetGroups(file);
            EXPECT_GE(groups.size(), 5u);
            // Zero means not set yet: the first file fixes the number of groups and the other
            // three must agree with it.
            if (groupCount == 0)
                groupCount = groups.size();
            EXPECT_EQ(groups.size(), groupCount);
            for (const auto& g : groups) {
                SCOPED_TRACE(g.Name);
                EXPECT_FALSE(g.Masks.empty());
                // The reader leaves out missing keys, so a gap in a group's numbering makes the
                // list shorter than its Count.
                EXPECT_EQ(static_cast<int>(g.Masks.size()), ini.ReadInteger(g.Name, "Count", 1));
                for (const auto& mask : g.Masks) {
                    SCOPED_TRACE(mask);
                    EXPECT_FALSE(IsWholeGroupCaption(mask));
                    if (wildcards) {
                        ASSERT_EQ(mask.substr(0, 2), "*.");
                        EXPECT_TRUE(WildcardMatch(mask, "/Home/U/Files/NAME." + mask.substr(2)));
                    } else {
                        ASSERT_GT(mask.size(), 3u);
                        std::string error;
                        const auto compiled = RegexMask::Compile(mask, &error);
                        ASSERT_TRUE(compiled) << error;
                        // For "\.jpg$", six characters long, this takes three from position 2,
                        // giving "jpg". The size check above keeps the length from reaching zero
                        // or wrapping round.
                        const std::string extension = mask.substr(2, mask.size() - 3);  // between "\." and "$"
                        EXPECT_TRUE(compiled->Find("/home/u/files/NAME." + extension));
                        EXPECT_FALSE(compiled->Find("/home/u/files/name." + extension + ".bak"));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tf
