// One action over 10,000 checked files of 4 KiB in 100 folders on the disk of the temporary folder:
// to the desktop trash (Qt's freedesktop trash in a temporary home on the same file system), deleted
// for good, and securely wiped with one random pass (each pass flushed to the disk). The files are
// made anew, untimed, before every run. TF_BENCH_DIR chooses another folder (another disk).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "app/search/folder_table.h"
#include "platform/file_layer.h"
#include "platform/trash.h"
#include "results/file_actions.h"
#include "results/result_tree.h"
#include "results/secure_wipe.h"

namespace {

using namespace tf;
namespace fs = std::filesystem;

// Measures file actions on real files and reports files per second of elapsed time. For each
// iteration RunAction lets MakeFiles write the files and fill the tree with the timer stopped,
// then times collecting the marked files and running the step over them with RunOverFiles.
// Progress marks each handled file in the tree, so that cost is part of the result. The benchmarks
// differ only in the step they pass in and in what it needs set up beforehand.
constexpr int kFiles = 10000;
constexpr int kFolders = 100;
constexpr size_t kSize = 4096;

// An unset or empty TF_BENCH_DIR falls back to the system's temporary folder. mkdtemp fills in the
// pattern in place, so each call returns a new folder, which the caller has to remove.
fs::path BenchRoot() {
    const char* dir = std::getenv("TF_BENCH_DIR");
    std::string pattern = ((dir && *dir) ? fs::path(dir) : fs::temp_directory_path()) / "tf-actions-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// The files and a tree with every one of them checked, stamped as the search stamps them.
void MakeFiles(const fs::path& root, ResultTree& tree) {
    auto folders = std::make_shared<FolderTable>();
    folders->Reset(kFolders);
    // The tree is reused between iterations, so the nodes of the previous run have to go first.
    tree.Clear();
    tree.SetFolders(folders);
    const std::string content(kSize, 'd');
    TreeUpdateBlock block(tree);
    NodeRef group = kNoNode;
    for (int i = 0; i < kFiles; ++i) {
        // Puts 100 files into each of f0 to f99. The two files of a group land in neighbouring
        // folders: file 0 in f0, file 1 in f1.
        const fs::path folder = root / ("f" + std::to_string(i % kFolders));
        fs::create_directories(folder);
        const fs::path file = folder / ("file" + std::to_string(i) + ".bin");
        // The unnamed stream is closed at the end of this statement, so lstat below sees the full
        // size and the final time.
        std::ofstream(file, std::ios::binary) << content;
        struct stat st {};
        ::lstat(file.c_str(), &st);
        Datei d;
        d.Name = file.filename().string();
        d.FolderIndex = folders->RegisterFolder(folder.string() + "/");
        d.Size = st.st_size;
        d.Checksum = "C" + std::to_string(i / 2);
        d.Stamp = FileStamp{true, st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        // Files come in pairs: i = 6 opens a group with checksum C3, and i = 7 joins it, as 7 / 2
        // is also 3.
        if (i % 2 == 0) {
            Datei head;
            head.Checksum = d.Checksum;
            group = tree.AddGroupNode(kNoNode, head);
        }
        tree.SetCheckState(tree.AddFileNode(group, d), kChecked);
    }
}

struct Progress final : ActionProgress {
    explicit Progress(ResultTree& t) : tree(t) {}
    ResultTree& tree;
    bool Continue() override { return true; }
    void Advanced(size_t, size_t) override {}
    void Handled(const MarkedFile& f) override { tree.DisableFileNode(f.Path); }
};

template <typename Step>
void RunAction(benchmark::State& state, const Step& step) {
    const fs::path root = BenchRoot();
    ResultTree tree;
    int64_t handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MakeFiles(root / "files", tree);
        state.ResumeTiming();
        Progress progress(tree);
        // The marked files are collected inside the timed part.
        const ActionReport report = RunOverFiles(tree, CollectMarkedFiles(tree), progress, step);
        handled += report.Handled;
        if (report.Handled != kFiles)
            state.SkipWithError("not every file was handled");
        // Only the "files" folder goes, untimed; root stays for the next iteration. The timer is
        // started again so that the iteration ends with it running.
        state.PauseTiming();
        fs::remove_all(root / "files");
        state.ResumeTiming();
    }
    fs::remove_all(root);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
}

void BM_TrashFiles(benchmark::State& state) {
    const fs::path home = BenchRoot();
    // Both variables are set before the trash object exists, so that the files go to a trash below
    // this temporary home and not to the user's own.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    DesktopTrash trash;
    RunAction(state, [&](const MarkedFile& f) { return TrashFile(SystemFileLayer(), trash, f); });
    fs::remove_all(home);
}

void BM_DeleteFiles(benchmark::State& state) {
    RunAction(state, [](const MarkedFile& f) { return DeleteFile(SystemFileLayer(), f); });
}

void BM_WipeFilesOneRandomPass(benchmark::State& state) {
    SecureWipe wipe(SystemFileLayer());
    RunAction(state, [&](const MarkedFile& f) {
        // The counter starts at 0 again for each file.
        uint8_t counter = 0;
        const WipeOutcome out = wipe.WipeFile(f.Path, 1, 1, counter, &f.Record);
        return out.Code == WipeDone ? FileResult::Done() : FileResult::Fail(out.Failure, out.Error, out.TempName);
    });
}

// The count is fixed because each iteration needs 10,000 new files, which the timer doesn't see.
// Real time is used since waiting for the disk hardly shows in processor time.
BENCHMARK(BM_TrashFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DeleteFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WipeFilesOneRandomPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
