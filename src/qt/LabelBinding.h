#pragma once

#include "qt/ControlBinding.h"

class QLabel;

namespace tav {

// A label: plain text, where "&" is just a character.
class LabelBinding : public ControlBinding {
    Q_OBJECT

public:
    LabelBinding(Label& label, FormWindow& window);

protected:
    void refreshContents() override;

private:
    QLabel* m_label;
};

} // namespace tav
