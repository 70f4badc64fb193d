#include "printform/OutputOptions.h"
#include "printform/ReportRun.h"
#include "support/Fakes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    class PrintFormKitTest : public testing::Test {
    protected:
        void SetUp() override { t.start(); }
        TAVRoutines& tav() { return t.program.tav(); }

        TestProgram t {"~001\nFIRST\n", "~001\nSECOND\n"};
    };

    // Given output state left over from another report, a run should start from
    // its own: fresh line count, its output and its library.
    TEST_F(PrintFormKitTest, RunStartsFromItsOwnState)
    {
        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        tav().countLines(42);
        t.printer.lines.clear();
        {
            ReportRun run(tav(), ReportOutput::Printer, tav().SecondLibraryFile, "Standard");
            run.setPerson("123456789", "JOHN DOE");
            EXPECT_EQ(tav().PrintToScreen(), 0);
            EXPECT_EQ(tav().LineCount(), 0);
            EXPECT_EQ(tav().PersonName(), "JOHN DOE");
            tav().section("~001");
            EXPECT_TRUE(run.finish());
        }
        EXPECT_EQ(t.printer.lines, (std::vector<std::string> {"line 17 SECOND", "end"}));
    }

    // Given a run left without finishing (an early return), its job should still end.
    TEST_F(PrintFormKitTest, UnfinishedRunEndsItsJob)
    {
        t.printer.lines.clear();
        {
            ReportRun run(tav(), ReportOutput::Printer, tav().PrimaryLibraryFile, "Standard");
            tav().line("partial");
        }
        EXPECT_EQ(t.printer.lines, (std::vector<std::string> {"line 17 partial", "end"}));
    }

    // Given a printer that takes the job or refuses it, the print buttons should
    // say what happened and nothing else.
    TEST_F(PrintFormKitTest, ButtonsTellWhetherTheJobPrinted)
    {
        Form form(t.program, "Kit", "Kit");
        CommandButton print(form, "cmdPrint", "&Print");
        CommandButton blank(form, "cmdBlank", "Click to print evaluation form");
        for (bool refused : {false, true}) {
            SCOPED_TRACE(refused ? "refused" : "taken");
            t.printer.failsJobs = refused;
            t.printer.lines.clear();
            ReportRun run(tav(), ReportOutput::Printer, tav().PrimaryLibraryFile, "Standard");
            tav().line("x");
            EXPECT_EQ(showPrinted(run, print, "&PRINTED!"), !refused);
            EXPECT_EQ(print.caption(), refused ? "&Print" : "&PRINTED!");

            EXPECT_EQ(printBlankQuestionnaire(blank, tav(), tav().SecondLibraryFile, "~001"), !refused);
            EXPECT_EQ(
                blank.caption(), refused ? "Click to print evaluation form" : "Click to print additional");
            EXPECT_EQ(t.printer.lines.back(), "end");
            EXPECT_NE(std::find(t.printer.lines.begin(), t.printer.lines.end(), "line 17 SECOND"),
                t.printer.lines.end());
        }
    }

    // Given runs to the printer and to the screen, only the print jobs should be
    // named: after the person, after a subject set instead (a job title), and
    // a blank form after nobody.
    TEST_F(PrintFormKitTest, PrintJobsAreNamedAfterTheirSubject)
    {
        Form form(t.program, "Kit", "Kit");
        CommandButton blank(form, "cmdBlank", "Click to print evaluation form");
        {
            ReportRun run(tav(), ReportOutput::Printer, tav().PrimaryLibraryFile, "Standard");
            run.setPerson("123456789", "JOHN DOE");
            tav().line("x");
        }
        {
            ReportRun run(tav(), ReportOutput::Printer, tav().PrimaryLibraryFile, "Job");
            run.setSubject("CLERK");
            tav().line("x");
        }
        {
            ReportRun run(tav(), ReportOutput::Screen, tav().PrimaryLibraryFile, "Standard");
            run.setPerson("123456789", "ON SCREEN");
            tav().line("x");
        }
        (void)printBlankQuestionnaire(blank, tav(), tav().PrimaryLibraryFile, "~001");
        EXPECT_EQ(
            t.printer.jobNames, (std::vector<std::string> {"JOHN DOE|Standard", "CLERK|Job", "|Blank"}));
    }

    // A form with the two boxes, and one with the screen box alone.
    class OptionsForm : public Form {
    public:
        OptionsForm(Program& program, OutputChoices choices)
            : Form(program, "OptionsForm", "Options")
            , output(*this, choices)
        {
            output.setPrintButton(cmdPrint);
        }
        OutputOptions output;
        CommandButton cmdPrint {*this, "cmdPrint", "&Print"};
    };

    // Given the two boxes, ticking either should clear the other, the output
    // should follow the screen box, and the focus should go to the print button.
    TEST_F(PrintFormKitTest, ScreenAndReverseOrderExcludeEachOther)
    {
        OptionsForm form(t.program, OutputChoices::ScreenOrReverse);
        OutputOptions& o = form.output;
        EXPECT_TRUE(o.reverse());
        EXPECT_EQ(o.output(), ReportOutput::Printer);

        o.chkPrScr.click();
        EXPECT_TRUE(o.chkPrScr.checked());
        EXPECT_FALSE(o.reverse());
        EXPECT_EQ(o.output(), ReportOutput::Screen);
        EXPECT_EQ(form.focused(), &form.cmdPrint);

        form.setFocus(*o.chkReverseOrder);
        o.chkReverseOrder->click();
        EXPECT_TRUE(o.reverse());
        EXPECT_FALSE(o.chkPrScr.checked());
        EXPECT_EQ(form.focused(), &form.cmdPrint);

        o.chkReverseOrder->click(); // unticked: the screen box stays clear
        EXPECT_FALSE(o.reverse());
        EXPECT_FALSE(o.chkPrScr.checked());

        o.chkPrScr.click();
        o.reset();
        EXPECT_FALSE(o.chkPrScr.checked());
    }

    TEST_F(PrintFormKitTest, ScreenOnlyHasNoReverseOrder)
    {
        OptionsForm form(t.program, OutputChoices::ScreenOnly);
        EXPECT_EQ(form.output.chkReverseOrder, nullptr);
        EXPECT_EQ(form.find("chkReverseOrder"), nullptr);
        EXPECT_EQ(form.find("lblReverseOrder"), nullptr);
        form.output.chkPrScr.click();
        EXPECT_EQ(form.output.output(), ReportOutput::Screen);
        EXPECT_FALSE(form.output.reverse());
        form.output.chkPrScr.click();
        EXPECT_EQ(form.output.output(), ReportOutput::Printer);
    }

} // namespace
} // namespace tav::test
