#pragma once

#include "platform/HistoryStore.h"
#include "platform/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class PgConnection;

// The tables that hold the histories in a PostgreSQL database: "history" and
// "history2", one row a record in stored order (the identity column
// stored_order), each field in a column of its own, the first
// IdentifierLength characters of the identifier in id_key (indexed with the
// order), the record's exact line without its line end in "line", and the
// key its append gave it in append_key (unique; NULL in rows stored before
// version 3). The table "erasures" logs the erasures, and "invitations" holds
// the invitations (see PostgresInvitationStore.h).

// The layout this program writes; schema_version holds a row for every
// version the database was brought to: 1 the histories, 2 the erasure log,
// 3 the append keys, 4 the invitations. Besides, the owner's connection adds a trigram index on
// the lines of each history (history_line_words, history2_line_words) when
// the extension pg_trgm can be had, and goes without it otherwise.
inline constexpr int SchemaVersion = 4;

const char* tableName(History history);

// Makes sure the database holds the tables of SchemaVersion: reads the
// version (all a role granted only SELECT and INSERT needs), and when the
// tables are missing or older creates or updates them in one transaction,
// under an advisory lock so that seats starting at once wait for each other.
// Fails, saying what to do, on a newer layout than this program knows, and on
// one it must make or update with a role that may not.
Result ensureSchema(PgConnection& connection);
// Connects unless connected, then makes sure of the schema unless
// schemaReady says it was made sure of on this connection's store already.
Result readyWithSchema(PgConnection& connection, bool& schemaReady);
// A statement the server refused for want of a grant: the sentence that says
// the role may not do `doing`, and who gives grants; nullopt for any other
// failure.
std::optional<Result> grantRefusal(
    const PgConnection& connection, const Result& failure, const std::string& doing);

// The program's advisory locks: one key, and a number under it for each. The
// tables are made under Schema; a record goes into history under Primary and
// into history2 under Expanded, held to the end of the transaction; the word
// indexes are built under WordIndexes, a session's.
inline constexpr int AdvisoryLockKey = 20020315;
enum class AdvisoryLock { Schema = 0, Primary = 1, Expanded = 2, WordIndexes = 3 };
// The call of the server's `function` on a lock: "pg_advisory_xact_lock(20020315, 1)".
std::string advisoryLock(const char* function, AdvisoryLock lock);

// Takes the lock that appends to history hold until they commit, so that the
// stored order is the order of the commits and a reader always sees the
// history up to some record, never with a gap that fills later.
Result lockForAppending(PgConnection& connection, History history);

// A new append key: 128 random bits as a uuid's text, one for each of count
// lines; empty when the system gives no random bits.
std::vector<std::string> newAppendKeys(std::size_t count);

// COPY table (columns) FROM STDIN, the columns those rowOf gives.
const char* copyCommand(History history);
// The line (with or without its CR LF) and its append key as a row of COPY's
// text format with its "\n", or nullopt when the line is not one whole
// record of the history.
std::optional<std::string> rowOf(History history, std::string_view line, std::string_view appendKey);
// How many rows hold one of the append keys ($1, an array's text "{k,k}").
const char* keysStoredCommand(History history);

// The lines whose id_key equals idKey (as $1), in stored order.
const char* linesForCommand(History history);
// Every line in stored order, as COPY's text format.
const char* listingCommand(History history);

// The words of a search as LIKE patterns over the lines lower-cased in ASCII
// alone (the database's own case folding may differ from the records'): each
// ASCII letter lower-cased, LIKE's special characters escaped, and every
// other byte (a letter outside ASCII, which Windows-1252 folds differently)
// let through as "_". Only words with three ASCII letters or digits in a row
// are taken: a trigram index can look those up, and a shorter word may be in
// most lines, which the server would then sort rather than read in order.
std::vector<std::string> wordPatterns(const std::vector<std::string>& words);
// The lines that match every pattern, in stored order, as COPY's text format:
// the trigram index answers it where there is one.
std::string holdingCommand(History history, const std::vector<std::string>& patterns);

// Removes the rows evaluated before $1 (yyyy-mm-dd) whose evaluation_date is a
// date as the program reads one (mm-dd-yyyy, month 01-12, day 01-31), and
// gives how many went.
const char* eraseBeforeCommand(History history);

} // namespace tav
