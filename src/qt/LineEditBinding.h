#pragma once

#include "qt/ControlBinding.h"

class QLineEdit;

namespace tav {

// A one-line text box. What the user types goes through the box's key filter
// into the form; a character the box refuses, or that Windows-1252 cannot
// hold, is dropped with a beep.
class LineEditBinding : public ControlBinding {
    Q_OBJECT

public:
    LineEditBinding(TextBox& box, FormWindow& window);

protected:
    void refreshContents() override;

private:
    void textEdited(const QString& typed);
    TextBox& box() const { return *static_cast<TextBox*>(control()); }

    QLineEdit* m_edit;
    bool m_grey = false;
    bool m_marked = false;
};

} // namespace tav
