#pragma once

#include "platform/Ui.h"

#include <QString>

#include <optional>

class QWidget;

namespace tav {

// The program's file dialogs. Tests give the next answer beforehand, so that
// no dialog blocks them.
class FileChooser {
public:
    static std::optional<ChosenFile> choose(QWidget* parent, const FileDialog& dialog);

    // The next dialog returns this at once (nullopt: as if cancelled) without showing.
    static void setNextAnswer(std::optional<ChosenFile> answer);
};

} // namespace tav
