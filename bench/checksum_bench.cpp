// Throughput of the checksum routines: the three methods over a warm 1 GiB file, and the CRC-32
// variants, zlib's crc32() and OpenSSL's MD5 and SHA-1 over one buffer in memory.
//
//   cmake --build build/test --target checksum_bench && build/test/bench/checksum_bench
//
// The file is created in the temporary folder ($TMPDIR, else /tmp) and removed at the end. Compare
// the "MB/s" counters (10^6 bytes per second) with `openssl speed -evp md5` and
// `openssl speed -evp sha1` (their 16384-byte column is in 1000s of bytes per second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "app/search/checksum.h"
#include "services/crc32.h"
#include "services/crc32_variants.h"
#include "services/md5_lanes.h"

namespace {

constexpr std::uint64_t kFileSize = 1ull << 30;
constexpr std::size_t kBufferSize = 1 << 20;

std::string g_file;

std::vector<unsigned char> RandomBuffer(std::size_t size, std::uint64_t seed) {
    std::vector<unsigned char> b(size);
    for (auto& c : b) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        c = static_cast<unsigned char>(seed);
    }
    return b;
}

const std::vector<unsigned char>& Buffer() {
    static const std::vector<unsigned char> b = RandomBuffer(kBufferSize, 42);
    return b;
}

void SetRate(benchmark::State& state, std::uint64_t bytesPerIteration) {
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytesPerIteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

template <typename F>
void FileBench(benchmark::State& state, F checksum) {
    for (auto _ : state) {
        auto result = checksum(g_file);
        if (!result)
            state.SkipWithError("no checksum");
        benchmark::DoNotOptimize(result);
    }
    SetRate(state, kFileSize);
}

void BM_FileCrc32(benchmark::State& state) {
    FileBench(state, [](const std::string& f) { return tf::FileCrc32(f); });
}
void BM_FileMD5(benchmark::State& state) {
    FileBench(state, [](const std::string& f) { return tf::MD5OfFile(f); });
}
void BM_FileSHA1(benchmark::State& state) {
    FileBench(state, [](const std::string& f) { return tf::SHA1OfFile(f); });
}

template <typename F>
void MemoryBench(benchmark::State& state, F update) {
    const auto& b = Buffer();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (auto _ : state) {
        crc = update(crc, b.data(), b.size());
        benchmark::DoNotOptimize(crc);
    }
    SetRate(state, b.size());
}

void BM_UpdateCrc32(benchmark::State& state) {
    MemoryBench(state, [](std::uint32_t c, const unsigned char* d, std::size_t n) {
        return tf::UpdateCrc32(c, d, static_cast<std::int64_t>(n));
    });
}
void BM_Crc32Slicing16(benchmark::State& state) { MemoryBench(state, tf::crc32_variants::Slicing16); }
void BM_Crc32Bytewise(benchmark::State& state) { MemoryBench(state, tf::crc32_variants::Bytewise); }
void BM_ZlibCrc32(benchmark::State& state) {
    MemoryBench(state, [](std::uint32_t c, const unsigned char* d, std::size_t n) {
        return static_cast<std::uint32_t>(crc32(c, d, static_cast<uInt>(n)));
    });
}

// OpenSSL's own loop over 16 KiB blocks in memory, the way `openssl speed` measures.
void EvpMemoryBench(benchmark::State& state, const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const auto& b = Buffer();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, md, nullptr);
        for (std::size_t pos = 0; pos < b.size(); pos += 16384)
            EVP_DigestUpdate(ctx, b.data() + pos, 16384);
        EVP_DigestFinal_ex(ctx, digest, &len);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    SetRate(state, b.size());
}
void BM_EvpMD5Memory(benchmark::State& state) { EvpMemoryBench(state, "MD5"); }

// Our MD5 lanes over one buffer in memory per lane (the rate counts the bytes of all lanes).
void BM_Md5Lanes(benchmark::State& state) {
    tf::Md5Lanes md5(static_cast<tf::Md5Lanes::Variant>(state.range(0)));
    if (md5.Kind() != static_cast<tf::Md5Lanes::Variant>(state.range(0))) {
        state.SkipWithError("not on this CPU");
        return;
    }
    const auto& b = Buffer();
    const std::size_t per = b.size() / tf::Md5Lanes::kMaxLanes;
    const unsigned char* data[tf::Md5Lanes::kMaxLanes];
    for (int i = 0; i < tf::Md5Lanes::kMaxLanes; ++i)
        data[i] = b.data() + static_cast<std::size_t>(i) * per;
    for (auto _ : state) {
        for (int l = 0; l < md5.Width(); ++l)
            md5.Start(l);
        md5.Blocks(data, per / 64);
        for (int l = 0; l < md5.Width(); ++l)
            benchmark::DoNotOptimize(md5.Finish(l, nullptr, 0, per));
    }
    SetRate(state, per * static_cast<std::size_t>(md5.Width()));
}
void BM_EvpSHA1Memory(benchmark::State& state) { EvpMemoryBench(state, "SHA1"); }

BENCHMARK(BM_FileCrc32)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FileMD5)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FileSHA1)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_UpdateCrc32);
BENCHMARK(BM_Crc32Slicing16);
BENCHMARK(BM_Crc32Bytewise);
BENCHMARK(BM_ZlibCrc32);
BENCHMARK(BM_EvpMD5Memory);
BENCHMARK(BM_EvpSHA1Memory);
BENCHMARK(BM_Md5Lanes)->Arg(0)->Arg(1)->Arg(2);  // scalar, SSE2, AVX2

// Writes the test file and reads it once, so that every run finds it in the page cache.
bool CreateWarmFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const auto chunk = RandomBuffer(8 << 20, 7);
    for (std::uint64_t done = 0; done < kFileSize; done += chunk.size())
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    out.close();
    return out.good() && tf::FileCrc32(path).has_value();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string dir = (std::filesystem::temp_directory_path() / "tfbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    g_file = dir + "/one-gib.bin";
    int rc = 0;
    if (CreateWarmFile(g_file)) {
        std::printf("carry-less multiplication: %s\n", tf::crc32_variants::ClmulAvailable() ? "yes" : "no");
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fprintf(stderr, "cannot write %s\n", g_file.c_str());
        rc = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    benchmark::Shutdown();
    return rc;
}
