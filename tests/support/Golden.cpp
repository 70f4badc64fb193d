/*
 * Compares test output with a stored golden file under TAV_TEST_DATA, or rewrites that file when
 * TAV_UPDATE_GOLDEN is "1", and builds plain library sources whose sections print their own keys.
 */
#include "support/Golden.h"

#include "textlib/LibrarySource.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {

void expectGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(TAV_TEST_DATA) + "/" + name;
    const char* update = std::getenv("TAV_UPDATE_GOLDEN");
    // Only the exact value "1" writes; the write is reported as a failure so such a run never
    // passes.
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        ADD_FAILURE() << "golden file written: " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << " (run with TAV_UPDATE_GOLDEN=1 to write it)";
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

std::string keyEchoLibrary(const std::string& library, const std::string& tag)
{
    std::string plain;
    for (const std::string& key : requiredKeys(library))
        plain += key + "\n[" + tag + key + "]\n";
    return plain;
}

} // namespace tav::test
