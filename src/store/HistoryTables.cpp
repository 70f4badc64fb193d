#include "store/HistoryTables.h"

#include "platform/RecordCodec.h"
#include "records/HistoryRecord.h"
#include "records/Identifier.h"
#include "store/PgConnection.h"

#include <cstdlib>
#include <iterator>

namespace tav {
namespace {

    // Migrations[v] brings a database from version v to v + 1 (0: none yet).
    // Identity columns GENERATED ALWAYS need no grant on their sequence, so
    // INSERT alone lets a role append; id_key compares bytes ("C"), as the
    // files' lookups do.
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
    };
    static_assert(std::size(Migrations) == SchemaVersion);

    // The program's advisory locks, held to the end of a transaction: the
    // pair (20020315, 0) while the tables are made, (20020315, 1) and
    // (20020315, 2) while a record goes into history and history2.
    constexpr const char* SchemaLock = "SELECT pg_advisory_xact_lock(20020315, 0)";

    // The version the database holds: 0 when it holds no schema_version yet.
    std::optional<int> schemaVersion(PgConnection& connection, Result& outcome)
    {
        // pg_class itself, read as of now: to_regclass() may answer from a
        // cache that has not yet seen the tables another seat just made.
        PgResult exists = connection.query("SELECT EXISTS (SELECT FROM pg_catalog.pg_class WHERE relname = "
                                           "'schema_version' AND relnamespace = (SELECT oid FROM "
                                           "pg_catalog.pg_namespace WHERE nspname = current_schema()))",
            {}, outcome);
        if (!outcome)
            return std::nullopt;
        if (std::string_view(PQgetvalue(exists.get(), 0, 0)) != "t")
            return 0;
        PgResult version
            = connection.query("SELECT coalesce(max(version), 0) FROM schema_version", {}, outcome);
        if (!outcome)
            return std::nullopt;
        return std::atoi(PQgetvalue(version.get(), 0, 0));
    }

    Result migrate(PgConnection& connection)
    {
        if (Result locked = connection.run((std::string("BEGIN; ") + SchemaLock).c_str(), PGRES_TUPLES_OK);
            !locked)
            return locked;
        // Another seat may have done it while this one waited for the lock.
        Result outcome = Result::success();
        const auto version = schemaVersion(connection, outcome);
        for (int v = version.value_or(SchemaVersion); outcome && v < SchemaVersion; ++v) {
            outcome = connection.run(Migrations[v]);
            if (outcome)
                outcome = connection.run(
                    ("INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ")").c_str());
        }
        if (outcome)
            outcome = connection.run("COMMIT");
        if (!outcome) {
            connection.rollback();
            return Result::failure("cannot create the history tables: " + outcome.error());
        }
        return Result::success();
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

    std::optional<std::string> historyRow(std::string_view line)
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
            .finish();
    }

    // The expanded record's six text fields, split as its decoding splits
    // them (its codec lies above this folder).
    std::optional<std::string> expandedRow(std::string_view line)
    {
        RecordReader reader(line);
        std::string_view fields[6];
        for (std::string_view& field : fields) {
            const auto read = reader.field();
            if (!read)
                return std::nullopt;
            field = *read;
        }
        if (!reader.atEnd())
            return std::nullopt;
        CopyRow row;
        row.add(key(fields[0]));
        for (std::string_view field : fields)
            row.add(field);
        return row.add(line).finish();
    }

} // namespace

const char* tableName(History history)
{
    return history == History::Primary ? "history" : "history2";
}

Result ensureSchema(PgConnection& connection)
{
    Result outcome = Result::success();
    const auto version = schemaVersion(connection, outcome);
    if (!outcome)
        return outcome;
    if (*version > SchemaVersion)
        return Result::failure(
            "the database holds the history tables of a later version of the program (schema "
            + std::to_string(*version) + ", this one knows " + std::to_string(SchemaVersion) + ")");
    if (*version == SchemaVersion)
        return Result::success();
    return migrate(connection);
}

Result lockForAppending(PgConnection& connection, History history)
{
    return connection.run(history == History::Primary ? "BEGIN; SELECT pg_advisory_xact_lock(20020315, 1)"
                                                      : "BEGIN; SELECT pg_advisory_xact_lock(20020315, 2)",
        PGRES_TUPLES_OK);
}

const char* copyCommand(History history)
{
    return history == History::Primary
        ? "COPY history (id_key, person_id, clep_code, greatest_letter, greatest_strength, secondary_letter, "
          "secondary_strength, decision_method, stamina_level, evaluation_date, person_name, job_title, "
          "line) "
          "FROM STDIN"
        : "COPY history2 (id_key, person_id, expanded_code, expanded_greatest, expanded_secondary, "
          "evaluation_date, person_name, line) FROM STDIN";
}

std::optional<std::string> rowOf(History history, std::string_view line)
{
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);
    // One line a record: a line end inside would split it when read back,
    // and a NUL has no place in text.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::nullopt;
    return history == History::Primary ? historyRow(line) : expandedRow(line);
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

} // namespace tav
