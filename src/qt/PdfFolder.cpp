/*
 * Builds a printer whose settings always name the PDF printer and the given folder, dating its
 * files by the struct's own clock; preferOffscreen picks Qt's offscreen platform.
 */
#include "qt/PdfFolder.h"

#include <QtGlobal>

namespace tav {

PdfFolder::PdfFolder(const std::string& folder, const std::string& today, QtPrinter::Note note)
    : printer(
        [folder] {
            Settings pdfOnly;
            pdfOnly.printer = "pdf";
            pdfOnly.pdfFolder = folder;
            return pdfOnly;
        },
        std::move(note), &clock)
{
    // An empty date fixes nothing on the clock.
    if (!today.empty())
        clock.fixDate(today);
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace tav
