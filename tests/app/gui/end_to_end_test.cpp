#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/gui/program_block.h"
#include "app/gui/tjobform.h"
#include "app/job/job_settings.h"
#include "results/gui/selection_commands.h"
#include "results/gui/tfileman.h"
#include "results/gui/tres_dlg.h"
#include "services/language.h"
#include "services/program_folders.h"
#include "support/fake_message_service.h"
#include "support/program_fakes.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The names of the file nodes in the tree that are disabled.
std::set<std::string> DisabledNames(const ResultTree& tree) {
    std::set<std::string> names;
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (ref.Level() == 1 && tree.Node(ref)->Disabled())
            names.insert(tree.Node(ref)->Data.Name);
    return names;
}

// A user's way through the program: search a tree, check all but the first copy of each group, send
// them to the trash through the delete dialog, save the result and load it again.
TEST(EndToEnd, SearchSelectTrashAndReloadTheResult) {
    test::ScopedHome home;
    test::FakeMessageService messages;
    messages.InstallAsApp();
    SetProgramFolder(test::ProgramDir());
    test::TempDir tree;
    tree.write("a/photo.jpg", std::string(3000, 'p'));
    tree.write("b/photo copy.jpg", std::string(3000, 'p'));
    tree.write("c/photo again.jpg", std::string(3000, 'p'));
    tree.write("a/notes.txt", "same notes");
    tree.write("b/notes.txt", "same notes");
    tree.write("a/alone.txt", "nothing like it");

    test::ProgramFakes fakes;
    ProgramBlock program(CommandLine{}, fakes.powerOff, fakes.power, fakes.screenSaver, fakes.trash);
    TJobForm& job = program.JobWindow();
    job.Job().Modify([&](JobSettings& j) {
        j.lb_paths = {tree.folder()};
        j.SetDescription("Photos");
    });
    program.RunSearch(job.Settings());
    Tres_dlg& results = program.ResultWindow();
    ASSERT_EQ(results.Tree().GroupCount(), 2);
    ASSERT_TRUE(results.isVisible());

    results.Selection().Alleausserdenerstenselektieren1Click();
    std::set<std::string> checked;
    std::vector<std::string> checkedPaths;
    for (NodeRef ref = results.Tree().First(); ref.Valid(); ref = results.Tree().Next(ref))
        if (results.Tree().IsMarked(ref)) {
            checked.insert(results.Tree().Node(ref)->Data.Name);
            checkedPaths.push_back(results.Tree().FullPath(ref));
        }
    ASSERT_EQ(checked.size(), 3u);  // two of the three photos, one of the notes

    results.Commands().Lschen1Click();
    ASSERT_TRUE(program.DeleteWindow().isVisible());
    messages.Script({mrYes});
    program.DeleteWindow().BurecycleClick();

    // Exactly the checked files went to the trash; the others stay where they were.
    std::set<std::string> trashed(fakes.trash.taken.begin(), fakes.trash.taken.end());
    EXPECT_EQ(trashed, std::set<std::string>(checkedPaths.begin(), checkedPaths.end()));
    for (const std::string& path : checkedPaths)
        EXPECT_FALSE(fs::exists(path)) << path;
    int kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree.path()))
        kept += entry.is_regular_file();
    EXPECT_EQ(kept, 3);  // one photo, one notes file, and the one alone
    EXPECT_EQ(DisabledNames(results.Tree()), checked);

    // Saved and loaded again, the handled files are still disabled.
    messages.Script({mrOk});
    results.Ergebnissichern1Click();
    results.Tree().Clear();
    results.Ergebnisladen1Click();
    EXPECT_EQ(results.Tree().GroupCount(), 2);
    EXPECT_EQ(DisabledNames(results.Tree()), checked);
}

}  // namespace
}  // namespace tf
