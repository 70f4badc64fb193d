#include "operational/PrintOperational.h"
#include "operational/OperationalEval.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    class PrintOperationalTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.start();
            t.files.files["Tempfile.dat"] = "5,\"123456789\",\"JOHN DOE\",\"I\"\r\n";
        }
        // Opens the print form as another report left the output state.
        PrintOperational& open()
        {
            TAVRoutines& tav = t.program.tav();
            tav.startReport(ReportOutput::Screen, tav.TextLibrary);
            tav.TextLibrary = tav.PrimaryLibraryFile;
            tav.setPerson("", "SOMEONE ELSE");
            PrintOperational& form = t.program.show<PrintOperational>();
            t.printer.lines.clear();
            return form;
        }
        std::string screenReport()
        {
            PrintOperational& form = open();
            form.click(form.output.chkPrScr);
            form.click(form.cmdPrintReports);
            return t.viewerText();
        }

        // The second library's sections say "[second ~200]", so that a section
        // read from the primary library, which has some of the same keys, shows.
        TestProgram t {keyEchoLibrary("primary"), keyEchoLibrary("second", "second ")};
    };

    // Given leftover screen output and another person, the form opens on the
    // working file's evaluation, the second library and the printer.
    TEST_F(PrintOperationalTest, ActivationReadsTheWorkingFile)
    {
        auto& f = open();
        TAVRoutines& tav = t.program.tav();
        EXPECT_EQ(f.caption(), "TAV  Print Operational Method Report");
        EXPECT_TRUE(f.hasCloseBox());
        EXPECT_EQ(tav.TextLibrary, tav.SecondLibraryFile);
        EXPECT_FALSE(f.output.chkPrScr.checked());
        EXPECT_EQ(tav.PersonId(), "123456789");
        EXPECT_EQ(tav.PersonName(), "JOHN DOE");
        EXPECT_EQ(f.txtSSNRept.text(), "123456789");
        EXPECT_EQ(f.txtNameFoundRept.text(), "JOHN DOE");
        EXPECT_TRUE(f.txtNameFoundRept.locked());
        EXPECT_FALSE(f.lblPrintAnother.visible());
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    // Given an individual evaluation, the page names the person and prints the
    // introduction, the individual text and the rating's text.
    TEST_F(PrintOperationalTest, IndividualScreenReport)
    {
        expectGolden("operational/individual-screen.txt", screenReport());
        auto* form = dynamic_cast<PrintOperational*>(t.program.findForm("PrintOperational"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->cmdPrintReports.caption(), "&Printed!");
        EXPECT_TRUE(form->lblPrintAnother.visible());
        EXPECT_EQ(form->focused(), &form->cmdBack);
    }

    // Given a job evaluation with no identifier, the job's name stands where a
    // person's would, and the job text is printed.
    TEST_F(PrintOperationalTest, JobScreenReport)
    {
        t.files.files["Tempfile.dat"] = "1,\"\",\"WAREHOUSE LEAD\",\"J\"\r\n";
        expectGolden("operational/job-screen.txt", screenReport());
    }

    // Given the printer, the page goes there, and the form offers another copy.
    TEST_F(PrintOperationalTest, PrinterGetsOnePageAndTheFormOffersAnother)
    {
        auto& f = open();
        f.click(f.cmdPrintReports);
        ASSERT_FALSE(t.printer.lines.empty());
        EXPECT_EQ(t.printer.lines.back(), "end");
        EXPECT_EQ(t.printer.lines.end()[-2], "page");
        EXPECT_EQ(f.cmdPrintReports.caption(), "&Printed!");
        EXPECT_TRUE(f.lblPrintAnother.visible());
    }

    // Given no working file, the form opens on no one: the person another
    // report left is not kept.
    TEST_F(PrintOperationalTest, MissingWorkingFileLeavesNoPerson)
    {
        t.files.files.erase("Tempfile.dat");
        open();
        EXPECT_EQ(t.program.tav().PersonName(), "");
    }

    TEST_F(PrintOperationalTest, BackKeepsTheWorkingFile)
    {
        open().cmdBack.click();
        EXPECT_EQ(t.program.activeForm()->name(), "OperationalEval");
        EXPECT_EQ(t.files.files.count("Tempfile.dat"), 1u);
    }

    // Given either way out to the menu, its button or the window's close box,
    // the working file goes and the main menu opens.
    TEST_F(PrintOperationalTest, MainMenuAndCloseBoxDeleteTheWorkingFile)
    {
        for (bool closeBox : {false, true}) {
            SCOPED_TRACE(closeBox ? "close box" : "cmdMenu");
            t.files.files["Tempfile.dat"] = "5,\"123456789\",\"JOHN DOE\",\"I\"\r\n";
            auto& f = open();
            if (closeBox)
                f.requestClose();
            else
                f.click(f.cmdMenu);
            EXPECT_EQ(t.files.files.count("Tempfile.dat"), 0u);
            EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
            EXPECT_EQ(t.program.findForm("PrintOperational"), nullptr);
        }
    }

} // namespace
} // namespace tav::test
