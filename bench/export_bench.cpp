// Writes each export format of a result of 100,000 groups of two files (300,000 nodes; the sheet
// takes 21,000 groups, as many as fit its rows) into a temporary folder; nodes/s counts tree nodes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "results/export/export_doc.h"
#include "results/export/export_gauge.h"
#include "results/export/export_html.h"
#include "results/export/export_names.h"
#include "results/export/export_snapshot.h"
#include "results/export/export_tree_text.h"
#include "results/export/export_xls.h"
#include "results/export/export_xml.h"

namespace {

// Times the exporters over a made-up result and reports tree nodes per second. main creates a
// temporary folder, keeps its path in g_folder and writes a Header.css there before the benchmarks
// run, since Result copies that path into the snapshot. Export builds one snapshot before its
// timed loop and hands it to the lambda of the benchmark, whose bool tells whether the export was
// written. BM_DateCells goes round Export and formats only the dates of the same result.
std::string g_folder;

tf::ExportSnapshot Result(int groups) {
    tf::ExportSnapshot s;
    s.ExportFolder = g_folder;
    s.ProgramFolder = g_folder;
    s.DatedNames = false;
    s.Groups.reserve(groups);
    for (int g = 0; g < groups; ++g) {
        tf::ExportGroup group{"0123456789ABCDEF0123456789ABCDEF", {}};
        for (int f = 0; f < 2; ++f) {
            tf::ExportFile file;
            // Counting from 100000 keeps the number at six digits up to the last group, 199999, so
            // names differ in length only by the " (Kopie)" of the second file.
            file.Data.Name = "IMG_" + std::to_string(100000 + g) + (f ? " (Kopie).jpg" : ".jpg");
            file.Data.Size = 1234567 + g;
            // Both files of a group share a date and no two groups do: group 0 has 45000.5, group
            // 99,999 has 45100.499.
            file.Data.Date = 45000.5 + g * 0.001;
            file.Folder = "/home/user/Bilder/Urlaub 2024/Tag " + std::to_string(f + 1) + "/";
            group.Files.push_back(std::move(file));
        }
        s.Groups.push_back(std::move(group));
    }
    return s;
}

template <typename Write>
void Export(benchmark::State& state, int groups, Write write) {
    const tf::ExportSnapshot snapshot = Result(groups);
    for (auto _ : state)
        if (!write(snapshot))
            state.SkipWithError("export failed");
    // kIsRate divides by the measured time, so the total of all iterations goes in: 300,000 nodes
    // over 10 iterations are 3,000,000.
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(snapshot.NodeCount()) * state.iterations(), benchmark::Counter::kIsRate);
}

constexpr int kGroups = 100000;

void BM_Csv(benchmark::State& s) { Export(s, kGroups, [](auto& r) { return tf::ExportCsv(r, ";").Written; }); }
void BM_Unicode(benchmark::State& s) { Export(s, kGroups, [](auto& r) { return tf::ExportUnicode(r, ";").Written; }); }
void BM_Rtf(benchmark::State& s) { Export(s, kGroups, [](auto& r) { return tf::ExportRtf(r).Written; }); }
void BM_Html(benchmark::State& s) {
    Export(s, kGroups, [](auto& r) { return tf::ExportHtml(r, tf::NoGauge()).Written; });
}
void BM_Xls(benchmark::State& s) {
    // This exporter is given the whole file name, which works by plain joining because g_folder
    // ends in a slash. 21,000 groups make 63,000 nodes.
    Export(s, 21000, [](auto& r) { return tf::ExportXls(g_folder + "results.xls", r, tf::NoGauge()).Written; });
}
void BM_Xml2(benchmark::State& s) {
    Export(s, kGroups, [](auto& r) { return tf::ExportXml(2, r, tf::NoGauge()).Written; });
}
void BM_Doc(benchmark::State& s) { Export(s, kGroups, [](auto& r) { return tf::ExportDoc(r, tf::NoGauge()).Written; }); }

// The date cells of the result alone: what every export spends on its date column.
void BM_DateCells(benchmark::State& s) {
    const tf::ExportSnapshot snapshot = Result(kGroups);
    size_t bytes = 0;
    for (auto _ : s)
        for (const auto& group : snapshot.Groups)
            for (const auto& file : group.Files)
                bytes += tf::DateCellText(file.Data.Date, snapshot.Format).size();
    // Using the sum keeps the compiler from dropping the formatting calls as dead code.
    benchmark::DoNotOptimize(bytes);
    // The 2.0 is the number of files Result puts into each group; change both together.
    s.counters["cells/s"] = benchmark::Counter(2.0 * kGroups * s.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Doc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tfexportbench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    g_folder = std::string(pattern) + "/";
    {
        std::FILE* css = std::fopen((g_folder + "Header.css").c_str(), "w");
        if (css) {
            std::fputs("<html>\n<body>\n", css);
            std::fclose(css);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code, a folder that can't be removed doesn't throw after the results are
    // printed.
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return 0;
}
