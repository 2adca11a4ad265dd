// The result tree with 300,000 file nodes (100,000 groups of three, in 3,000 folders): filling the
// store, filling the window (model reset and the view expanding every group), counting, disabling
// through one action, writing and reading the saved form, the selection rules and the
// reference-folder compare.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdlib>
#include <random>

#include "app/search/grouping.h"
#include "results/gui/selection_commands.h"
#include "tests/support/recording_result_window_host.h"
#include "platform/message_service.h"
#include "results/gui/tres_dlg.h"
#include "results/reference_folders.h"
#include "results/result_tree.h"
#include "results/selection.h"
#include "results/tree_stream.h"

namespace {

using namespace tf;

// Measures the result tree, the window that shows it and the selection rules, all on one made-up
// search result. Result builds that on first use and shares it read-only for the rest of the
// process. The tree benchmarks load it with FillFromSearchResult, the window ones with
// Tres_dlg::BuildResultTree. SelectionRule is the common frame of the rule benchmarks: it fills
// one tree and clears the checks, untimed, before each run of the rule. main creates the
// QApplication first, as the window benchmarks need it for their widgets.
constexpr int kGroups = 100000;
constexpr int kFilesPerGroup = 3;
constexpr int kFolders = 3000;

// Callers reach this before their loop or with the timer paused, so building the data isn't
// measured.
const SearchResult& Result() {
    static const SearchResult result = [] {
        SearchResult r;
        auto folders = std::make_shared<FolderTable>();
        // Gives 60 parent folders with 50 subfolders each; f = 61 becomes folder1/sub61/.
        for (int f = 0; f < kFolders; ++f)
            folders->RegisterFolder("/home/user/Pictures/folder" + std::to_string(f % 60) + "/sub" + std::to_string(f) + "/");
        // The fixed seed puts the same files into the same folders on each run, so that results
        // can be compared. The index drawn below stays under kFolders, the number of folders
        // registered above.
        std::mt19937 rng(42);
        r.Groups.reserve(kGroups);
        for (int g = 0; g < kGroups; ++g) {
            // Four blocks of eight hex digits and the closing zero make 33. The first block is g
            // itself, so no two groups share a checksum; the largest product, 99,999 * 31, still
            // fits an int.
            char checksum[33];
            std::snprintf(checksum, sizeof checksum, "%08X%08X%08X%08X", g, g * 7, g * 13, g * 31);
            ResultGroup group{checksum, {}};
            for (int i = 0; i < kFilesPerGroup; ++i)
                group.Files.push_back(Datei{"IMG_" + std::to_string(g) + "_" + std::to_string(i) + ".jpg",
                                            static_cast<int32_t>(rng() % kFolders), 1000000 + g, checksum, 38344.5});
            r.Groups.push_back(std::move(group));
        }
        r.Folders = folders;
        r.CounterText = "Ergebnis";
        return r;
    }();
    return result;
}

// Level 1 holds the files and level 0 the groups. The counter moves on only at files, so the
// choice runs across group borders: the first and third file of one group, the second of the next,
// 150,000 in all.
void MarkEverySecond(ResultTree& tree) {
    TreeUpdateBlock block(tree);
    int i = 0;
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (ref.Level() == 1 && i++ % 2 == 0)
            tree.SetCheckState(ref, kChecked);
}

void BM_FillStore(benchmark::State& state) {
    const SearchResult& result = Result();
    for (auto _ : state) {
        // Made inside the loop, so each iteration fills an empty tree, and freeing it is timed
        // too.
        ResultTree tree;
        FillFromSearchResult(tree, result);
        benchmark::DoNotOptimize(tree.NodeCount());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFilesPerGroup);
}
BENCHMARK(BM_FillStore)->Unit(benchmark::kMillisecond);

// The rest of the program, answering without windows.
using BenchWindowHost = test::RecordingResultWindowHost;

// What the user waits for after a search: the store filled, the model reset, every group expanded.
void BM_FillWindowAndExpand(benchmark::State& state) {
    const SearchResult& result = Result();
    BenchWindowHost host;
    // One window serves all iterations, so from the second on, building also replaces the result
    // already shown. The host is declared first so that it outlives the window.
    Tres_dlg dlg(host);
    for (auto _ : state) {
        dlg.BuildResultTree(result);
        benchmark::DoNotOptimize(dlg.vst1()->isExpanded(dlg.vst1()->model()->index(kGroups - 1, 0)));
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFilesPerGroup);
}
BENCHMARK(BM_FillWindowAndExpand)->Unit(benchmark::kMillisecond);

void BM_CountCheckedFilesAndSizes(benchmark::State& state) {
    ResultTree tree;
    FillFromSearchResult(tree, Result());
    MarkEverySecond(tree);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.CountCheckedFiles());
        benchmark::DoNotOptimize(tree.CountSizes());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFilesPerGroup);
}
BENCHMARK(BM_CountCheckedFilesAndSizes)->Unit(benchmark::kMillisecond);

