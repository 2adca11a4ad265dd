// Headless search over folders, printing the duplicate groups as blocks of full paths.
//   tf_search_cli --mode plain|speed --method crc32|md5|sha1 [--b2b] [--timings] FOLDER [FOLDER...]
// Used by bench/compare_peers.py to measure the engine against other duplicate finders. --timings
// writes each report line's id to standard error with the milliseconds since the start, so that
// the time of every stage and the peak memory reached by then show.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/job/job_settings.h"
#include "app/search/search.h"
#include "app/search/search_observer.h"
#include "platform/file_reader.h"
#include "platform/folder_path.h"
#include "platform/power_status.h"
#include "platform/screen_saver.h"

namespace {

class NoScreenSaver : public tf::ScreenSaver {
public:
    bool Active() override { return true; }
    void SetActive(bool) override {}
};

class TimingObserver : public tf::NullSearchObserver {
public:
    void Report(const tf::ReportLine& line) override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
        std::fprintf(stderr, "%8lld ms  %6ld MiB peak  %s\n", static_cast<long long>(ms), PeakMiB(),
                     line.Id.empty() ? line.Label.c_str() : line.Id.c_str());
    }

    // The peak resident size so far.
    static long PeakMiB() {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (!f)
            return -1;
        char line[256];
        long kib = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
                break;
        std::fclose(f);
        return kib < 0 ? -1 : kib / 1024;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

int Usage() {
    std::fprintf(stderr,
                 "usage: tf_search_cli --mode plain|speed --method crc32|md5|sha1 [--b2b] [--timings] FOLDER...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tf::JobSettings job;
    bool timings = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v != "plain" && v != "speed")
                return Usage();
            job.chk_use_vorthane = v == "speed";
        } else if (arg == "--method" && i + 1 < argc) {
            const std::string v = argv[++i];
            const int method = v == "crc32" ? 0 : v == "md5" ? 1 : v == "sha1" ? 2 : -1;
            if (method < 0)
                return Usage();
            job.grp_calc.SetItemIndex(method);
        } else if (arg == "--b2b") {
            job.chk_b2b = true;
        } else if (arg == "--timings") {
            timings = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            job.lb_paths.push_back(tf::AddBackslash(arg));
        }
    }
    if (job.lb_paths.empty())
        return Usage();
    job.chk_option_folder = true;

    tf::SearchContext context;
    context.Options = tf::SearchOptionsFrom(job);
    tf::NullSearchObserver quiet;
    TimingObserver timing;
    tf::SearchObserver& observer = timings ? static_cast<tf::SearchObserver&>(timing) : quiet;
    tf::SysfsPowerStatus power;
    NoScreenSaver screenSaver;
    tf::Search search(context, observer, power, screenSaver, tf::SystemFileReader(), tf::MountTable::ReadSystem());
    const tf::SearchOutcome outcome = search.ProcessSearch();
    if (outcome.End == tf::SearchEnd::Failed) {
        std::fprintf(stderr, "tf_search_cli: %s\n", outcome.FailureMessage.c_str());
        return 1;
    }
    const auto result = outcome.Result;
    if (!result)
        return 0;
    // Group by group, so that the output never needs memory of its own beside the result.
    std::string out;
    for (const auto& group : result->Groups) {
        out.clear();
        for (const auto& file : group.Files)
            out += result->Folders->FolderPath(file.FolderIndex).value_or("?") + file.Name + "\n";
        out += "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return 0;
}
