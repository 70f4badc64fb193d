#pragma once

#include "platform/Clock.h"
#include "qt/QtPrinter.h"

#include <string>

namespace tav {

// A printer for programs without a window (the headless driver, the import):
// every job becomes a PDF in one folder, named with the date the reports
// carry (today, mm-dd-yyyy, when one is fixed). Notes go to `note`.
struct PdfFolder {
    PdfFolder(const std::string& folder, const std::string& today, QtPrinter::Note note);

    SystemClock clock;
    QtPrinter printer;
};

// No window is shown and PDFs need only fonts: the offscreen platform, unless
// one or a display was chosen. Call before the Qt application is made.
void preferOffscreen();

} // namespace tav
