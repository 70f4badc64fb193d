#include "batch/Csv.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    using Fields = std::vector<std::string>;

    struct ParseCase {
        const char* name;
        std::string text;
        std::vector<Fields> records;
    };

    class ParseCsvTest : public testing::TestWithParam<ParseCase> { };

    // Given a CSV text, we should read its records as a spreadsheet does.
    TEST_P(ParseCsvTest, ReadsTheRecords)
    {
        const ParseCase& c = GetParam();
        std::vector<Fields> records;
        for (const CsvRecord& record : parseCsv(c.text)) {
            EXPECT_EQ(record.row, static_cast<int>(records.size()) + 1);
            EXPECT_FALSE(record.unclosedQuote);
            records.push_back(record.fields);
        }
        EXPECT_EQ(records, c.records);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, ParseCsvTest,
        testing::Values(ParseCase {"Plain", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
            ParseCase {"QuotedCommaLineEndAndQuote", "\"x, y\",\"two\r\nlines\",\"say \"\"hi\"\"\"\r\n",
                {{"x, y", "two\r\nlines", "say \"hi\""}}},
            ParseCase {"LineEndsOfEveryKind", "a\nb\rc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
            ParseCase {"EmptyFieldsAndEmptyLine", ",a,\r\n\r\nb\r\n", {{"", "a", ""}, {""}, {"b"}}},
            ParseCase {"SloppyQuotes", "ab\"c,\"d\"e\r\n", {{"ab\"c", "de"}}}, ParseCase {"Nothing", "", {}}),
        [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

    TEST(CsvTest, UnclosedQuoteIsMarkedOnItsRecord)
    {
        const auto records = parseCsv("a\r\n\"b,c\r\nd");
        ASSERT_EQ(records.size(), 2u);
        EXPECT_FALSE(records[0].unclosedQuote);
        EXPECT_TRUE(records[1].unclosedQuote);
        EXPECT_EQ(records[1].fields, (Fields {"b,c\r\nd"}));
    }

    // Given the encodings spreadsheets save CSV in, we should get UTF-8 text.
    TEST(CsvTest, EncodingIsDetected)
    {
        const auto marked = csvText("\xEF\xBB\xBFM\xC3\xBCller");
        ASSERT_TRUE(marked);
        EXPECT_EQ(marked->utf8, "M\xC3\xBCller");
        EXPECT_EQ(marked->encoding, CsvEncoding::Utf8WithMark);
        const auto plain = csvText("M\xC3\xBCller");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->encoding, CsvEncoding::Utf8);
        const auto windows = csvText("M\xFCller \x80");
        ASSERT_TRUE(windows);
        EXPECT_EQ(windows->utf8, "M\xC3\xBCller \xE2\x82\xAC");
        EXPECT_EQ(windows->encoding, CsvEncoding::Windows1252);
        EXPECT_FALSE(csvText(std::string("\xFF\xFEi\0d\0", 6)));
    }

    // Given fields a spreadsheet's import would split or misread, only those
    // should be quoted (tabs and semicolons too: its default separators).
    TEST(CsvTest, WrittenLinesQuoteOnlyWhatNeedsIt)
    {
        EXPECT_EQ(
            csvLine({"plain", "a,b", "say \"hi\"", "two\r\nlines", " padded", "", "a\tb", "a;b", "it's"}),
            "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" padded\",,\"a\tb\",\"a;b\",it's\r\n");
        const Fields fields {"a,b", "say \"hi\"", "two\nlines", " x ", "", "a\tb;c"};
        EXPECT_EQ(parseCsv(csvLine(fields)).at(0).fields, fields);
    }

} // namespace
} // namespace tav::test
