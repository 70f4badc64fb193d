#include "platform/ReportLines.h"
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
        }
        EXPECT_EQ(ReportLines().count(), 0u);
        files.files["REPORT"] = "one\r\n\r\n";
        EXPECT_EQ(ReportLines(files.openReader("REPORT")).text(), "one\r\n\r\n");
    }

} // namespace
} // namespace tav
