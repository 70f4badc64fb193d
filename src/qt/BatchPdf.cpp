#include "qt/BatchPdf.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "qt/PdfFolder.h"
#include "store/HistoryStores.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace tav {

namespace {

    // A PDF folder for each worker, all the same folder: each job's file is
    // created with O_EXCL under a name no earlier file holds, so workers
    // writing at once never take each other's names.
    class PdfFolders : public ReportPrinters {
    public:
        PdfFolders(std::size_t count, const std::string& folder, const std::string& today)
            : m_notes(count)
        {
            for (std::size_t worker = 0; worker < count; ++worker)
                m_folders.push_back(std::make_unique<PdfFolder>(
                    folder, today, [this, worker](const std::string& note) { m_notes[worker] = note; }));
        }
        std::size_t count() override { return m_folders.size(); }
        Printer& printer(std::size_t worker) override { return m_folders[worker]->printer; }
        std::string lastNote(std::size_t worker) override { return m_notes[worker]; }
        bool printedAny() const
        {
            return std::any_of(
                m_notes.begin(), m_notes.end(), [](const auto& note) { return !note.empty(); });
        }

    private:
        // Each worker writes only its own note.
        std::vector<std::string> m_notes;
        std::vector<std::unique_ptr<PdfFolder>> m_folders;
    };

} // namespace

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
    // Two workers for each core the process may run on (taskset limits them):
    // one renders while the other waits for its PDF to reach the disk. The
    // printers are made here, in the application's thread: they set up the
    // fonts' stand-ins, which every thread then shares.
    const auto workers = static_cast<std::size_t>(std::max(1, 2 * QThread::idealThreadCount()));
    PdfFolders pdf(workers, pdfDir, options.today);
    const int status = runImport(options, ports, &pdf, std::cout, std::cerr, terminal);
    if (pdf.printedAny())
        std::cout << "Their reports are in "
                  << QDir(QString::fromStdString(pdfDir)).absolutePath().toStdString() << ".\n";
    return status;
}

int runFitWithPdf(int argc, char** argv, const FitOptions& options, const std::string& dataDir,
    const std::string& pdfDir, const std::string& today)
{
    DiskFiles files;
    SystemClock clock;
    if (!today.empty())
        clock.fixDate(today);
    ProcessEnvironment environment;
    const BatchPorts ports {files, clock, environment, dataDir, openHistoryStore};
    if (pdfDir.empty() || options.json)
        return runFit(options, ports, nullptr, std::cout, std::cerr);
    preferOffscreen();
    QGuiApplication app(argc, argv);
    if (!QDir().mkpath(QString::fromStdString(pdfDir))) {
        std::cerr << "tavolin: the PDF folder " << pdfDir << " cannot be created\n";
        return 2;
    }
    std::string written;
    PdfFolder pdf(pdfDir, today, [&written](const std::string& note) { written = note; });
    const int status = runFit(options, ports, &pdf.printer, std::cout, std::cerr);
    if (status == 0 && !written.empty())
        std::cout << written << '\n';
    return status;
}

} // namespace tav
