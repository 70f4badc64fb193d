/*
 * Reads a built library file under TAV_BUILD_DATA whole, as raw bytes, for page measurements.
 */
#include "support/PageMeasure.h"

#include <fstream>
#include <sstream>

namespace tav::test {

std::string builtLibrary(const char* name)
{
    std::ifstream in(std::string(TAV_BUILD_DATA) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace tav::test
