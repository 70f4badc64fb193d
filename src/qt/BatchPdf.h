#pragma once

#include "batch/BatchCommands.h"
#include "batch/FitCommand.h"

namespace tav {

// `tavolin import`, with each imported sheet's standard report rendered to a
// PDF in pdfDir when one is given (named as the desktop names its PDFs).
int runImportWithPdf(int argc, char** argv, ImportOptions options, const std::string& pdfDir);

// `tavolin fit`, its page rendered to a PDF in pdfDir when one is given.
int runFitWithPdf(int argc, char** argv, const FitOptions& options, const std::string& dataDir,
    const std::string& pdfDir, const std::string& today);

} // namespace tav
