#pragma once

#include "platform/Ui.h"

#include <QString>

#include <optional>

class QWidget;

namespace tav {

// The program's file dialogs and questions. Tests give the next answer
// beforehand, so that no dialog blocks them.
class FileChooser {
public:
    static std::optional<ChosenFile> choose(QWidget* parent, const FileDialog& dialog);
    // A question with a button for each choice and Cancel.
    static std::optional<std::size_t> ask(QWidget* parent, const Choice& choice);

    // The next dialog returns this at once (nullopt: as if cancelled) without showing.
    static void setNextAnswer(std::optional<ChosenFile> answer);
    // The same for the next question.
    static void setNextChoice(std::optional<std::size_t> answer);
};

} // namespace tav
