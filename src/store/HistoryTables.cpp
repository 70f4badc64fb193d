#include "store/HistoryTables.h"

#include "codec/RecordCodec.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "records/Identifier.h"
#include "store/PgConnection.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <sys/random.h>

namespace tav {
namespace {

    // Migrations[v] brings a database from version v to v + 1 (0: none yet).
    // Identity columns GENERATED ALWAYS need no grant on their sequence, so
    // INSERT alone lets a role append; id_key compares bytes ("C"), as the
    // files' lookups do. The erasure log may be there already: erasures made
    // it before it had a version of its own.
    const char* const Migrations[] = {
        R"sql(
CREATE TABLE schema_version (
    version integer PRIMARY KEY,
    applied timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE history (
    stored_order bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id_key text COLLATE "C" NOT NULL,
    person_id text NOT NULL,
    clep_code text NOT NULL,
    greatest_letter text NOT NULL,
    greatest_strength smallint NOT NULL,
    secondary_letter text NOT NULL,
    secondary_strength smallint NOT NULL,
    decision_method smallint NOT NULL,
    stamina_level smallint NOT NULL,
    evaluation_date text NOT NULL,
    person_name text NOT NULL,
    job_title text NOT NULL,
    line text NOT NULL
);
CREATE INDEX history_key ON history (id_key, stored_order);
CREATE TABLE history2 (
    stored_order bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id_key text COLLATE "C" NOT NULL,
    person_id text NOT NULL,
    expanded_code text NOT NULL,
    expanded_greatest text NOT NULL,
    expanded_secondary text NOT NULL,
    evaluation_date text NOT NULL,
    person_name text NOT NULL,
    line text NOT NULL
);
CREATE INDEX history2_key ON history2 (id_key, stored_order);
)sql",
        R"sql(
CREATE TABLE IF NOT EXISTS erasures (
    erased_at timestamp NOT NULL,
    asked text NOT NULL,
    primary_removed bigint NOT NULL,
    expanded_removed bigint NOT NULL
);
)sql",
        R"sql(
ALTER TABLE history ADD COLUMN append_key uuid;
CREATE UNIQUE INDEX history_append_key ON history (append_key);
ALTER TABLE history2 ADD COLUMN append_key uuid;
CREATE UNIQUE INDEX history2_append_key ON history2 (append_key);
)sql",
        R"sql(
CREATE TABLE invitations (
    key text COLLATE "C" PRIMARY KEY CHECK (key ~ '^[0-9a-f]{64}$'),
    form text NOT NULL,
    identifier text NOT NULL,
    name text NOT NULL,
    job text NOT NULL,
    made text NOT NULL,
    expires text NOT NULL,
    received text,
    answers smallint[],
    CHECK ((received IS NULL) = (answers IS NULL))
);
)sql",
    };
    static_assert(std::size(Migrations) == SchemaVersion);

    // Work on the tables that takes long on a large history (an index over
    // every row) waits this many times the time limit.
    constexpr int IndexingTimes = 10;

    struct SchemaState {
        // 0 when the database holds no schema_version yet.
        int version = 0;
        // Whether the connection's role owns the histories and the trigram
        // indexes are not there.
        bool wordIndexMissing = false;
    };

    std::optional<SchemaState> schemaState(PgConnection& connection, Result& outcome)
    {
        // pg_class itself, read as of now: to_regclass() may answer from a
        // cache that has not yet seen the tables another seat just made.
        PgResult state = connection.query(R"sql(
SELECT EXISTS (SELECT FROM pg_catalog.pg_class WHERE relname = 'schema_version' AND relnamespace = ns),
    EXISTS (SELECT FROM pg_catalog.pg_class c WHERE relname = 'history' AND relnamespace = ns
            AND pg_has_role(c.relowner, 'USAGE'))
        AND (SELECT count(*) FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid
            WHERE c.relname IN ('history_line_words', 'history2_line_words') AND c.relnamespace = ns
            AND i.indisvalid) < 2
FROM (SELECT oid AS ns FROM pg_catalog.pg_namespace WHERE nspname = current_schema()) AS here
)sql",
            {}, outcome);
        if (!outcome)
            return std::nullopt;
        SchemaState found;
        if (PQntuples(state.get()) == 0 || std::string_view(PQgetvalue(state.get(), 0, 0)) != "t")
            return found;
        found.wordIndexMissing = std::string_view(PQgetvalue(state.get(), 0, 1)) == "t";
        PgResult version
            = connection.query("SELECT coalesce(max(version), 0) FROM schema_version", {}, outcome);
        if (!outcome)
            return std::nullopt;
        found.version = std::atoi(PQgetvalue(version.get(), 0, 0));
        return found;
    }

    // Why the tables could not be made or brought up to date.
    Result unmade(PgConnection& connection, int version, const Result& failure)
    {
        // The connection's own failures say what happened, naming the database.
        if (connection.failureState().empty())
            return failure;
        const std::string database = connection.database();
        if (connection.failureState() == "42501") {
            const std::string role = connection.role().empty() ? "of this connection" : connection.role();
            return Result::failure(version == 0
                    ? capitalised(database) + " holds no history tables yet, and the role " + role
                        + " may not create them (" + failure.error()
                        + "): run Tavolin once as the database's owner."
                    : capitalised(database) + " holds the history tables of an older Tavolin (version "
                        + std::to_string(version) + "), and the role " + role
                        + " may not bring them to version " + std::to_string(SchemaVersion) + " ("
                        + failure.error() + "): run Tavolin once as the database's owner.");
        }
        return Result::failure(
            "The history tables of " + database + " could not be made: " + failure.error());
    }

    Result migrate(PgConnection& connection)
    {
        LongerTimeLimit longer(connection, IndexingTimes);
        const std::string schemaLock
            = "BEGIN; SELECT " + advisoryLock("pg_advisory_xact_lock", AdvisoryLock::Schema);
        if (Result locked = connection.run(schemaLock.c_str(), PGRES_TUPLES_OK); !locked)
            return unmade(connection, 0, locked);
        // Another seat may have done it while this one waited for the lock.
        Result outcome = Result::success();
        const auto state = schemaState(connection, outcome);
        const int from = state ? state->version : 0;
        for (int v = from; outcome && v < SchemaVersion; ++v) {
            outcome = connection.run(Migrations[v]);
            if (outcome)
                outcome = connection.run(
                    ("INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ")").c_str());
        }
        if (outcome)
            outcome = connection.run("COMMIT");
        if (!outcome) {
            const Result why = unmade(connection, from, outcome);
            connection.rollback();
            return why;
        }
        return Result::success();
    }

    // The trigram indexes that let a search read only the lines that may
    // hold its words. Without pg_trgm, or without the right to create it,
    // searches read every line as before: nothing fails, and a later run
    // may add them. The patterns of wordPatterns() are matched against
    // lower(line COLLATE "C"), so the index is over the same expression.
    // Built concurrently, since over an office's history it takes a minute
    // or more, in which seats go on appending. An owner that finds another
    // building them leaves it to that one: waiting for its lock would hold
    // a snapshot that the build itself waits for.
    void addWordIndexes(PgConnection& connection)
    {
        LongerTimeLimit longer(connection, IndexingTimes);
        Result locked = Result::success();
        const PgResult lock = connection.query(
            ("SELECT " + advisoryLock("pg_try_advisory_lock", AdvisoryLock::WordIndexes)).c_str(), {},
            locked);
        if (!locked || std::string_view(PQgetvalue(lock.get(), 0, 0)) != "t")
            return;
        Result outcome = connection.run("CREATE EXTENSION IF NOT EXISTS pg_trgm");
        for (const std::string table : {"history", "history2"}) {
            const std::string index = table + "_line_words";
            // A build cut short leaves its index behind, invalid: unused,
            // and never built again unless it goes.
            const std::string dropInvalid
                = "DO $$ BEGIN IF EXISTS (SELECT FROM pg_catalog.pg_index i JOIN "
                  "pg_catalog.pg_class c ON c.oid = i.indexrelid WHERE c.relname = '"
                + index + "' AND NOT i.indisvalid) THEN DROP INDEX " + index + "; END IF; END $$";
            const std::string create = "CREATE INDEX CONCURRENTLY IF NOT EXISTS " + index + " ON " + table
                + " USING gin (lower(line COLLATE \"C\") gin_trgm_ops)";
            if (outcome)
                outcome = connection.run(dropInvalid.c_str());
            if (outcome)
                outcome = connection.run(create.c_str());
        }
        if (connection.isOpen())
            (void)connection.run(
                ("SELECT " + advisoryLock("pg_advisory_unlock", AdvisoryLock::WordIndexes)).c_str(),
                PGRES_TUPLES_OK);
    }

    // A row in COPY's text format: fields apart by tabs, a backslash and a
    // tab inside a field escaped.
    class CopyRow {
    public:
        CopyRow& add(std::string_view field)
        {
            if (m_fields++ > 0)
                m_row += '\t';
            for (char c : field) {
                if (c == '\\')
                    m_row += "\\\\";
                else if (c == '\t')
                    m_row += "\\t";
                else
                    m_row += c;
            }
            return *this;
        }
        CopyRow& add(long number) { return add(std::to_string(number)); }
        std::string finish() { return m_row + '\n'; }

    private:
        std::string m_row;
        int m_fields = 0;
    };

    std::string_view key(std::string_view personId)
    {
        return personId.substr(0, IdentifierLength);
    }

    std::optional<std::string> historyRow(std::string_view line, std::string_view appendKey)
    {
        const auto record = HistoryRecord::decode(line);
        if (!record)
            return std::nullopt;
        const Profile& p = record->profile;
        return CopyRow()
            .add(key(record->PersonId))
            .add(record->PersonId)
            .add(p.ClepCode)
            .add(p.GreatestLetter)
            .add(p.GreatestStrength)
            .add(p.SecondaryLetter)
            .add(p.SecondaryStrength)
            .add(p.DecisionMethod)
            .add(p.StaminaLevel)
            .add(record->EvaluationDate)
            .add(record->PersonName)
            .add(record->JobTitle)
            .add(line)
            .add(appendKey)
            .finish();
    }

    std::optional<std::string> expandedRow(std::string_view line, std::string_view appendKey)
    {
        const auto record = ExpandedRecord::decode(line);
        if (!record)
            return std::nullopt;
        const ExpandedResult& r = record->result;
        return CopyRow()
            .add(key(record->PersonId))
            .add(record->PersonId)
            .add(r.ExpandedCode)
            .add(r.ExpandedGreatest)
            .add(r.ExpandedSecondary)
            .add(record->EvaluationDate)
            .add(record->PersonName)
            .add(line)
            .add(appendKey)
            .finish();
    }

    // A text of ASCII characters as an SQL literal that reads the same
    // whatever standard_conforming_strings says.
    std::string sqlText(std::string_view text)
    {
        std::string literal = "E'";
        for (char c : text) {
            if (c == '\'' || c == '\\')
                literal += c;
            literal += c;
        }
        return literal + "'";
    }

} // namespace