// One file action that handled state.range(0) files: one update block, one disable per file.
void BM_DisableFilesInOneAction(benchmark::State& state) {
    const SearchResult& result = Result();
    std::vector<std::string> paths;
    // Takes the first file of each group, so the paths lie spread over the whole tree and not side
    // by side.
    for (int g = 0; static_cast<int64_t>(paths.size()) < state.range(0); ++g) {
        const Datei& d = result.Groups[static_cast<size_t>(g)].Files[0];
        paths.push_back(*result.Folders->FolderPath(d.FolderIndex) + d.Name);
    }
    ResultTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        // The iteration before left its files disabled, so the tree is filled again with the timer
        // paused.
        FillFromSearchResult(tree, result);
        state.ResumeTiming();
        // Created after the timer resumes and destroyed at the end of the iteration, so whatever
        // the block does on closing is timed as well.
        TreeUpdateBlock action(tree);
        for (const auto& path : paths)
            tree.DisableFileNode(path);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// One file shows the fixed cost of an action. 100,000 is the upper limit, as there is one path per
// group; a larger value would index past the last group.
BENCHMARK(BM_DisableFilesInOneAction)->Arg(1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DisableFoldersInOneAction(benchmark::State& state) {
    ResultTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        FillFromSearchResult(tree, Result());
        state.ResumeTiming();
        TreeUpdateBlock action(tree);
        // Takes folder0, folder2 and so on to folder58: 30 of the 60 parents, each with 50
        // subfolders.
        for (int f = 0; f < 60; f += 2)
            tree.DisableFolderNodes("/home/user/Pictures/folder" + std::to_string(f));
    }
}
BENCHMARK(BM_DisableFoldersInOneAction)->Unit(benchmark::kMillisecond);

void BM_WriteSavedTree(benchmark::State& state) {
    ResultTree tree;
    FillFromSearchResult(tree, Result());
    size_t bytes = 0;
    for (auto _ : state)
        bytes = TreeStreamBytes(tree).size();
    // The tree doesn't change between iterations, so the size of the last stream stands for each
    // of them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteSavedTree)->Unit(benchmark::kMillisecond);

void BM_ReadSavedTree(benchmark::State& state) {
    ResultTree tree;
    FillFromSearchResult(tree, Result());
    // Made by the same function that BM_WriteSavedTree times, so both benchmarks work on the same
    // bytes.
    const std::string bytes = TreeStreamBytes(tree);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTreeStream(bytes, error));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadSavedTree)->Unit(benchmark::kMillisecond);

// One rule over every file node, from a tree with nothing checked.
template <typename Rule>
void SelectionRule(benchmark::State& state, Rule rule) {
    ResultTree tree;
    FillFromSearchResult(tree, Result());
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration left its checks behind; without this reset, later runs would
        // start from nodes the rule had already checked.
        CheckNodes(tree, false, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rule(tree));
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFilesPerGroup);
}

