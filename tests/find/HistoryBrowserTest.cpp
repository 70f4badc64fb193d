#include "find/HistoryBrowser.h"

#include "app/MainMenu.h"
#include "expanded/PrintExpanded.h"
#include "primary/EMSResponse.h"
#include "primary/PrintBasicReports.h"
#include "records/Invitations.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::string record(const std::string& id, const std::string& code, const std::string& date,
        const std::string& name, const std::string& job)
    {
        return Evaluation {id, name, date, job, profileOf(code)}.line();
    }

    const std::string History = record("123456789", "C3L2I3P2", "03-14-2002", "JOHN DOE", "CLERK")
        + record("987654321", "G1S2E3U4", "01-02-2003", "MARY SMITH", "NURSE")
        + record("123456789", "P1L2E3C4", "12-31-2001", "JOHN DOE", "HEAD CLERK");
    const std::string Expanded = ExpandedEvaluation {.date = "03-14-2002"}.line();

    class HistoryBrowserTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.files.files["History"] = History;
            t.files.files["History2"] = Expanded;
            t.toMainMenu();
            t.form<MainMenu>().cmdFindPeople.click();
            t.program.collectGarbage();
        }
        HistoryBrowser& browser() { return t.form<HistoryBrowser>(); }
        std::vector<std::string> column(const Table& table, std::size_t c)
        {
            std::vector<std::string> cells;
            for (std::size_t r = 0; r < table.rowCount(); ++r)
                cells.push_back(table.cell(r, c));
            return cells;
        }

        TestProgram t {"~099\nBLANK FORM\n"};
    };

    // Given the browser opened, we should list nothing until something is
    // typed, nor for blanks; Show All lists every evaluation newest first
    // with identifiers masked; typing narrows the list, a heading sorts it
    // and a second click turns it round. Part of an identifier matches only
    // while identifiers are shown.
    TEST_F(HistoryBrowserTest, ListsFiltersAndSorts)
    {
        HistoryBrowser& b = browser();
        EXPECT_EQ(b.focused(), &b.txtSearch);
        EXPECT_EQ(b.tblFound.rowCount(), 0u);
        t.type(b.txtSearch, " ");
        EXPECT_EQ(b.tblFound.rowCount(), 0u);
        b.cmdShowAll.click();
        EXPECT_EQ(b.txtSearch.text(), "");
        EXPECT_EQ(
            column(b.tblFound, 0), (std::vector<std::string> {"2003-01-02", "2002-03-14", "2001-12-31"}));
        EXPECT_EQ(b.tblFound.cell(0, 3), "*****4321");
        EXPECT_EQ(b.lblCount.caption(), "3 evaluations found.");

        t.type(b.txtSearch, "4321");
        EXPECT_EQ(b.lblCount.caption(), "No evaluation found.");
        b.chkShowIds.click();
        EXPECT_EQ(column(b.tblFound, 3), (std::vector<std::string> {"987654321"}));
        b.chkShowIds.click();
        EXPECT_EQ(b.tblFound.rowCount(), 0u);

        b.txtSearch.setText("");
        t.type(b.txtSearch, "john");
        EXPECT_EQ(column(b.tblFound, 2), (std::vector<std::string> {"CLERK", "HEAD CLERK"}));
        b.tblFound.clickHeading(2);
        EXPECT_EQ(column(b.tblFound, 2), (std::vector<std::string> {"CLERK", "HEAD CLERK"}));
        b.tblFound.clickHeading(2);
        EXPECT_EQ(column(b.tblFound, 2), (std::vector<std::string> {"HEAD CLERK", "CLERK"}));
        EXPECT_EQ(b.tblFound.sortColumn(), 2u);
        EXPECT_TRUE(b.tblFound.sortDescending());

        b.chkShowIds.click();
        EXPECT_EQ(b.tblFound.cell(0, 3), "123456789");
        t.type(b.txtSearch, "x");
        EXPECT_EQ(b.lblCount.caption(), "No evaluation found.");
        EXPECT_FALSE(b.cmdPrint.enabled());
    }

    // Given searches held in the background, each key should cancel the
    // search under way, and emptying the box the last one: their works may
    // still run to the end, but what they found never reaches the list. The
    // search of the last text typed lists what it found.
    TEST_F(HistoryBrowserTest, AKeyCancelsTheSearchUnderWay)
    {
        HistoryBrowser& b = browser();
        t.ui.holdBackground = true;
        t.type(b.txtSearch, "m");
        EXPECT_EQ(b.lblCount.caption(), "Searching...");
        b.pressKey(SpecialKey::Backspace);
        EXPECT_EQ(b.lblCount.caption(), "");
        t.type(b.txtSearch, "jo");
        ASSERT_EQ(t.ui.held.size(), 3u); // "m", "j", "jo"
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(t.ui.held[i]->isCancelled, i < 2);
            t.ui.held[i]->runWork();
            t.ui.held[i]->deliverPosted();
            t.ui.held[i]->deliverDone();
            if (i < 2) {
                EXPECT_EQ(b.tblFound.rowCount(), 0u);
            }
        }
        EXPECT_EQ(column(b.tblFound, 1), (std::vector<std::string> {"JOHN DOE", "JOHN DOE"}));
        EXPECT_EQ(b.lblCount.caption(), "2 evaluations found.");
    }

    // Given a broad search, we should list the first screenful it finds (the
    // first stored, sorted as the list is) while it goes on, saying so, and
    // print nothing on Enter meanwhile; then the whole list newest first,
    // and the selected person's evaluations with it.
    TEST_F(HistoryBrowserTest, ListsTheFirstScreenfulThenTheWhole)
    {
        for (int i = 0; i < 60; ++i)
            t.files.files["History"] += record("555000" + std::to_string(100 + i), "C3L2I3P2",
                "01-01-" + std::to_string(1940 + i), "PERSON " + std::to_string(i), "DRIVER");
        HistoryBrowser& b = browser();
        t.ui.holdBackground = true;
        t.type(b.txtSearch, "person");
        FakeUi::HeldTask& task = *t.ui.held.back();
        task.runWork();
        task.deliverPosted();
        ASSERT_EQ(b.tblFound.rowCount(), 50u);
        EXPECT_EQ(b.tblFound.cell(0, 1), "PERSON 49");
        EXPECT_EQ(b.tblFound.cell(49, 1), "PERSON 0");
        EXPECT_EQ(b.lblCount.caption(), "Searching... 50 found so far.");
        EXPECT_EQ(b.tblPerson.rowCount(), 0u);
        EXPECT_FALSE(b.cmdExport.enabled());
        b.setFocus(b.tblFound);
        b.pressKey(SpecialKey::Enter);
        EXPECT_EQ(t.program.activeForm(), &b);

        task.deliverDone();
        ASSERT_EQ(b.tblFound.rowCount(), 60u);
        EXPECT_EQ(b.tblFound.cell(0, 1), "PERSON 59");
        EXPECT_EQ(b.lblCount.caption(), "60 evaluations found.");
        EXPECT_EQ(column(b.tblPerson, 6), (std::vector<std::string> {"DRIVER"}));
        EXPECT_TRUE(b.cmdExport.enabled());
    }

    // Given the list, Export should write it as find --csv does (with the
    // identifiers as the list shows them), or as a workbook when the name or
    // the filter chosen says so.
    TEST_F(HistoryBrowserTest, ExportsTheListAsCsvOrWorkbook)
    {
        HistoryBrowser& b = browser();
        t.type(b.txtSearch, "mary");
        t.ui.fileAnswers = {ChosenFile {"found", 0}, ChosenFile {"found", 1}};
        b.cmdExport.click();
        b.cmdExport.click();
        EXPECT_EQ(t.files.files["found.csv"],
            "\xEF\xBB\xBF"
            "date,name,job,identifier,code,greatest,secondary\r\n"
            "2003-01-02,MARY SMITH,NURSE,*****4321,G1S2E3U4,C 3,I 3\r\n");
        EXPECT_EQ(t.files.files["found.xlsx"].substr(0, 2), "PK");
        EXPECT_EQ(t.ui.messages.back(), "Exported 1 evaluation to found.xlsx.");
    }

    // Given a history that cannot be read, we should say so in place of the
    // count, never "No evaluation found.".
    TEST_F(HistoryBrowserTest, SaysAHistoryThatCannotBeRead)
    {
        HistoryBrowser& b = browser();
        t.files.unreadable.push_back("History");
        t.type(b.txtSearch, "john");
        EXPECT_EQ(b.tblFound.rowCount(), 0u);
        EXPECT_EQ(b.lblCount.caption(), "The history History could not be read to its end.");
    }

    // Given a selected row, we should show every evaluation of that person,
    // primary and expanded, in date order, and offer the expanded report only
    // to a person who has one; another person whose job title holds the
    // identifier stays out of the table.
    TEST_F(HistoryBrowserTest, ShowsThePersonsEvaluations)
    {
        t.files.files["History"]
            += record("555555555", "C1L1I1P1", "06-01-2000", "ANN LEE", "REFERRED BY 123456789");
        HistoryBrowser& b = browser();
        b.cmdShowAll.click();
        b.tblFound.setCurrent(1);
        EXPECT_EQ(
            column(b.tblPerson, 0), (std::vector<std::string> {"2001-12-31", "2002-03-14", "2002-03-14"}));
        EXPECT_EQ(column(b.tblPerson, 1), (std::vector<std::string> {"Primary", "Primary", "Expanded"}));
        EXPECT_TRUE(b.cmdPrintExpanded.enabled());
        b.tblFound.setCurrent(0);
        EXPECT_EQ(b.tblPerson.rowCount(), 1u);
        EXPECT_FALSE(b.cmdPrintExpanded.enabled());

        // No secondary characteristic (stored as "" and 0) shows as nothing.
        const Evaluation annLee {"555555555", "ANN LEE", "12-27-2005", "", {"C3L3E1P1", "C", 3, "", 0, 4, 2}};
        t.files.files["History"] += annLee.line();
        b.txtSearch.setText("");
        t.type(b.txtSearch, "ann");
        b.tblFound.setCurrent(0);
        EXPECT_EQ(column(b.tblPerson, 4), (std::vector<std::string> {"I 3", ""}));
    }

    // Given a row, Enter should store and hand over exactly what the primary
    // form's reprint of that identifier does.
    TEST_F(HistoryBrowserTest, PrintsAsThePrimaryFormsReprint)
    {
        TestProgram reprinted {"~099\nBLANK FORM\n"};
        reprinted.files.files["History"] = History;
        reprinted.toMainMenu();
        reprinted.form<MainMenu>().cmdPrimaryEval.click();
        reprinted.type(reprinted.form<EMSResponse>().txtSSN, "123456789");
        reprinted.form<EMSResponse>().cmdPrintReports.click();
        ASSERT_EQ(reprinted.program.activeForm()->name(), "PrintBasicReports");

        // The person's last stored evaluation, which the reprint takes.
        HistoryBrowser& b = browser();
        t.type(b.txtSearch, "john head");
        ASSERT_EQ(b.tblFound.rowCount(), 1u);
        b.setFocus(b.tblFound);
        b.pressKey(SpecialKey::Enter);
        ASSERT_EQ(t.program.activeForm()->name(), "PrintBasicReports");
        EXPECT_EQ(t.files.files["History.tmp"], reprinted.files.files["History.tmp"]);
        EXPECT_EQ(t.files.files["History"], reprinted.files.files["History"]);
    }

    // Given a reprint from a row, the print form's Back should return to the
    // browser as it was: its search, order and selected row.
    TEST_F(HistoryBrowserTest, GoesBackToItsPlaceFromAReprint)
    {
        HistoryBrowser& b = browser();
        t.type(b.txtSearch, "john");
        b.chkShowIds.click();
        b.tblFound.clickHeading(2);
        b.tblFound.clickHeading(2);
        b.tblFound.setCurrent(1);
        b.cmdPrint.click();
        PrintBasicReports& print = t.form<PrintBasicReports>();
        EXPECT_EQ(print.cmdBack.caption(), "&Back to History Browser");
        print.cmdBack.click();
        t.program.collectGarbage();

        HistoryBrowser& back = t.form<HistoryBrowser>();
        EXPECT_EQ(back.txtSearch.text(), "john");
        EXPECT_TRUE(back.chkShowIds.checked());
        EXPECT_EQ(column(back.tblFound, 2), (std::vector<std::string> {"HEAD CLERK", "CLERK"}));
        EXPECT_EQ(back.tblFound.sortColumn(), 2u);
        EXPECT_EQ(back.tblFound.current(), std::optional<std::size_t> {1});
        EXPECT_EQ(back.lblCount.caption(), "2 evaluations found.");
        EXPECT_EQ(back.tblPerson.rowCount(), 4u); // with the reprint stored today
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
    }

    // Given a person with an expanded evaluation, we should open its report form.
    TEST_F(HistoryBrowserTest, PrintsTheExpandedReport)
    {
        HistoryBrowser& b = browser();
        b.cmdShowAll.click();
        b.tblFound.setCurrent(1);
        b.cmdPrintExpanded.click();
        ASSERT_EQ(t.program.activeForm()->name(), "PrintExpanded");
        EXPECT_EQ(t.form<PrintExpanded>().cmdBack.caption(), "&Back to History Browser");
        EXPECT_EQ(t.files.files["History.tmp"].substr(0, 23), "\"JOHN DOE\",\"123456789\",");
        EXPECT_EQ(t.files.files["History"], History);
    }

    // Given a person with an invitation to answer, erasing them should ask
    // about it too and delete it with their records, keeping another's.
    TEST_F(HistoryBrowserTest, ErasingAPersonDeletesTheirInvitations)
    {
        FolderInvitationStore invitations {t.files, ""};
        MadeInvitation john;
        MadeInvitation mary;
        ASSERT_TRUE(makeInvitation(invitations, {InvitedForm::Primary, "123456789", "JOHN DOE"}, john));
        ASSERT_TRUE(makeInvitation(invitations, {InvitedForm::Stress, "987654321", "MARY SMITH"}, mary));
        HistoryBrowser& b = browser();
        t.type(b.txtSearch, "john");
        b.tblFound.setCurrent(0);
        t.ui.choiceAnswers = {0};
        t.program.handle([&] { b.click(b.cmdErase); });
        EXPECT_TRUE(std::any_of(t.ui.events.begin(), t.ui.events.end(),
            [](const std::string& e) { return e == "question Erase Person"; }));
        bool answered = false;
        std::optional<Invitation> found;
        ASSERT_TRUE(invitations.find(john.key, found, answered));
        EXPECT_FALSE(found);
        ASSERT_TRUE(invitations.find(mary.key, found, answered));
        EXPECT_TRUE(found);
        EXPECT_EQ(t.files.files["History"].find("JOHN DOE"), std::string::npos);
    }

} // namespace
} // namespace tav::test
