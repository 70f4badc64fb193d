// The Win.ini reader over any bytes.

#include "runtime/Settings.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)tav::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
