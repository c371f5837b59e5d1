/*
 * Runs RegularFile::Read with a cap of 10 bytes on files of several sizes, and compares either the
 * text it returns or the message of the LoadError it throws.
 */
#include "engine/reflect/LoadError.h"
#include "engine/reflect/RegularFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using engine::RegularFile;

TEST(RegularFileTest, ReadsUpToTheCapAndRefusesOneByteMore)
{
    testing_support::TempDir dir;
    const struct {
        size_t Bytes;
        std::string Error; // empty when read
    } cases[] = {
        {10, ""},
        {1, ""},
        {11, "f.txt: /: the test file is larger than 10 bytes"},
        {1 << 20, "f.txt: /: the test file is larger than 10 bytes"},
        {0, "f.txt: /: the test file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        const std::string text(c.Bytes, 'x');
        const auto file = dir.Write("f.txt", text);
        try {
            EXPECT_EQ(RegularFile::Read(file, 10, "f.txt", "", "test file"), text);
            // Reached only when Read did not throw, so a case that should be refused, such as 11
            // bytes, fails here.
            EXPECT_EQ(c.Error, "");
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.Error);
        }
    }
}
