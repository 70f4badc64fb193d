#include "questionnaire/Messages.h"

namespace tav::messages {

std::string storeFailure(const std::string& file, const Result& result)
{
    return "The file " + file + " could not be written (" + result.error()
        + ").  Nothing was stored.  Please check the disk and try again.";
}

std::string storeFailure(const HistoryStore& store, History history, const Result& result)
{
    if (!store.isDatabase())
        return storeFailure(store.name(history), result);
    return "The evaluation could not be stored in " + store.name(history) + " (" + result.error()
        + ").  Nothing was stored.  Please check the connection to the database and try again.";
}

} // namespace tav::messages
