#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Quote(const std::filesystem::path& path)
{
    // Built by appending: gcc 12 warns wrongly about "literal" + string chains.
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// Runs the built `tidewell` with ARGS from a directory, as one would from a shell, keeping its
// exit status and both output streams (written into `scratch`). `environment` is put before
// the program, e.g. "env -u DISPLAY".
inline ToolRun RunTidewell(const std::string& args, const std::filesystem::path& cwd, const TempDir& scratch,
                           const std::string& environment = "")
{
    const std::filesystem::path out = scratch.Path() / "stdout.txt";
    const std::filesystem::path err = scratch.Path() / "stderr.txt";
    std::string command = "cd ";
    command += Quote(cwd);
    command += " && TIDEWELL_ASSETS=";
    command += Quote(TIDEWELL_ASSETS_DIR);
    command += ' ';
    if (!environment.empty()) {
        command += environment;
        command += ' ';
    }
    command += Quote(TIDEWELL_BINARY);
    command += ' ';
    command += args;
    command += " >";
    command += Quote(out);
    command += " 2>";
    command += Quote(err);
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

// A refused command: status 2, nothing on stdout, and one line on stderr that starts with `start`.
inline void ExpectRefused(const ToolRun& run, const std::string& start)
{
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    const std::vector<std::string> lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 1u) << run.Err;
    EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
}

} // namespace testing_support
