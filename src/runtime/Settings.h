#pragma once

#include <string>
#include <string_view>

namespace tav {

// Whether answer sheets are keyed twice: never, when the operator ticks it
// for a sheet, or always.
enum class Verification { Off, Optional, Required };

// The [Tavolin] section of Win.ini. Missing keys keep these defaults.
struct Settings {
    std::string organisation = "Tavolin Evaluations";
    std::string finePrint = "Confidential: for the person named and authorised staff only.";
    // A system printer name, "default" (the system's default printer, else PDF)
    // or "pdf" (always PDF).
    std::string printer = "default";
    // Where PDF print jobs go, relative to the current directory.
    std::string pdfFolder = "Reports";
    // Where History and History2 live: empty for the current folder, a folder
    // (absolute, or relative to the current folder), or a postgresql:// URI.
    std::string history;
    // How many years evaluations are kept: older ones are offered for
    // erasure at start-up, once a day. 0 keeps them for ever.
    int retentionYears = 0;
    // "off", "optional" or "required"; anything else is off.
    Verification verification = Verification::Off;
};

// Reads the [Tavolin] section of an INI text; other sections, comments (";" or
// "#") and unknown keys are ignored, and keys are matched without regard to case.
// The text may be UTF-8 (with or without a byte-order mark), UTF-16 with its
// mark, or Windows-1252, its lines ended by CR LF, LF or CR; the values are
// kept in Windows-1252.
Settings parseSettings(std::string_view ini);

class Environment;
class Files;

// The settings file, in the Windows directory.
inline constexpr const char* SettingsFileName = "Win.ini";

// The Windows directory, ending in "/": windir's value, or the program's own
// data folder (dataDir, ending in "/") when windir is unset or empty.
std::string windowsDir(Environment& environment, const std::string& dataDir);

// The settings of the Win.ini in the Windows directory; the defaults when it
// cannot be read (a command run without the program's start-up).
Settings readSettings(Files& files, Environment& environment, const std::string& dataDir);

} // namespace tav
