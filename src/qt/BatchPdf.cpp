#include "qt/BatchPdf.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "qt/PdfFolder.h"
#include "store/HistoryStores.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>
#include <unistd.h>

namespace tav {

int runImportWithPdf(int argc, char** argv, ImportOptions options, const std::string& pdfDir)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    DiskFiles files;
    SystemClock clock;
    ProcessEnvironment environment;
    const BatchPorts ports {files, clock, environment, options.dataDir, openHistoryStore};
    if (pdfDir.empty() || options.dryRun)
        return runImport(options, ports, nullptr, std::cout, std::cerr, terminal);
    preferOffscreen();
    QGuiApplication app(argc, argv);
    if (!QDir().mkpath(QString::fromStdString(pdfDir))) {
        std::cerr << "tavolin: the PDF folder " << pdfDir << " cannot be created\n";
        return ImportFailed;
    }
    std::string lastNote;
    PdfFolder pdf(pdfDir, options.today, [&lastNote](const std::string& note) { lastNote = note; });
    options.lastJobNote = [&lastNote] { return lastNote; };
    const int status = runImport(options, ports, &pdf.printer, std::cout, std::cerr, terminal);
    if (!lastNote.empty())
        std::cout << "Their reports are in "
                  << QDir(QString::fromStdString(pdfDir)).absolutePath().toStdString() << ".\n";
    return status;
}

} // namespace tav
