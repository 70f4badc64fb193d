#include "app/MenuActions.h"

#include "app/MainMenu.h"
#include "batch/Sheets.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::size_t lines(const std::string& text)
    {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    class MenuActionsTest : public testing::Test {
    protected:
        void SetUp() override { t.toMainMenu(); }
        MainMenu& menu() { return t.form<MainMenu>(); }
        TestProgram t;
    };

    // Given a file of sheets chosen from the menu, the import should show its
    // progress row by row and as it stores them, store the valid sheets, and
    // end with a summary that offers the refused rows.
    TEST_F(MenuActionsTest, ImportShowsProgressAndOffersTheRefusedRows)
    {
        t.files.files["in/sheets.csv"] = sheets(6, 3);
        t.ui.fileAnswers = {ChosenFile {"in/sheets.csv", 0}};
        menu().cmdImportSheets.click();
        EXPECT_EQ(lines(t.files.files["History"]), 4u);
        ASSERT_EQ(t.ui.progressTexts.size(), 7u);
        EXPECT_EQ(t.ui.progressTexts[0], "0/6 rows, 0 refused");
        EXPECT_EQ(t.ui.progressTexts[6].substr(0, 19), "6/6 rows, 2 refused");
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_EQ(t.ui.messages[0],
            "4 imported, 0 skipped as already imported, 2 refused.  The refused rows and their reasons are "
            "in "
            "in/sheets.refused.csv.");
        EXPECT_EQ(t.ui.events.back(), "offer &Open Refused Rows in/sheets.refused.csv");
        EXPECT_EQ(t.ui.events.end()[-2], "titled Import Answer Sheets");
        EXPECT_EQ(lines(t.files.files["in/sheets.refused.csv"]), 3u);
        EXPECT_EQ(t.program.activeForm(), &menu());
    }

    // Given a user who stops the import, the rows before should be stored and
    // the rest left, as the summary says.
    TEST_F(MenuActionsTest, StoppedImportKeepsTheRowsDone)
    {
        t.files.files["sheets.csv"] = sheets(10);
        t.ui.fileAnswers = {ChosenFile {"sheets.csv", 0}};
        t.ui.stopAt = 4;
        menu().cmdImportSheets.click();
        EXPECT_EQ(lines(t.files.files["History"]), 4u);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_EQ(t.ui.messages[0],
            "4 imported, 0 skipped as already imported, 0 refused.  Stopped before the last 6 rows.");
    }

    TEST_F(MenuActionsTest, CancelledOrUnreadableFileImportsNothing)
    {
        menu().cmdImportSheets.click(); // the dialog cancelled
        t.files.files["bad.csv"] = "id,name\r\n";
        t.ui.fileAnswers = {ChosenFile {"missing.csv", 0}, ChosenFile {"bad.csv", 0}};
        menu().cmdImportSheets.click();
        menu().cmdImportSheets.click();
        EXPECT_EQ(t.files.files.count("History"), 0u);
        ASSERT_EQ(t.ui.messages.size(), 2u);
        EXPECT_EQ(t.ui.messages[0], "The file missing.csv cannot be read.");
        EXPECT_EQ(
            t.ui.messages[1].substr(0, 61), "The file bad.csv cannot be imported: the header lacks the col");
    }

    // Given the expanded history chosen, that file should be exported under
    // its own name; a missing one is said before any file is asked for, and
    // nothing written.
    TEST_F(MenuActionsTest, ExportWritesTheChosenHistory)
    {
        t.files.files["History2"]
            = ExpandedEvaluation {.result = {"C*L*E*P*", "C", ""}}.line() + "broken\r\n";
        t.ui.choiceAnswers = {1, 0};
        t.ui.fileAnswers = {ChosenFile {"out.csv", 0}, ChosenFile {"primary.csv", 0}};
        t.ui.events.clear();
        menu().cmdExportHistory.click();
        menu().cmdExportHistory.click();
        EXPECT_EQ(t.ui.events,
            (std::vector<std::string> {"question Export History", "dialog Export History History2 History2",
                "message Exported 1 evaluation from History2 to out.csv.  1 damaged line of History2 was "
                "left out.",
                "titled Export History", "question Export History",
                "message There is no History in this folder to export."}));
        EXPECT_EQ(t.files.files["out.csv"].substr(0, 12), "\xEF\xBB\xBFPersonId,");
        EXPECT_EQ(lines(t.files.files["out.csv"]), 2u);
        EXPECT_EQ(t.files.files.count("primary.csv"), 0u);
        EXPECT_EQ(t.ui.messages,
            (std::vector<std::string> {
                "Exported 1 evaluation from History2 to out.csv.  1 damaged line of History2 "
                "was left out.",
                "There is no History in this folder to export."}));
    }

    // Given the kinds of file the dialog offers, the export should write the
    // one the name's extension says, else the one the filter says, adding
    // its extension to the name.
    TEST_F(MenuActionsTest, ExportWritesTheKindOfFileChosen)
    {
        t.files.files["History"] = Evaluation {}.line();
        t.ui.choiceAnswers = {0, 0, 0};
        t.ui.fileAnswers = {ChosenFile {"out", 1}, ChosenFile {"named.CSV", 1}, ChosenFile {"plain", 0}};
        for (int i = 0; i < 3; ++i)
            menu().cmdExportHistory.click();
        EXPECT_EQ(t.files.files["out.xlsx"].substr(0, 2), "PK");
        EXPECT_EQ(t.files.files["named.CSV"].substr(0, 11), "\xEF\xBB\xBFPersonId");
        EXPECT_EQ(t.files.files["plain.csv"], t.files.files["named.CSV"]);
        ASSERT_EQ(t.ui.messages.size(), 3u);
        EXPECT_EQ(t.ui.messages[0], "Exported 1 evaluation from History to out.xlsx.");
    }

} // namespace
} // namespace tav::test
