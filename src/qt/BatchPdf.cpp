#include "qt/BatchPdf.h"

#include "app/Settings.h"
#include "qt/QtPrinter.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>
#include <unistd.h>

namespace tav {

int runImportWithPdf(int argc, char** argv, ImportOptions options, const std::string& pdfDir)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (pdfDir.empty() || options.dryRun)
        return runImport(options, nullptr, std::cout, std::cerr, terminal);
    // No window is shown; the PDFs need only fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!QDir().mkpath(QString::fromStdString(pdfDir))) {
        std::cerr << "tavolin: the PDF folder " << pdfDir << " cannot be created\n";
        return ImportFailed;
    }
    Settings pdfOnly;
    pdfOnly.printer = "pdf";
    pdfOnly.pdfFolder = pdfDir;
    SystemClock clock;
    if (!options.today.empty())
        clock.fixDate(options.today);
    std::string lastNote;
    QtPrinter pdf(
        [pdfOnly] { return pdfOnly; }, [&lastNote](const std::string& note) { lastNote = note; }, &clock);
    options.lastJobNote = [&lastNote] { return lastNote; };
    const int status = runImport(options, &pdf, std::cout, std::cerr, terminal);
    if (!lastNote.empty())
        std::cout << "Their reports are in "
                  << QDir(QString::fromStdString(pdfDir)).absolutePath().toStdString() << ".\n";
    return status;
}

} // namespace tav
