/*
 * Checks how memory figures are rounded, what the system information grid holds, how it becomes
 * HTML, and where a program file lands when its folder cannot take it. The grid values are
 * gathered on the machine that runs the test, so several are checked only for their unit. The
 * version is compared with what GetVersionText gives for the running test itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_reader.h"
#include "services/format_settings.h"
#include "services/program_files.h"
#include "services/system_info_grid.h"
#include "services/version_info.h"
#include "support/test_env.h"

namespace tf {
namespace {

TEST(SystemInfoGrid, MemoryFiguresKeepAtMostEightSignificantDigits) {
    // Digits past the eighth are rounded to zeros. 123456789 has nine, so it becomes 123456790,
    // while 123456784 goes down to 123456780. 4398046511104 has thirteen: 43980465 is kept and the
    // last five, 11104, round down to 00000.
    const struct {
        uint64_t kb;
        char separator;
        const char* text;
    } cases[] = {
        {0, '.', "0 kBytes"},
        {999, '.', "999 kBytes"},
        {16318464, '.', "16.318.464 kBytes"},
        {99999999, ',', "99,999,999 kBytes"},
        {123456789, '.', "123.456.790 kBytes"},
        {123456784, '.', "123.456.780 kBytes"},
        {4398046511104, '.', "4.398.046.500.000 kBytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MemoryKBytesText(c.kb, c.separator), c.text);
    }
}

TEST(SystemInfoGrid, SixteenValuesWithTheProgramVersionAndTheExportFolder) {
    SetCurrentFormat(GermanFormatSettings());
    // This test program carries the build's version record, like the program it stands in for.
    test::TempDir program;
    // copy_file follows the /proc/self/exe link, so the folder receives the running binary and not
    // a link to it.
    std::filesystem::copy_file("/proc/self/exe", program.path() / "tandriflex");
    const auto values = SystemInfoValues({program.folder(), "/home/u/Export/", {}});
    // Stops the test on a wrong count, since the checks below index up to 15.
    ASSERT_EQ(values.size(), SystemInfoRowCount);
    EXPECT_EQ(values[4], GetVersionText(true, true, true, true));
    EXPECT_EQ(values[5], "");  // no viewer library in the folder
    EXPECT_NE(values[8].find(" kBytes"), std::string::npos);
    EXPECT_NE(values[10].find(" Bytes"), std::string::npos);
    EXPECT_NE(values[13].find(" %"), std::string::npos);
    EXPECT_EQ(values[15], "/home/u/Export/");
}

TEST(SystemInfoGrid, EveryCellIsEscapedInTheHtmlPage) {
    const std::string html = SystemGridHtml({{"Eigenschaft:", "Wert:"},
                                             {"Exportordner:", "/home/<b>&\"x\"/"},
                                             {"Bad", std::string("\xff", 1)}});
    EXPECT_NE(html.find("<tr><th>Eigenschaft:</th><th>Wert:</th></tr>"), std::string::npos);
    EXPECT_NE(html.find("<td>/home/&lt;b&gt;&amp;&quot;x&quot;/</td>"), std::string::npos);
    // Only the folder cell brings a "<b>", so a raw one in the page means that its text was not
    // escaped.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<td>\xEF\xBF\xBD</td>"), std::string::npos);  // not UTF-8: a replacement character
}

TEST(ProgramFiles, AnUnwritableProgramFolderSendsTheFileToTheUserDataFolder) {
    test::TempDir program;
    EXPECT_EQ(WriteProgramFile(program.folder(), "Debug_Tandriflex.html", "a"), program.folder() + "Debug_Tandriflex.html");

    const std::string data = std::getenv("XDG_DATA_HOME");
    // Nothing creates "gone/", so writing there fails; the check further down shows that
    // WriteProgramFile does not create it either.
    const std::string missing = program.folder() + "gone/";
    const std::string written = WriteProgramFile(missing, "Debug_Tandriflex.html", "b");
    EXPECT_EQ(written, data + "/Morvantis Software/Tandriflex/Debug_Tandriflex.html");
    std::string text;
    EXPECT_TRUE(ReadWholeFileText(written, text));
    EXPECT_EQ(text, "b");
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The file lies outside the temporary program folder, so it is removed by its own path.
    std::filesystem::remove(written);
}

}  // namespace
}  // namespace tf
