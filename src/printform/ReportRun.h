#pragma once

#include "textlib/TAVRoutines.h"

#include <functional>
#include <string>
#include <utility>

namespace tav {

class CommandButton;
class OutputOptions;

// One report from its first line to its end. Beginning it sets the output
// state every report starts from (where the output goes, a fresh line count,
// the library the sections come from, no file left open); finish() ends the
// print job or shows the screen report. A run that is not finished is
// finished when it goes, so no print job is ever left open. A print job is
// named after its subject and `report`, a short word for the kind of report
// ("Standard", "Job", "Blank").
class ReportRun {
public:
    ReportRun(TAVRoutines& tav, ReportOutput output, const std::string& library, std::string report);
    // A run to where a print form's output choices send it, its pages last
    // first when the form prints in reverse order.
    ReportRun(TAVRoutines& tav, const OutputOptions& output, const std::string& library, std::string report);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The person the page headings name (the program-wide person); the job
    // is named after the name.
    void setPerson(const std::string& id, const std::string& name);
    // What the job is named after when it is no person's report (a job title).
    void setSubject(std::string subject) { m_subject = std::move(subject); }

    // False when the print job did not reach its printer: then nothing may be
    // reported as printed.
    [[nodiscard]] bool finish();
    // Whether the report goes to the screen viewer.
    bool toScreen() const;

private:
    TAVRoutines& m_tav;
    std::string m_report;
    std::string m_subject;
    bool m_lastPageFirst = false;
    bool m_finished = false;
};

// Finishes the run and says on the form's print button how it went:
// printedCaption once the job printed, "&Print" again when it did not. True
// when it printed.
bool showPrinted(ReportRun& run, CommandButton& printButton, const char* printedCaption = "&Printed!");
// Where a form stands when a screen report's viewer comes up over it.
enum class UnderViewer {
    AsBefore, // as it stood while the report ran
    AsAfter, // already as it will be when the viewer goes
};
// As above, with "&Printed!", and `printed` run once it printed (the form
// offers another print or hands the focus on).
bool showPrinted(ReportRun& run, CommandButton& printButton, const std::function<void()>& printed,
    UnderViewer underViewer = UnderViewer::AsBefore);

// A blank questionnaire button's work: `page` printed on the printer from the
// library, "   Printing..." on the button meanwhile, then "Click to print
// additional" once it printed, else the button's own caption. True when it
// printed.
bool printBlankForm(CommandButton& button, const std::string& ownCaption, TAVRoutines& tav,
    const std::string& library, const std::function<void()>& page);
// The usual blank questionnaire: the page's top line, then one library section.
bool printBlankQuestionnaire(
    CommandButton& button, TAVRoutines& tav, const std::string& library, const std::string& key);

} // namespace tav
