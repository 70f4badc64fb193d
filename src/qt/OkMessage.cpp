#include "qt/OkMessage.h"

#include <QMessageBox>

namespace tav {
namespace {

    bool autoAccepting = false;
    QStringList shownTexts;

} // namespace

void OkMessage::show(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    if (autoAccepting) {
        shownTexts.append(text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void OkMessage::setAutoAccept(bool autoAccept)
{
    autoAccepting = autoAccept;
}

QStringList OkMessage::takeShown()
{
    QStringList texts;
    texts.swap(shownTexts);
    return texts;
}

} // namespace tav
