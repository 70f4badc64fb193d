#pragma once

#include "codec/Profile.h"
#include "report/Printer.h"
#include "textlib/LoadedLibrary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tav {

class Clock;
class Files;
class LineAppender;
class Printer;
class Ui;
struct ProfileChart;

enum class ReportOutput { Printer, Screen };

// The primary profile the program holds for the person being reported on.

// What the report routines work with.
struct ReportPorts {
    Files& files;
    Printer& printer;
    Clock& clock;
    Ui& ui;
    // Shows the screen report viewer over the active form.
    std::function<void()> showViewer;
};

// The program-wide values and the shared text-library and output routines.
// Names follow the program's own vocabulary.
class TAVRoutines {
public:
    static constexpr const char* ReportFont = tav::ReportFont;
    static constexpr const char* ScreenReportFile = "REPORT";

    explicit TAVRoutines(ReportPorts ports);
    ~TAVRoutines();

    // Set at start-up, kept for the whole run.
    std::string WindowsDir;
    std::string PrimaryLibraryFile;
    std::string SecondLibraryFile;
    std::string WebAddress;
    std::string CopyrightNotice;
    std::string FinePrintText;
    std::string FooterText1;
    std::string FooterText2;
    std::string FooterText3;
    std::string OrganisationName;

    // The library that ReadSection and PrintSection read.
    std::string TextLibrary;

    // The report state, read by anyone and changed only through the
    // operations below: a report run starts it, the page routines count the
    // lines, a lookup sets the person.
    const std::string& CurrentKey() const { return m_currentKey; }
    const std::string& CurrentText() const { return m_currentText; }
    std::int16_t LineCount() const { return m_lineCount; }
    std::int16_t PrintToScreen() const { return m_printToScreen; }
    // The person being reported on, and the primary profile that the
    // expanded lookup found for them.
    const std::string& PersonId() const { return m_personId; }
    const std::string& PersonName() const { return m_personName; }
    const Profile& personProfile() const { return m_personProfile; }

    // A report starts: its output, a fresh line count, the library its
    // sections come from, no file left open.
    void startReport(ReportOutput output, const std::string& library);
    // The program-wide person, as a lookup or a hand-over fills it in; the
    // first keeps the profile held.
    void setPerson(const std::string& id, const std::string& name);
    void setPerson(const std::string& id, const std::string& name, const Profile& profile);
    // The line count starts again at the top of a page.
    void countFromPageTop();
    // Counts lines the page holds beyond those printed (a blank line that
    // takes the room of two).
    void countLines(int lines);
    // The body of section key, lines joined without breaks.
    std::string readSection(const std::string& key);

    void BeginReportPage();
    void PrintPageHeading(const std::string& title, const std::string& pageLabel, const std::string& gap);
    // Ends the print job, or shows the screen report viewer. False when the
    // print job did not reach its printer.
    [[nodiscard]] bool FinishReport();
    // Names the print job in progress (see Printer::nameJob).
    // lastPageFirst: the job sends its pages last page first.
    void nameJob(const std::string& subject, const std::string& report, bool lastPageFirst = false);

    // Conveniences for the report pages.
    void line(const std::string& text);
    void centredLine(const std::string& text);
    void blankLines(int count = 1);
    void pageBreak() { line("FF"); }
    void section(const std::string& key);
    void setFontSize(int size);
    // The three centred footer lines.
    void footer();
    // The footer, a blank line and "This page is for management examination only.".
    void managementFooter();
    // A line in 36-point type after 27 blanks, not counted (printer); on the
    // screen an ordinary line of 29 blanks and the text.
    void largeLine(const std::string& text);

    // A profile chart: drawn by the printer in the place of its lines (on a
    // new page when they do not fit on this one), or in text lines on the
    // screen, its centre bar under the centre of the page.
    void profileChart(const ProfileChart& chart);

    // Closes every file the program holds open (the screen report file, whose
    // buffered lines reach the file here).
    void CloseAllFiles();

    // Where a line starts (1-based) on each output.
    static int centringColumn(int base, std::size_t length);
    static constexpr int PrinterIndent = 17;
    static constexpr int ScreenIndent = 5;
    static constexpr int PrinterCentre = 49;
    static constexpr int ScreenCentre = 40;
    static constexpr int LinesPerPage = 69;

private:
    std::string m_currentKey;
    std::string m_currentText;
    std::int16_t m_centerNext = 0;
    std::int16_t m_lineCount = 0;
    std::int16_t m_printToScreen = 0;
    std::string m_personId;
    std::string m_personName;
    Profile m_personProfile;

    // CurrentText := the body of section CurrentKey, lines joined without breaks.
    void ReadSection();
    // Each body line of section CurrentKey through OutputLine.
    void PrintSection();
    // CurrentText to the printer or the screen report, with paging.
    void OutputLine();
    // The next page, its top lines blank, as a full page turns.
    void turnFullPage();
    void writeScreenLine(int column, const std::string& text);

    ReportPorts m_ports;
    LibraryCache m_libraries;
    std::unique_ptr<LineAppender> m_report;
    // Whether the current screen report has written REPORT yet.
    bool m_reportStarted = false;
    std::string m_reportError;
    // Reused for every screen line, so that a long report allocates nothing per line.
    std::string m_screenLine;
};

} // namespace tav
