// Every input of the regression corpus, among them each one that once broke a reader, goes through its
// harness again: it must pass without a sanitizer report, an escaping exception or a broken promise.
#include "fuzz/Harnesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

struct Entry {
    const char* name; // the corpus folder
    fuzz::Harness harness;
};

#define FUZZ_ENTRY(name, harness) {#name, fuzz::harness},
const Entry kEntries[] = {VELMORA_FUZZ_ENTRIES};
#undef FUZZ_ENTRY

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name;
}

std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
            if (item.is_regular_file())
                files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadInput(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Replay : public testing::TestWithParam<Entry> {};

TEST_P(Replay, Passes) {
    // VELMORA_FUZZ_CORPUS in the environment replays another corpus, such as a fuzz run's findings.
    const char* other = std::getenv("VELMORA_FUZZ_CORPUS");
    const std::filesystem::path folder =
        std::filesystem::path(other ? other : VELMORA_FUZZ_CORPUS) / GetParam().name;
    const auto files = CorpusFiles(folder);
    ASSERT_FALSE(files.empty()) << "no corpus in " << folder;
    for (const auto& file : files) {
        // A sanitizer report ends the program; the last name printed is the input that caused it.
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        const std::vector<std::uint8_t> input = ReadInput(file);
        try {
            GetParam().harness(input.data(), input.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << file << ": an exception that is no std::exception escaped";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, Replay, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
