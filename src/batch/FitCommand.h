#pragma once

#include "batch/BatchCommands.h"

#include <ostream>
#include <string>

namespace tav {

class Printer;

struct FitOptions {
    std::string identifier;
    // The job's profile: JOB.DAT, or a file in its format.
    std::string jobFile = "JOB.DAT";
    bool json = false;
};

// `tavolin fit IDENTIFIER [--job FILE] [--pdf DIR] [--json] [--today
// MM-DD-YYYY]`: the person's latest primary evaluation against the job, as
// the fit page's screen text on out, as a print job on pdf (a printer that
// writes PDFs) when one is given, or as one JSON object with --json. 0 when
// done, 1 when the person or the job profile is missing (a job file whose
// code is not a profile holds none), 2 on any other error.
int runFit(
    const FitOptions& options, const BatchPorts& ports, Printer* pdf, std::ostream& out, std::ostream& err);

} // namespace tav
