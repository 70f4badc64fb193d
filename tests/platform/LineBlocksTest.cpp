#include "platform/LineBlocks.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    constexpr std::size_t Longest = FileBlocks::MaxLineLength;

    struct LongLineCase {
        const char* name;
        std::size_t length; // of the long line, its line end not counted
        const char* end; // its line end; none for the file's last line
        std::size_t blockSize;
        bool handedOut;
    };

    class LongLineTest : public testing::TestWithParam<LongLineCase> { };

    // Given a line of the longest length the reader hands out, or one more,
    // between two short lines, the reader should hand out the first whole and
    // pass over and count the second, however the blocks fall.
    TEST_P(LongLineTest, LongestIsHandedOutLongerIsCounted)
    {
        const LongLineCase& c = GetParam();
        MemoryFiles files;
        const bool last = std::string_view(c.end).empty();
        files.files["lines"] = "A\r\n" + std::string(c.length, 'x') + c.end + (last ? "" : "B\r\n");
        FileBlocks blocks(files.openReader("lines"), c.blockSize);
        std::vector<std::size_t> lengths;
        forEachLine(blocks, [&](std::string_view line) {
            lengths.push_back(line.size());
            return true;
        });
        std::vector<std::size_t> expected {1};
        if (c.handedOut)
            expected.push_back(c.length);
        if (!last)
            expected.push_back(1);
        EXPECT_EQ(lengths, expected);
        EXPECT_EQ(blocks.overlongLines(), c.handedOut ? 0u : 1u);
        EXPECT_FALSE(blocks.failed());
    }

    INSTANTIATE_TEST_SUITE_P(Rows, LongLineTest,
        testing::Values(LongLineCase {"LongestCrLf", Longest, "\r\n", 4096, true},
            LongLineCase {"LongestLf", Longest, "\n", 4096, true},
            LongLineCase {"LongestDefaultBlocks", Longest, "\r\n", FileBlocks::DefaultBlockSize, true},
            LongLineCase {"LongestUnevenBlocks", Longest, "\r\n", 1000, true},
            LongLineCase {"LongestInOneBlock", Longest, "\r\n", 2 * Longest, true},
            LongLineCase {"LongestLastLine", Longest, "", 4096, true},
            LongLineCase {"OneMoreCrLf", Longest + 1, "\r\n", 4096, false},
            LongLineCase {"OneMoreUnevenBlocks", Longest + 1, "\n", 1000, false},
            LongLineCase {"OneMoreInOneBlock", Longest + 1, "\r\n", Longest, false},
            LongLineCase {"OneMoreLastLine", Longest + 1, "", 4096, false}),
        [](const testing::TestParamInfo<LongLineCase>& info) { return info.param.name; });

} // namespace
} // namespace tav::test
