/*
 * Shows modal OK messages, optionally with a button that opens a file, and opens files through
 * xdg-open, saying so when it cannot. Three file-level statics are shared by every call: the test
 * switch, and the texts and titles recorded while it is on. setAutoAccept sets the switch, and
 * takeShown and takeShownTitles hand the records over and empty them.
 */
#include "qt/OkMessage.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace tav {
namespace {

    // While true, show() records the message and returns at once instead of blocking.
    bool autoAccepting = false;
    QStringList shownTexts;
    QStringList shownTitles;

} // namespace

void OkMessage::show(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
    const QString& path, const QString& openCaption)
{
    if (autoAccepting) {
        shownTexts.append(text);
        shownTitles.append(title);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The open button exists only when a path is given; after exec it is matched against the
    // clicked button.
    QPushButton* open = path.isEmpty() ? nullptr : box.addButton(openCaption, QMessageBox::ActionRole);
    box.exec();
    if (open && box.clickedButton() == open)
        openFile(parent, path);
}

void OkMessage::openFile(QWidget* parent, const QString& path)
{
    // The QPointer turns null if the window is destroyed before xdg-open finishes, so the later
    // message gets no parent rather than a dangling one.
    QPointer<QWidget> owner(parent);
    const auto noProgram = [owner, path] {
        show(owner, QStringLiteral("Open"),
            QStringLiteral("No program on this computer opens this file. It is at:\n%1")
                .arg(QDir::toNativeSeparators(path)),
            QMessageBox::Information);
    };
    // Without xdg-open on the search path, the user is told at once.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        noProgram();
        return;
    }
    // Not a child of the window: closing the window must not end the
    // program showing the file. The path is an argument, never a command.
    auto* process = new QProcess;
    QObject::connect(
        process, &QProcess::finished, process, [process, noProgram](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            // A crash or a non-zero exit of xdg-open is taken to mean that nothing could open the
            // file.
            if (status != QProcess::NormalExit || code != 0)
                noProgram();
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, noProgram](QProcess::ProcessError error) {
            // Only a failed start comes without a finished signal, so only that case deletes the
            // process here.
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            noProgram();
        });
    process->start(opener, {path});
}

void OkMessage::setAutoAccept(bool autoAccept)
{
    autoAccepting = autoAccept;
}

QStringList OkMessage::takeShownTitles()
{
    QStringList titles;
    // The swap empties the stored list as it returns it, so each record is handed over once.
    titles.swap(shownTitles);
    return titles;
}

QStringList OkMessage::takeShown()
{
    QStringList texts;
    texts.swap(shownTexts);
    return texts;
}

} // namespace tav
