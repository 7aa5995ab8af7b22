// Strings: formatting into a string of ours against the C library's
// snprintf into a std::string (a short result, and a 500,000-character one
// for which snprintf measures first and then writes), the cached narrow
// copy, UTF-8 input, and hashing against std::hash. All on one thread.
// Clock: wall time.
#include "ratio_reporter.h"

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/string_hash.h"
#include "foundation/strings/string_hash_roads.h"
#include "foundation/strings/text_format.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace {

void formatOurs(benchmark::State& state)
{
    kyString::CString s;
    for (auto _ : state) {
        s.format("%s: %d items, %.3f ms, id %08x", "layer", 42, 3.25, 0xBEEFu);
        benchmark::DoNotOptimize(s.asChar());
    }
}

void formatReference(benchmark::State& state)
{
    char buffer[256];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%s: %d items, %.3f ms, id %08x", "layer", 42, 3.25, 0xBEEFu);
        std::string s(buffer);
        benchmark::DoNotOptimize(s.data());
    }
}

constexpr int kLongText = 500000;

const std::string& longArgument()
{
    static const std::string text(kLongText - 2, 'x');
    return text;
}

void formatLongOurs(benchmark::State& state)
{
    kyString::CString s;
    for (auto _ : state) {
        s.format("[%s]", longArgument().c_str());
        benchmark::DoNotOptimize(s.asChar());
    }
    state.counters["attempts"] = kyString::lastFormatAttempts();
}

void formatLongReference(benchmark::State& state)
{
    for (auto _ : state) {
        const int n = std::snprintf(nullptr, 0, "[%s]", longArgument().c_str());
        std::string s(static_cast<size_t>(n), '\0');
        std::snprintf(&s[0], s.size() + 1, "[%s]", longArgument().c_str());
        benchmark::DoNotOptimize(s.data());
    }
}

// Repeated requests for the narrow copy in one encoding reuse the cache.
void narrowCopyCached(benchmark::State& state)
{
    kyString::IString s(std::u16string(static_cast<size_t>(state.range(0)), u'x').c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.asUTF8());
}

void utf8Input(benchmark::State& state)
{
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += "plain text \xC3\xA9\xE2\x82\xAC ";
    for (auto _ : state) {
        kyString::IString s(text.c_str(), kyString::UTF8Encoding);
        benchmark::DoNotOptimize(s.length());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

void hashOurs(benchmark::State& state)
{
    std::string data(static_cast<size_t>(state.range(0)), 'h');
    for (auto _ : state)
        benchmark::DoNotOptimize(kyString::hashBytes(data.data(), static_cast<int>(data.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One road of the byte hash called directly, over the whole blocks of the
// same input, so that each can be timed on a processor that would choose
// another.
void hashRoad(benchmark::State& state, std::uint32_t (*road)(const unsigned char*, int), bool available)
{
    if (!available) {
        state.SkipWithError("the processor lacks this road");
        return;
    }
    std::string data(static_cast<size_t>(state.range(0)), 'h');
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(road(bytes, static_cast<int>(data.size()) / 15));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void hashReference(benchmark::State& state)
{
    std::string data(static_cast<size_t>(state.range(0)), 'h');
    for (auto _ : state)
        benchmark::DoNotOptimize(std::hash<std::string_view>()(data));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(formatOurs)->Name("Format/ours")->UseRealTime();
BENCHMARK(formatReference)->Name("Format/reference")->UseRealTime();
BENCHMARK(formatLongOurs)->Name("Format500k/ours")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(formatLongReference)->Name("Format500k/reference")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(narrowCopyCached)->Name("NarrowCopyCached")->Arg(4096)->UseRealTime();
BENCHMARK(utf8Input)->Name("Utf8Input")->Arg(4096)->UseRealTime();
BENCHMARK(hashOurs)->Name("HashBytes/ours")->Arg(4096)->UseRealTime();
BENCHMARK_CAPTURE(hashRoad, scalar, kyString::byteBlocksScalar, true)
    ->Name("HashBytes/scalar")
    ->Arg(4096)
    ->UseRealTime();
BENCHMARK_CAPTURE(hashRoad, avx512, kyString::byteBlocksAvx512, kyString::processorHasAvx512Vbmi())
    ->Name("HashBytes/avx512")
    ->Arg(4096)
    ->UseRealTime();
BENCHMARK_CAPTURE(hashRoad, avx512bw, kyString::byteBlocksAvx512Bw, kyString::processorHasAvx512Bw())
    ->Name("HashBytes/avx512bw")
    ->Arg(4096)
    ->UseRealTime();
BENCHMARK(hashReference)->Name("HashBytes/reference")->Arg(4096)->UseRealTime();

QM_BENCHMARK_MAIN()