const char* tableName(History history)
{
    return history == History::Primary ? "history" : "history2";
}

Result ensureSchema(PgConnection& connection)
{
    Result outcome = Result::success();
    auto state = schemaState(connection, outcome);
    if (!outcome)
        return outcome;
    if (state->version > SchemaVersion)
        return Result::failure(capitalised(connection.database()) + " was brought to a newer layout (version "
            + std::to_string(state->version) + ") by a newer Tavolin; this one knows version "
            + std::to_string(SchemaVersion) + ". Update Tavolin on this seat.");
    if (state->version < SchemaVersion) {
        if (Result migrated = migrate(connection); !migrated)
            return migrated;
        state = schemaState(connection, outcome);
        if (!outcome)
            return outcome;
    }
    if (state->wordIndexMissing) {
        addWordIndexes(connection);
        // A connection the indexing ended (its time ran out) is made again.
        return connection.open();
    }
    return Result::success();
}

std::string advisoryLock(const char* function, AdvisoryLock lock)
{
    return std::string(function) + "(" + std::to_string(AdvisoryLockKey) + ", "
        + std::to_string(static_cast<int>(lock)) + ")";
}

Result lockForAppending(PgConnection& connection, History history)
{
    const AdvisoryLock lock = history == History::Primary ? AdvisoryLock::Primary : AdvisoryLock::Expanded;
    return connection.run(
        ("BEGIN; SELECT " + advisoryLock("pg_advisory_xact_lock", lock)).c_str(), PGRES_TUPLES_OK);
}

