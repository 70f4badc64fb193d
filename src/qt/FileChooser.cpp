#include "qt/FileChooser.h"

#include "qt/QtText.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace tav {
namespace {

    bool answerGiven = false;
    std::optional<ChosenFile> nextAnswer;
    bool choiceGiven = false;
    std::optional<std::size_t> nextChoice;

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

std::optional<std::size_t> FileChooser::ask(QWidget* parent, const Choice& choice)
{
    if (choiceGiven) {
        choiceGiven = false;
        return std::exchange(nextChoice, std::nullopt);
    }
    QMessageBox box(QMessageBox::Question, toQString(choice.title), toQString(choice.question),
        QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& caption : choice.choices)
        buttons.push_back(box.addButton(toQString(caption), QMessageBox::AcceptRole));
    if (choice.destructive)
        box.setDefaultButton(QMessageBox::Cancel);
    else if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    const auto picked = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    if (picked == buttons.end())
        return std::nullopt;
    return static_cast<std::size_t>(picked - buttons.begin());
}

void FileChooser::setNextChoice(std::optional<std::size_t> answer)
{
    choiceGiven = true;
    nextChoice = answer;
}

void FileChooser::setNextAnswer(std::optional<ChosenFile> answer)
{
    answerGiven = true;
    nextAnswer = std::move(answer);
}

} // namespace tav
