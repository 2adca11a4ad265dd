// Reads and writes job and preset files of many entries: a job with N exclude entries (read, and
// saved over itself) and a preset file of N sections. Time per entry must stay flat as N grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/job/job_file.h"
#include "app/job/presets.h"

namespace {

// Measures how reading and saving job and preset files scales with the number of entries. Each
// benchmark writes a generated file into the folder that TempFolder creates on its first call and
// returns from then on, and times only the read or the save. The loaded entries are counted
// against the number written, so a file that was only partly read is reported as an error and not
// as a fast run. main removes the folder at the end.
std::string TempFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tfjobbench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return std::string(pattern) + "/";
    }();
    return folder;
}

// Binary mode keeps the \r\n line ends as given, and the unnamed stream is closed before the
// function returns, so a reader finds the whole text.
void WriteText(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A job file as the program writes it, with Count exclude entries; Shuffled puts them out of the
// list's order, as a file edited by hand may have them.
std::string JobWithExcludes(int count, bool shuffled) {
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    // The fixed seed gives the same disorder on each run with the same standard library.
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::string text = "[Header]\r\nDescription=bench\r\nVersion=6\r\nSignature=##Tandriflex-Projectfile##\r\n\r\n"
                       "[Paths]\r\nItem1=/data/\r\nCount=1\r\nRecursive=1\r\n\r\n[Excludes]\r\n";
    char item[64];
    for (int i = 0; i < count; ++i) {
        // Keys count by place in the file, paths by the order list: if order[0] is 5, the first
        // line is Item1=/data/folder0000005/. Seven padded digits make the order of the numbers
        // the order of the text as well.
        std::snprintf(item, sizeof item, "/data/folder%07d/", order[static_cast<size_t>(i)]);
        text += "Item" + std::to_string(i + 1) + "=" + item + "\r\nStatus" + std::to_string(i + 1) + "=1\r\n";
    }
    text += "Count=" + std::to_string(count) + "\r\n\r\n[Calculation]\r\nMethod=1\r\n";
    return text;
}

void BM_ReadJobWithExcludes(benchmark::State& state, bool shuffled) {
    const int count = static_cast<int>(state.range(0));
    const std::string file = TempFolder() + "excludes.tfjb";
    WriteText(file, JobWithExcludes(count, shuffled));
    for (auto _ : state) {
        const auto job = tf::ReadJobFile(file, tf::JobSettings{}, 45000);
        // The missing job is tested first because the count is read through it.
        if (!job || job->lb_excludes.Count() != count)
            state.SkipWithError("the job did not load all its excludes");
        benchmark::DoNotOptimize(job);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_SaveJobWithExcludes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string file = TempFolder() + "save.tfjb";
    WriteText(file, JobWithExcludes(count, false));
    // Loaded once, outside the timing; a job that didn't load is reported inside the loop before
    // it is dereferenced.
    const auto job = tf::ReadJobFile(file, tf::JobSettings{}, 45000);
    for (auto _ : state) {
        if (!job || tf::WriteJobFile(*job).Status != tf::JobSaveStatus::Saved)
            state.SkipWithError("the job was not saved");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadPresetSections(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string file = TempFolder() + "EN_WILD.def";
    // Section 3 reads [Group 3] with Count=2 and the entries *.a3 and *.b, so each section has a
    // pattern of its own and a shared one.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[Group " + std::to_string(i) + "]\r\nCount=2\r\n1=*.a" + std::to_string(i) + "\r\n2=*.b\r\n\r\n";
    WriteText(file, text);
    for (auto _ : state) {
        const auto groups = tf::ReadPresetGroups(file);
        if (groups.size() != static_cast<size_t>(count))
            state.SkipWithError("the preset file did not load all its groups");
        benchmark::DoNotOptimize(groups);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

// One pass per size is enough to compare: with a flat time per entry, 80,000 entries take about
// eight times as long as 10,000.
BENCHMARK_CAPTURE(BM_ReadJobWithExcludes, in_order, false)
    ->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadJobWithExcludes, shuffled, true)
    ->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveJobWithExcludes)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadPresetSections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // If a filter left out all benchmarks, this call creates the folder first and then removes it.
    std::filesystem::remove_all(TempFolder(), ec);
    return 0;
}
