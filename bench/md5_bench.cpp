// MD5 throughput of MyMd5 against OpenSSL's MD5 on the same 64 MiB.
//   build/bench/md5_bench
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Data/MyMd5/MyMd5.h"
#include "bench/BenchRatio.h"

namespace {

// Built on the first call and kept for the whole run, so both bulk benchmarks hash the same bytes;
// each calls it before its timed loop, which keeps the fill out of the figures.
std::vector<unsigned char>& input() {
    static std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(64u << 20);
        uint32_t x = 12345;
        for (auto& c : b) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same bytes on
            // every run. The top byte is kept because the low bits of such a generator repeat
            // after short periods.
            x = x * 1664525u + 1013904223u;
            c = static_cast<unsigned char>(x >> 24);
        }
        return b;
    }();
    return bytes;
}

void BM_MyMd5(benchmark::State& state) {
    auto& bytes = input();
    for (auto _ : state) {
        MyMd5 md5;
        md5.Update(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(md5.Final());
    }
    // Total bytes hashed, from which the library derives bytes per second: 10 iterations count as
    // 640 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_OpenSslMd5(benchmark::State& state) {
    auto& bytes = input();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Short texts, as the image cache names them: one address per digest.
void BM_MyMd5OfAddress(benchmark::State& state) {
    // Made outside the loop, so building the string is not timed.
    std::string url = "http://wallpaper.example/hot/images/2015/05/01/a1b2c3d4e5f6.jpg";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MyMd5::GetMD5OfString(url));
    }
}

}  // namespace

BENCHMARK(BM_MyMd5)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenSslMd5)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MyMd5OfAddress);

int main(int argc, char** argv) {
    // These strings repeat the registered function names, so renaming a benchmark means changing
    // them too.
    return benchRatio::run(argc, argv, "BM_MyMd5", "BM_OpenSslMd5", "MyMd5 / OpenSSL MD5");
}
