#pragma once

#include <string>

namespace tav::test {

// Compares text with the golden file tests/data/NAME. With TAV_UPDATE_GOLDEN=1
// in the environment the file is written instead (and the test fails, so that
// a refreshed golden file is always looked at before it is committed).
void expectGolden(const std::string& name, const std::string& actual);

// The plain source of a library in which every section of the given keys says
// its own key: "[~001]", or with a tag "[tag~001]", which tells the two
// libraries apart where their keys overlap.
std::string keyEchoLibrary(const std::string& library, const std::string& tag = "");

} // namespace tav::test
