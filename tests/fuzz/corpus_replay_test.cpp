// Every seed and every input a fuzzing run found is replayed through its
// target's entry point on every test run, so what was mended stays mended.
#include "support/build_paths.h"
#include "core/log_capture.h"
#include "fuzz/fuzz_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(::hvx::test::fuzz_corpus_dir());

std::vector<std::string> target_names() {
    std::vector<std::string> names;
    for (const auto& t : hvx::fuzz::targets()) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryFileRunsClean) {
    const auto& all = hvx::fuzz::targets();
    const auto target = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.name == GetParam(); });
    ASSERT_NE(target, all.end());
    const fs::path folder = kCorpus / GetParam();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "every target keeps a seed corpus in " << folder;
    hvx::test::LogCapture quiet; // refusals are logged; here they are expected
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        std::ifstream in(f, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A failing check aborts the run and names itself and the file on stderr.
        hvx::fuzz::replaying() = f.string();
        EXPECT_EQ(target->run(bytes.data(), bytes.size()), 0);
    }
    hvx::fuzz::replaying().clear();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(target_names()),
                         [](const auto& info) { return info.param; });

TEST(FuzzCorpusFolders, EachBelongsToATarget) {
    const auto names = target_names();
    for (const auto& e : fs::directory_iterator(kCorpus))
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), e.path().filename().string()))
            << e.path() << " has no target";
}

} // namespace
