#pragma once

#include "qt/ControlBinding.h"

namespace tav {

class ReportBox;
class ReportView;

// The screen report's text box as a ReportView. A click or a key in it goes
// to the box's handlers; the wheel and the scroll bars scroll.
class ReportViewBinding : public ControlBinding {
    Q_OBJECT

public:
    ReportViewBinding(ReportBox& box, FormWindow& window);

protected:
    void refreshContents() override;

private:
    ReportView* m_view;
    const void* m_shown = nullptr;
};

} // namespace tav
