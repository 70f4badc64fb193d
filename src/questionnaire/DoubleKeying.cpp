/*
 * Runs blind double keying of the answer boxes through the phases None, Second and Third, with
 * settled() as the hub. In None, settled() accepts screen answers or unverified sheets at once.
 * Otherwise it saves the first pass in m_first, empties the boxes and locks the heading. In Second
 * it compares each box with m_first, marks and empties the boxes that differ and locks the rest.
 * In Third it waits until every marked box is keyed or settled blank. The hooks set on the
 * AnswerBoxes route focus moves and a typed space through nextMarkedAfter and settleBlank. reset
 * undoes every lock, disabled control, mark and caption change.
 */
#include "questionnaire/DoubleKeying.h"

#include "forms/Form.h"
#include "platform/Ui.h"
#include "runtime/Program.h"

namespace tav {

const char* const ScreenAnswersNote = "Answered on screen";
namespace {

    constexpr const char* SecondKeyingLine = "Key the same sheet again to verify it.";
    constexpr const char* ThirdKeyingLine = "Key the answers framed in red again from the sheet.";
    constexpr const char* BlankLine = "  A space keys one it leaves blank.";

    // Only boxes this keying locked are recorded, so reset unlocks those and a box that was locked
    // already stays locked.
    void lock(TextBox& box, std::vector<TextBox*>& locked)
    {
        if (box.locked())
            return;
        box.setLocked(true);
        locked.push_back(&box);
    }

} // namespace

std::string differencesMessage(int count)
{
    return count == 1
        ? "1 answer differs from the first keying. Check it against the sheet."
        : std::to_string(count) + " answers differ from the first keying. Check them against the sheet.";
}

DoubleKeying::DoubleKeying(Form& form, AnswerBoxes& boxes)
    : lblVerify(form, "lblVerify", SecondKeyingLine)
    , chkVerify(form, "chkVerify", "&Verify this sheet")
    , m_form(form)
    , m_boxes(boxes)
{
    lblVerify.setVisible(false);
    chkVerify.setVisible(false);
    // Outside the third keying both hooks decline: focusAfter gets nullptr and blankKeyed gets
    // false.
    m_boxes.focusAfter = [this](int item) { return nextMarkedAfter(item); };
    m_boxes.blankKeyed = [this](int item) { return settleBlank(item); };
}

void DoubleKeying::setMode(Verification mode)
{
    m_mode = mode;
    chkVerify.setVisible(mode == Verification::Optional);
    chkVerify.setChecked(false);
    reset();
    // reset leaves m_differed alone, so a change of mode also forgets how many answers differed
    // last time.
    m_differed.reset();
}

void DoubleKeying::lockWhileKeying(std::vector<TextBox*> heading, std::vector<Control*> choices)
{
    m_heading = std::move(heading);
    m_choices = std::move(choices);
}

void DoubleKeying::acceptBlanks(std::function<bool(int item)> allowed)
{
    m_blanks = true;
    m_blankAllowed = std::move(allowed);
}

bool DoubleKeying::blankAllowed(int item) const
{
    // With blanks accepted and no test given, every item may be blank; without acceptBlanks, none
    // may.
    return m_blanks && (!m_blankAllowed || m_blankAllowed(item));
}

void DoubleKeying::reset()
{
    m_onScreen = false;
    m_receivedKey.clear();
    // m_caption holds a value only once startSecondKeying ran, so the caption is put back only
    // when a phase was under way.
    if (m_phase != Phase::None)
        m_form.setCaption(m_caption);
    m_phase = Phase::None;
    m_first.clear();
    for (TextBox* box : m_locked)
        box->setLocked(false);
    m_locked.clear();
    for (Control* choice : m_disabled)
        choice->setEnabled(true);
    m_disabled.clear();
    lblVerify.setVisible(false);
    chkVerify.setEnabled(true);
    for (int item = 0; item < m_boxes.size(); ++item)
        m_boxes.box(item).setMarked(false);
    m_settledBlank.clear();
}

bool DoubleKeying::wanted() const
{
    // Off never asks for a second keying; Optional asks only while the tick box is checked.
    return m_mode == Verification::Required || (m_mode == Verification::Optional && chkVerify.checked());
}

void DoubleKeying::startSecondKeying()
{
    // Later passes compare each box with m_first by item index.
    m_first.clear();
    for (int item = 0; item < m_boxes.size(); ++item)
        m_first.push_back(m_boxes.box(item).text());
    m_boxes.clear();
    m_caption = m_form.caption();
    // The dash in Windows-1252, as every text of the forms.
    m_form.setCaption(m_caption + " \x97 second keying");
    lblVerify.setCaption(SecondKeyingLine);
    lblVerify.setVisible(true);
    chkVerify.setEnabled(false);
    for (TextBox* box : m_heading)
        lock(*box, m_locked);
    for (Control* choice : m_choices) {
        // Controls already disabled stay out of m_disabled, so reset re-enables only what this
        // keying disabled.
        if (!choice->enabled())
            continue;
        choice->setEnabled(false);
        m_disabled.push_back(choice);
    }
    m_phase = Phase::Second;
    m_form.setFocus(m_boxes.box(0));
}

bool DoubleKeying::settled()
{
    switch (m_phase) {
    case Phase::None:
        // The count is set again only when a second pass is compared; screen answers and
        // unverified sheets settle with none.
        m_differed.reset();
        if (m_onScreen) {
            m_form.program().ui().status(ScreenAnswersNote);
            return true;
        }
        if (!wanted())
            return true;
        startSecondKeying();
        return false;
    case Phase::Second: {
        int differ = 0;
        TextBox* first = nullptr;
        bool blanks = false;
        // Example: first pass "3","","5" and second "3","4","5" give differ 1, with first at item
        // 1 and blanks true if item 1 may be blank.
        for (int item = 0; item < m_boxes.size(); ++item)
            if (m_boxes.box(item).text() != m_first[static_cast<std::size_t>(item)]) {
                ++differ;
                blanks = blanks || blankAllowed(item);
                if (!first)
                    first = &m_boxes.box(item);
            }
        m_differed = differ;
        // When the passes agree, the code falls through to settling with m_differed 0, so the note
        // reads "0 answers differed".
        if (differ == 0)
            break;
        // What both passes agreed on is the paper's: only the boxes that
        // differ are keyed again.
        for (int item = 0; item < m_boxes.size(); ++item) {
            TextBox& box = m_boxes.box(item);
            if (box.text() != m_first[static_cast<std::size_t>(item)]) {
                box.setMarked(true);
                m_boxes.empty(item);
            } else
                lock(box, m_locked);
        }
        // One flag per box, all false: no marked box is settled as blank yet.
        m_settledBlank.assign(static_cast<std::size_t>(m_boxes.size()), false);
        m_phase = Phase::Third;
        lblVerify.setCaption(std::string(ThirdKeyingLine) + (blanks ? BlankLine : ""));
        m_form.program().ui().message(differencesMessage(differ));
        m_form.setFocus(*first);
        return false;
    }
    case Phase::Third:
        // A third keying settles only once every marked box holds an answer or was settled blank
        // by a space.
        if (refusesEmptyMarks())
            return false;
        break;
    }
    // Settled: the boxes hold the sheet as the paper says.
    const std::optional<int> differed = m_differed;
    reset();
    m_differed = differed;
    m_form.program().ui().status(verifiedNote());
    return true;
}

void DoubleKeying::takeScreenAnswers(const RespondentAnswers& given, std::string receivedKey)
{
    const std::vector<int>& answers = given.answers;
    reset();
    // Any keying under way is dropped first, then the boxes are emptied before they are filled.
    m_boxes.clear();
    // New answers, though the first item may be one left empty.
    if (m_boxes.onFirstItem)
        m_boxes.onFirstItem();
    for (int item = 0; item < m_boxes.size() && static_cast<std::size_t>(item) < answers.size(); ++item) {
        const int answer = answers[static_cast<std::size_t>(item)];
        // An answer of 0 leaves its box empty; boxes beyond the answers stay empty, and answers
        // beyond the boxes are ignored.
        if (answer != 0)
            m_boxes.box(item).setText(std::to_string(answer));
    }
    // While m_onScreen is set, settled() in None accepts at once with no second keying, until
    // reset clears it.
    m_onScreen = true;
    m_receivedKey = std::move(receivedKey);
    m_screenTiming = given.timing;
    m_form.program().ui().status(ScreenAnswersNote);
}

std::string DoubleKeying::verifiedNote() const
{
    // With nullopt the note is empty; with 1 it reads "Sheet verified: 1 answer differed from the
    // first keying."
    if (!m_differed)
        return {};
    return "Sheet verified: " + std::to_string(*m_differed)
        + (*m_differed == 1 ? " answer differed" : " answers differed") + " from the first keying.";
}

bool DoubleKeying::refusesEmptyMarks()
{
    TextBox* empty = firstEmptyMarked();
    if (!empty)
        return false;
    m_form.program().ui().beep();
    m_form.setFocus(*empty);
    return true;
}

bool DoubleKeying::awaited(int item) const
{
    // The phase is tested first, and m_settledBlank is sized only when the third keying begins, so
    // the index stays within it.
    return m_phase == Phase::Third && m_boxes.box(item).marked() && m_boxes.box(item).text().empty()
        && !m_settledBlank[static_cast<std::size_t>(item)];
}

TextBox* DoubleKeying::firstEmptyMarked()
{
    for (int item = 0; item < m_boxes.size(); ++item)
        if (awaited(item))
            return &m_boxes.box(item);
    return nullptr;
}

bool DoubleKeying::settleBlank(int item)
{
    // Only a marked box in the third keying, on an item where blankAllowed holds, may be settled
    // blank.
    if (m_phase != Phase::Third || !m_boxes.box(item).marked() || !blankAllowed(item))
        return false;
    m_settledBlank[static_cast<std::size_t>(item)] = true;
    return true;
}

Control* DoubleKeying::nextMarkedAfter(int item)
{
    // In the third keying only the marked boxes are keyed again: the focus
    // goes from one to the next, then to what follows the last box.
    if (m_phase != Phase::Third)
        return nullptr;
    // An answer keyed over a blank replaces it: emptied again, the box waits.
    if (!m_boxes.box(item).text().empty())
        m_settledBlank[static_cast<std::size_t>(item)] = false;
    // Skips marked boxes already answered or settled blank; with none left after this item, focus
    // goes to afterLast.
    for (int next = item + 1; next < m_boxes.size(); ++next)
        if (awaited(next))
            return &m_boxes.box(next);
    return m_boxes.afterLast();
}

LayoutNode DoubleKeying::layout()
{
    using namespace layout;
    return row({item(lblVerify), stretch(), item(chkVerify)});
}

} // namespace tav
