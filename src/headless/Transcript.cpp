/*
 * TranscriptUi turns each user-interface event into one line on an output stream, so a script run
 * leaves a readable transcript. For each shown form it keeps a View, attached as that form's view,
 * so focus changes become "focus form.control" lines; the view is dropped when the form closes.
 * Questions take answers queued by answerNext, and file dialogs always count as cancelled.
 * TranscriptPrinter writes each printer call as a line and passes it on to an optional second
 * printer, counting the jobs that printer rejects.
 */
#include "headless/Transcript.h"

#include "app/ScreenPrintBasic.h"
#include "codec/Cp1252.h"
#include "forms/Form.h"
#include "platform/Lines.h"
#include "report/ProfileChart.h"

#include <algorithm>

namespace tav {

// Attaches itself to its form when built and detaches when destroyed, unless the form reported its
// own destruction first.
class TranscriptUi::View : public FormView {
public:
    View(TranscriptUi& ui, Form& form)
        : m_ui(ui)
        , m_form(&form)
    {
        form.setView(this);
    }
    ~View() override
    {
        // A null m_form means formDestroyed already ran, so the form must not be touched.
        if (m_form)
            m_form->setView(nullptr);
    }
    void captionChanged() override { }
    void focusChanged() override { m_ui.focusMoved(*m_form); }
    // A script that ends without ending the program leaves its forms to be
    // destroyed with the program, before this view.
    void formDestroyed() override { m_form = nullptr; }
    const Form* form() const { return m_form; }

private:
    TranscriptUi& m_ui;
    Form* m_form;
};

TranscriptUi::TranscriptUi(std::ostream& out)
    : m_out(out)
{
}

TranscriptUi::~TranscriptUi() = default;

void TranscriptUi::beep()
{
    m_out << "beep\n";
}

void TranscriptUi::message(const std::string& text)
{
    m_out << "message " << cp1252ToUtf8(text) << '\n';
}

void TranscriptUi::formShown(Form& form)
{
    m_out << "form " << form.name() << '\n';
    // The view lives in m_views until formClosed erases it.
    m_views.push_back(std::make_unique<View>(*this, form));
}

void TranscriptUi::formActivated(Form& form)
{
    // Only the screen-print viewer writes lines here; activating any other form writes nothing.
    if (auto* viewer = dynamic_cast<ScreenPrintBasic*>(&form)) {
        m_out << "viewer\n";
        // Every line at once, so read in blocks; the desktop viewer reads
        // only the lines in sight.
        viewer->txtPrScr.lines().forEachLine(
            [this](std::string_view line) { m_out << "| " << cp1252ToUtf8(line) << '\n'; });
    }
}

void TranscriptUi::formClosed(Form& form)
{
    m_out << "close " << form.name() << '\n';
    // Removes every view of this form; destroying a view clears the form's view pointer.
    std::erase_if(m_views, [&](const auto& view) { return view->form() == &form; });
}

void TranscriptUi::programEnded()
{
    m_out << "end\n";
}

bool TranscriptUi::fontAvailable(const std::string&)
{
    return !m_fontsMissing;
}

void TranscriptUi::copyText(const std::string&)
{
    m_out << "clipboard (copied)\n";
}

void TranscriptUi::status(const std::string& text)
{
    m_out << "status " << cp1252ToUtf8(text) << '\n';
}

std::optional<ChosenFile> TranscriptUi::chooseFile(const FileDialog& dialog)
{
    // Always nullopt, so the caller always sees a cancelled dialog.
    m_out << "dialog " << cp1252ToUtf8(dialog.title) << " (not available headless)\n";
    return std::nullopt;
}

std::optional<std::size_t> TranscriptUi::chooseOne(const Choice& choice)
{
    // With no queued answer the question is written and counts as cancelled.
    if (m_answers.empty()) {
        m_out << "question " << cp1252ToUtf8(choice.title) << " (not available headless)\n";
        return std::nullopt;
    }
    const std::size_t answer = m_answers.front();
    m_answers.pop_front();
    // The queued answer is used up either way; with three choices, an answer of 3 is not picked,
    // prints the cancel caption ("Cancel" when none is set) and returns nullopt.
    const bool picked = answer < choice.choices.size();
    m_out << "question " << cp1252ToUtf8(choice.title) << ": " << cp1252ToUtf8(choice.question) << '\n'
          << "answer "
          << (picked                         ? cp1252ToUtf8(choice.choices[answer])
                     : choice.cancel.empty() ? std::string("Cancel")
                                             : cp1252ToUtf8(choice.cancel))
          << '\n';
    return picked ? std::optional(answer) : std::nullopt;
}

void TranscriptUi::focusMoved(Form& form)
{
    // A form with no focused control writes nothing.
    if (Control* c = form.focused())
        m_out << "focus " << form.name() << '.' << c->name() << '\n';
}

TranscriptPrinter::TranscriptPrinter(std::ostream& out, Printer* tee)
    : m_out(out)
    , m_tee(tee)
{
}

void TranscriptPrinter::setFont(const std::string& name, int size)
{
    m_out << "printer font " << name << ' ' << size << '\n';
    if (m_tee)
        m_tee->setFont(name, size);
}

void TranscriptPrinter::print(int column, const std::string& text, bool endLine)
{
    // "line" ends the printed line, "part" leaves it open for more text.
    m_out << "printer " << (endLine ? "line " : "part ") << column << ' ' << cp1252ToUtf8(text) << '\n';
    if (m_tee)
        m_tee->print(column, text, endLine);
}

void TranscriptPrinter::newPage()
{
    m_out << "printer page\n";
    if (m_tee)
        m_tee->newPage();
}

// Writes no transcript line, only passes the call on.
void TranscriptPrinter::nameJob(const std::string& subject, const std::string& report)
{
    if (m_tee)
        m_tee->nameJob(subject, report);
}

void TranscriptPrinter::lastPageFirst()
{
    if (m_tee)
        m_tee->lastPageFirst();
}

void TranscriptPrinter::drawChart(const ProfileChart& chart, int column, int lines)
{
    m_out << "printer chart";
    for (const ChartProfile& profile : chart.profiles)
        m_out << ' ' << cp1252ToUtf8(profile.code);
    m_out << '\n';
    if (m_tee)
        m_tee->drawChart(chart, column, lines);
}

bool TranscriptPrinter::endDocument()
{
    m_out << "printer end\n";
    // Without a second printer every job succeeds; with one, its result decides and a rejection is
    // counted.
    if (!m_tee || m_tee->endDocument())
        return true;
    m_out << "printer failed\n";
    ++m_failedJobs;
    return false;
}

} // namespace tav
