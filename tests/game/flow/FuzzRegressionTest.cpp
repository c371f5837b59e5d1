// Every file under tests/data/fuzz/<harness>/ once made a fuzz harness crash or report, or a
// game stall; each goes through the same loader now and must be refused with one printable
// line naming the file, or load. A file named "refused-..." must be refused: it once loaded
// and asked for more than the game can give (a stage that never starts or never ends).
#include "fuzz/LoaderTargets.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RegressionFiles(const std::string& harness)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(TIDEWELL_TEST_DATA_DIR) / "fuzz" / harness, ec))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(FuzzRegressionTest, FilesThatBrokeALoaderAreRefusedWithOneLine)
{
    testing_support::GameTestRuntime rt;
    engine::AssetDatabase& assets = rt.Runtime().Assets();
    const std::pair<const char*, std::function<fuzz::Outcome(const std::string&)>> harnesses[] = {
        {"tiled_map", [&](const std::string& text) { return fuzz::LoadMap(assets, text); }},
        {"tree_loader", [&](const std::string& text) { return fuzz::LoadTree(assets, text); }},
        {"input_script", [](const std::string& text) { return fuzz::LoadInputScript(text); }},
    };
    size_t checked = 0;
    for (const auto& [harness, load] : harnesses) {
        for (const fs::path& file : RegressionFiles(harness)) {
            SCOPED_TRACE(file.string());
            const fuzz::Outcome outcome = load(Contents(file));
            EXPECT_EQ(outcome.Fault, "");
            if (file.filename().string().rfind("refused-", 0) == 0) {
                EXPECT_FALSE(outcome.Loaded) << "must be refused";
            }
            // Refused: "FILE: PLACE: PROBLEM", the file named first.
            if (!outcome.Loaded) {
                EXPECT_NE(outcome.Refusal.substr(0, outcome.Refusal.find(": ")).find('.'), std::string::npos)
                    << outcome.Refusal;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}
