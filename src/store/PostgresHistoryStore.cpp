#include "store/PostgresHistoryStore.h"

namespace tav {

// Placeholder until the libpq store lands: every call fails.
struct PostgresHistoryStore::Connection { };

PostgresHistoryStore::PostgresHistoryStore(std::string uri)
    : m_uri(std::move(uri))
{
}

PostgresHistoryStore::~PostgresHistoryStore() = default;

std::string PostgresHistoryStore::name(History history) const
{
    return std::string(history == History::Primary ? "history" : "history2") + " in the database";
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::lines(History)
{
    return nullptr;
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::linesFor(History, std::string_view)
{
    return nullptr;
}

Result PostgresHistoryStore::append(History, const std::string&)
{
    return Result::failure("not built yet");
}

Result PostgresHistoryStore::appendBatch(History, const std::vector<std::string>&)
{
    return Result::failure("not built yet");
}

} // namespace tav
