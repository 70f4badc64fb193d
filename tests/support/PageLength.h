#pragma once

#include "app/StandardForms.h"
#include "records/HistoryRecord.h"
#include "support/Fakes.h"
#include "textlib/TAVRoutines.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tav::test {

// Records the counted lines of every page as the page ends, and of the last
// as the document ends (without a page break of its own).
class PageMeasuringPrinter : public FakePrinter {
public:
    explicit PageMeasuringPrinter(TAVRoutines*& tav)
        : m_tav(tav)
    {
    }
    void print(int, const std::string&, bool) override { }
    void setFont(const std::string&, int) override { }
    void newPage() override { pages.push_back(m_tav->LineCount()); }
    bool endDocument() override
    {
        linesAtEnd = m_tav->LineCount();
        return true;
    }
    std::vector<int> pages;
    int linesAtEnd = -1;

private:
    TAVRoutines*& m_tav;
};

// A program on fakes whose printer measures pages: it prints on paper from a
// library kept in memory as "lib" (its stored, packed bytes).
struct MeasuringProgram {
    explicit MeasuringProgram(std::string storedLibrary);
    TAVRoutines& tav() { return program.tav(); }

    TAVRoutines* tavPointer = nullptr;
    PageMeasuringPrinter printer {tavPointer};
    FakeUi ui;
    MemoryFiles files;
    FixedClock clock;
    FakeEnvironment environment;
    Program program {{ui, printer, files, clock, environment, "data/"}, standardForms()};
};

// A library as the build made it from data/ ("Tavolin1.lib"); empty if absent.
std::string builtLibrary(const char* name);

// Every profile the scoring can produce, and some it cannot: each mix of
// letters with both sides present, the greatest letter one of the code's left
// letters or none, the secondary one of its right letters or none, each
// stamina level, and the code's digits from strengths.
void forEveryProfile(
    const std::vector<std::array<int, 4>>& strengths, const std::function<void(const WorkingRecord&)>& visit);

} // namespace tav::test
