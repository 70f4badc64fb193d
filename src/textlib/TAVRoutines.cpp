/*
 * Produces report output for printer or screen from one shared state: startReport picks the output
 * and library, and the line routines set m_currentText and hand it to OutputLine, which places it,
 * counts it and turns pages at LinesPerPage. Screen lines go through writeScreenLine to the REPORT
 * file, opened lazily and closed by CloseAllFiles, which each section read or print calls first.
 * FinishReport ends a run by closing the print job or by showing the viewer along with any kept
 * screen error.
 */
#include "textlib/TAVRoutines.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "report/Printer.h"
#include "report/ProfileChart.h"

namespace tav {

// m_ports is declared before m_libraries, so it is already built when the cache takes its files
// reference.
TAVRoutines::TAVRoutines(ReportPorts ports)
    : m_ports(std::move(ports))
    , m_libraries(m_ports.files)
{
}

// Defined here, where LineAppender is a complete type, so that unique_ptr can delete it.
TAVRoutines::~TAVRoutines() = default;

int TAVRoutines::centringColumn(int base, std::size_t length)
{
    // base - length/2, halves to the even neighbour, never left of column 1.
    const long half = static_cast<long>(length / 2);
    // Example with base 40: length 7 gives 37, and 36.5 rounds to the even 36; length 5 gives 38,
    // and 37.5 also lands on the even 38.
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

void TAVRoutines::startReport(ReportOutput output, const std::string& library)
{
    m_printToScreen = output == ReportOutput::Screen ? 1 : 0;
    m_lineCount = 0;
    TextLibrary = library;
    // Closes any screen report still open from the previous run before this one writes.
    CloseAllFiles();
}

void TAVRoutines::setPerson(const std::string& id, const std::string& name)
{
    m_personId = id;
    m_personName = name;
}

void TAVRoutines::setPerson(const std::string& id, const std::string& name, const Profile& profile)
{
    setPerson(id, name);
    m_personProfile = profile;
}

void TAVRoutines::countFromPageTop()
{
    m_lineCount = 0;
}

void TAVRoutines::countLines(int lines)
{
    m_lineCount = static_cast<std::int16_t>(m_lineCount + lines);
}

std::string TAVRoutines::readSection(const std::string& key)
{
    m_currentKey = key;
    ReadSection();
    return m_currentText;
}

void TAVRoutines::ReadSection()
{
    // Closing here does no harm mid-report: the next screen line reopens REPORT to append, because
    // m_reportStarted is still set.
    CloseAllFiles();
    m_currentText.clear();
    // Body lines are joined with no separator, so "ab" and "cd" give "abcd"; a missing key gives
    // empty text.
    for (const std::string& body : m_libraries.section(TextLibrary, m_currentKey))
        m_currentText += body;
}

void TAVRoutines::PrintSection()
{
    CloseAllFiles();
    // The span stays valid through the loop because OutputLine never calls the cache again.
    for (const std::string& body : m_libraries.section(TextLibrary, m_currentKey)) {
        m_currentText = body;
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
            // When the file cannot be opened, this line is dropped and the next line tries to open
            // it again.
            return;
        }
    }
    // column is 1-based, so column 5 puts four spaces before the text, and it must be at least 1.
    m_screenLine.assign(static_cast<std::size_t>(column - 1), ' ');
    m_screenLine += text;
    Result written = m_report->appendLine(m_screenLine);
    if (!written && m_reportError.empty())
        m_reportError = written.error();
}

void TAVRoutines::OutputLine()
{
    if (m_printToScreen == 1) {
        // On the screen a page break is a line of stars, and it is not counted.
        if (m_currentText == "FF") {
            writeScreenLine(ScreenIndent, std::string(70, '*'));
            m_lineCount = 0;
            return;
        }
        int column = ScreenIndent;
        if (m_centerNext == 1) {
            m_centerNext = 0;
            column = centringColumn(ScreenCentre, m_currentText.size());
        }
        writeScreenLine(column, m_currentText);
        // The 69th counted line turns the page: a 50-star rule at column 1, and the count goes
        // back to 0.
        if (++m_lineCount > LinesPerPage - 1) {
            writeScreenLine(1, std::string(50, '*'));
            m_lineCount = 0;
        }
        return;
    }

    Printer& printer = m_ports.printer;
    if (m_currentText == "FF") {
        printer.newPage();
        m_lineCount = 0;
        return;
    }
    int column = PrinterIndent;
    if (m_centerNext == 1) {
        m_centerNext = 0;
        column = centringColumn(PrinterCentre, m_currentText.size());
    }
    printer.print(column, m_currentText, true);
    // The printer turns its page at the same count as the screen.
    if (++m_lineCount > LinesPerPage - 1)
        turnFullPage();
}

void TAVRoutines::turnFullPage()
{
    Printer& printer = m_ports.printer;
    printer.newPage();
    for (int i = 0; i < 3; ++i)
        printer.print(1, " ", true);
    // The three blank lines count toward the new page.
    m_lineCount = 3;
}

void TAVRoutines::profileChart(const ProfileChart& chart)
{
    if (m_printToScreen == 1) {
        const std::string indent(
            static_cast<std::size_t>(ScreenCentre - ScreenIndent) - ChartTextWidth / 2, ' ');
        for (const std::string& text : chartText(chart))
            line(text.empty() ? text : indent + text);
        return;
    }
    const int lines = chartPrintedLines(chart);
    // The page turns first if the chart would not fit, and again afterwards if the chart filled
    // the page.
    if (m_lineCount + lines > LinesPerPage)
        turnFullPage();
    m_ports.printer.drawChart(chart, PrinterCentre - Printer::ChartColumns / 2, lines);
    m_lineCount = static_cast<std::int16_t>(m_lineCount + lines);
    if (m_lineCount > LinesPerPage - 1)
        turnFullPage();
}

void TAVRoutines::setFontSize(int size)
{
    if (m_printToScreen != 1)
        m_ports.printer.setFont(ReportFont, size);
}

void TAVRoutines::largeLine(const std::string& text)
{
    if (m_printToScreen == 1) {
        line(std::string(29, ' ') + text);
        return;
    }
    Printer& printer = m_ports.printer;
    printer.print(1, std::string(27, ' '), false);
    printer.setFont(ReportFont, 36);
    // These printer lines are not added to m_lineCount, and the font goes back to 10 afterwards.
    printer.print(0, text, true);
    printer.setFont(ReportFont, 10);
}

void TAVRoutines::BeginReportPage()
{
    if (m_printToScreen == 1)
        return;
    Printer& printer = m_ports.printer;
    printer.setFont(ReportFont, 36);
    printer.print(1, std::string(8, ' '), true);
    printer.setFont(ReportFont, 10);
    line(std::string(8, ' '));
    // The count is set, not added to, so the heading starts from 3 whatever came before it.
    m_lineCount = 3;
}

void TAVRoutines::PrintPageHeading(
    const std::string& title, const std::string& pageLabel, const std::string& gap)
{
    BeginReportPage();
    centredLine(m_personName + title + pageLabel);
    centredLine("Produced by  " + OrganisationName);
    centredLine("SSN/ID#: " + m_personId + gap + m_ports.clock.today());
    // The count is forced to 4 after the three centred lines; the fine print and the blank line
    // bring it to 6, and the extra +1 leaves 7.
    m_lineCount = 4;
    setFontSize(8);
    centredLine(std::string(22, ' ') + FinePrintText);
    setFontSize(10);
    blankLines();
    m_lineCount += 1;
}

bool TAVRoutines::FinishReport()
{
    CloseAllFiles();
    // Cleared so that the next report's first screen line removes REPORT again.
    m_reportStarted = false;
    if (m_printToScreen != 1) {
        const bool delivered = m_ports.printer.endDocument();
        m_lineCount = 0;
        return delivered;
    }
    m_lineCount = 0;
    // A screen write error is shown once, then forgotten.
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
    m_currentText = text;
    OutputLine();
}

void TAVRoutines::centredLine(const std::string& text)
{
    m_centerNext = 1;
    m_currentText = text;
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
    m_currentKey = key;
    PrintSection();
}

} // namespace tav
