/*
 * Records a report's printer calls as a job, then on endDocument sends it to a system printer or
 * composes it as a Letter-size PDF written to a new file. The first text, page-break or chart call
 * opens the job with a font step carrying the current font, and later font changes become steps of
 * their own. endDocument reads the settings at that moment and tries the named or default printer
 * unless the setting is "pdf". It falls back to a PDF, with the printer's reason put before the
 * PDF's note. Each outcome goes to the note function, and the job's name and page-order flag are
 * cleared for the next job.
 */
#include "qt/QtPrinter.h"

#include "platform/JobFileName.h"
#include "qt/CupsJobs.h"
#include "qt/PageComposer.h"
#include "qt/QtText.h"
#include "qt/ReportFonts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

    constexpr int PdfResolution = 1200;

    // Portrait Letter with zero margins, so page coordinates start at the paper's edge.
    QPageLayout letterPage()
    {
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    }

    // Creates STEM.pdf, or STEM-N.pdf with the first N from 2 that is not
    // taken (O_EXCL: never an earlier job's file, never through a link), mode
    // 0600 since a report holds personal data. -1 when none can be created.
    int createFreshPdf(const QString& folder, const QString& stem, QString& path)
    {
        const QDir dir(folder);
        // The loop ends on the first file created or on any error other than the name being taken.
        // Example: with r.pdf and r-2.pdf present, the third try creates r-3.pdf.
        for (int n = 1;; ++n) {
            path = dir.filePath(
                n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
            const int fd = ::open(QFile::encodeName(path).constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
    }

    // Writes the whole PDF and flushes it to disk; false when any of it did
    // not get there (a full disk), checked against the size the file ends with.
    bool writePdf(int fd, const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            // A short write advances past what was written and tries the rest; EINTR retries the
            // same bytes; a zero return or any other error gives up.
            const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= n;
        }
        struct stat info { };
        // The size check catches a file left shorter than the bytes even when every write and the
        // fsync reported success.
        return ::fsync(fd) == 0 && ::fstat(fd, &info) == 0 && info.st_size == bytes.size();
    }

    bool sameWord(const std::string& setting, const char* word)
    {
        // Setting words match ignoring case and surrounding blanks, so " PDF " counts as pdf.
        return toQString(setting).trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

} // namespace

QtPrinter::QtPrinter(SettingsSource settings, Note note, Clock* clock)
    : m_settings(std::move(settings))
    , m_note(std::move(note))
    , m_clock(clock ? clock : &m_systemClock)
{
    installFontStandIns();
}

void QtPrinter::setFont(const std::string& name, int size)
{
    m_font = name;
    m_size = size;
    // Outside a job only the current font is kept; beginJobIfNeeded writes it as the job's first
    // step.
    if (m_inJob)
        m_job.push_back({PrintStep::Kind::Font, name, size, 0, {}, false, {}, 0});
}

void QtPrinter::beginJobIfNeeded()
{
    if (m_inJob)
        return;
    m_inJob = true;
    // Every job starts with a font step, so the way a job renders never depends on fonts set
    // during an earlier job.
    m_job.clear();
    m_job.push_back({PrintStep::Kind::Font, m_font, m_size, 0, {}, false, {}, 0});
}

void QtPrinter::print(int column, const std::string& text, bool endLine)
{
    beginJobIfNeeded();
    m_job.push_back({PrintStep::Kind::Text, {}, 0, column, text, endLine, {}, 0});
}

void QtPrinter::newPage()
{
    beginJobIfNeeded();
    m_job.push_back({PrintStep::Kind::NewPage, {}, 0, 0, {}, false, {}, 0});
}

void QtPrinter::drawChart(const ProfileChart& chart, int column, int lines)
{
    beginJobIfNeeded();
    PrintStep step;
    step.kind = PrintStep::Kind::Chart;
    step.column = column;
    step.chart = chart;
    step.lines = lines;
    m_job.push_back(std::move(step));
}

void QtPrinter::nameJob(const std::string& subject, const std::string& report)
{
    m_subject = subject;
    m_report = report;
}

bool QtPrinter::endDocument()
{
    // A document with no recorded steps returns true without printing or noting anything.
    if (!m_inJob)
        return true;
    m_inJob = false;
    const Settings settings = m_settings();
    bool delivered = true;
    // A present but empty reason sends the job to PDF with no text before its note; only a system
    // printer that takes the job turns it into nullopt.
    std::optional<QString> refused = QString();
    if (!sameWord(settings.printer, "pdf"))
        refused = toSystemPrinter(settings.printer);
    if (refused)
        delivered = toPdf(settings.pdfFolder, *refused);
    // Cleared whether or not the job was delivered, so a failed job is not carried into the next
    // one.
    m_job.clear();
    // The next job is named anew.
    m_subject.clear();
    m_report.clear();
    // The reversed page order applies to one job only.
    m_lastPageFirst = false;
    return delivered;
}

std::optional<QString> QtPrinter::toSystemPrinter(const std::string& name)
{
    const bool useDefault = sameWord(name, "default");
    const QPrinterInfo info
        = useDefault ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(toQString(name));
    // Without a default printer a PDF is the expected place, not a failure.
    if (info.isNull())
        return useDefault ? QString() : QStringLiteral("Printer %1 was not found. ").arg(toQString(name));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(letterPage());
    printer.setDocName(QStringLiteral("Tavolin report"));
    // The newest queue job is read before and after rendering; only a higher number afterwards is
    // reported as this job's.
    const int before = newestCupsJob(info.printerName());
    // A failed render also falls back to PDF, and m_job is still whole for it.
    if (!render(m_job, printer))
        return QStringLiteral("Printer %1 did not take the job. ").arg(info.printerName());
    QString sent = QStringLiteral("Sent to printer %1").arg(info.printerName());
    // The job number lets the user find the job in the printer's queue.
    if (const int job = newestCupsJob(info.printerName()); job > before)
        sent += QStringLiteral(", job %1").arg(job);
    m_note(toCp1252Lossy(sent));
    return std::nullopt;
}

bool QtPrinter::toPdf(const std::string& folderSetting, const QString& why)
{
    // An empty folder setting means the working directory.
    const QString folder = folderSetting.empty() ? QStringLiteral(".") : toQString(folderSetting);
    if (!QDir().mkpath(folder)) {
        m_note(toCp1252Lossy(
            why + QStringLiteral("Could not print: the PDF folder %1 cannot be created.").arg(folder)));
        return false;
    }
    // The job is composed in memory, then written out in one piece whose
    // size is checked, so a full disk never leaves a half-written PDF that
    // is reported as printed.
    QBuffer composed;
    composed.open(QIODevice::WriteOnly);
    bool rendered = false;
    {
        QPdfWriter pdf(&composed);
        pdf.setResolution(PdfResolution);
        pdf.setPageLayout(letterPage());
        pdf.setTitle(QStringLiteral("Tavolin report"));
        pdf.setCreator(QStringLiteral("Tavolin"));
        // Only a PDF gets the reversed pages; a system printer was given m_job as recorded.
        rendered = render(m_lastPageFirst ? withPagesReversed(m_job) : m_job, pdf);
    }
    const QString stem
        = QString::fromStdString(jobFileStem(m_subject, m_report, m_clock->today(), m_clock->timeOfDay()));
    QString path;
    // No file is created when rendering failed, so path stays empty and the note names the folder
    // instead.
    const int fd = rendered ? createFreshPdf(folder, stem, path) : -1;
    const bool written = fd >= 0 && writePdf(fd, composed.data());
    // A file whose write failed is removed, as is one whose close fails.
    if (fd >= 0 && (::close(fd) != 0 || !written))
        ::unlink(QFile::encodeName(path).constData());
    if (!written) {
        // createFreshPdf leaves the last name it tried in path even when it fails, so the note
        // names that file.
        const QString where = path.isEmpty() ? folder : path;
        m_note(toCp1252Lossy(why + QStringLiteral("Could not print: %1 cannot be written.").arg(where)));
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_note(toCp1252Lossy(why + QStringLiteral("Printed to PDF: %1").arg(absolute)));
    if (m_pdfWritten)
        m_pdfWritten(absolute);
    return true;
}

bool QtPrinter::render(const PrintJob& job, QPagedPaintDevice& device)
{
    QPainter painter;
    // A device that cannot start painting counts as a failed render.
    if (!painter.begin(&device))
        return false;
    PageComposer(painter, device).compose(job);
    // The result of end() counts too, so a device that fails while finishing the pages fails the
    // render.
    return painter.end();
}

} // namespace tav
