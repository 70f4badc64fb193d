#include "qt/FileChooser.h"

#include "qt/QtText.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include <utility>

namespace tav {
namespace {

    bool answerGiven = false;
    std::optional<ChosenFile> nextAnswer;

} // namespace

std::optional<ChosenFile> FileChooser::choose(QWidget* parent, const FileDialog& dialog)
{
    if (answerGiven) {
        answerGiven = false;
        return std::exchange(nextAnswer, std::nullopt);
    }
    QStringList filters;
    for (const std::string& filter : dialog.filters)
        filters << toQString(filter);
    QString selected = filters.value(0);
    const QString title = toQString(dialog.title);
    const QString path = dialog.kind == FileDialog::Kind::Open
        ? QFileDialog::getOpenFileName(
            parent, title, QString(), filters.join(QStringLiteral(";;")), &selected)
        : QFileDialog::getSaveFileName(
            parent, title, toQString(dialog.suggestedName), filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return std::nullopt;
    const auto filter = filters.indexOf(selected);
    return ChosenFile {
        QFile::encodeName(path).toStdString(), filter < 0 ? 0 : static_cast<std::size_t>(filter)};
}

void FileChooser::setNextAnswer(std::optional<ChosenFile> answer)
{
    answerGiven = true;
    nextAnswer = std::move(answer);
}

} // namespace tav
