#pragma once

#include "qt/ControlBinding.h"

class QLabel;

namespace tav {

// A label: plain text, where "&" is just a character.
class LabelBinding : public ControlBinding {
    Q_OBJECT

public:
    LabelBinding(Label& label, FormWindow& window);

    // Shows the caption as that of questionnaire item `number`, the number
    // padded so that the words of a column of items line up.
    void setItemNumber(int number);

protected:
    void refreshContents() override;

private:
    QLabel* m_label;
    int m_itemNumber = 0;
};

} // namespace tav
