#pragma once

#include "platform/Clock.h"
#include "qt/PrintJob.h"
#include "report/Printer.h"
#include "runtime/Settings.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace tav {

// The desktop's printer. A job is kept until endDocument(), then goes where
// the settings say at that moment: a named system printer, the default one
// ("default", else a PDF) or a PDF ("pdf"). Each PDF job is a new file in the
// PDF folder (created when missing) that never replaces an earlier one, named
// after what it holds (nameJob) and the clock's date and time. A printer that
// is missing or refuses the job gets a PDF instead. Where every job went (a
// PDF by its absolute path), or that it failed, is told through the note
// function.
class QtPrinter : public Printer {
public:
    using SettingsSource = std::function<Settings()>;
    using Note = std::function<void(const std::string&)>;

    // clock: where the date and time in PDF names come from; the system's when null.
    QtPrinter(SettingsSource settings, Note note, Clock* clock = nullptr);

    void setFont(const std::string& name, int size) override;
    void print(int column, const std::string& text, bool endLine) override;
    void newPage() override;
    void nameJob(const std::string& subject, const std::string& report) override;
    // A PDF of such a job has its pages in reading order; a system printer
    // gets them as sent.
    void lastPageFirst() override { m_lastPageFirst = true; }
    // Told the absolute path of each PDF written, after its note.
    void onPdfWritten(std::function<void(const QString& path)> written) { m_pdfWritten = std::move(written); }

    void drawChart(const ProfileChart& chart, int column, int lines) override;
    bool endDocument() override;

private:
    void beginJobIfNeeded();
    // nullopt when the printer took the job, else why it did not (a text to
    // put before the PDF's note).
    std::optional<QString> toSystemPrinter(const std::string& name);
    bool toPdf(const std::string& folder, const QString& why);
    static bool render(const PrintJob& job, QPagedPaintDevice& device);

    SettingsSource m_settings;
    Note m_note;
    std::function<void(const QString&)> m_pdfWritten;
    SystemClock m_systemClock;
    Clock* m_clock;
    std::string m_subject;
    std::string m_report;
    std::string m_font = ReportFont;
    int m_size = 10;
    bool m_inJob = false;
    bool m_lastPageFirst = false;
    PrintJob m_job;
};

} // namespace tav
