// How long the desktop program takes to show its first window, against a
// minimal Qt window.
//
//   startup_window tavolin|minimal
//
// "tavolin" starts the program as the desktop entry does, in the current
// folder, and ends once the title page is on screen and painted; "minimal"
// shows a window with a label and a button the same way. Offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "../BenchPorts.h"
#include "qt/FormWindow.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cstring>

namespace {

void showUntilPainted(QWidget& window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.repaint();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tav;
    if (argc != 2 || (std::strcmp(argv[1], "tavolin") != 0 && std::strcmp(argv[1], "minimal") != 0)) {
        std::fprintf(stderr, "usage: startup_window tavolin|minimal\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool minimal = std::strcmp(argv[1], "minimal") == 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavolin"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (minimal) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Tavolin")));
        layout->addWidget(new QPushButton(QStringLiteral("&Main Menu")));
        window.show();
        showUntilPainted(window);
        return 0;
    }

    // As the desktop program starts.
    QtUi ui;
    DiskFiles files;
    const std::unique_ptr<FolderLock> folder = files.lockFolder(FolderLockFile);
    Program* running = nullptr;
    QtPrinter printer([&running] { return running ? running->settings() : Settings {}; },
        [&ui](const std::string& note) { ui.status(note); });
    SystemClock clock;
    ProcessEnvironment environment;
    Program program({ui, printer, files, clock, environment, TAV_BUILD_DATA "/"}, standardForms());
    running = &program;
    ui.handle(program, [&program] { program.start(); });
    FormWindow* title = program.activeForm() ? ui.windowOf(*program.activeForm()) : nullptr;
    if (!title) {
        std::fprintf(stderr, "no title page\n");
        return 1;
    }
    showUntilPainted(*title);
    program.end();
    return 0;
}
