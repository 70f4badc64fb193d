#pragma once

#include "batch/BatchCommands.h"

namespace tav {

// `tavolin import`, with each imported sheet's standard report rendered to a
// PDF in pdfDir when one is given (named as the desktop names its PDFs).
int runImportWithPdf(int argc, char** argv, ImportOptions options, const std::string& pdfDir);

} // namespace tav
