/*
 * Checks the way from a file to the program that opens it: GetAssociatedProgram has to find the
 * file's type, the default desktop entry for that type, and the executable behind the entry's Exec
 * value. A shell script answers the type-to-entry question, and each test writes its entries into
 * a temporary data folder before it asks. When a step fails, the expected answer is an empty
 * string.
 */
#include "platform/associated_program.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::MakeExecutable;
using test::ScopedEnv;

// A stand-in for xdg-mime first on PATH and the application entries in a data folder of the test's own
// (the system's data folders stay: the MIME database lives there).
class AssociatedProgramTest : public ::testing::Test {
protected:
    // bin leads PATH, so its xdg-mime wins over an installed one. The folders are declared before
    // the two ScopedEnv members: they exist when their paths are read here and outlive the
    // variables that name them.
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
    // exec goes in right behind "Exec", so a case brings its own equals sign: " = tfviewer" gives
    // "Exec = tfviewer". The action group with Exec=other comes first, so taking the first Exec
    // line of the text gives a wrong program.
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
    // Lands beside the applications folder and names a real program, so the empty answer for e.png
    // can't come from a missing entry.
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
    // Without this an installed xdg-mime in /usr/bin could answer instead. tfviewer stays
    // reachable in bin, so only the query is missing.
    ScopedEnv onlyBin("PATH", bin.path().string());
    Entry("viewer.desktop", "=tfviewer %f");
    EXPECT_EQ(GetAssociatedProgram(files.write("a.txt", "hello\n")), "");
}

}  // namespace
}  // namespace tf
