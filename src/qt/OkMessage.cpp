#include "qt/OkMessage.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tav {
namespace {

    bool autoAccepting = false;
    QStringList shownTexts;

} // namespace

void OkMessage::show(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
    const QString& path, const QString& openCaption)
{
    if (autoAccepting) {
        shownTexts.append(text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* open = path.isEmpty() ? nullptr : box.addButton(openCaption, QMessageBox::ActionRole);
    box.exec();
    if (open && box.clickedButton() == open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
