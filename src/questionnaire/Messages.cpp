#include "questionnaire/Messages.h"

namespace tav::messages {

std::string storeFailure(const std::string& file, const Result& result)
{
    return "The file " + file + " could not be written (" + result.error()
        + ").  Nothing was stored.  Please check the disk and try again.";
}

} // namespace tav::messages
