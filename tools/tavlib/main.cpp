// tavlib: prepares the text library files from their plain sources.
//   tavlib pack PLAIN OUT                     PLAIN: a file, or a folder of *.txt
//   tavlib unpack LIB                         plain text to standard output
//   tavlib check PLAIN --library primary|second

#include "textlib/LibrarySource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads a whole file in binary mode, so line ends stay as they are. Returns false when the file
// cannot be opened.
bool readFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// A folder's *.txt files, in name order, each ending with a line end.
bool readPlain(const fs::path& source, std::string& out)
{
    // A single file is read as it is, with no line end added.
    if (!fs::is_directory(source))
        return readFile(source, out);
    std::vector<fs::path> files;
    // Only regular files ending in .txt count, and subfolders are skipped. Sorting the paths joins
    // the files in the same order whatever order the directory lists them in.
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string part;
        if (!readFile(file, part))
            return false;
        // A part without a final line end gets one, so its last line cannot run into the first
        // line of the next file.
        if (!part.empty() && part.back() != '\n')
            part += '\n';
        out += part;
    }
    return true;
}

// Exit code 2 marks wrong arguments, apart from 1 for a run that failed.
int usage()
{
    std::cerr
        << "usage: tavlib pack PLAIN OUT | tavlib unpack LIB | tavlib check PLAIN --library primary|second\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments after the program name. Each command takes a fixed count, and any other shape
    // falls through to usage.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const std::string& command = args[0];
    if (command == "pack" && args.size() == 3) {
        std::string plain;
        if (!readPlain(args[1], plain)) {
            std::cerr << "tavlib: cannot read " << args[1] << '\n';
            return 1;
        }
        // The source path is passed in so that each error names it along with the line, as in
        // "src.txt:3: ...".
        auto packed = tav::packLibrary(plain, args[1]);
        for (const auto& error : packed.errors)
            std::cerr << "tavlib: " << error << '\n';
        // All errors are printed first, then any error stops the run before anything is written.
        if (!packed.ok())
            return 1;
        const fs::path out = args[2];
        // The library is written to OUT.new and renamed over OUT only after the flush succeeds, so
        // a failed write never replaces an existing OUT.
        const fs::path temporary = out.string() + ".new";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << packed.stored;
            if (!file.flush()) {
                std::cerr << "tavlib: cannot write " << out << '\n';
                return 1;
            }
        }
        fs::rename(temporary, out);
        return 0;
    }
    if (command == "unpack" && args.size() == 2) {
        std::string stored;
        if (!readFile(args[1], stored)) {
            std::cerr << "tavlib: cannot read " << args[1] << '\n';
            return 1;
        }
        // The unpacked text goes to standard output unchanged, with no check run on it.
        std::cout << tav::unpackLibrary(stored);
        return 0;
    }
    if (command == "check" && args.size() == 4 && args[2] == "--library"
        && (args[3] == "primary" || args[3] == "second")) {
        std::string plain;
        if (!readPlain(args[1], plain)) {
            std::cerr << "tavlib: cannot read " << args[1] << '\n';
            return 1;
        }
        // The --library choice picks the list of sections the source must hold.
        auto problems = tav::checkLibrary(plain, tav::requiredKeys(args[3]), args[1]);
        for (const auto& problem : problems)
            std::cout << problem << '\n';
        // Problems go to standard output, followed by their count, and the exit code is 1.
        if (!problems.empty()) {
            std::cout << problems.size() << " problem(s)\n";
            return 1;
        }
        std::cout << args[1] << ": " << tav::requiredKeys(args[3]).size()
                  << " required sections present, no problems\n";
        return 0;
    }
    return usage();
}
