#include "qt/Desktop.h"

#include <cstdio>

namespace tav {

int runDesktop(int, char**, const std::string&)
{
    std::fprintf(stderr, "tavolin: the desktop window is being built\n");
    return 1;
}

int runHeadlessWithPdf(int, char**, const HeadlessOptions& options, const std::string&)
{
    return runHeadless(options, nullptr);
}

} // namespace tav
