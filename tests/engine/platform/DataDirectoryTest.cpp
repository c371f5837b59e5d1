/*
 * Checks where DataDirectory::Resolve puts the data directory and how it fails. Each case sets
 * XDG_DATA_HOME and HOME through ScopedEnv, calls Resolve with or without an override, and looks
 * at the directory made or the error thrown. The environment belongs to the whole process, so
 * ScopedEnv restores it when a scope ends.
 */
#include "engine/platform/DataDirectory.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, unsets) an environment variable and puts it back afterwards.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; the
    // callers pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : _name(name)
    {
        // Copies the old value before Apply, since setenv may invalidate the pointer getenv
        // returned. An unset variable leaves _old empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name)) _old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) const
    {
        if (value) setenv(_name, value->c_str(), 1);
        else unsetenv(_name);
    }
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace

TEST(DataDirectoryTest, ChoosesOverrideThenXdgDataHomeThenHome)
{
    const TempDir dir;
    const std::string xdg = (dir.Path() / "xdg").string();
    const std::string home = (dir.Path() / "home").string();
    const fs::path fromHome = dir.Path() / "home" / ".local" / "share" / "tidewell";
    struct Case {
        const char* Name;
        std::optional<fs::path> Override;
        std::optional<std::string> Xdg;
        std::optional<std::string> Home;
        fs::path Expected;
    };
    // An empty or relative XDG_DATA_HOME counts as not set, so both fall through to HOME.
    const Case cases[] = {
        {"override wins", dir.Path() / "flag" / "data", xdg, home, dir.Path() / "flag" / "data"},
        {"xdg data home", std::nullopt, xdg, home, dir.Path() / "xdg" / "tidewell"},
        {"no xdg: home", std::nullopt, std::nullopt, home, fromHome},
        {"empty xdg: home", std::nullopt, std::string(), home, fromHome},
        {"relative xdg: home", std::nullopt, std::string("relative/xdg"), home, fromHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScopedEnv xdgEnv("XDG_DATA_HOME", c.Xdg);
        const ScopedEnv homeEnv("HOME", c.Home);
        const fs::path resolved = DataDirectory::Resolve(c.Override);
        EXPECT_EQ(resolved, c.Expected);
        EXPECT_TRUE(fs::is_directory(resolved));
        // Three cases resolve to the same path under home; removing it makes each of them show
        // that Resolve creates the directory itself.
        fs::remove_all(resolved);
    }
}

TEST(DataDirectoryTest, ThrowsAClearErrorWhenNoDirectoryCanBeMade)
{
    const TempDir dir;
    const fs::path blocker = dir.Path() / "taken";
    std::ofstream(blocker) << "a file, not a folder";
    const ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv homeEnv("HOME", std::nullopt);
    const struct {
        const char* Name;
        std::optional<fs::path> Override;
        // Text the error must contain, so that the user can tell which path or variable to
        // correct.
        std::string Mentions;
    } cases[] = {
        {"file in the way", blocker, blocker.string()},
        {"file as a parent", blocker / "data", (blocker / "data").string()},
        {"empty override", fs::path(), "empty"},
        {"no environment", std::nullopt, "HOME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only runtime_error is caught here; another exception type leaves the test body and fails
        // the test.
        try {
            DataDirectory::Resolve(c.Override);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Mentions), std::string::npos) << e.what();
        }
    }
}
