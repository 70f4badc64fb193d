// tavolin: the desktop program, or with --headless SCRIPT the same forms
// driven by a script without a window.

#include "qt/Desktop.h"

#include "headless/Headless.h"
#include "platform/Clock.h"
#include "platform/WorkFolder.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The build tree's data folder beside the program, else the one installed
// with it (PREFIX/share/tavolin beside PREFIX/bin), else the configured one.
std::string findDataDir(const char* argv0)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0, error);
    const fs::path beside = self.parent_path() / "share" / "tavolin";
    if (fs::exists(beside / "Tavolin1.lib", error))
        return beside.string() + "/";
    const fs::path installed = self.parent_path().parent_path() / "share" / "tavolin";
    if (fs::exists(installed / "Tavolin1.lib", error))
        return installed.string() + "/";
    return std::string(TAV_INSTALLED_DATA_DIR) + "/";
}

int usage()
{
    std::cerr
        << "usage: tavolin [--own-folder] [--headless SCRIPT [--today MM-DD-YYYY] [--pdf DIR | --print] "
           "[--no-report-font]]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    tav::HeadlessOptions options;
    options.dataDir = findDataDir(argv[0]);
    std::string pdfDir;
    bool headless = false;
    bool ownFolder = false;
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            const char* script = next();
            if (!script)
                return usage();
            headless = true;
            options.script = script;
        } else if (arg == "--today") {
            const char* date = next();
            if (!date || !tav::isDate(date))
                return usage();
            options.today = date;
        } else if (arg == "--pdf") {
            const char* dir = next();
            if (!dir)
                return usage();
            pdfDir = dir;
        } else if (arg == "--own-folder") {
            ownFolder = true;
        } else if (arg == "--print") {
            print = true;
        } else if (arg == "--no-report-font") {
            options.fontsMissing = true;
        } else {
            return usage();
        }
    }
    // A job goes to one place besides the transcript.
    if (print && !pdfDir.empty())
        return usage();
    if (headless && print)
        return tav::runHeadlessToPrinter(argc, argv, options);
    if (headless)
        return tav::runHeadlessWithPdf(argc, argv, options, pdfDir);
    std::string workFolder;
    if (ownFolder && (workFolder = tav::enterOwnWorkFolder(std::getenv("HOME"))).empty()) {
        std::cerr << "tavolin: the folder Tavolin in your home folder cannot be used\n";
        return 1;
    }
    return tav::runDesktop(argc, argv, options.dataDir, workFolder);
}
