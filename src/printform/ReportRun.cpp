#include "printform/ReportRun.h"

#include "textlib/TAVRoutines.h"

namespace tav {

ReportRun::ReportRun(TAVRoutines& tav, ReportOutput output, const std::string& library)
    : m_tav(tav)
{
    m_tav.PrintToScreen = output == ReportOutput::Screen ? 1 : 0;
    m_tav.LineCount = 0;
    m_tav.TextLibrary = library;
    m_tav.CloseAllFiles();
}

ReportRun::~ReportRun()
{
    if (!m_finished)
        (void)finish();
}

void ReportRun::setPerson(const std::string& id, const std::string& name)
{
    m_tav.PersonId = id;
    m_tav.PersonName = name;
}

bool ReportRun::finish()
{
    m_finished = true;
    return m_tav.FinishReport();
}

bool printBlankQuestionnaire(TAVRoutines& tav, const std::string& library, const std::string& key)
{
    ReportRun run(tav, ReportOutput::Printer, library);
    tav.BeginReportPage();
    tav.section(key);
    return run.finish();
}

} // namespace tav
