#pragma once

#include "qt/ControlBinding.h"

#include <string>

class QPlainTextEdit;

namespace tav {

// A multi-line text box (the screen report): read-only, fixed-pitch, with a
// vertical scroll bar. A click or a key in it goes to the box's handlers.
class ViewerTextBinding : public ControlBinding {
    Q_OBJECT

public:
    ViewerTextBinding(TextBox& box, FormWindow& window);

protected:
    void refreshContents() override;

private:
    QPlainTextEdit* m_view;
    std::string m_shown;
};

} // namespace tav
