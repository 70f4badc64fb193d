/*
 * Builds the shared failure messages. Store failures take their text from fileNotStored or from
 * the store's notStored. An unreadable-history error is converted to Windows-1252, kept as given
 * when conversion fails, and followed by fixed advice.
 */
#include "questionnaire/Messages.h"

#include "codec/Cp1252.h"

namespace tav::messages {

std::string storeFailure(const std::string& file, const Result& result)
{
    return fileNotStored(file, result);
}

std::string storeFailure(const HistoryStore& store, History history, const Result& result)
{
    return store.notStored(history, result);
}

std::string historyUnreadable(const std::string& error)
{
    return utf8ToCp1252Lossy(error).value_or(error)
        + "  The person could not be looked up.  Please check that the history can be reached and try again.";
}

} // namespace tav::messages
