#pragma once

#include "forms/Controls.h"
#include "report/ReportLines.h"

#include <memory>

namespace tav {

// The screen report's text box: multi-line and locked, it shows the lines of
// a report file without holding their text (a report may run to millions of
// lines). Its text() stays empty; lines() is what it shows.
class ReportBox : public TextBox {
public:
    ReportBox(Form& form, std::string name);

    // Shows these lines in place of any shown before.
    void showLines(ReportLines lines);
    const ReportLines& lines() const { return *m_lines; }
    // The same lines, for a front end that may outlive the form.
    std::shared_ptr<const ReportLines> sharedLines() const { return m_lines; }

private:
    std::shared_ptr<const ReportLines> m_lines;
};

} // namespace tav
