#pragma once

#include "platform/HistoryStore.h"
#include "platform/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace tav {

class PgConnection;

// The tables that hold the histories in a PostgreSQL database: "history" and
// "history2", one row a record in stored order (the identity column
// stored_order), each field in a column of its own, the first
// IdentifierLength characters of the identifier in id_key (indexed with the
// order), and the record's exact line without its line end in "line".

// The schema this program writes; schema_version holds a row for every
// version the database was brought to.
inline constexpr int SchemaVersion = 1;

const char* tableName(History history);

// Makes sure the database holds the tables of SchemaVersion: reads the
// version (all a role granted only SELECT and INSERT needs), and when the
// tables are missing or older creates or updates them in one transaction,
// under an advisory lock so that seats starting at once wait for each other.
// Fails on a newer schema than this program knows.
Result ensureSchema(PgConnection& connection);

// Takes the lock that appends to history hold until they commit, so that the
// stored order is the order of the commits and a reader always sees the
// history up to some record, never with a gap that fills later.
Result lockForAppending(PgConnection& connection, History history);

// COPY table (columns) FROM STDIN, the columns those rowOf gives.
const char* copyCommand(History history);
// The line (with or without its CR LF) as a row of COPY's text format with
// its "\n", or nullopt when the line is not one whole record of the history.
std::optional<std::string> rowOf(History history, std::string_view line);

// The lines whose id_key equals idKey (as $1), in stored order.
const char* linesForCommand(History history);
// Every line in stored order, as COPY's text format.
const char* listingCommand(History history);

} // namespace tav
