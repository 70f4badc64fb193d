#pragma once

#include "forms/Controls.h"
#include "forms/Layout.h"
#include "questionnaire/AnswerBoxes.h"
#include "questionnaire/Respondent.h"
#include "runtime/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// Verification of a sheet's answers by keying it twice, blind: the first pass
// is put aside and the boxes emptied for the second; where the passes differ
// the boxes are marked and emptied, and what is keyed there from the paper
// settles them; the boxes both passes agreed on are read-only meanwhile. On a
// form that takes a sheet with blanks, a space typed into a marked box settles
// it as blank. A response form asks settled() when its print button would
// score new answers, after the refusals that come first. While a second or
// third keying is under way the sheet's heading (identifier, name, job title)
// is read-only, so the verified answers stay with whom they were keyed for.
class DoubleKeying {
public:
    DoubleKeying(Form& form, AnswerBoxes& boxes);

    Label lblVerify;
    CheckBox chkVerify;

    // Takes the setting; the tick box shows only when it is Optional. Drops
    // any keying under way.
    void setMode(Verification mode);
    // The boxes locked while a keying is under way, and the controls
    // disabled meanwhile (a choice that changes whose sheet it is); each goes
    // back to what it was before (a name box that is always locked stays so).
    void lockWhileKeying(std::vector<TextBox*> heading, std::vector<Control*> choices = {});
    // The items the form takes left blank (all of them when no test is
    // given): in the third keying such a box may be settled as blank.
    void acceptBlanks(std::function<bool(int item)> allowed = {});
    // Back to a sheet of no passes: marks gone, caption and heading as they were.
    void reset();

    // True when the answers in the boxes may be scored and stored: no
    // verification asked for, or the passes agree, or every mismatch was
    // keyed again (the status line then says how many differed). Otherwise
    // the form now waits for the next keying (the second, or the third of the
    // boxes that differ), having said so, or for a marked box still empty.
    bool settled();
    // In the third keying, while a box marked as differing is empty and not
    // settled as blank: beeps,
    // puts the focus on the first such box and returns true. The instruction
    // line already says what to key, so nothing more is said.
    bool refusesEmptyMarks();
    // Puts the answers a person gave on the screen in the boxes (0 leaves a
    // box empty), as if keyed. Nothing was keyed, so the sheet is settled
    // without a second keying until it is reset, and the status line says
    // "Answered on screen". receivedKey names the invitation the answers came
    // back through, when they came from away (see receivedKey()).
    void takeScreenAnswers(const RespondentAnswers& given, std::string receivedKey = {});
    bool answeredOnScreen() const { return m_onScreen; }
    // The invitation whose answers the boxes hold, to settle once the form
    // has kept them; empty for answers keyed or given here, and once reset.
    const std::string& receivedKey() const { return m_receivedKey; }
    void forgetReceived() { m_receivedKey.clear(); }
    // How long the person took over the answers last taken from the screen,
    // for the checks of a response that will want it.
    const RespondentTiming& screenTiming() const { return m_screenTiming; }
    // A second or third keying is under way.
    bool pending() const { return m_phase != Phase::None; }
    // How many answers of the sheet last settled differed from the first
    // keying; nullopt when it was not verified.
    std::optional<int> differed() const { return m_differed; }
    // "Sheet verified: 2 answers differed from the first keying." (empty
    // when the sheet was not verified).
    std::string verifiedNote() const;

    // The instruction line and the tick box, for the form's layout.
    LayoutNode layout();

private:
    enum class Phase { None, Second, Third };
    bool wanted() const;
    void startSecondKeying();
    Control* nextMarkedAfter(int item);
    TextBox* firstEmptyMarked();
    bool settleBlank(int item);
    bool blankAllowed(int item) const;
    // A marked box still to be keyed in the third keying.
    bool awaited(int item) const;

    Form& m_form;
    AnswerBoxes& m_boxes;
    Verification m_mode = Verification::Off;
    Phase m_phase = Phase::None;
    std::vector<std::string> m_first;
    std::vector<TextBox*> m_heading;
    // The heading and answer boxes this keying locked, to unlock when it ends.
    std::vector<TextBox*> m_locked;
    bool m_blanks = false;
    std::function<bool(int item)> m_blankAllowed;
    // The marked boxes settled as blank in the third keying.
    std::vector<bool> m_settledBlank;
    std::vector<Control*> m_choices;
    std::vector<Control*> m_disabled;
    std::string m_caption;
    std::optional<int> m_differed;
    bool m_onScreen = false;
    RespondentTiming m_screenTiming;
    std::string m_receivedKey;
};

// "Answered on screen"
extern const char* const ScreenAnswersNote;

// "3 answers differ from the first keying. Check them against the sheet."
std::string differencesMessage(int count);

} // namespace tav
