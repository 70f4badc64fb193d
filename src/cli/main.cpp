// tavolin: the subcommands run here, without loading the window system, all
// but those that print PDFs (`import --pdf`, `fit --pdf`); those, the
// desktop and --headless are the desktop part's, which this program becomes.

#include "cli/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// The desktop part: beside this program in the build tree, else where it is
// installed with it (PREFIX/libexec/tavolin beside PREFIX/bin), else the
// configured place.
std::string desktopProgram(const std::string& self)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program(self);
    const fs::path beside = program.parent_path() / "tavolin-desktop";
    if (fs::exists(beside, error))
        return beside.string();
    const fs::path installed
        = program.parent_path().parent_path() / "libexec" / "tavolin" / "tavolin-desktop";
    if (fs::exists(installed, error))
        return installed.string();
    return TAV_INSTALLED_DESKTOP_PROGRAM;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "tavolin " << TAV_VERSION << '\n';
        return 0;
    }
    const std::string self = tav::runningProgram(argv[0]);
    if (const auto status
        = tav::runCommand(argc, argv, [&self] { return tav::findDataDir(self, TAV_INSTALLED_DATA_DIR); }))
        return *status;
    const std::string desktop = desktopProgram(self);
    ::execv(desktop.c_str(), argv);
    std::cerr << "tavolin: cannot start " << desktop << ": " << std::strerror(errno) << '\n';
    return 2;
}