void BM_SelectAll(benchmark::State& state) {
    // The 0 is there because SelectionRule hands the rule's result to DoNotOptimize, which needs a
    // value.
    SelectionRule(state, [](ResultTree& t) {
        CheckNodes(t, true, false);
        return 0;
    });
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_SelectByNamePart(benchmark::State& state) {
    // The case differs from the names made in Result, such as IMG_5_1.jpg. Compared without regard
    // to case, the part fits one file in each group.
    SelectionRule(state, [](ResultTree& t) { return CheckFilesWhereNameContains(t, "_1.JPG", true); });
}
BENCHMARK(BM_SelectByNamePart)->Unit(benchmark::kMillisecond);

void BM_SelectByExtension(benchmark::State& state) {
    // All generated names end in .jpg, so this is the case where each file matches.
    SelectionRule(state, [](ResultTree& t) { return CheckFilesByExtension(t, ".jpg", true); });
}
BENCHMARK(BM_SelectByExtension)->Unit(benchmark::kMillisecond);

void BM_SelectBelowFolder(benchmark::State& state) {
    // Covers 50 of the 3,000 folders, about 5,000 files, so most nodes are looked at and passed
    // over.
    SelectionRule(state, [](ResultTree& t) { return CheckFilesBelowFolder(t, "/home/user/Pictures/folder7", true); });
}
BENCHMARK(BM_SelectBelowFolder)->Unit(benchmark::kMillisecond);

void BM_SelectByPathPart(benchmark::State& state) {
    // Without regard to case this fits sub12, sub120 to sub129 and sub1200 to sub1299: 111
    // folders.
    SelectionRule(state, [](ResultTree& t) { return CheckFilesWherePathContains(t, "SUB12", true); });
}
BENCHMARK(BM_SelectByPathPart)->Unit(benchmark::kMillisecond);

void BM_SelectOnMount(benchmark::State& state) {
    // The mounts are nested: a path below folder3 starts with all three, so the rule can't go by
    // the first match alone.
    const std::vector<std::string> mounts = {"/", "/home/", "/home/user/Pictures/folder3/"};
    SelectionRule(state, [&](ResultTree& t) { return CheckFilesOnMount(t, "/home/", mounts, true); });
}
BENCHMARK(BM_SelectOnMount)->Unit(benchmark::kMillisecond);

void BM_SelectAllButFirst(benchmark::State& state) {
    SelectionRule(state, [](ResultTree& t) {
        CheckAllButFirstOfEachGroup(t);
        return 0;
    });
}
BENCHMARK(BM_SelectAllButFirst)->Unit(benchmark::kMillisecond);

// What the user waits for: the command from the menu, its rule, the view told of the changed rows,
// and the selection summary.
void BM_SelectionCommandInTheWindow(benchmark::State& state) {
    BenchWindowHost host;
    Tres_dlg dlg(host);
    dlg.BuildResultTree(Result());
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the checks in the tree directly, untimed, so that the command below has the same
        // work in each iteration.
        CheckNodes(dlg.Tree(), false, false);
        state.ResumeTiming();
        dlg.Selection().Alleausserdenerstenselektieren1Click();
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kFilesPerGroup);
}
BENCHMARK(BM_SelectionCommandInTheWindow)->Unit(benchmark::kMillisecond);

void BM_ReferenceCompare(benchmark::State& state) {
    std::vector<std::string> references;
    // Picks folder0, folder6 and so on to folder54, a sixth of the parents, so about one file in
    // six lies in a reference folder.
    for (int f = 0; f < 10; ++f)
        references.push_back("/home/user/Pictures/folder" + std::to_string(f * 6) + "/");
    SelectionRule(state, [&](ResultTree& t) {
        return CompareWithReferenceFolders(t, references, [](int64_t) { return true; });
    });
}
BENCHMARK(BM_ReferenceCompare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The 0 keeps a platform already set by the caller. It has to come before QApplication, which
    // picks its platform when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
