#pragma once

#include "support/Fakes.h"

#include <string>
#include <vector>

namespace tav::test {

// A printer that records the counted lines of every page as the page ends,
// whether the report breaks it or the output channel does after its 69th line.
// The program is built after its printer, so the printer is handed a pointer
// that is set once the program exists.
class PageMeasuringPrinter : public FakePrinter {
public:
    explicit PageMeasuringPrinter(TAVRoutines*& tav)
        : m_tav(tav)
    {
    }
    void print(int, const std::string&, bool) override {}
    void setFont(const std::string&, int) override {}
    void newPage() override { pages.push_back(m_tav->LineCount); }
    void endDocument() override {}
    std::vector<int> pages;

private:
    TAVRoutines*& m_tav;
};

// The bytes of a library file as the build made it ("Tavolin1.lib").
std::string builtLibrary(const char* name);

} // namespace tav::test