std::vector<std::string> newAppendKeys(std::size_t count)
{
    std::vector<unsigned char> bits(count * 16);
    for (std::size_t got = 0; got < bits.size();) {
        const ssize_t read = getrandom(bits.data() + got, bits.size() - got, 0);
        if (read <= 0)
            return {};
        got += static_cast<std::size_t>(read);
    }
    static const char Hex[] = "0123456789abcdef";
    std::vector<std::string> keys(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::string& key = keys[k];
        for (std::size_t i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                key += '-';
            key += Hex[bits[k * 16 + i] >> 4];
            key += Hex[bits[k * 16 + i] & 15];
        }
    }
    return keys;
}

const char* copyCommand(History history)
{
    return history == History::Primary
        ? "COPY history (id_key, person_id, clep_code, greatest_letter, greatest_strength, secondary_letter, "
          "secondary_strength, decision_method, stamina_level, evaluation_date, person_name, job_title, "
          "line, append_key) FROM STDIN"
        : "COPY history2 (id_key, person_id, expanded_code, expanded_greatest, expanded_secondary, "
          "evaluation_date, person_name, line, append_key) FROM STDIN";
}

std::optional<std::string> rowOf(History history, std::string_view line, std::string_view appendKey)
{
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);
    // One line a record: a line end inside would split it when read back,
    // and a NUL has no place in text.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::nullopt;
    return history == History::Primary ? historyRow(line, appendKey) : expandedRow(line, appendKey);
}

