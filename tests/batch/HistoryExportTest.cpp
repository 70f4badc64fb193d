#include "batch/HistoryExport.h"
#include "batch/Csv.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    using Fields = std::vector<std::string>;

    // A history's text exported as CSV without a byte-order mark.
    struct HistoryCsv {
        std::string csv;
        ExportCounts counts;
    };
    HistoryCsv csvOf(std::string_view text, History history = History::Primary,
        ExportFields fields = ExportFields::Guarded)
    {
        TextBlocks lines(text);
        const auto sheets = exportSheets({ExportKind::Csv, fields, false});
        HistoryCsv out;
        out.counts = exportHistory(lines, history, *sheets);
        EXPECT_TRUE(sheets->finish(out.csv));
        return out;
    }

    // Given a History with awkward names and a damaged line, the export read
    // back by a CSV reader should give every field of every record as stored
    // (in UTF-8), and count the damaged line.
    TEST(HistoryExportTest, ReadsBackFieldForField)
    {
        const Evaluation doe {.name = "DOE, JOHN"};
        const Evaluation muller {
            "987654321", "M\xDCLLER", "03-16-2002", "O'NEIL & SONS", {"G1S*E4U2", "", 0, "U", 2, 1, 4}};
        const std::string history = doe.line() + "\"12345\r\n" + muller.line();
        const HistoryCsv csv = csvOf(history);
        EXPECT_EQ(csv.counts.records, 2u);
        EXPECT_EQ(csv.counts.damaged, 1u);
        const auto rows = parseCsv(csv.csv);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].fields,
            (Fields {"PersonId", "ClepCode", "GreatestLetter", "GreatestStrength", "SecondaryLetter",
                "SecondaryStrength", "DecisionMethod", "StaminaLevel", "EvaluationDate", "PersonName",
                "JobTitle"}));
        EXPECT_EQ(rows[1].fields,
            (Fields {
                "123456789", "C3L2I3P2", "C", "3", "I", "3", "4", "2", "03-15-2002", "DOE, JOHN", "CLERK"}));
        EXPECT_EQ(rows[2].fields,
            (Fields {"987654321", "G1S*E4U2", "", "0", "U", "2", "1", "4", "03-16-2002", "M\xC3\x9CLLER",
                "O'NEIL & SONS"}));
        EXPECT_EQ(damagedLinesNote(csv.counts.damaged, "History"), "1 damaged line of History was left out.");
    }

    TEST(HistoryExportTest, ExpandedHistoryHasItsOwnFields)
    {
        const HistoryCsv csv
            = csvOf(ExpandedEvaluation {.result = {"C*L*E*P*", "C", ""}}.line(), History::Expanded);
        EXPECT_EQ(csv.csv,
            "PersonId,ExpandedCode,ExpandedGreatest,ExpandedSecondary,EvaluationDate,PersonName\r\n"
            "123456789,C*L*E*P*,C,,03-15-2002,JOHN DOE\r\n");
        EXPECT_EQ(csv.counts.damaged, 0u);
        EXPECT_EQ(csvOf("").csv.substr(0, 9), "PersonId,");
    }

    // A text field as stored, and as the export writes it by default: what a
    // spreadsheet would run as a formula gets a leading '.
    struct GuardCase {
        const char* name;
        std::string stored;
        std::string guarded;
    };

    class ExportGuardTest : public testing::TestWithParam<GuardCase> { };

    // Given a record whose identifier, name and job title start with the text
    // of a row, the export should write them guarded in both histories, and as
    // stored with ExportFields::Raw; the numbers are never touched.
    TEST_P(ExportGuardTest, EveryTextField)
    {
        const GuardCase& c = GetParam();
        const std::string history
            = Evaluation {c.stored + "9", c.stored, "03-15-2002", c.stored + "X"}.line();
        const std::string expanded
            = ExpandedEvaluation {c.stored + "9", c.stored, "03-15-2002", {"C*L*E*P*", "C", ""}}.line();
        const auto fields = [](const HistoryCsv& csv) {
            const auto rows = parseCsv(csv.csv);
            return rows.size() == 2 ? rows[1].fields : Fields {};
        };
        const Fields primary = fields(csvOf(history));
        ASSERT_EQ(primary.size(), 11u);
        EXPECT_EQ(primary[0], c.guarded + "9");
        EXPECT_EQ(primary[3], "3");
        EXPECT_EQ(primary[9], c.guarded);
        EXPECT_EQ(primary[10], c.guarded + "X");
        const Fields second = fields(csvOf(expanded, History::Expanded));
        ASSERT_EQ(second.size(), 6u);
        EXPECT_EQ(second[0], c.guarded + "9");
        EXPECT_EQ(second[5], c.guarded);

        const Fields raw = fields(csvOf(history, History::Primary, ExportFields::Raw));
        ASSERT_EQ(raw.size(), 11u);
        EXPECT_EQ(raw[0], c.stored + "9");
        EXPECT_EQ(raw[9], c.stored);
        EXPECT_EQ(raw[10], c.stored + "X");
        EXPECT_EQ(fields(csvOf(expanded, History::Expanded, ExportFields::Raw)).at(5), c.stored);
    }

    INSTANTIATE_TEST_SUITE_P(Rows, ExportGuardTest,
        testing::Values(GuardCase {"Equals", "=SUM(A1:A9)", "'=SUM(A1:A9)"}, GuardCase {"Plus", "+1", "'+1"},
            GuardCase {"Minus", "-2+3", "'-2+3"}, GuardCase {"At", "@SUM(A1)", "'@SUM(A1)"},
            GuardCase {"Tab", "\t=1", "'\t=1"}, GuardCase {"CarriageReturn", "\r=1", "'\r=1"},
            GuardCase {"InsideIsText", "DOE=JOHN-SMITH", "DOE=JOHN-SMITH"},
            GuardCase {"LeadingBlank", " =1", " =1"}, GuardCase {"Quote", "'=1", "'=1"},
            GuardCase {"Empty", "", ""}),
        [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

} // namespace
} // namespace tav::test
