/*
 * Sets up a program printing a stored library from memory onto a page-measuring printer, reads
 * built library files, and enumerates working records over letter mixes, strengths and stamina
 * levels.
 */
#include "support/PageLength.h"

#include <fstream>
#include <sstream>

namespace tav::test {

MeasuringProgram::MeasuringProgram(std::string storedLibrary)
{
    // The printer holds a reference to tavPointer, so it is set before startReport can print
    // anything.
    tavPointer = &program.tav();
    files.files["lib"] = std::move(storedLibrary);
    tav().TextLibrary = "lib";
    tav().startReport(ReportOutput::Printer, tav().TextLibrary);
}

std::string builtLibrary(const char* name)
{
    std::ifstream in(std::string(TAV_BUILD_DATA) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void forEveryProfile(
    const std::vector<std::array<int, 4>>& strengths, const std::function<void(const WorkingRecord&)>& visit)
{
    for (int mask = 0; mask < 16; ++mask) {
        if (mask == 0 || mask == 15)
            continue; // one side only never survives scoring
        std::string letters;
        for (int pair = 0; pair < 4; ++pair)
            letters += ((mask >> pair) & 1) ? "GSIU"[pair] : "CLEP"[pair];
        // Both lists start with "" so the greatest or secondary letter can also be none.
        std::vector<std::string> greatest {""}, secondary {""};
        for (char c : letters)
            (std::string("CLEP").find(c) != std::string::npos ? greatest : secondary)
                .push_back(std::string(1, c));
        // 4 for C and P, 3 for C and U, 2 for G and P, 1 for G and U.
        const long decision = letters[0] == 'C' ? (letters[3] == 'P' ? 4 : 3) : (letters[3] == 'P' ? 2 : 1);
        for (const auto& d : strengths) {
            std::string code;
            for (std::size_t pair = 0; pair < 4; ++pair)
                code += std::string(1, letters[pair]) + std::to_string(d[pair]);
            for (const auto& g : greatest)
                for (const auto& s : secondary)
                    for (long stamina = 1; stamina <= 4; ++stamina)
                        visit({"A PERSON", "123456789", "A JOB", {code, g, 1, s, 1, decision, stamina}});
        }
    }
}

} // namespace tav::test
