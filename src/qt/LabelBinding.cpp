#include "qt/LabelBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QLabel>
#include <QRegularExpression>

namespace tav {
namespace {

    // "2.    Follower" and "10.  Rebel": the blanks once lined the items up in
    // another font. Here a figure space pads one-digit numbers, so the words line
    // up in every column of items.
    QString itemCaption(const QString& caption)
    {
        static const QRegularExpression numbered(QStringLiteral("^(\\d{1,2})\\.\\s+(\\S.*)$"));
        const QRegularExpressionMatch match = numbered.match(caption);
        if (!match.hasMatch())
            return caption;
        const QString number = match.captured(1);
        const QString pad = number.size() == 1 ? QString(QChar(0x2007)) : QString();
        return pad + number + QStringLiteral(".  ") + match.captured(2);
    }

} // namespace

LabelBinding::LabelBinding(Label& label, FormWindow& window)
    : ControlBinding(label, window, new QLabel(&window))
    , m_label(static_cast<QLabel*>(widget()))
{
    m_label->setTextFormat(Qt::PlainText);
}

void LabelBinding::refreshContents()
{
    m_label->setText(itemCaption(displayCaption(static_cast<Label*>(control())->caption())));
}

} // namespace tav
