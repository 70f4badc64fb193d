#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace tav {

// The program's modal message with an OK button. Tests switch on automatic
// acknowledgement, so that no dialog blocks them, and read what was shown.
class OkMessage {
public:
    // Shows the message with its icon and returns once OK was pressed. With
    // a path, a second button (openCaption) opens that file in the desktop's
    // program for it and closes the message.
    static void show(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
        const QString& path = {}, const QString& openCaption = {});

    // Opens the file in the desktop's program for it (xdg-open). Where there
    // is none, or it fails, says so and gives the path.
    static void openFile(QWidget* parent, const QString& path);

    static void setAutoAccept(bool autoAccept);
    // The texts shown since the last call (recorded while auto-accepting).
    static QStringList takeShown();
    // Their titles, since the last call.
    static QStringList takeShownTitles();
};

} // namespace tav
