#pragma once

#include "batch/BatchCommands.h"
#include "batch/FitCommand.h"

#include <functional>
#include <optional>
#include <string>

namespace tav {

// The data folder of the program at `self` (its path, as /proc/self/exe names
// it): the build tree's beside it, else the one installed with it (the nearest
// PREFIX/share/tavolin above it), else `configured`. Ends with "/".
std::string findDataDir(const std::string& self, const std::string& configured);

// The path of the running program, else argv0 made absolute.
std::string runningProgram(const char* argv0);

// Prints how the program is called on standard error; returns 2.
int usage();

// What a command takes besides the options it shares: argv[i] (and its value,
// moving i past it); false for an argument it does not know.
using OwnOption = std::function<bool(const std::string& arg, int& i)>;

// Reads argv from `first` on. --today DATE and --pdf DIR, which the headless
// driver and the import share, go to today and pdfDir (the date as given:
// see refuseDate); every other argument to own. False when an argument is not
// known or lacks its value.
bool readOptions(
    int argc, char** argv, int first, std::string& today, std::string& pdfDir, const OwnOption& own);

// A --today that is set and is no date: says why on standard error and gives
// the status of a refused argument (2); nullopt when the date may be used.
std::optional<int> refuseDate(const std::string& today);

// What `tavolin import` was asked: nullopt when the arguments are not its.
struct ImportCall {
    ImportOptions options;
    std::string pdfDir;
};
std::optional<ImportCall> readImportCall(int argc, char** argv);

// What `tavolin fit` was asked: nullopt when the arguments are not its.
struct FitCall {
    FitOptions options;
    std::string pdfDir;
    std::string today;
};
std::optional<FitCall> readFitCall(int argc, char** argv);

// Runs the subcommand argv[1] names, from the one table of them, when it
// needs no window system (every one but the import and the fit page printed
// as PDFs): the exit status, or nullopt when argv[1] names no subcommand or
// one the desktop part must run. The data folder is looked up only for them.
std::optional<int> runCommand(int argc, char** argv, const std::function<std::string()>& dataDir);

} // namespace tav
