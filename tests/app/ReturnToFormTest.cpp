#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "expanded/ExpandedEval.h"
#include "expanded/PrintExpanded.h"
#include "history/HistoryReport.h"
#include "jobmatch/JobProfile.h"
#include "jobmatch/PrintJobReport.h"
#include "operational/OperationalEval.h"
#include "operational/OperationalRecord.h"
#include "operational/PrintOperational.h"
#include "primary/PrintBasicReports.h"
#include "questionnaire/Notices.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "stress/PrintStress.h"
#include "stress/StressReport.h"
#include "stress/StressWorkingRecord.h"
#include "support/Fakes.h"

#include <functional>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    Profile profileOf(const std::string& code)
    {
        return {code, "C", 3, "I", 3, 4, 2};
    }

    // The working file each print form reads, for a person named name.
    std::string primaryWorking(const std::string& name)
    {
        return WorkingRecord {name, "123456789", "CLERK", profileOf("C3L2I3P2")}.encode();
    }
    std::string expandedWorking(const std::string& name)
    {
        return ExpandedWorkingRecord {
            name, "123456789", "CLERK", profileOf("C3L2I3P2"), {"C*L*I*P*", "C", "I"}}
            .encode();
    }
    std::string stressWorking(const std::string& name)
    {
        StressWorkingRecord record;
        record.PersonId = "123456789";
        record.primary.ClepCode = "C3L2I3P2";
        record.primary.GreatestLetter = "C";
        record.primary.SecondaryLetter = "I";
        record.stress.ClepCode = "G2L1E3P1";
        record.stress.GreatestLetter = "E";
        record.stress.SecondaryLetter = "G";
        record.EvaluationDate = "03-15-2002";
        record.PersonName = name;
        record.primary.DecisionMethod = 4;
        record.primary.StaminaLevel = 2;
        record.stress.DecisionMethod = 3;
        record.stress.StaminaLevel = 1;
        return record.encode();
    }
    std::string jobProfile(const std::string& title)
    {
        return JobProfile {profileOf("C3L2I3P2"), title}.encode();
    }
    std::string operationalWorking(const std::string& name)
    {
        return OperationalRecord {3, "123456789", name, "I"}.encode();
    }

    // A print form: its working file, how to show it and what it shows of it.
    struct PrintFormCase {
        const char* name;
        const char* workingFile;
        std::function<std::string(const std::string&)> working;
        std::function<void(TestProgram&)> show;
        // The name (or job title) the form shows, as it read it.
        std::function<std::string(Form&)> shownName;
        // Whether "Print to Screen" is still ticked when the form is back.
        bool screenKept;
        // Whether reverse order is ticked again (nullopt: the form has none).
        std::optional<bool> reverse;
    };

    template <class F> F& as(Form& form)
    {
        return dynamic_cast<F&>(form);
    }

    template <class F> std::function<std::string(Form&)> nameBox()
    {
        return [](Form& form) { return as<F>(form).txtNameFoundRept.text(); };
    }

    OutputOptions& outputOf(Form& form)
    {
        if (auto* f = dynamic_cast<PrintBasicReports*>(&form))
            return f->output;
        if (auto* f = dynamic_cast<PrintExpanded*>(&form))
            return f->output;
        if (auto* f = dynamic_cast<PrintJobReport*>(&form))
            return f->output;
        if (auto* f = dynamic_cast<PrintStress*>(&form))
            return f->output;
        return as<PrintOperational>(form).output;
    }

    const PrintFormCase PrintForms[] = {
        {"PrintBasicReports", "History.tmp", primaryWorking,
            [](TestProgram& t) { t.program.show<PrintBasicReports>(); }, nameBox<PrintBasicReports>(), false,
            false},
        {"PrintExpanded", "History.tmp", expandedWorking,
            [](TestProgram& t) { t.program.show<PrintExpanded>(); }, nameBox<PrintExpanded>(), true, false},
        {"PrintJobReport", "JOB.DAT", jobProfile, [](TestProgram& t) { t.program.show<PrintJobReport>(); },
            [](Form& form) { return as<PrintJobReport>(form).Label1.caption(); }, false, true},
        {"PrintStress", "History.tmp", stressWorking, [](TestProgram& t) { t.program.show<PrintStress>(); },
            nameBox<PrintStress>(), false, std::nullopt},
        {"PrintOperational", "Tempfile.dat", operationalWorking,
            [](TestProgram& t) { t.program.show<PrintOperational>(); }, nameBox<PrintOperational>(), false,
            std::nullopt},
    };

    class ReturnFromViewerTest : public testing::TestWithParam<PrintFormCase> {
    protected:
        void click(Control& control)
        {
            t.program.handle([&] { control.form().click(control); });
        }
        TestProgram t;
    };

    // Given a report printed to the screen, closing the viewer should run the
    // print form's activation again: the working file read anew, the output
    // boxes as the form's activation sets them, the focus on "&Print".
    TEST_P(ReturnFromViewerTest, ActivatesThePrintFormAgain)
    {
        const PrintFormCase& c = GetParam();
        t.start();
        t.files.files[c.workingFile] = c.working("ANN");
        t.program.handle([&] { c.show(t); });
        Form& form = *t.program.activeForm();
        ASSERT_EQ(form.name(), c.name);
        OutputOptions& output = outputOf(form);
        click(output.chkPrScr);
        click(*form.find("cmdPrintReports"));
        auto* viewer = dynamic_cast<ScreenPrintBasic*>(t.program.activeForm());
        ASSERT_NE(viewer, nullptr);
        ASSERT_EQ(viewer->owner(), &form);

        // Another evaluation was handed over while the report was on screen.
        t.files.files[c.workingFile] = c.working("BOB");
        click(viewer->cmdExit);

        EXPECT_EQ(t.program.activeForm(), &form);
        EXPECT_EQ(c.shownName(form), "BOB");
        EXPECT_EQ(output.chkPrScr.checked(), c.screenKept);
        if (c.reverse) {
            EXPECT_EQ(output.chkReverseOrder->checked(), *c.reverse);
        }
        EXPECT_EQ(form.focused(), form.find("cmdPrintReports"));

        // "&Print" now goes where the boxes say.
        t.printer.lines.clear();
        click(*form.find("cmdPrintReports"));
        EXPECT_EQ(t.printer.lines.empty(), c.screenKept);
    }

    INSTANTIATE_TEST_SUITE_P(PrintForms, ReturnFromViewerTest, testing::ValuesIn(PrintForms),
        [](const auto& info) { return std::string(info.param.name); });

    // A response form that shows "Person Not Found" for an unknown identifier.
    struct NoticeCase {
        const char* name;
        std::function<void(TestProgram&)> open;
        std::function<TextBox&(Form&)> identifier;
        // A control the operator moved to while the notice was up.
        std::function<Control&(Form&)> elsewhere;
    };

    const NoticeCase NoticeForms[] = {
        {"ExpandedEval", [](TestProgram& t) { t.form<MainMenu>().cmdExpandedEval.click(); },
            [](Form& f) -> TextBox& { return as<ExpandedEval>(f).txtSSN; },
            [](Form& f) -> Control& { return as<ExpandedEval>(f).answers.box(3); }},
        {"StressReport", [](TestProgram& t) { t.form<MainMenu>().cmdStressEval.click(); },
            [](Form& f) -> TextBox& { return as<StressReport>(f).txtSSN; },
            [](Form& f) -> Control& { return as<StressReport>(f).cmdPrintReports; }},
        {"OperationalEval", [](TestProgram& t) { t.form<MainMenu>().cmdOperationalEval.click(); },
            [](Form& f) -> TextBox& { return as<OperationalEval>(f).txtSSN; },
            [](Form& f) -> Control& { return as<OperationalEval>(f).E4; }},
    };

    class ReturnFromNoticeTest : public testing::TestWithParam<NoticeCase> { };

    // Given an identifier the history lacks, "&Oops" on the notice should
    // bring the focus back to the identifier, which keeps what was typed.
    TEST_P(ReturnFromNoticeTest, OopsSendsTheFocusToTheIdentifier)
    {
        const NoticeCase& c = GetParam();
        TestProgram t;
        t.toMainMenu();
        t.program.handle([&] { c.open(t); });
        Form& form = *t.program.activeForm();
        ASSERT_EQ(form.name(), c.name);
        t.type(c.identifier(form), "999999999");
        auto* notice = dynamic_cast<NotFoundMain*>(t.program.activeForm());
        ASSERT_NE(notice, nullptr);
        form.setFocus(c.elsewhere(form));

        t.program.handle([&] { notice->click(notice->Command1); });

        EXPECT_EQ(t.program.activeForm(), &form);
        EXPECT_EQ(form.focused(), &c.identifier(form));
        EXPECT_EQ(c.identifier(form).text(), "999999999");
    }

    INSTANTIATE_TEST_SUITE_P(ResponseForms, ReturnFromNoticeTest, testing::ValuesIn(NoticeForms),
        [](const auto& info) { return std::string(info.param.name); });

    // Given a screen listing, the history report should come back with its
    // search as typed, ready for the next listing.
    TEST(ReturnToHistoryReportTest, KeepsTheSearchAfterTheScreenListing)
    {
        TestProgram t;
        t.toMainMenu();
        t.program.handle([&] { t.form<MainMenu>().cmdHistoryReport.click(); });
        auto& form = t.form<HistoryReport>();
        t.type(form.txtCLEP, "G3L*E2U*");
        t.type(form.txtGreatest, "g");
        t.program.handle([&] { form.click(form.cmdPrintRpt); });
        auto& viewer = t.form<ScreenPrintBasic>();
        t.program.handle([&] { viewer.click(viewer.cmdExit); });

        ASSERT_EQ(t.program.activeForm(), &form);
        EXPECT_EQ(form.txtCLEP.text(), "G3L*E2U*");
        EXPECT_EQ(form.txtGreatest.text(), "G");
        EXPECT_TRUE(form.chkPrintScreen.checked());
        EXPECT_EQ(form.focused(), &form.txtSSN);
    }

} // namespace
} // namespace tav::test
