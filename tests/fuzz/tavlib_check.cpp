// tavlib check and pack over any plain source.

#include "textlib/LibrarySource.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view plain(reinterpret_cast<const char*>(data), size);
    (void)tav::checkLibrary(plain, tav::requiredKeys("primary"));
    (void)tav::packLibrary(plain);
    return 0;
}