const char* keysStoredCommand(History history)
{
    return history == History::Primary ? "SELECT count(*) FROM history WHERE append_key = ANY($1::uuid[])"
                                       : "SELECT count(*) FROM history2 WHERE append_key = ANY($1::uuid[])";
}

const char* linesForCommand(History history)
{
    return history == History::Primary ? "SELECT line FROM history WHERE id_key = $1 ORDER BY stored_order"
                                       : "SELECT line FROM history2 WHERE id_key = $1 ORDER BY stored_order";
}

const char* listingCommand(History history)
{
    return history == History::Primary ? "COPY (SELECT line FROM history ORDER BY stored_order) TO STDOUT"
                                       : "COPY (SELECT line FROM history2 ORDER BY stored_order) TO STDOUT";
}

std::vector<std::string> wordPatterns(const std::vector<std::string>& words)
{
    std::vector<std::string> patterns;
    for (const std::string& word : words) {
        std::string pattern = "%";
        std::size_t run = 0;
        std::size_t longestRun = 0;
        for (char c : word) {
            const auto byte = static_cast<unsigned char>(c);
            run = std::isalnum(byte) && byte < 0x80 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            if (byte < 0x20 || byte >= 0x80) {
                pattern += '_';
                continue;
            }
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (longestRun >= 3)
            patterns.push_back(pattern + "%");
    }
    return patterns;
}

std::string holdingCommand(History history, const std::vector<std::string>& patterns)
{
    // COPY takes no parameters: the patterns, ASCII alone, go in as literals.
    std::string sql = std::string("COPY (SELECT line FROM ") + tableName(history) + " WHERE ";
    for (std::size_t i = 0; i < patterns.size(); ++i)
        sql += (i ? " AND " : "") + std::string("lower(line COLLATE \"C\") LIKE ") + sqlText(patterns[i]);
    return sql + " ORDER BY stored_order) TO STDOUT";
}

const char* eraseBeforeCommand(History history)
{
    return history == History::Primary ? R"sql(
WITH gone AS (DELETE FROM history
    WHERE evaluation_date COLLATE "C" ~ '^(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}$'
    AND (substr(evaluation_date, 7, 4) || '-' || substr(evaluation_date, 1, 2) || '-'
        || substr(evaluation_date, 4, 2)) COLLATE "C" < $1
    RETURNING 1)
SELECT count(*) FROM gone
)sql"
                                       : R"sql(
WITH gone AS (DELETE FROM history2
    WHERE evaluation_date COLLATE "C" ~ '^(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}$'
    AND (substr(evaluation_date, 7, 4) || '-' || substr(evaluation_date, 1, 2) || '-'
        || substr(evaluation_date, 4, 2)) COLLATE "C" < $1
    RETURNING 1)
SELECT count(*) FROM gone
)sql";
}

Result readyWithSchema(PgConnection& connection, bool& schemaReady)
{
    if (Result opened = connection.open(); !opened)
        return opened;
    if (!schemaReady) {
        if (Result schema = ensureSchema(connection); !schema)
            return schema;
        schemaReady = true;
    }
    return Result::success();
}

std::optional<Result> grantRefusal(
    const PgConnection& connection, const Result& failure, const std::string& doing)
{
    if (connection.failureState() != "42501")
        return std::nullopt;
    return Result::failure("The role " + connection.role() + " may not " + doing + " in "
        + connection.database() + " (" + failure.error()
        + "); its grants are for an administrator to give (see the README).");
}

} // namespace tav
