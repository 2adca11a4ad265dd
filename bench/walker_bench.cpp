// Walks a generated tree of 100,000 empty files; files/s counts the files returned, walked/s all files listed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/search/file_walker.h"

namespace {

constexpr int kFolders = 100;
constexpr int kSubfolders = 4;
constexpr int kFilesPerFolder = 200;  // 100 * (1 + 4) * 200 = 100,000 files

// MakeTree sets this before the benchmarks run; it ends in a slash, each benchmark walks from it,
// and main deletes the tree below it.
std::string g_root;

void MakeTree() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tfwalkbench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_root = std::string(pattern) + "/";
    for (int f = 0; f < kFolders; ++f) {
        const std::string top = g_root + "folder" + std::to_string(f) + "/";
        // The value -1 stands for the top folder itself, so the loop fills five folders: folder0/,
        // then folder0/sub0/ to folder0/sub3/.
        for (int s = -1; s < kSubfolders; ++s) {
            const std::string dir = s < 0 ? top : top + "sub" + std::to_string(s) + "/";
            std::filesystem::create_directories(dir);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                // Indexes 0, 4, ... 196 become .jpg, which is 50 of the 200 files in a folder and
                // 25,000 in the tree.
                const char* ext = i % 4 == 0 ? ".jpg" : ".txt";
                const int fd = open((dir + "file" + std::to_string(i) + ext).c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0)
                    close(fd);
            }
        }
    }
}

void Walk(benchmark::State& state, const tf::WalkerOptions& options) {
    int64_t files = 0;
    int64_t events = 0;
    for (auto _ : state) {
        // A walker is used up by one pass, so each iteration builds its own, and that cost is part
        // of the measured time.
        tf::FileWalker walker(options);
        walker.OnProgress = [&](tf::FileWalker&) { ++events; };
        while (walker.Next()) {
            ++files;
            benchmark::DoNotOptimize(walker.Current().Size);
        }
    }
    // Computed from the tree's constants, not counted, so filters do not change it: 10 iterations
    // give 1,000,000.
    const double walked = static_cast<double>(state.iterations()) * kFolders * (1 + kSubfolders) * kFilesPerFolder;
    state.counters["walked/s"] = benchmark::Counter(walked, benchmark::Counter::kIsRate);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
    // kAvgIterations divides by the passes, giving files per walk, where kIsRate above divides by
    // time.
    state.counters["files"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kAvgIterations);
    state.counters["events"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

void BM_WalkAll(benchmark::State& state) {
    tf::WalkerOptions o;
    o.Folder = g_root;
    Walk(state, o);
}

void BM_WalkWildcard(benchmark::State& state) {
    tf::WalkerOptions o;
    o.Folder = g_root;
    o.IncludeWildcards = {"*.JPG"};
    o.ExcludeWildcards = {"*/sub3/*"};
    Walk(state, o);
}

void BM_WalkPattern(benchmark::State& state) {
    tf::WalkerOptions o;
    o.Folder = g_root;
    o.IncludePatterns = {tf::RegexMask::Compile("jpg$", nullptr)};
    Walk(state, o);
}

void BM_WalkFewOpenFolders(benchmark::State& state) {
    tf::WalkerOptions o;
    o.Folder = g_root;
    o.MaxOpenFolders = 1;  // every folder read ahead and reopened
    Walk(state, o);
}

BENCHMARK(BM_WalkAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkWildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFewOpenFolders)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv. Leaving here, before MakeTree, means there
    // is no tree to delete.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MakeTree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With an error code the call reports failure without throwing, so a failed cleanup does not
    // change the exit status.
    std::filesystem::remove_all(g_root, ec);
    return 0;
}
