#include "qt/LabelBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QLabel>

namespace tav {
namespace {

    // "2.    Follower" and "10.  Rebel": the blanks once lined the items up in
    // another font. Here a figure space pads one-digit numbers, so the words
    // line up in every column of items.
    QString itemCaption(const QString& caption, int number)
    {
        const QString prefix = QString::number(number) + QLatin1Char('.');
        if (!caption.startsWith(prefix))
            return caption;
        const QString words = caption.mid(prefix.size()).trimmed();
        const QString pad = number < 10 ? QString(QChar(0x2007)) : QString();
        return pad + prefix + QStringLiteral("  ") + words;
    }

} // namespace

LabelBinding::LabelBinding(Label& label, FormWindow& window)
    : ControlBinding(label, window, new QLabel(&window))
    , m_label(static_cast<QLabel*>(widget()))
{
    m_label->setTextFormat(Qt::PlainText);
}

void LabelBinding::setItemNumber(int number)
{
    m_itemNumber = number;
    refresh();
}

void LabelBinding::refreshContents()
{
    const QString caption = displayCaption(static_cast<Label*>(control())->caption());
    m_label->setText(m_itemNumber > 0 ? itemCaption(caption, m_itemNumber) : caption);
}

} // namespace tav
