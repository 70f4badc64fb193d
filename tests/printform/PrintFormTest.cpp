#include "expanded/PrintExpanded.h"
#include "jobmatch/JobProfile.h"
#include "jobmatch/PrintJobReport.h"
#include "operational/PrintOperational.h"
#include "primary/PrintBasicReports.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "stress/PrintStress.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace tav::test {
namespace {

    // A print form over its working file, on libraries that say their keys.
    struct PrintFormCase {
        const char* name;
        const char* workingFile;
        std::string contents;
        Form& (*show)(Program&);
        // Whether "&Print" reads the working file again; otherwise the form
        // prints what it read as it opened.
        bool readsAtPrint;
        // Whether the form refuses to print without its working file (the
        // expanded one prints the values it read).
        bool needsWorkingFile = true;
    };

    template <class F> Form& showForm(Program& program)
    {
        return program.show<F>();
    }

    const PrintFormCase PrintForms[] = {
        {"Standard", "History.tmp",
            WorkingRecord {"JOHN DOE", "123456789", "CLERK", {"C2L2E1U3", "C", 2, "U", 3, 3, 2}}.encode(),
            showForm<PrintBasicReports>, true},
        {"Expanded", "History.tmp",
            ExpandedWorkingRecord {
                "JOHN DOE", "123456789", "CLERK", {"C3L2I3P2", "C", 0, "I", 0, 0, 0}, {"C*L*I*P*", "C", "U"}}
                .encode(),
            showForm<PrintExpanded>, false, false},
        {"JobMatch", JobProfileFile,
            JobProfile {{"G3L2E4U1", "E", 4, "G", 3, 1, 2}, "SALES MANAGER"}.encode(),
            showForm<PrintJobReport>, true},
        {"Stress", "History.tmp",
            "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3L2I3P2\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n"
            "3,2,4,2\r\n",
            showForm<PrintStress>, false},
        {"Operational", "Tempfile.dat", "5,\"123456789\",\"JOHN DOE\",\"I\"\r\n", showForm<PrintOperational>,
            false},
    };

    class PrintFormTest : public testing::TestWithParam<PrintFormCase> {
    protected:
        void SetUp() override { t.start(); }
        // Opens the print form as another report left the output on the screen.
        Form& open()
        {
            t.program.tav().startReport(ReportOutput::Screen, t.program.tav().TextLibrary);
            Form& form = GetParam().show(t.program);
            t.printer.lines.clear();
            return form;
        }
        CommandButton& printButton(Form& form)
        {
            return dynamic_cast<CommandButton&>(*form.find("cmdPrintReports"));
        }
        // "Print Another..." shown, on the forms that have it.
        static bool offersAnother(Form& form)
        {
            const Control* label = form.find("lblPrintAnother");
            return label && label->visible();
        }

        TestProgram t {keyEchoLibrary("primary"), keyEchoLibrary("second")};
    };

    // Given a printer that refuses the job, the form should not claim it
    // printed: "&Print" again, with the focus, and no offer of another copy.
    TEST_P(PrintFormTest, RefusedJobIsNotReportedPrinted)
    {
        t.files.files[GetParam().workingFile] = GetParam().contents;
        Form& form = open();
        CommandButton& print = printButton(form);
        t.printer.failsJobs = true;
        t.program.handle([&] { form.click(print); });
        ASSERT_FALSE(t.printer.lines.empty());
        EXPECT_EQ(t.printer.lines.back(), "end");
        EXPECT_EQ(print.caption(), "&Print");
        EXPECT_EQ(form.focused(), &print);
        EXPECT_FALSE(offersAnother(form));
    }

    // Given the working file gone (before "&Print" where the form reads it
    // then, before the form opened where it reads it on opening, which then
    // shows no one), the form should say it is missing and print nothing.
    class MissingWorkingFileTest : public PrintFormTest { };

    TEST_P(MissingWorkingFileTest, SaysSoAndPrintsNothing)
    {
        const PrintFormCase& c = GetParam();
        t.files.files[c.workingFile] = c.contents;
        if (!c.readsAtPrint)
            t.files.remove(c.workingFile);
        Form& form = open();
        if (!c.readsAtPrint) {
            // Opened on no one.
            for (const char* box : {"txtSSNRept", "txtNameFoundRept"})
                EXPECT_EQ(dynamic_cast<TextBox&>(*form.find(box)).text(), "") << box;
        }
        t.files.remove(c.workingFile);
        CommandButton& print = printButton(form);
        t.program.handle([&] { form.click(print); });
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].find(std::string(c.workingFile) + " is missing"), std::string::npos)
            << t.ui.messages[0];
        EXPECT_TRUE(t.printer.lines.empty());
        EXPECT_EQ(print.caption(), "&Print");
        EXPECT_FALSE(offersAnother(form));
    }

    std::string caseName(const testing::TestParamInfo<PrintFormCase>& info)
    {
        return info.param.name;
    }

    std::vector<PrintFormCase> formsNeedingTheirFile()
    {
        std::vector<PrintFormCase> forms;
        std::copy_if(std::begin(PrintForms), std::end(PrintForms), std::back_inserter(forms),
            [](const PrintFormCase& c) { return c.needsWorkingFile; });
        return forms;
    }

    INSTANTIATE_TEST_SUITE_P(PrintForms, PrintFormTest, testing::ValuesIn(PrintForms), caseName);
    INSTANTIATE_TEST_SUITE_P(
        PrintForms, MissingWorkingFileTest, testing::ValuesIn(formsNeedingTheirFile()), caseName);

} // namespace
} // namespace tav::test
