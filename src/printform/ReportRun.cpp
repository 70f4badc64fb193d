/*
 * Wraps one report between startReport and FinishReport, and gives print forms helpers that finish
 * a run and show the outcome on a button caption. A run that was never finished is finished by its
 * destructor, which discards the result.
 */
#include "printform/ReportRun.h"

#include "forms/Controls.h"
#include "printform/OutputOptions.h"
#include "questionnaire/Messages.h"
#include "textlib/TAVRoutines.h"

namespace tav {

ReportRun::ReportRun(TAVRoutines& tav, ReportOutput output, const std::string& library, std::string report)
    : m_tav(tav)
    , m_report(std::move(report))
{
    m_tav.startReport(output, library);
}

ReportRun::ReportRun(
    TAVRoutines& tav, const OutputOptions& output, const std::string& library, std::string report)
    : ReportRun(tav, output.output(), library, std::move(report))
{
    m_lastPageFirst = output.reverse();
}

ReportRun::~ReportRun()
{
    if (!m_finished)
        (void)finish();
}

void ReportRun::setPerson(const std::string& id, const std::string& name)
{
    m_tav.setPerson(id, name);
    m_subject = name;
}

bool ReportRun::finish()
{
    // The run is marked before finishing, so the destructor never finishes it a second time, even
    // when FinishReport fails.
    m_finished = true;
    // Only a printer job is named; a screen report (PrintToScreen() == 1) gets no job name.
    if (m_tav.PrintToScreen() != 1)
        m_tav.nameJob(m_subject, m_report, m_lastPageFirst);
    return m_tav.FinishReport();
}

bool ReportRun::toScreen() const
{
    return m_tav.PrintToScreen() == 1;
}

bool showPrinted(ReportRun& run, CommandButton& printButton, const char* printedCaption)
{
    const bool printed = run.finish();
    printButton.setCaption(printed ? printedCaption : "&Print");
    return printed;
}

bool showPrinted(
    ReportRun& run, CommandButton& printButton, const std::function<void()>& printed, UnderViewer underViewer)
{
    // For a screen report with the form already in its after state, the caption and printed() come
    // before finish(), so the viewer opens over the final form. Nothing is undone if finish() then
    // fails.
    if (underViewer == UnderViewer::AsAfter && run.toScreen()) {
        printButton.setCaption("&Printed!");
        printed();
        return run.finish();
    }
    if (!showPrinted(run, printButton))
        return false;
    printed();
    return true;
}

bool printBlankForm(CommandButton& button, const std::string& ownCaption, TAVRoutines& tav,
    const std::string& library, const std::function<void()>& page)
{
    button.setCaption("   Printing...");
    ReportRun run(tav, ReportOutput::Printer, library, "Blank");
    page();
    const bool printed = run.finish();
    button.setCaption(printed ? captions::PrintAnotherBlankForm : ownCaption);
    return printed;
}

bool printBlankQuestionnaire(
    CommandButton& button, TAVRoutines& tav, const std::string& library, const std::string& key)
{
    return printBlankForm(button, captions::PrintBlankForm, tav, library, [&tav, &key] {
        tav.BeginReportPage();
        tav.section(key);
    });
}

} // namespace tav
