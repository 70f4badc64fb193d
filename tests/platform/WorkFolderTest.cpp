#include "platform/WorkFolder.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tav::test {
namespace {

    namespace fs = std::filesystem;

    class WorkFolderTest : public testing::Test {
    protected:
        ScratchFolder m_scratch {"tav-home"};
        const fs::path& home = m_scratch.path();
    };

    // Given a first start, the folder should be made private and entered; a
    // later start should enter it again and keep what it holds.
    TEST_F(WorkFolderTest, MadePrivateOnFirstStartAndKept)
    {
        const fs::path folder = home / "Tavolin";
        EXPECT_EQ(enterOwnWorkFolder(home.c_str()), folder.string());
        EXPECT_EQ(fs::current_path(), folder);
        struct stat info { };
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        std::ofstream(folder / "History") << "kept";
        fs::current_path(home);
        EXPECT_EQ(enterOwnWorkFolder(home.c_str()), folder.string());
        EXPECT_TRUE(fs::exists("History"));
    }

    // Given no home, or a file where the folder should be, nothing is entered.
    TEST_F(WorkFolderTest, NoUsableFolderIsReported)
    {
        EXPECT_EQ(enterOwnWorkFolder(nullptr), "");
        EXPECT_EQ(enterOwnWorkFolder(""), "");
        std::ofstream(home / "Tavolin") << "a file";
        EXPECT_EQ(enterOwnWorkFolder(home.c_str()), "");
        EXPECT_NE(fs::current_path(), home / "Tavolin");
    }

} // namespace
} // namespace tav::test
