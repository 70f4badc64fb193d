#pragma once

#include "platform/HistoryStore.h"

#include <memory>
#include <string>

namespace tav {

// Both histories in a PostgreSQL database, through libpq. The connection is
// made on first use and made again after it broke.
class PostgresHistoryStore : public HistoryStore {
public:
    explicit PostgresHistoryStore(std::string uri);
    ~PostgresHistoryStore() override;

    std::string name(History history) const override;
    bool isDatabase() const override { return true; }
    std::unique_ptr<LineBlocks> lines(History history) override;
    std::unique_ptr<LineBlocks> linesFor(History history, std::string_view idKey) override;
    Result append(History history, const std::string& line) override;
    Result appendBatch(History history, const std::vector<std::string>& lines) override;

private:
    struct Connection;
    std::string m_uri;
    std::unique_ptr<Connection> m_connection;
};

} // namespace tav
