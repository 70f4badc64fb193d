#include "qt/QtPrinter.h"

#include "qt/PageComposer.h"
#include "qt/QtText.h"
#include "qt/ReportFonts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tav {
namespace {

    constexpr int PdfResolution = 1200;

    QPageLayout letterPage()
    {
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    }

    // Tavolin-YYYYMMDD-HHMMSS-N.pdf, with the first N that is not taken.
    QString freshPdfPath(const QString& folder)
    {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QDir dir(folder);
        for (int n = 1;; ++n) {
            const QString path = dir.filePath(QStringLiteral("Tavolin-%1-%2.pdf").arg(stamp).arg(n));
            if (!QFileInfo::exists(path))
                return path;
        }
    }

    bool sameWord(const std::string& setting, const char* word)
    {
        return toQString(setting).trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

} // namespace

QtPrinter::QtPrinter(SettingsSource settings, Note note)
    : m_settings(std::move(settings))
    , m_note(std::move(note))
{
    installFontStandIns();
}

void QtPrinter::setFont(const std::string& name, int size)
{
    m_font = name;
    m_size = size;
    if (m_inJob)
        m_job.push_back({PrintStep::Kind::Font, name, size, 0, {}, false});
}

void QtPrinter::beginJobIfNeeded()
{
    if (m_inJob)
        return;
    m_inJob = true;
    m_job.clear();
    m_job.push_back({PrintStep::Kind::Font, m_font, m_size, 0, {}, false});
}

void QtPrinter::print(int column, const std::string& text, bool endLine)
{
    beginJobIfNeeded();
    m_job.push_back({PrintStep::Kind::Text, {}, 0, column, text, endLine});
}

void QtPrinter::newPage()
{
    beginJobIfNeeded();
    m_job.push_back({PrintStep::Kind::NewPage, {}, 0, 0, {}, false});
}

bool QtPrinter::endDocument()
{
    if (!m_inJob)
        return true;
    m_inJob = false;
    const Settings settings = m_settings();
    QString why;
    if (!sameWord(settings.printer, "pdf")) {
        std::optional<QString> refused = toSystemPrinter(settings.printer);
        if (!refused) {
            m_job.clear();
            return true;
        }
        why = *refused;
    }
    const bool written = toPdf(settings.pdfFolder, why);
    m_job.clear();
    return written;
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
    if (!render(m_job, printer))
        return QStringLiteral("Printer %1 did not take the job. ").arg(info.printerName());
    m_note(toCp1252Lossy(QStringLiteral("Sent to printer %1").arg(info.printerName())));
    return std::nullopt;
}

bool QtPrinter::toPdf(const std::string& folderSetting, const QString& why)
{
    const QString folder = folderSetting.empty() ? QStringLiteral(".") : toQString(folderSetting);
    if (!QDir().mkpath(folder)) {
        m_note(toCp1252Lossy(
            why + QStringLiteral("Could not print: the PDF folder %1 cannot be created.").arg(folder)));
        return false;
    }
    const QString path = freshPdfPath(folder);
    QPdfWriter pdf(path);
    pdf.setResolution(PdfResolution);
    pdf.setPageLayout(letterPage());
    pdf.setTitle(QStringLiteral("Tavolin report"));
    pdf.setCreator(QStringLiteral("Tavolin"));
    if (!render(m_job, pdf)) {
        m_note(toCp1252Lossy(why + QStringLiteral("Could not print: %1 cannot be written.").arg(path)));
        return false;
    }
    m_note(toCp1252Lossy(why + QStringLiteral("Printed to PDF: %1").arg(path)));
    return true;
}

bool QtPrinter::render(const PrintJob& job, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PageComposer(painter, device).compose(job);
    return painter.end();
}

} // namespace tav
