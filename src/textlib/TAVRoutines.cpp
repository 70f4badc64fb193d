#include "textlib/TAVRoutines.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "platform/ProfileChart.h"
#include "platform/Ui.h"

namespace tav {

TAVRoutines::TAVRoutines(ReportPorts ports)
    : m_ports(std::move(ports))
    , m_libraries(m_ports.files)
{
}

TAVRoutines::~TAVRoutines() = default;

int TAVRoutines::centringColumn(int base, std::size_t length)
{
    // base - length/2, halves to the even neighbour, never left of column 1.
    const long half = static_cast<long>(length / 2);
    long column = base - half;
    if (length % 2 == 1) {
        // base - half - 0.5 lies between column - 1 and column.
        if ((column - 1) % 2 == 0)
            column -= 1;
    }
    return column < 1 ? 1 : static_cast<int>(column);
}

void TAVRoutines::CloseAllFiles()
{
    if (!m_report)
        return;
    // The screen report is written in blocks: what is left of it goes now,
    // before anyone reads the file.
    if (Result flushed = m_report->flush(); !flushed && m_reportError.empty())
        m_reportError = flushed.error();
    m_report.reset();
}

void TAVRoutines::ReadSection()
{
    CloseAllFiles();
    CurrentText.clear();
    for (const std::string& body : m_libraries.section(TextLibrary, CurrentKey))
        CurrentText += body;
}

void TAVRoutines::PrintSection()
{
    CloseAllFiles();
    for (const std::string& body : m_libraries.section(TextLibrary, CurrentKey)) {
        CurrentText = body;
        OutputLine();
    }
    CloseAllFiles();
}

void TAVRoutines::writeScreenLine(int column, const std::string& text)
{
    if (!m_report) {
        // A report's first line starts the file anew: a REPORT left by an
        // earlier run (one that crashed) never shows in this one.
        if (!m_reportStarted)
            m_ports.files.remove(ScreenReportFile);
        m_reportStarted = true;
        m_report = m_ports.files.openAppender(ScreenReportFile);
        if (!m_report) {
            if (m_reportError.empty())
                m_reportError = std::string("Cannot write the screen report file ") + ScreenReportFile + ".";
            return;
        }
    }
    m_screenLine.assign(static_cast<std::size_t>(column - 1), ' ');
    m_screenLine += text;
    Result written = m_report->appendLine(m_screenLine);
    if (!written && m_reportError.empty())
        m_reportError = written.error();
}

void TAVRoutines::OutputLine()
{
    if (PrintToScreen == 1) {
        if (CurrentText == "FF") {
            writeScreenLine(ScreenIndent, std::string(70, '*'));
            LineCount = 0;
            return;
        }
        int column = ScreenIndent;
        if (CenterNext == 1) {
            CenterNext = 0;
            column = centringColumn(ScreenCentre, CurrentText.size());
        }
        writeScreenLine(column, CurrentText);
        if (++LineCount > LinesPerPage - 1) {
            writeScreenLine(1, std::string(50, '*'));
            LineCount = 0;
        }
        return;
    }

    Printer& printer = m_ports.printer;
    if (CurrentText == "FF") {
        printer.newPage();
        LineCount = 0;
        return;
    }
    int column = PrinterIndent;
    if (CenterNext == 1) {
        CenterNext = 0;
        column = centringColumn(PrinterCentre, CurrentText.size());
    }
    printer.print(column, CurrentText, true);
    if (++LineCount > LinesPerPage - 1)
        turnFullPage();
}

void TAVRoutines::turnFullPage()
{
    Printer& printer = m_ports.printer;
    printer.newPage();
    for (int i = 0; i < 3; ++i)
        printer.print(1, " ", true);
    LineCount = 3;
}

void TAVRoutines::profileChart(const ProfileChart& chart)
{
    if (PrintToScreen == 1) {
        const std::string indent(
            static_cast<std::size_t>(ScreenCentre - ScreenIndent) - ChartTextWidth / 2, ' ');
        for (const std::string& text : chartText(chart))
            line(text.empty() ? text : indent + text);
        return;
    }
    const int lines = chartPrintedLines(chart);
    if (LineCount + lines > LinesPerPage)
        turnFullPage();
    m_ports.printer.drawChart(chart, PrinterCentre - Printer::ChartColumns / 2, lines);
    LineCount = static_cast<std::int16_t>(LineCount + lines);
    if (LineCount > LinesPerPage - 1)
        turnFullPage();
}

void TAVRoutines::setFontSize(int size)
{
    if (PrintToScreen != 1)
        m_ports.printer.setFont(ReportFont, size);
}

void TAVRoutines::largeLine(const std::string& text)
{
    if (PrintToScreen == 1) {
        line(std::string(29, ' ') + text);
        return;
    }
    Printer& printer = m_ports.printer;
    printer.print(1, std::string(27, ' '), false);
    printer.setFont(ReportFont, 36);
    printer.print(0, text, true);
    printer.setFont(ReportFont, 10);
}

void TAVRoutines::BeginReportPage()
{
    if (PrintToScreen == 1)
        return;
    Printer& printer = m_ports.printer;
    printer.setFont(ReportFont, 36);
    printer.print(1, std::string(8, ' '), true);
    printer.setFont(ReportFont, 10);
    line(std::string(8, ' '));
    LineCount = 3;
}

void TAVRoutines::PrintPageHeading(
    const std::string& title, const std::string& pageLabel, const std::string& gap)
{
    BeginReportPage();
    centredLine(PersonName + title + pageLabel);
    centredLine("Produced by  " + OrganisationName);
    centredLine("SSN/ID#: " + PersonId + gap + m_ports.clock.today());
    LineCount = 4;
    setFontSize(8);
    centredLine(std::string(22, ' ') + FinePrintText);
    setFontSize(10);
    blankLines();
    LineCount += 1;
}

bool TAVRoutines::FinishReport()
{
    CloseAllFiles();
    m_reportStarted = false;
    if (PrintToScreen != 1) {
        const bool delivered = m_ports.printer.endDocument();
        LineCount = 0;
        return delivered;
    }
    if (!m_reportError.empty()) {
        m_ports.ui.message(m_reportError);
        m_reportError.clear();
    }
    m_ports.showViewer();
    return true;
}

void TAVRoutines::nameJob(const std::string& subject, const std::string& report, bool lastPageFirst)
{
    m_ports.printer.nameJob(subject, report);
    if (lastPageFirst)
        m_ports.printer.lastPageFirst();
}

void TAVRoutines::line(const std::string& text)
{
    CurrentText = text;
    OutputLine();
}

void TAVRoutines::centredLine(const std::string& text)
{
    CenterNext = 1;
    CurrentText = text;
    OutputLine();
}

void TAVRoutines::blankLines(int count)
{
    for (int i = 0; i < count; ++i)
        line("");
}

void TAVRoutines::footer()
{
    centredLine(FooterText1);
    centredLine(FooterText2);
    centredLine(FooterText3);
}

void TAVRoutines::managementFooter()
{
    footer();
    blankLines();
    centredLine("This page is for management examination only.");
}

void TAVRoutines::section(const std::string& key)
{
    CurrentKey = key;
    PrintSection();
}

} // namespace tav
