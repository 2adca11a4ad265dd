/*
 * Checks the language files that come with the program against the list of texts it asks for. One
 * test reads both from the source tree and compares their keys and texts with the ids that UsedIds
 * builds. The other only requires that both can be loaded from the program folder of the build.
 */
#include <QString>
#include <gtest/gtest.h>

#include "services/inifile.h"
#include "services/language.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Every "ID" text the program asks the language files for.
std::vector<std::string> UsedIds() {
    std::vector<std::string> ids;
    // Both ends belong to a range, so {100, 105} gives ID100 to ID105. The table yields 70 ids,
    // and a text added to the language files needs its number here too.
    const std::pair<int, int> ranges[] = {
        {0, 0},       {100, 105},   {109, 109},   {2000, 2003}, {2005, 2012}, {2014, 2017}, {5000, 5000},
        {5004, 5006}, {5008, 5011}, {5014, 5016}, {5018, 5022}, {5024, 5028}, {5030, 5031}, {5034, 5044},
        {5046, 5051}, {5056, 5058}, {5063, 5065},
    };
    for (const auto& [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            ids.push_back("ID" + std::to_string(n));
    return ids;
}

bool IsUtf8(const std::string& s) {
    // fromUtf8 puts a replacement character for malformed bytes, so such a text does not come back
    // unchanged.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdString() == s;
}

TEST(LanguageFiles, BothHoldEveryTextInUtf8) {
    for (const std::string_view name : {kGermanLanguageFile, kEnglishLanguageFile}) {
        SCOPED_TRACE(std::string(name));
        const IniFile ini(test::SourceDir() + "/data/" + std::string(name));
        ASSERT_TRUE(ini.Loaded());
        const auto keys = ini.ReadSection(kLanguageSection);
        // With every id below found non-empty, an equal count leaves no room for an extra key.
        EXPECT_EQ(keys.size(), UsedIds().size()) << "a text the program never asks for";
        for (const auto& id : UsedIds()) {
            SCOPED_TRACE(id);
            const std::string text = ini.ReadString(kLanguageSection, id, "");
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(IsUtf8(text));
            // Report lines are markup: a text must not open a tag or an entity.
            EXPECT_EQ(text.find_first_of("<&"), std::string::npos);
        }
    }
}

TEST(LanguageFiles, LieInTheProgramFolderOfTheBuild) {
    for (const std::string_view name : {kGermanLanguageFile, kEnglishLanguageFile}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(IniFile(test::ProgramDir() + std::string(name)).Loaded());
    }
}

}  // namespace
}  // namespace tf
