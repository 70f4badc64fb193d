/*
 * Small notice forms. A Notice lays out its text above a centred button, which is the form's
 * cancel button and unloads the notice. On activation the notice beeps and puts the focus on that
 * button. NotFoundMain and NotFound supply only their name and text, under the shared caption
 * "Person Not Found".
 */
#include "questionnaire/Notices.h"

#include "runtime/Program.h"

namespace tav {

Notice::Notice(Program& program, std::string name, const std::string& text)
    : Form(program, std::move(name), "Person Not Found")
    , lblNotice(*this, "lblNotice", text)
{
    Command1.onClick = [this] { this->program().unload(*this); };
    Command1.setCancel(true);
    using namespace layout;
    setLayout(column({paragraph(lblNotice), row({stretch(), item(Command1), stretch()})}));
}

void Notice::activate()
{
    beep();
    setFocus(Command1);
}

NotFoundMain::NotFoundMain(Program& program)
    : Notice(program, "NotFoundMain",
        "This person is not found in the primary database.  The initial 5-page data profile must be entered "
        "and printed prior to performing this evaluation.")
{
}

NotFound::NotFound(Program& program)
    : Notice(program, "NotFound",
        "This person is not found in the expanded evaluation database.  Please re-enter the SSN or ID "
        "number, "
        "or input data from the expanded response form.")
{
}

} // namespace tav
