// The cost of the cipher on a large document body, of each key derivation alone, and of reading a tag
// that sits near the end of a large page text.
#include "common/crypto/Crypto.h"
#include "common/crypto/CryptoKey.h"
#include "common/text/TagText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Sizes both inputs: the cipher body has exactly this many bytes, the page text at least this
// many. In the units of SetRate that is 5 MB a pass.
constexpr std::size_t kBodyBytes = 5'000'000;
const std::string kSuiteKey = "Hv3#Nd8!Wq5&Ts1^Bk";
const std::string kPassword = "a person's password";

// A body of every byte value, as compressed page texts are.
const std::string& Body() {
    static const std::string body = [] {
        // The fixed seed gives the same body in every run, so timings of different runs can be
        // compared.
        std::mt19937 random(7);
        std::string text(kBodyBytes, '\0');
        // The low eight bits give 0 to 255, zero bytes included, so the length has to come from
        // size() and not from a terminator.
        for (auto& c : text)
            c = static_cast<char>(random() & 0xFF);
        return text;
    }();
    return body;
}

const std::string& KeyFor(bool password) {
    // The suite key is registered before it is handed out, the password never is. Both results
    // refer to constants that outlive each benchmark.
    if (!password)
        common::RegisterSuiteKey(kSuiteKey);
    return password ? kPassword : kSuiteKey;
}

// Shown as MB (10^6 bytes) per second.
void SetRate(benchmark::State& state, std::size_t bytes) {
    // kIsRate makes the library divide by the elapsed time: 20 passes over 5,000,000 bytes are 100
    // MB, shown as 50 if they took two seconds.
    state.counters["MB"] =
        benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Encrypt(benchmark::State& state) {
    const auto& key = KeyFor(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::EncryptString(Body(), key));
    SetRate(state, Body().size());
}

void BM_Decrypt(benchmark::State& state) {
    const auto& key = KeyFor(state.range(0) != 0);
    // Encrypted once before the timing starts. The two extra bytes make DecryptString work on a
    // text that goes on after the cipher text, and the size check below expects them to leave no
    // trace in the result.
    const std::string stored = common::EncryptString(Body(), key) + "\x07\x07";
    for (auto _ : state) {
        auto plain = common::DecryptString(stored, key, 0);
        if (plain.size() != Body().size())
            state.SkipWithError("the body did not decrypt");
        benchmark::DoNotOptimize(plain);
    }
    SetRate(state, Body().size());
}

void BM_Derive(benchmark::State& state) {
    const bool password = state.range(0) != 0;
    const auto& key = KeyFor(password);
    const auto how = password ? common::KeyDerivation::Password : common::KeyDerivation::SuiteKey;
    // A constant salt gives every pass the same input. The 16 values need kSaltBytes to be at
    // least 16, or this does not compile.
    const unsigned char salt[common::kSaltBytes] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (auto _ : state) {
        common::CipherKey derived;
        if (!common::DeriveCipherKey(how, key, salt, common::kPasswordOpsLimit, common::kPasswordMemLimit,
                                     derived))
            state.SkipWithError("the derivation failed");
        benchmark::DoNotOptimize(derived.bytes);
    }
}

// A page text of text-box entries with the wanted tag in the last one.
const std::string& PageText() {
    static const std::string page = [] {
        std::string text = "<PAGE_HEADER><PageWidth>12240</PageWidth></PAGE_HEADER><CONTROLS>\r\n";
        // The size is tested before each entry, so the text ends a little above kBodyBytes.
        for (int n = 1; text.size() < kBodyBytes; ++n) {
            const auto name = "TextBox_" + std::to_string(n);
            text += "<" + name + "><Left>1440</Left><Top>720</Top><Width>2880</Width><FieldName>Field" +
                    std::to_string(n) + "</FieldName><Value>some typed value</Value></" + name + ">\r\n";
        }
        text += "<LastBox><SignatureValue>found</SignatureValue></LastBox></CONTROLS>";
        return text;
    }();
    return page;
}

void BM_GetValue(benchmark::State& state) {
    const auto& page = PageText();
    for (auto _ : state) {
        auto value = common::GetValue("SignatureValue", page);
        if (value != "found")
            state.SkipWithError("the tag was not found");
        benchmark::DoNotOptimize(value);
    }
    SetRate(state, page.size());
}

void ArgsAndStats(benchmark::internal::Benchmark* b) {
    b->ArgName("password")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Encrypt)->Apply(ArgsAndStats);
BENCHMARK(BM_Decrypt)->Apply(ArgsAndStats);
// The later Unit replaces the milliseconds set by ArgsAndStats, so it has to follow Apply.
BENCHMARK(BM_Derive)->Apply(ArgsAndStats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetValue)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
