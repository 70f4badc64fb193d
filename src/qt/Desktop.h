#pragma once

#include "headless/Headless.h"

#include <string>

namespace tav {

// Opens the title page in a window and runs until the program ends.
// ownWorkFolder: the folder it chose to work in (named on the title page), or
// empty when it works where it was started.
int runDesktop(int argc, char** argv, const std::string& dataDir, const std::string& ownWorkFolder = {});

// The headless driver; with a PDF folder, every print job is also rendered to
// a PDF there exactly as the desktop program would.
int runHeadlessWithPdf(int argc, char** argv, const HeadlessOptions& options, const std::string& pdfDir);

// The headless driver; every print job also goes where Win.ini's Printer=
// sends the desktop program's jobs (a system printer, the default one, or a
// PDF), and where it went is told on standard error.
int runHeadlessToPrinter(int argc, char** argv, const HeadlessOptions& options);

} // namespace tav
