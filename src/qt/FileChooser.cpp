/*
 * Shows the program's open and save dialogs and its multiple-choice questions, and turns the
 * results into indices into the caller's lists. choose and ask each first check for a one-shot
 * answer stored by setNextAnswer or setNextChoice. A pending answer is returned and cleared
 * without any dialog, so it serves exactly one call. These answers live in file-scope variables
 * that every caller shares.
 */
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

    // A flag sits beside each stored answer because nullopt is itself a valid answer (cancelled),
    // so it cannot also mean that nothing is stored.
    bool answerGiven = false;
    std::optional<ChosenFile> nextAnswer;
    bool choiceGiven = false;
    std::optional<std::size_t> nextChoice;

    // "csv" of "CSV files (*.csv)"; empty for a filter of every file.
    QString suffixOf(const QString& filter)
    {
        // "CSV files (*.csv)" gives at 10 and end 16, so the suffix is "csv". "All files (*)" has
        // no "(*." and gives an empty suffix. "Images (*.png *.jpg)" contains a space and also
        // gives an empty suffix.
        const auto at = filter.indexOf(QStringLiteral("(*."));
        const auto end = filter.indexOf(QLatin1Char(')'), at);
        if (at < 0 || end < 0)
            return {};
        const QString suffix = filter.mid(at + 3, end - at - 3);
        return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char(' ')) ? QString() : suffix;
    }

    // Where to save: a name typed without an extension gets the one of the
    // kind of file chosen, before the dialog asks whether to replace a file
    // of that name.
    QString savePath(QWidget* parent, const QString& title, const QString& suggested,
        const QStringList& filters, QString& selected)
    {
        QFileDialog box(parent, title, suggested, filters.join(QStringLiteral(";;")));
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.selectNameFilter(selected);
        // The default suffix follows the filter in use: first the preselected one, then each one
        // the user picks in the dialog.
        box.setDefaultSuffix(suffixOf(selected));
        QObject::connect(&box, &QFileDialog::filterSelected, &box,
            [&box](const QString& filter) { box.setDefaultSuffix(suffixOf(filter)); });
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
            return {};
        // The chosen filter is written back through selected, so the caller learns which kind of
        // file was picked.
        selected = box.selectedNameFilter();
        return box.selectedFiles().constFirst();
    }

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
    // The first filter starts out selected; both dialogs overwrite selected with the one the user
    // left chosen.
    QString selected = filters.value(0);
    const QString title = toQString(dialog.title);
    const QString path = dialog.kind == FileDialog::Kind::Open
        ? QFileDialog::getOpenFileName(
            parent, title, QString(), filters.join(QStringLiteral(";;")), &selected)
        : savePath(parent, title, toQString(dialog.suggestedName), filters, selected);
    // An empty path means the dialog was cancelled or returned no file.
    if (path.isEmpty())
        return std::nullopt;
    // A filter not found in the list (indexOf gives -1) is reported as filter 0.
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
    // A question over a window in large type is asked in the same type.
    if (parent)
        box.setFont(parent->font());
    if (!choice.cancel.empty())
        box.button(QMessageBox::Cancel)->setText(toQString(choice.cancel));
    std::vector<QAbstractButton*> buttons;
    for (const std::string& caption : choice.choices)
        buttons.push_back(box.addButton(toQString(caption), QMessageBox::AcceptRole));
    // For a destructive question, Enter presses Cancel; otherwise Enter picks the first choice.
    if (choice.destructive)
        box.setDefaultButton(QMessageBox::Cancel);
    else if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    // Cancel, or any button that is not one of the choices, gives nullopt. Otherwise the result is
    // the choice's position: the second caption gives 1.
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
