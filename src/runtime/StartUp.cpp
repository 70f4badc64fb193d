/*
 * Gathers what a run needs before its first form or report. That is the layered settings, the
 * Windows directory, and five page texts taken from sections of the primary text library.
 * readStartUp fails with a user-facing message when the first settings file or the library cannot
 * be read. applyTo then copies the result into a TAVRoutines object.
 */
#include "runtime/StartUp.h"

#include "platform/Files.h"
#include "textlib/LoadedLibrary.h"
#include "textlib/TAVRoutines.h"

namespace tav {

void StartUp::applyTo(TAVRoutines& tav) const
{
    tav.WindowsDir = windowsDir;
    // windowsDir ends in "/", so plain concatenation gives the library paths.
    tav.PrimaryLibraryFile = windowsDir + PrimaryLibraryName;
    tav.SecondLibraryFile = windowsDir + SecondLibraryName;
    // Reports start on the primary library.
    tav.TextLibrary = tav.PrimaryLibraryFile;
    tav.WebAddress = webAddress;
    tav.CopyrightNotice = copyrightNotice;
    tav.FooterText1 = footer1;
    tav.FooterText2 = footer2;
    tav.FooterText3 = footer3;
    tav.OrganisationName = settings.organisation;
    tav.FinePrintText = settings.finePrint;
}

std::optional<StartUp> readStartUp(
    Files& files, Environment& environment, const std::string& dataDir, std::string& failure)
{
    std::optional<Settings> settings
        = readSettingsFiles(files, settingsFiles(environment, dataDir, officeSettingsDir(dataDir)));
    // This happens only when the first settings file is unreadable, which is windir's Win.ini or
    // the data folder's.
    if (!settings) {
        failure = "This does not appear to be a Windows system.  Please contact tech support at our website.";
        return std::nullopt;
    }
    // The directory comes from the same windowsDir that settingsFiles used, so the libraries are
    // looked for beside the first Win.ini.
    StartUp start {std::move(*settings), tav::windowsDir(environment, dataDir), {}, {}, {}, {}, {}};
    const std::string library = start.windowsDir + PrimaryLibraryName;
    // Only readability is checked here; the sections themselves are read below.
    if (!files.canRead(library)) {
        failure = "Files are either missing or corrupted.  Please contact tech support.";
        return std::nullopt;
    }
    // Each text is its section's body lines joined, as a report reads it.
    LibraryCache libraries(files);
    // Each library section's body lines are appended to the field its key points at, with no
    // separator. A section that yields no lines leaves its text empty.
    for (auto [key, target] : {std::pair {"~158", &start.webAddress}, {"~161", &start.copyrightNotice},
             {"~162", &start.footer3}, {"~164", &start.footer2}, {"~165", &start.footer1}})
        for (const std::string& body : libraries.section(library, key))
            *target += body;
    return start;
}

} // namespace tav
