#pragma once

#include "forms/Form.h"
#include "forms/Layout.h"
#include "platform/Files.h"
#include "runtime/Program.h"

#include <functional>
#include <optional>
#include <string>

namespace tav {

class OutputOptions;

// The three buttons every print form ends with, in their Tab order.
struct PrintButtons {
    CommandButton& print;
    CommandButton& back;
    CommandButton& menu;

    // Their row at the foot of the form.
    LayoutNode layout() const;
};

// What the buttons do. `print` prints; `back` returns to the response form;
// `leaving` runs before Main Menu goes to the main menu (a form hides its
// "Print Another..." or drops its working file there).
struct PrintActions {
    std::function<void()> print;
    std::function<void()> back;
    std::function<void()> leaving = {};
};

// Wires a print form's buttons: a click on an output choice hands the focus
// to the print button, and Main Menu is the cancel button (Esc, a close
// request).
void wirePrintButtons(Form& form, OutputOptions& output, const PrintButtons& buttons, PrintActions actions);

// Where a print form's back button leads when a form other than its
// response form opened it for a reprint of its own: the button's caption,
// and the move from the print form back to that form.
struct ReturnTo {
    std::string caption;
    std::function<void(Form& printForm)> go;
};

// Back to the response form `R`, which writes a new working record, or to
// where `elsewhere` leads: the working record printed from, `workingFile`,
// goes first.
template <class R>
void backToResponseForm(
    Form& form, const std::string& workingFile, const std::optional<ReturnTo>& elsewhere = {})
{
    Program& program = form.program();
    program.files().remove(workingFile);
    if (elsewhere)
        elsewhere->go(form);
    else
        program.moveTo<R>(form);
}

// Says `missing` and gives the print button its "&Print" back.
void refusePrint(Form& form, CommandButton& printButton, const char* missing);

// "Printing..." on the print button, no file left open, and `file` read.
std::optional<std::string> startPrint(Form& form, CommandButton& printButton, const std::string& file);

// The start of a print from a working file: startPrint(), then the content
// parsed by `parse`. Nullopt when the file is missing or `parse` finds it too
// short to print from (gives nullopt); then `missing` is said and the print
// button reads "&Print" again.
template <class Parse>
auto readToPrint(Form& form, CommandButton& printButton, const std::string& file, const char* missing,
    const Parse& parse) -> decltype(parse(std::string()))
{
    decltype(parse(std::string())) parsed;
    if (auto content = startPrint(form, printButton, file))
        parsed = parse(*content);
    if (!parsed)
        refusePrint(form, printButton, missing);
    return parsed;
}

} // namespace tav
