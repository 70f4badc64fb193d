#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // How the screen a person answers a questionnaire on is shown: full
    // screen, or in a window when RespondentWindow=window.
    bool respondentFullScreen = true;
    // The address people reach `tavolin serve` at, which invitation links
    // begin with, and how many days a link answers (1 to 365).
    std::string serveAddress = "http://127.0.0.1:8470";
    int invitationDays = 14;
    // The certificate and private key `tavolin serve` answers HTTPS with;
    // without them it speaks plain HTTP (behind the office's proxy).
    std::string serveCertificate;
    std::string serveKey;
};

// Reads the [Tavolin] section of an INI text; other sections, comments (";" or
// "#") and unknown keys are ignored, and keys are matched without regard to case.
// The text may be UTF-8 (with or without a byte-order mark), UTF-16 with its
// mark, or Windows-1252, its lines ended by CR LF, LF or CR; the values are
// kept in Windows-1252.
Settings parseSettings(std::string_view ini);
// The same over settings read before: only the keys the text sets change.
void applySettings(Settings& settings, std::string_view ini);

class Environment;
class Files;

// The settings file, in the Windows directory.
inline constexpr const char* SettingsFileName = "Win.ini";

// The Windows directory, ending in "/": windir's value, or the program's own
// data folder (dataDir, ending in "/") when windir is unset or empty.
std::string windowsDir(Environment& environment, const std::string& dataDir);

// The office's settings folder of a program whose data folder is dataDir:
// /etc/tavolin/ for the installed program, empty for any other (a build tree).
std::string officeSettingsDir(const std::string& dataDir);

// The Win.ini files the settings come from, each read over the ones before:
// with windir set, its Win.ini alone, as ever; else the data folder's (the
// packaged defaults), then, given an office folder, the office's Win.ini
// there and the user's, $XDG_CONFIG_HOME/tavolin/Win.ini (~/.config when
// XDG_CONFIG_HOME is unset). The first must be there; the others may not be.
std::vector<std::string> settingsFiles(
    Environment& environment, const std::string& dataDir, const std::string& officeDir);
// The settings of those files; nullopt when the first cannot be read.
std::optional<Settings> readSettingsFiles(Files& files, const std::vector<std::string>& paths);

// The settings as the program reads them at start-up; the defaults when they
// cannot be read (a command run without the program's start-up).
Settings readSettings(Files& files, Environment& environment, const std::string& dataDir);

} // namespace tav
