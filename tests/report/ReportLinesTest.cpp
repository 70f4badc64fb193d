#include "report/ReportLines.h"
#include "platform/LineBlocks.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    std::string numberedLine(std::size_t i)
    {
        return "    line " + std::to_string(i) + std::string(i % 7, '-');
    }

    // Given a large report, we should index every line whatever the block it
    // was read in, and read any line back alone, the last one too when it
    // has no line end.
    TEST(ReportLinesTest, IndexesALargeReportAndReadsAnyLine)
    {
        constexpr std::size_t Lines = 100000;
        test::MemoryFiles files;
        std::string& report = files.files["REPORT"];
        for (std::size_t i = 0; i < Lines; ++i)
            report += numberedLine(i) + (i % 3 == 1 ? "\n" : "\r\n");
        report.resize(report.size() - 2);

        for (std::size_t blockSize : {std::size_t {3}, std::size_t {4096}, std::size_t {1} << 18}) {
            SCOPED_TRACE(blockSize);
            ReportLines lines(files.openReader("REPORT"), blockSize);
            ASSERT_EQ(lines.count(), Lines);
            EXPECT_EQ(lines.line(0), numberedLine(0));
            EXPECT_EQ(lines.line(Lines / 2), numberedLine(Lines / 2));
            EXPECT_EQ(lines.line(Lines - 1), numberedLine(Lines - 1));
            EXPECT_EQ(lines.line(Lines), "");
            // "    line " with five digits and six dashes.
            EXPECT_EQ(lines.longest(), 9u + 5u + 6u);
            std::size_t visited = 0;
            lines.forEachLine([&](std::string_view line) {
                if (visited % 997 == 0 || visited + 1 == Lines) {
                    EXPECT_EQ(line, numberedLine(visited));
                }
                ++visited;
            });
            EXPECT_EQ(visited, Lines);
        }
        EXPECT_EQ(ReportLines().count(), 0u);
        files.files["REPORT"] = "one\r\n\r\n";
        EXPECT_EQ(ReportLines(files.openReader("REPORT")).text(), "one\r\n\r\n");
    }

    // Given lines too long for the block reader among short ones, every line
    // read in blocks should still come in its place, as line() gives it.
    TEST(ReportLinesTest, EveryLineInBlocksInItsPlace)
    {
        const std::size_t longest = FileBlocks::MaxLineLength;
        const std::vector<std::string> texts {"first", std::string(longest, 'x'),
            std::string(longest + 1, 'y'), "", std::string(longest + 1, 'z'), "last"};
        test::MemoryFiles files;
        for (const std::string& text : texts)
            files.files["REPORT"] += text + (text == "" ? "\n" : "\r\n");
        ReportLines lines(files.openReader("REPORT"));
        ASSERT_EQ(lines.count(), texts.size());
        std::vector<std::string> visited;
        lines.forEachLine([&](std::string_view line) { visited.emplace_back(line); });
        ASSERT_EQ(visited.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(visited[i], lines.line(i)) << i;
            EXPECT_EQ(visited[i], texts[i].substr(0, ReportLines::MaxLineShown)) << i;
        }
    }

} // namespace
} // namespace tav
