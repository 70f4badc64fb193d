// A stored text library over any bytes: the section scan, the unscrambling
// and unpacking must hold up against a damaged file.

#include "textlib/LibrarySource.h"
#include "textlib/LoadedLibrary.h"
#include "textlib/Scramble.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    const tav::LoadedLibrary library(stored);
    for (const char* key : {"~001", "~099", "~158", "~END"})
        (void)library.section(key);
    (void)tav::sectionBody(stored, "~001");
    std::string line(stored.substr(0, 200));
    tav::UnscrambleLine(line);
    (void)tav::unpackLibrary(stored);
    return 0;
}
