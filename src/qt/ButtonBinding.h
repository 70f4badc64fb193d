#pragma once

#include "qt/ControlBinding.h"

class QAbstractButton;
class QButtonGroup;

namespace tav {

// A command button (its caption's "&" is the access key), a check box or an
// option button. A user's click first gives the button the focus, as it does
// in the form, then clicks it there.
class ButtonBinding : public ControlBinding {
    Q_OBJECT

public:
    // group: the option buttons that share the control's group, or null.
    ButtonBinding(Control& control, FormWindow& window, QButtonGroup* group);

protected:
    void refreshContents() override;

private:
    void clicked();

    QAbstractButton* m_button;
    QButtonGroup* m_group;
};

} // namespace tav
