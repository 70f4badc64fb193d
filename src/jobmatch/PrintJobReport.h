#pragma once

#include "forms/Form.h"
#include "printform/ChartOption.h"
#include "printform/OutputOptions.h"
#include "records/HistoryRecord.h"

#include <optional>

namespace tav {

// The job match report's print form: prints the job last scored, from JOB.DAT.
class PrintJobReport : public Form {
public:
    explicit PrintJobReport(Program& program);
    void activate() override;
    // The invitation whose answers the report is of, when they came through
    // one: settled once the report is printed.
    std::string receivedKey = {};

    Label Label25 {*this, "Label25", "Job Name: "};
    Label Label1 {*this, "Label1"};
    OutputOptions output;
    ChartOption chart {*this};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print"};
    CommandButton cmdBack {*this, "cmdBack", "&Back to Response Form"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};
    CommandButton cmdMatchPerson {*this, "cmdMatchPerson", "M&atch a Person..."};
    Label lblPrintAnother {*this, "lblPrintAnother", "Print Another..."};

    // The fit page of the person against the job on the form, where the
    // output options send it, once the form is back in front.
    void matchPerson(const HistoryRecord& person) { m_matched = person; }

private:
    void print();
    void printFit(const HistoryRecord& person);

    std::optional<HistoryRecord> m_matched;
};

} // namespace tav
