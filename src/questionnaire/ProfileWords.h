#pragma once

#include <string>

namespace tav {

// How the reports and listings spell a profile's values.

// "Impulsive", "Feeling", "Fact/Feeling", "Factual", or empty.
std::string decisionWord(long decisionMethod);
// A number as a signed number with a blank for the plus sign: " 2", "-1".
std::string signedNumber(long value);

} // namespace tav
