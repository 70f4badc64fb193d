/*
 * Ties a form's command button, check box or option button to a Qt button widget. The constructor
 * makes the widget that fits the control's kind, adds it to the shared button group when one is
 * given, and sends its clicks to the form. refreshContents copies the model's caption and checked
 * state onto the widget. After each click the form's state is written back, so the widget ends up
 * showing only what the form holds.
 */
#include "qt/ButtonBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace tav {
namespace {

    QAbstractButton* makeButton(ControlKind kind, QWidget* parent)
    {
        // Any kind other than a check box or an option button gets a push button, so command
        // buttons land in the default case.
        switch (kind) {
        case ControlKind::CheckBox:
            return new QCheckBox(parent);
        case ControlKind::OptionButton:
            return new QRadioButton(parent);
        default: {
            auto* button = new QPushButton(parent);
            // Enter presses the focused button.
            button->setAutoDefault(true);
            return button;
        }
        }
    }

} // namespace

ButtonBinding::ButtonBinding(Control& control, FormWindow& window, QButtonGroup* group)
    : ControlBinding(control, window, makeButton(control.kind(), &window))
    , m_button(static_cast<QAbstractButton*>(widget()))
    , m_group(group)
{
    if (m_group)
        m_group->addButton(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &ButtonBinding::clicked);
}

void ButtonBinding::refreshContents()
{
    Control& model = *control();
    switch (model.kind()) {
    case ControlKind::CommandButton:
        m_button->setText(displayCaption(static_cast<CommandButton&>(model).caption()));
        break;
    case ControlKind::CheckBox: {
        auto& box = static_cast<CheckBox&>(model);
        m_button->setText(displayCaption(box.caption()));
        m_button->setChecked(box.checked());
        break;
    }
    case ControlKind::OptionButton: {
        auto& option = static_cast<OptionButton&>(model);
        m_button->setText(displayCaption(option.caption()));
        // Setting a button, or clearing one that is already clear, goes straight through. Only
        // clearing a checked button needs the group's exclusivity lifted for a moment, and put
        // back right after.
        if (option.selected() || !m_button->isChecked()) {
            m_button->setChecked(option.selected());
        } else {
            // An exclusive group keeps one button checked; the form may have none.
            const bool exclusive = m_group && m_group->exclusive();
            if (exclusive)
                m_group->setExclusive(false);
            m_button->setChecked(false);
            if (exclusive)
                m_group->setExclusive(true);
        }
        break;
    }
    default:
        break;
    }
}

void ButtonBinding::clicked()
{
    // The click goes to the model control's own form, which decides every button's new state; the
    // widget's own toggling counts for nothing.
    handle([this] {
        Control& model = *control();
        model.form().click(model);
    });
    // The form's state stands, whatever the widget did on its own.
    refresh();
}

} // namespace tav
