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

    struct LimitCase {
        const char* name;
        std::string record; // without its line end
        std::string problem;
    };

    std::string fields(std::size_t count, std::size_t size)
    {
        std::string record(size, 'x');
        for (std::size_t i = 1; i < count; ++i)
            record += "," + std::string(size, 'x');
        return record;
    }

    // Fields of size bytes, each ended by a line end, in quotes.
    std::string quotedLines(std::size_t count, std::size_t size)
    {
        std::string record;
        for (std::size_t i = 0; i < count; ++i)
            record += (i ? ",\"" : "\"") + std::string(size, 'x') + "\r\n\"";
        return record;
    }

    class CsvLimitTest : public testing::TestWithParam<LimitCase> { };

    // Given a record at or past a limit, we should read it whole, or refuse it
    // alone, holding none of its fields, and read the records after it.
    TEST_P(CsvLimitTest, RecordPastALimitIsRefusedAlone)
    {
        const LimitCase& c = GetParam();
        const auto records = parseCsv("a\r\n" + c.record + "\r\nb,c\r\n");
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1].row, 2);
        EXPECT_EQ(records[1].problem, c.problem);
        if (c.problem.empty())
            EXPECT_EQ(csvLine(records[1].fields), c.record + "\r\n");
        else
            EXPECT_TRUE(records[1].fields.empty());
        EXPECT_EQ(records[2].fields, (Fields {"b", "c"}));
        EXPECT_EQ(records[2].row, 3);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, CsvLimitTest,
        testing::Values(LimitCase {"FieldAtItsLimit", fields(1, MaxCsvFieldBytes), ""},
            LimitCase {
                "FieldPastItsLimit", "a," + fields(1, MaxCsvFieldBytes + 1), "field 2 is longer than 8 KiB"},
            LimitCase {"FieldsAtTheirLimit", fields(MaxCsvFields, 1), ""},
            LimitCase {
                "FieldsPastTheirLimit", fields(MaxCsvFields + 1, 0), "the row has more than 1024 fields"},
            // 8 fields of 8191 bytes and one more, with their 7 commas.
            LimitCase {"RowAtItsLimit", fields(8, MaxCsvFieldBytes - 1) + "x", ""},
            LimitCase {"RowPastItsLimit", fields(9, 7300), "the row is longer than 64 KiB"},
            // Quoted line ends belong to the row they are in.
            LimitCase {
                "QuotedLineEndsInARowPastItsLimit", quotedLines(10, 7000), "the row is longer than 64 KiB"}),
        [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

    // Given a text handed over in pieces, split anywhere (between a CR and
    // its LF too), we should read the records the whole text holds.
    TEST(CsvTest, PiecesReadAsTheWholeText)
    {
        const std::string text = "a,\"b\r\n\"\"c\",d\r\ne\r\rf\n";
        const auto whole = parseCsv(text);
        for (std::size_t split = 0; split <= text.size(); ++split) {
            std::vector<CsvRecord> pieces;
            CsvReader reader([&pieces](CsvRecord&& record) { pieces.push_back(std::move(record)); });
            reader.feed(std::string_view(text).substr(0, split));
            reader.feed(std::string_view(text).substr(split));
            reader.finish();
            ASSERT_EQ(pieces.size(), whole.size()) << split;
            for (std::size_t i = 0; i < whole.size(); ++i)
                EXPECT_EQ(pieces[i].fields, whole[i].fields) << split;
        }
        ASSERT_EQ(whole.size(), 4u);
        EXPECT_EQ(whole[0].fields, (Fields {"a", "b\r\n\"c", "d"}));
        EXPECT_EQ(whole[2].fields, (Fields {""}));
    }

    // Given records of every shape, packed they should come back as they were.
    TEST(CsvTest, PackedRecordsComeBackAsTheyWere)
    {
        const std::vector<CsvRecord> records = {
            {{"a", "", "b,c\r\n\"d\""}, 2},
            {{std::string(300, 'x'), std::string(1, '\0'), ""}, 3, true},
            {{}, 7, false, "the row is longer than 64 KiB"},
            {{""}, 8},
        };
        CsvRecords packed;
        for (const CsvRecord& record : records)
            packed.push_back(record);
        ASSERT_EQ(packed.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(packed[i].fields, records[i].fields) << i;
            EXPECT_EQ(packed[i].row, records[i].row) << i;
            EXPECT_EQ(packed[i].unclosedQuote, records[i].unclosedQuote) << i;
            EXPECT_EQ(packed[i].problem, records[i].problem) << i;
        }
        EXPECT_THROW((void)packed.at(records.size()), std::out_of_range);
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
