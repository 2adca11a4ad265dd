// Packs and tests files through the archiver library as the backup does, for compare_archivers.py.
// Usage: tf_archive_cli LIBRARY ARCHIVE LEVEL FILE... ; prints the seconds of packing and of testing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "results/archive/sqx_binding.h"
#include "results/archive/sqx_options.h"

namespace {

// Packs the given files into one archive with the library named on the command line, tests that
// archive, and prints both times and both result codes. main loads the library, sets the options,
// collects the files, and stops at the first one refused. Continue is the callback for both steps
// and returns 1 each time.
int32_t Continue(int32_t, SqxCallbackInfo*) { return 1; }

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LIBRARY ARCHIVE LEVEL FILE...\n", argv[0]);
        return 2;
    }
    tf::LoadedSqxLibrary lib(argv[1]);
    if (!lib.Loaded()) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 2;
    }
    SqxOptions options;
    tf::ClearSqxOptions(options);
    tf::SetSpeedOptions(options, std::atoi(argv[3]));
    // Only the presence of the variable counts, so an empty value switches this on too.
    if (std::getenv("TF_RECOVERY")) {
        options.RecoveryData = 5;
        options.RecoveryExternal = 1;
    }
    SqxFileList list{};
    tf::SqxLibInitFileList(lib.Get(), list);
    for (int i = 4; i < argc; ++i)
        if (const int32_t r = tf::SqxLibAddFileList(lib.Get(), argv[i], list); r != 0) {
            std::fprintf(stderr, "file %s refused: %d\n", argv[i], r);
            return 1;
        }
    auto start = std::chrono::steady_clock::now();
    const int32_t packed = tf::SqxLibAddFiles(lib.Get(), argv[2], list, options, &Continue, 0);
    const double packSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    // After a failed packing there is nothing to test; the packing code is taken over, so both
    // printed codes agree and the exit status is 1.
    const int32_t tested = packed == 0 ? tf::SqxLibTestFiles(lib.Get(), argv[2], &Continue, 0) : packed;
    const double testSeconds = Seconds(start);
    tf::SqxLibDoneFileList(lib.Get(), list);
    std::printf("%.3f %.3f %d %d\n", packSeconds, testSeconds, packed, tested);
    return packed == 0 && tested == 0 ? 0 : 1;
}
