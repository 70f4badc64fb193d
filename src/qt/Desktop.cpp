#include "qt/Desktop.h"

#include "app/StandardForms.h"
#include "codec/Cp1252.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "qt/PdfFolder.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include <iostream>

namespace tav {

int runDesktop(int argc, char** argv, const std::string& dataDir, const std::string& ownWorkFolder)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavolin"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("tavolin"), QIcon(QStringLiteral(":/tavolin.svg"))));
    // The program ends through its Exit buttons, not when a window goes.
    QApplication::setQuitOnLastWindowClosed(false);

    QtUi ui;
    DiskFiles files;
    // Held for the program's life: one instance per data folder.
    const std::unique_ptr<FolderLock> folder = files.lockFolder(FolderLockFile);
    if (!folder) {
        ui.message(AlreadyOpenMessage);
        return 1;
    }
    Program* running = nullptr;
    QtPrinter printer([&running] { return running ? running->settings() : Settings {}; },
        [&ui](const std::string& note) { ui.status(note); });
    printer.onPdfWritten([&ui](const QString& path) { ui.offerPdf(path); });
    SystemClock clock;
    ProcessEnvironment environment;
    Program program(
        {ui, printer, files, clock, environment, dataDir, ownWorkFolder, openHistoryStore}, standardForms());
    running = &program;

    ui.handle(program, [&program] { program.start(); });
    // A start-up failure was shown and ended the program.
    if (program.ended())
        return 1;
    const int status = QApplication::exec();
    // The loop can also end from outside (the session closing): unload the
    // forms while their windows can still let go of them.
    program.end();
    // A job left open still reaches its printer; where it went is past telling.
    (void)printer.endDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

int runHeadlessWithPdf(int argc, char** argv, const HeadlessOptions& options, const std::string& pdfDir)
{
    if (pdfDir.empty())
        return runHeadless(options, nullptr);
    preferOffscreen();
    QGuiApplication app(argc, argv);
    PdfFolder pdf(pdfDir, options.today,
        [](const std::string& note) { std::cerr << "tavolin: " << cp1252ToUtf8(note) << '\n'; });
    const int status = runHeadless(options, &pdf.printer);
    (void)pdf.printer.endDocument();
    return status;
}

int runHeadlessToPrinter(int argc, char** argv, const HeadlessOptions& options)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Program* running = nullptr;
    QtPrinter printer([&running] { return running ? running->settings() : Settings {}; },
        [](const std::string& note) { std::cerr << "tavolin: " << cp1252ToUtf8(note) << '\n'; });
    const int status = runHeadless(options, &printer, &running);
    (void)printer.endDocument();
    return status;
}

} // namespace tav
