#include "batch/HistoryExport.h"
#include "batch/Csv.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    using Fields = std::vector<std::string>;

    // Given a History with awkward names and a damaged line, the export read
    // back by a CSV reader should give every field of every record as stored
    // (in UTF-8), and count the damaged line.
    TEST(HistoryExportTest, ReadsBackFieldForField)
    {
        const std::string history
            = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"DOE, JOHN\",\"CLERK\"\r\n"
              "\"12345\r\n"
              "\"987654321\",\"G1S*E4U2\",\"\",0,\"U\",2,1,4,\"03-16-2002\",\"M\xDCLLER\",\"O'NEIL & "
              "SONS\"\r\n";
        const HistoryCsv csv = historyCsv(history);
        EXPECT_EQ(csv.records, 2u);
        EXPECT_EQ(csv.damaged, 1u);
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
        EXPECT_EQ(damagedLinesNote(csv.damaged, "History"), "1 damaged line of History was left out.");
    }

    TEST(HistoryExportTest, ExpandedHistoryHasItsOwnFields)
    {
        const HistoryCsv csv
            = expandedHistoryCsv("\"123456789\",\"C*L*E*P*\",\"C\",\"\",\"03-15-2002\",\"JOHN DOE\"\r\n");
        EXPECT_EQ(csv.csv,
            "PersonId,ExpandedCode,ExpandedGreatest,ExpandedSecondary,EvaluationDate,PersonName\r\n"
            "123456789,C*L*E*P*,C,,03-15-2002,JOHN DOE\r\n");
        EXPECT_EQ(csv.damaged, 0u);
        EXPECT_EQ(historyCsv("").csv.substr(0, 9), "PersonId,");
    }

} // namespace
} // namespace tav::test
