#pragma once

#include "runtime/Settings.h"

#include <optional>
#include <string>

namespace tav {

class Environment;
class Files;
class TAVRoutines;

inline constexpr const char* PrimaryLibraryName = "Tavolin1.lib";
inline constexpr const char* SecondLibraryName = "Tavolin2.lib";

// What every run of the program reads as it starts, before its first form or
// report: the settings, the Windows directory the text libraries are in, and
// the texts every report page carries.
struct StartUp {
    Settings settings;
    std::string windowsDir; // ending in "/"
    std::string webAddress;
    std::string copyrightNotice;
    std::string footer1;
    std::string footer2;
    std::string footer3;

    // Gives the report routines their start-up values: the libraries, the
    // page texts, the organisation and the fine print.
    void applyTo(TAVRoutines& tav) const;
};

// Reads it. Nullopt when the settings or the primary library cannot be read,
// with `failure` saying so in the program's words.
std::optional<StartUp> readStartUp(
    Files& files, Environment& environment, const std::string& dataDir, std::string& failure);

} // namespace tav
