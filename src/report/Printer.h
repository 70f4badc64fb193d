#pragma once

#include <string>

namespace tav {

struct ProfileChart;

// The font reports are printed in; a print job starts in it at 10 points.
inline constexpr const char* ReportFont = "Andale Mono";

// The printer service. A print job begins with the first output after the
// previous endDocument() and ends with the next one.
class Printer {
public:
    static constexpr int ChartColumns = 72;

    virtual ~Printer() = default;
    virtual void setFont(const std::string& name, int size) = 0;
    // Prints text starting at column (1-based, in ten-point character cells); a
    // column of 0 continues where the previous text of the line stopped. With
    // endLine the next text starts on a new line.
    virtual void print(int column, const std::string& text, bool endLine) = 0;
    virtual void newPage() = 0;
    // Says what the job in progress holds, for a printer that names its jobs
    // (a PDF file): the person's name or the job title (Windows-1252, may be
    // empty) and a short word for the kind of report. Never the identifier.
    // Holds until the job ends; a job that is not named gets a plain name.
    virtual void nameJob(const std::string& subject, const std::string& report)
    {
        (void)subject;
        (void)report;
    }

    // Says that the job in progress sends its pages last page first, so that
    // a printer stacking its sheets face up leaves them in reading order. A
    // printer that makes a file writes the pages in reading order instead.
    virtual void lastPageFirst() { }

    // Draws a profile chart in the place of the next `lines` ten-point lines,
    // ChartColumns wide from `column` on; printing goes on below it. A
    // printer that draws no pictures prints the chart in text, centred in
    // that place (see chartText).
    virtual void drawChart(const ProfileChart& chart, int column, int lines);
    // Ends the job; false when it did not reach its printer (or file), so
    // nothing may be reported as printed.
    [[nodiscard]] virtual bool endDocument() = 0;
};

// A printer that prints nothing: for a program whose reports go only to the
// screen, or whose printing is not the point (a benchmark).
class QuietPrinter : public Printer {
public:
    void setFont(const std::string&, int) override { }
    void print(int, const std::string&, bool) override { }
    void newPage() override { }
    bool endDocument() override { return true; }
};

} // namespace tav
