#include "questionnaire/Messages.h"

#include "platform/Cp1252.h"

namespace tav::messages {

std::string storeFailure(const std::string& file, const Result& result)
{
    // A permission is no full disk: the one who can grant it is named instead.
    const bool permission = result.error().find("Permission denied") != std::string::npos;
    return "The file " + file + " could not be written (" + result.error() + ").  Nothing was stored.  "
        + (permission ? "Please ask whoever manages the folder for access and try again."
                      : "Please check the disk and try again.");
}

std::string storeFailure(const HistoryStore& store, History history, const Result& result)
{
    if (!store.isDatabase())
        return storeFailure(store.name(history), result);
    // A commit the database never confirmed may have stored the record: the
    // store's own words say what to do, and "nothing was stored" would lie.
    if (result.error().find("cannot be known") != std::string::npos)
        return "The evaluation may or may not be stored in " + store.name(history) + ": " + result.error();
    return "The evaluation could not be stored in " + store.name(history) + " (" + result.error()
        + ").  Nothing was stored.  Please check the connection to the database and try again.";
}

std::string historyUnreadable(const std::string& error)
{
    return utf8ToCp1252Lossy(error).value_or(error)
        + "  The person could not be looked up.  Please check that the history can be reached and try again.";
}

} // namespace tav::messages
