#pragma once

#include "app/MainMenu.h"
#include "expanded/ExpandedEval.h"
#include "jobmatch/JobMatch.h"
#include "jobmatch/JobProfile.h"
#include "operational/OperationalEval.h"
#include "operational/OperationalRecord.h"
#include "primary/EMSResponse.h"
#include "stress/StressReport.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tav::test {

// What the rows need of a response form, whichever it is.
struct KeyedForm {
    Form& form;
    AnswerBoxes& boxes;
    CommandButton& print;
    DoubleKeying& keying;
    std::vector<TextBox*> heading; // the identifier (or job title) first
    // Choices that decide whose sheet it is (the operational form's report).
    std::vector<Control*> choices = {};
};

struct FormCase {
    const char* name;
    // Opens the form from the main menu and keys its heading.
    std::function<KeyedForm(TestProgram&)> open;
    std::string sheet;
    const char* written; // the file a settled sheet is written to first
    const char* next; // the form a stored sheet opens
    int blankItem = -1; // an item (from 0) the form takes left blank; -1: none
};

template <class F> F& openFromMenu(TestProgram& t, CommandButton MainMenu::*button)
{
    (t.form<MainMenu>().*button).click();
    t.program.collectGarbage();
    return t.form<F>();
}

// The five response forms, each with its heading keyed for a person on file
// (123456789, whose History line the test writes) and a sheet it takes.
inline std::vector<FormCase> responseForms()
{
    return {FormCase {"Primary",
                [](TestProgram& t) {
                    auto& f = openFromMenu<EMSResponse>(t, &MainMenu::cmdPrimaryEval);
                    t.type(f.txtSSN, "987654321");
                    t.type(f.txtName1, "Mary Smith");
                    t.type(f.txtJobTitle, "Clerk");
                    return KeyedForm {f, f.answers.boxes(), f.cmdPrintReports, f.keying,
                        {&f.txtSSN, &f.txtName1, &f.txtJobTitle}};
                },
                "3313252341433224444215115233433122242132", WorkingRecordFile, "PrintBasicReports"},
        FormCase {"Expanded",
            [](TestProgram& t) {
                auto& f = openFromMenu<ExpandedEval>(t, &MainMenu::cmdExpandedEval);
                t.type(f.txtSSN, "123456789");
                return KeyedForm {
                    f, f.answers.boxes(), f.cmdPrintReports, f.keying, {&f.txtSSN, &f.txtName1}};
            },
            "1345222331243433123451222454311321234234", WorkingRecordFile, "PrintExpanded"},
        FormCase {"Job",
            [](TestProgram& t) {
                auto& f = openFromMenu<JobMatch>(t, &MainMenu::cmdJobEval);
                t.type(f.txtJobTitle, "Clerk");
                return KeyedForm {f, f.answers.boxes(), f.cmdPrintReports, f.keying, {&f.txtJobTitle}};
            },
            "2332135331123242443443211542225334123124", JobProfileFile, "PrintJobReport", 12},
        FormCase {"Stress",
            [](TestProgram& t) {
                auto& f = openFromMenu<StressReport>(t, &MainMenu::cmdStressEval);
                t.type(f.txtSSN, "123456789");
                return KeyedForm {
                    f, f.answers.boxes(), f.cmdPrintReports, f.keying, {&f.txtSSN, &f.txtName1}};
            },
            "2332135331123242443443211542225334123124", WorkingRecordFile, "PrintStress", 12},
        FormCase {"Operational",
            [](TestProgram& t) {
                auto& f = openFromMenu<OperationalEval>(t, &MainMenu::cmdOperationalEval);
                t.type(f.txtSSN, "123456789");
                return KeyedForm {f, f.answers, f.cmdPrintReports, f.keying, {&f.txtSSN, &f.txtName1},
                    {&f.optIndividual, &f.optJob}};
            },
            "1234512345", OperationalWorkingFile, "PrintOperational"}};
}

// Opens the case's form, with the person on file, where Win.ini asks for
// `verification` of keyed sheets.
inline KeyedForm openWith(TestProgram& t, const FormCase& c, const char* verification)
{
    t.files.files["win/Win.ini"] = std::string("[Tavolin]\r\nVerification=") + verification + "\r\n";
    t.files.files["History"] = Evaluation {.date = "03-14-2002"}.line();
    t.toMainMenu();
    return c.open(t);
}

// The files a run leaves, its settings and invitations aside.
inline std::map<std::string, std::string> storedFiles(TestProgram& t)
{
    std::map<std::string, std::string> files;
    for (const auto& [path, content] : t.files.files)
        if (path != "win/Win.ini" && !path.starts_with("Invitations/"))
            files.emplace(path, content);
    return files;
}

// What keying the case's sheet (or `sheet`, a blank where it leaves an item
// blank) stores: the files a fresh program leaves once the sheet is keyed and
// printed (no second keying asked for), or nullopt when the print did not
// lead to the case's next form.
inline std::optional<std::map<std::string, std::string>> keyedSheetStores(
    const FormCase& c, const std::string& sheet = {})
{
    TestProgram keyed {"~099\nBLANK FORM\n"};
    KeyedForm k = openWith(keyed, c, "off");
    const std::string& paper = sheet.empty() ? c.sheet : sheet;
    for (int item = 0; item < k.boxes.size(); ++item)
        if (paper[static_cast<std::size_t>(item)] != ' ')
            keyed.type(k.boxes.box(item), paper.substr(static_cast<std::size_t>(item), 1));
    keyed.program.handle([&] { k.form.click(k.print); });
    if (keyed.program.activeForm()->name() != c.next)
        return std::nullopt;
    return storedFiles(keyed);
}

} // namespace tav::test
