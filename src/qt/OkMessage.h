#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tav {

// The program's modal message with an OK button. Tests switch on automatic
// acknowledgement, so that no dialog blocks them, and read what was shown.
class OkMessage {
public:
    // Shows the message and returns once OK was pressed.
    static void show(QWidget* parent, const QString& title, const QString& text);
    // The same with a second button that opens a file in the desktop's
    // program for it (and closes the message).
    static void showWithFile(QWidget* parent, const QString& title, const QString& text, const QString& path,
        const QString& openCaption);

    static void setAutoAccept(bool autoAccept);
    // The texts shown since the last call (recorded while auto-accepting).
    static QStringList takeShown();
};

} // namespace tav
