#pragma once

#include <string>

namespace tav {

class TAVRoutines;

enum class ReportOutput { Printer, Screen };

// One report from its first line to its end. Beginning it sets the output
// state every report starts from (where the output goes, a fresh line count,
// the library the sections come from, no file left open); finish() ends the
// print job or shows the screen report. A run that is not finished is
// finished when it goes, so no print job is ever left open.
class ReportRun {
public:
    ReportRun(TAVRoutines& tav, ReportOutput output, const std::string& library);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The person the page headings name.
    void setPerson(const std::string& id, const std::string& name);

    // False when the print job did not reach its printer: then nothing may be
    // reported as printed.
    [[nodiscard]] bool finish();

private:
    TAVRoutines& m_tav;
    bool m_finished = false;
};

// Prints a blank questionnaire, one library section after the page's top
// line, always on the printer. False when the job did not reach it.
[[nodiscard]] bool printBlankQuestionnaire(
    TAVRoutines& tav, const std::string& library, const std::string& key);

} // namespace tav
