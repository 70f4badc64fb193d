#include "store/PostgresHistoryStore.h"
#include "batch/Erasures.h"
#include "codec/Cp1252.h"
#include "records/HistoryRecord.h"
#include "store/HistoryStores.h"
#include "store/HistoryTables.h"
#include "store/PgConnection.h"
#include "store/PgCopyBlocks.h"
#include "store/PgTestServer.h"
#include "store/PostgresInvitationStore.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// What only the database store does, against a real PostgreSQL server.

namespace tav {
namespace {

    using namespace std::chrono_literals;

    std::string record(const std::string& id, const std::string& name, const std::string& date = "01-02-2002")
    {
        return test::Evaluation {id, name, date}.line();
    }

    std::string expandedRecord(
        const std::string& id, const std::string& name, const std::string& date = "01-02-2002")
    {
        return test::ExpandedEvaluation {id, name, date, {"G3L2", "G", "L"}}.line();
    }

    std::vector<std::string> linesOf(LineBlocks* blocks)
    {
        std::vector<std::string> lines;
        if (blocks)
            forEachLine(*blocks, [&](std::string_view line) {
                lines.push_back(std::string(line) + "\r\n");
                return true;
            });
        return lines;
    }

    // The history as its listing gives it: lines with their CR LF.
    std::vector<std::string> listed(HistoryStore& store, History history)
    {
        return linesOf(store.lines(history).get());
    }

    class PostgresHistoryStoreTest : public testing::Test {
    protected:
        void SetUp() override
        {
            std::string whyNot;
            const auto server = test::testServerUri(whyNot);
            if (!server)
                GTEST_SKIP() << whyNot;
            m_database = std::make_unique<test::PgTestDatabase>(*server);
            ASSERT_TRUE(m_database->made().ok()) << m_database->made().error();
        }
        test::PgTestDatabase& database() { return *m_database; }
        std::string sql(const std::string& query) { return test::sqlValue(database().uri(), query); }

    private:
        std::unique_ptr<test::PgTestDatabase> m_database;
    };

    // Given lines that are not one whole record of their history, the store
    // should refuse them, and a batch that holds one, whole.
    TEST_F(PostgresHistoryStoreTest, RefusesALineThatIsNoRecord)
    {
        PostgresHistoryStore store(database().uri());
        const Result garbage = store.append(History::Primary, "garbage\r\n");
        EXPECT_EQ(garbage.error(), "the line is not one whole record of History, and was refused");
        EXPECT_FALSE(store.append(History::Primary, record("123456789", "TWO\r\nLINES")).ok());
        EXPECT_FALSE(store.append(History::Primary, expandedRecord("123456789", "EXPANDED")).ok());
        EXPECT_FALSE(store.append(History::Expanded, record("123456789", "PRIMARY")).ok());
        const Result batch = store.appendBatch(History::Primary,
            {record("111111111", "GOOD"), "\"111111111\",\"C3L2\r\n", record("222222222", "GOOD")});
        EXPECT_EQ(batch.error(), "line 2 is not one whole record of History, and was refused");
        EXPECT_EQ(store.lines(History::Primary), nullptr);
        EXPECT_EQ(store.lines(History::Expanded), nullptr);
    }

    // Given a name in Windows-1252, the database should hold it as its own
    // text (here UTF-8), and the store hand back the very bytes, a backslash
    // and a tab among them.
    TEST_F(PostgresHistoryStoreTest, KeepsWindows1252TextAsTheDatabaseText)
    {
        PostgresHistoryStore store(database().uri());
        const std::string line = record("123456789", "M\xc9LANIE");
        const std::string odd = record("987654321", "BACK\\SLASH\tTAB \\t");
        ASSERT_TRUE(store.appendBatch(History::Primary, {line, odd}).ok());
        EXPECT_EQ(listed(store, History::Primary), (std::vector<std::string> {line, odd}));
        const auto found = findPerson(store, "987654321", PersonMatch::Last);
        EXPECT_EQ(found ? found->encode() : "(nobody)", odd);
        EXPECT_EQ(
            sql("SELECT encode(convert_to(person_name, 'UTF8'), 'hex') FROM history"), "4dc3894c414e4945");
    }

    // Given two seats starting on an empty database at once, the tables
    // should be made once and every record of both stored.
    TEST_F(PostgresHistoryStoreTest, TwoSeatsStartingAtOnceMakeTheTablesOnce)
    {
        PostgresHistoryStore first(database().uri());
        PostgresHistoryStore second(database().uri());
        auto seat = [](HistoryStore& store, const std::string& prefix, Result& outcome) {
            for (int i = 0; i < 50 && outcome.ok(); ++i)
                outcome = store.append(History::Primary, record(prefix + std::to_string(100 + i), "SEAT"));
        };
        Result firstOutcome = Result::success();
        Result secondOutcome = Result::success();
        std::thread one(seat, std::ref(first), "111111", std::ref(firstOutcome));
        std::thread two(seat, std::ref(second), "222222", std::ref(secondOutcome));
        one.join();
        two.join();
        EXPECT_TRUE(firstOutcome.ok()) << firstOutcome.error();
        EXPECT_TRUE(secondOutcome.ok()) << secondOutcome.error();
        EXPECT_EQ(listed(first, History::Primary).size(), 100u);
        EXPECT_EQ(
            sql("SELECT string_agg(version::text, ',' ORDER BY version) FROM schema_version"), "1,2,3,4");
    }

    // Given a database of the first layout (no erasure log of its own
    // version, rows without append keys) whose log an erasure made, the
    // owner's store should bring it to the current layout keeping the rows
    // and the log, and store and find as ever.
    TEST_F(PostgresHistoryStoreTest, ADatabaseOfTheFirstLayoutIsBroughtUpToDate)
    {
        {
            PostgresHistoryStore made(database().uri());
            ASSERT_TRUE(made.append(History::Primary, record("123456789", "OLD")).ok());
        }
        ASSERT_TRUE(test::runSql(database().uri(),
            "DELETE FROM schema_version WHERE version > 1; ALTER TABLE history DROP COLUMN append_key; "
            "ALTER TABLE history2 DROP COLUMN append_key; DROP TABLE invitations; "
            "INSERT INTO erasures VALUES ('2002-03-15 14:05:09', 'identifier', 1, 0)")
                        .ok());
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "NEW")).ok());
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "OLD"), record("123456789", "NEW")}));
        EXPECT_EQ(
            sql("SELECT string_agg(version::text, ',' ORDER BY version) FROM schema_version"), "1,2,3,4");
        EXPECT_EQ(sql("SELECT count(*) || ' ' || count(append_key) FROM history"), "2 1");
        EXPECT_EQ(sql("SELECT count(*) FROM erasures"), "1");
        EXPECT_EQ(sql("SELECT count(*) FROM invitations"), "0");
    }

    // Given a role granted only SELECT and INSERT, it should not be able to
    // make the tables, and once the owner made them it should store and read
    // both histories, and be refused an erasure; a role granted only SELECT
    // should be told it may not store.
    TEST_F(PostgresHistoryStoreTest, ARoleGrantedOnlySelectAndInsertStoresAndReads)
    {
        const std::string clerk = database().makeRole("clerk");
        const std::string reader = database().makeRole("reader");
        ASSERT_TRUE(database().made().ok()) << database().made().error();
        PostgresHistoryStore clerkStore(database().uriAs(clerk));
        const Result early = clerkStore.append(History::Primary, record("123456789", "EARLY"));
        EXPECT_EQ(early.error(),
            "The database " + database().name() + " holds no history tables yet, and the role " + clerk
                + " may not create them (permission denied for schema public): run Tavolin once as the "
                  "database's owner.");

        PostgresHistoryStore ownerStore(database().uri());
        ASSERT_TRUE(ownerStore.append(History::Primary, record("123456789", "OWNER")).ok());
        ASSERT_TRUE(test::runSql(database().uri(),
            "GRANT SELECT, INSERT ON history, history2 TO " + clerk + "; GRANT SELECT ON schema_version TO "
                + clerk + ", " + reader + "; GRANT SELECT ON history, history2 TO " + reader)
                        .ok());

        EXPECT_TRUE(clerkStore.append(History::Primary, record("123456789", "CLERK")).ok());
        EXPECT_TRUE(clerkStore.appendBatch(History::Primary, {record("987654321", "BATCH")}).ok());
        EXPECT_TRUE(clerkStore.append(History::Expanded, expandedRecord("123456789", "EXPANDED")).ok());
        const auto found = findPerson(clerkStore, "123456789", PersonMatch::Last);
        EXPECT_EQ(found ? found->PersonName : "(nobody)", "CLERK");
        EXPECT_EQ(listed(clerkStore, History::Primary).size(), 3u);
        EXPECT_EQ(listed(clerkStore, History::Expanded).size(), 1u);
        EXPECT_EQ(linesOf(clerkStore.linesHolding(History::Primary, {"CLERK", "987"}).get()),
            (std::vector<std::string> {record("987654321", "BATCH")}));
        EXPECT_FALSE(test::runSql(database().uriAs(clerk), "DELETE FROM history").ok());
        PostgresHistoryStore readerStore(database().uriAs(reader));
        EXPECT_EQ(readerStore.append(History::Primary, record("123456789", "READER")).error(),
            "The role " + reader + " may not store records in history in the database " + database().name()
                + " (permission denied for table history); its grants are for an administrator to give (see "
                  "the README).");

        const Erasure everyone {
            [](History, std::string_view) { return true; }, "", "everyone", "2002-03-15 14:05:09", {}};
        ErasedCounts removed;
        const Result refused = clerkStore.erase(everyone, removed);
        EXPECT_TRUE(refused.error().starts_with("Erasing needs an administrator's role")) << refused.error();
        EXPECT_EQ(listed(clerkStore, History::Primary).size(), 3u);
    }

    // Given an administrator's role with the README's grants (no CREATE,
    // not the owner), it should erase and log the erasure, and be told that
    // the tables want vacuuming; the owner's erasure vacuums them itself.
    TEST_F(PostgresHistoryStoreTest, AnAdministratorErasesWithoutCreatingAndIsToldToVacuum)
    {
        const std::string admin = database().makeRole("admin");
        ASSERT_TRUE(database().made().ok()) << database().made().error();
        PostgresHistoryStore ownerStore(database().uri());
        ASSERT_TRUE(
            ownerStore
                .appendBatch(History::Primary,
                    {record("111111111", "ONE"), record("222222222", "TWO"), record("333333333", "THREE")})
                .ok());
        ASSERT_TRUE(test::runSql(database().uri(),
            "GRANT SELECT, INSERT, DELETE ON history, history2 TO " + admin + "; GRANT INSERT ON erasures TO "
                + admin + "; GRANT SELECT ON schema_version TO " + admin)
                        .ok());

        PostgresHistoryStore adminStore(database().uriAs(admin));
        ErasedCounts removed;
        const Result erased = adminStore.erase(erasureOfPerson("111111111", "2002-03-15 14:05:09"), removed);
        ASSERT_TRUE(erased.ok()) << erased.error();
        EXPECT_EQ(removed, (ErasedCounts {1, 0}));
        EXPECT_EQ(adminStore.takeNotice(),
            "The erased rows stay in the files of the database " + database().name()
                + " until its tables are vacuumed: an administrator should run VACUUM history, history2 as "
                  "the tables' owner.");
        EXPECT_EQ(adminStore.takeNotice(), "");
        EXPECT_EQ(sql("SELECT asked || ' ' || primary_removed || ' ' || expanded_removed FROM erasures"),
            "identifier 1 0");

        ASSERT_TRUE(ownerStore.erase(erasureOfPerson("222222222", "2002-03-15 14:05:10"), removed).ok());
        EXPECT_EQ(ownerStore.takeNotice(), "");
        EXPECT_EQ(
            sql("SELECT last_vacuum IS NOT NULL FROM pg_stat_user_tables WHERE relname = 'history'"), "t");
        EXPECT_EQ(
            listed(ownerStore, History::Primary), (std::vector<std::string> {record("333333333", "THREE")}));
    }

    // Given records of every kind of date in both histories, an erasure of
    // the records before a date should remove on the server exactly those
    // the program's own erasure picks (a date that is no date never), count
    // them and log the erasure once.
    TEST_F(PostgresHistoryStoreTest, ErasesTheRecordsBeforeADateByTheirDateAlone)
    {
        const std::vector<std::string> dates = {"12-31-2001", "01-01-2002", "01-02-2002", "02-31-2001",
            "13-01-2000", "00-10-2000", "1-02-2000", "12-00-2000", "  -  -    ", "12-31-1899"};
        std::vector<std::string> primary;
        std::vector<std::string> expanded;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            primary.push_back(record(std::to_string(100000000 + i), "PERSON", dates[i]));
            expanded.push_back(expandedRecord(std::to_string(100000000 + i), "PERSON", dates[i]));
        }
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.appendBatch(History::Primary, primary).ok());
        ASSERT_TRUE(store.appendBatch(History::Expanded, expanded).ok());

        const Erasure erasure = erasureBefore("2002-01-01", "2002-03-15 14:05:09");
        ErasedCounts expectedCounts;
        std::vector<std::string> keptPrimary;
        std::vector<std::string> keptExpanded;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const std::string_view bare(primary[i].data(), primary[i].size() - 2);
            const std::string_view bareExpanded(expanded[i].data(), expanded[i].size() - 2);
            if (erasure.picks(History::Primary, bare))
                ++expectedCounts.primary;
            else
                keptPrimary.push_back(primary[i]);
            if (erasure.picks(History::Expanded, bareExpanded))
                ++expectedCounts.expanded;
            else
                keptExpanded.push_back(expanded[i]);
        }
        ASSERT_EQ(expectedCounts, (ErasedCounts {3, 3})) << "the fixture should hold old records";

        ErasedCounts removed;
        const Result erased = store.erase(erasure, removed);
        ASSERT_TRUE(erased.ok()) << erased.error();
        EXPECT_EQ(removed, expectedCounts);
        EXPECT_EQ(listed(store, History::Primary), keptPrimary);
        EXPECT_EQ(listed(store, History::Expanded), keptExpanded);
        EXPECT_EQ(sql("SELECT string_agg(asked || ' ' || primary_removed || ' ' || expanded_removed, ';') "
                      "FROM erasures"),
            "before 2002-01-01 3 3");
    }

    struct SearchCase {
        std::vector<std::string> words;
        // Whether the server should hand out exactly the lines that hold the
        // words (words of ASCII with three letters or digits in a row), not
        // only at least those.
        bool exact;
    };

    // Given lines with LIKE's special characters, quotes and letters outside
    // ASCII in either case, a search should hand out, in stored order, at
    // least every line in which the program's case folding finds each word,
    // and exactly those for words the server can look up.
    TEST_F(PostgresHistoryStoreTest, AListingOfTheLinesHoldingWordsMissesNoneTheProgramWouldFind)
    {
        const std::vector<std::string> names
            = {"JOHN SMITH", "MARY SMITHERS", "O'BRIEN", "100% PURE", "ABC_DEF", "ABCXDEF", "BACK\\SLASH",
                "BACKSLASH", "M\xc9LANIE", "m\xe9lanie", "MELANIE", "CL\xc9MENT"};
        std::vector<std::string> stored;
        for (std::size_t i = 0; i < names.size(); ++i)
            stored.push_back(record(std::to_string(100000000 + i), names[i]));
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.appendBatch(History::Primary, stored).ok());

        const SearchCase cases[] = {
            {{"smith"}, true},
            {{"SMITH", "mary"}, true},
            {{"o'brien"}, true},
            {{"100%"}, true},
            {{"abc_def"}, true},
            {{"back\\slash"}, true},
            {{"nobody"}, true},
            {{"m\xe9lanie"}, false},
            {{"\xc9"}, false},
            {{"%"}, false},
            {{"ab"}, false},
            {{}, true},
        };
        for (const SearchCase& c : cases) {
            std::vector<std::string> holding;
            for (const std::string& line : stored)
                if (std::ranges::all_of(c.words, [&](const std::string& word) {
                        return upperCase(line).find(upperCase(word)) != std::string::npos;
                    }))
                    holding.push_back(line);
            const std::vector<std::string> found
                = linesOf(store.linesHolding(History::Primary, c.words).get());
            const std::string words = c.words.empty() ? "(none)" : c.words.front();
            if (c.exact) {
                EXPECT_EQ(found, holding) << words;
            } else {
                EXPECT_TRUE(std::ranges::includes(found, holding,
                    [&](const std::string& a, const std::string& b) {
                        return std::ranges::find(stored, a) < std::ranges::find(stored, b);
                    }))
                    << words;
            }
        }
    }

    // Given a role that owns the tables but may not add the extension, the
    // tables should be made without the word index and searches work all the
    // same; a later run by a role that may should add it (and build again
    // one left unfinished), and the search's query use it.
    TEST_F(PostgresHistoryStoreTest, TheWordIndexIsAddedWhenTheExtensionCanBeHad)
    {
        if (sql("SELECT count(*) FROM pg_available_extensions WHERE name = 'pg_trgm'") != "1")
            GTEST_SKIP() << "the server has no pg_trgm (package postgresql-contrib)";
        const std::string maker = database().makeRole("maker");
        ASSERT_TRUE(test::runSql(database().uri(), "GRANT CREATE ON SCHEMA public TO " + maker).ok());
        {
            PostgresHistoryStore makerStore(database().uriAs(maker));
            ASSERT_TRUE(makerStore.append(History::Primary, record("123456789", "JOHN SMITH")).ok());
            EXPECT_EQ(linesOf(makerStore.linesHolding(History::Primary, {"SMITH"}).get()).size(), 1u);
        }
        EXPECT_EQ(sql("SELECT count(*) FROM pg_indexes WHERE indexname LIKE 'history%_line_words'"), "0");

        const std::string valid = "SELECT count(*) FROM pg_index WHERE indisvalid AND indexrelid IN "
                                  "(to_regclass('history_line_words'), to_regclass('history2_line_words'))";
        {
            PostgresHistoryStore store(database().uri());
            EXPECT_EQ(linesOf(store.linesHolding(History::Primary, {"SMITH"}).get()).size(), 1u);
            EXPECT_EQ(sql(valid), "2");
        }
        // A build cut short leaves an index that is not valid: the next run
        // builds it again.
        ASSERT_TRUE(test::runSql(database().uri(),
            "UPDATE pg_index SET indisvalid = false WHERE indexrelid = 'history_line_words'::regclass")
                        .ok());
        PostgresHistoryStore store(database().uri());
        EXPECT_EQ(linesOf(store.linesHolding(History::Primary, {"SMITH"}).get()).size(), 1u);
        EXPECT_EQ(sql(valid), "2");
        std::string query = holdingCommand(History::Primary, wordPatterns({"SMITH"}));
        query = query.substr(std::string_view("COPY (").size());
        query.resize(query.size() - std::string_view(") TO STDOUT").size());
        PgConnection connection(database().uri());
        ASSERT_TRUE(connection.open().ok());
        ASSERT_TRUE(connection.run("SET enable_seqscan = off; SET enable_indexscan = off").ok());
        Result outcome = Result::success();
        const PgResult plan = connection.query(("EXPLAIN " + query).c_str(), {}, outcome);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        std::string lines;
        for (int row = 0; row < PQntuples(plan.get()); ++row)
            lines += std::string(PQgetvalue(plan.get(), row, 0)) + "\n";
        EXPECT_NE(lines.find("history_line_words"), std::string::npos) << lines;
    }

    // Given searches one after the other, some read to the end and some
    // left half-read, the store should keep no more than its own connection
    // and one for listings.
    TEST_F(PostgresHistoryStoreTest, RepeatedSearchesKeepTwoConnections)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 20000; ++i)
            lines.push_back(record(std::to_string(100000000 + i), i % 2 ? "JOHN SMITH" : "MARY DOE"));
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.appendBatch(History::Primary, lines).ok());
        for (int search = 0; search < 20; ++search) {
            auto found = store.linesHolding(History::Primary, {search % 2 ? "SMITH" : "DOE"});
            ASSERT_NE(found, nullptr);
            if (search % 5 == 4) {
                EXPECT_FALSE(found->next().empty());
                continue;
            }
            EXPECT_EQ(linesOf(found.get()).size(), 10000u);
            EXPECT_FALSE(found->failed());
        }
        EXPECT_EQ(linesOf(store.lines(History::Primary).get()).size(), 20000u);
        const std::string others = "SELECT count(*) FROM pg_stat_activity WHERE datname = '"
            + database().name() + "' AND pid <> pg_backend_pid() AND backend_type = 'client backend'";
        // A half-read listing's connection goes away with it, as the server
        // sees in its own time.
        std::string connections = sql(others);
        for (int wait = 0; wait < 50 && connections != "2"; ++wait) {
            std::this_thread::sleep_for(100ms);
            connections = sql(others);
        }
        EXPECT_EQ(connections, "2");
    }

    // Given a connection the server cut while the seat was idle, the next
    // append should connect again and store its record once.
    TEST_F(PostgresHistoryStoreTest, AConnectionCutWhileIdleIsMadeAgain)
    {
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());
        const std::string cut
            = "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '"
            + database().name() + "' AND pid <> pg_backend_pid()";
        ASSERT_EQ(sql(cut), "1");
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "AFTER")).ok());
        ASSERT_EQ(sql(cut), "1");
        const auto found = findPerson(store, "123456789", PersonMatch::Last);
        EXPECT_EQ(found ? found->PersonName : "(nobody)", "AFTER");
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "BEFORE"), record("123456789", "AFTER")}));
    }

    // Given a listing whose connection the server cuts once its first run is
    // read, the listing should end as failed, saying that the history could
    // not be read to its end, never as a shorter history.
    TEST_F(PostgresHistoryStoreTest, AListingCutMidReadFailsRatherThanEndingShort)
    {
        // Many runs' worth, more than the socket between them holds: the
        // server is still sending when it is cut.
        const std::size_t count = 8 * PgCopyBlocks::RunSize / record("123456789", "JOHN SMITH").size();
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(record(std::to_string(100000000 + i), "JOHN SMITH"));
        PostgresHistoryStore store(database().uri());
        ASSERT_TRUE(store.appendBatch(History::Primary, lines).ok());

        const auto listing = store.lines(History::Primary);
        ASSERT_NE(listing, nullptr);
        std::string_view run = listing->next();
        const auto linesIn
            = [](std::string_view text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); };
        std::size_t read = linesIn(run);
        ASSERT_GT(read, 0u);
        ASSERT_LT(read, count);
        ASSERT_EQ(sql("SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE datname = '"
                      + database().name() + "' AND query LIKE 'COPY%' AND pid <> pg_backend_pid()"),
            "1");
        while (!(run = listing->next()).empty())
            read += linesIn(run);
        EXPECT_TRUE(listing->failed()) << read << " of " << count << " lines read";
        EXPECT_TRUE(listing->error().starts_with(
            historyNamed(store, History::Primary) + " could not be read to its end: "))
            << listing->error();
        EXPECT_LT(read, count);
    }

    struct WaitCase {
        const char* call;
        std::function<std::string(PostgresHistoryStore&)> failure;
    };

    std::string listingError(std::unique_ptr<LineBlocks> lines)
    {
        if (!lines)
            return "(nothing stored)";
        linesOf(lines.get());
        return lines->failed() ? lines->error() : "(read)";
    }

    // Given the history locked by another session, every call should give up
    // at the store's time limit, saying so, store and remove nothing, and the
    // store work again once the lock is gone.
    TEST_F(PostgresHistoryStoreTest, NoCallWaitsLongerThanTheTimeLimit)
    {
        PostgresHistoryStore store(database().uri(), 500ms);
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());
        PgConnection holder(database().uri());
        ASSERT_TRUE(holder.open().ok());
        ASSERT_TRUE(holder.run("BEGIN; LOCK TABLE history IN ACCESS EXCLUSIVE MODE").ok());

        const WaitCase cases[] = {
            {"append",
                [](PostgresHistoryStore& s) {
                    return s.append(History::Primary, record("123456789", "WAITED")).error();
                }},
            {"linesFor",
                [](PostgresHistoryStore& s) {
                    return listingError(s.linesFor(History::Primary, "123456789"));
                }},
            {"lines", [](PostgresHistoryStore& s) { return listingError(s.lines(History::Primary)); }},
            {"linesHolding",
                [](PostgresHistoryStore& s) {
                    return listingError(s.linesHolding(History::Primary, {"BEFORE"}));
                }},
            {"erase",
                [](PostgresHistoryStore& s) {
                    ErasedCounts removed;
                    return s.erase(erasureBefore("2100-01-01", "2002-03-15 14:05:09"), removed).error();
                }},
        };
        for (const WaitCase& c : cases)
            EXPECT_EQ(c.failure(store),
                "The database " + database().name()
                    + " did not answer within 0.5 seconds; the request was cancelled and the connection "
                      "closed.")
                << c.call;

        ASSERT_TRUE(holder.run("ROLLBACK").ok());
        EXPECT_EQ(
            listed(store, History::Primary), (std::vector<std::string> {record("123456789", "BEFORE")}));
        EXPECT_EQ(sql("SELECT count(*) FROM erasures"), "0");
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "AFTER")).ok());
    }

    // Given a commit that does not answer within the time limit (a deferred
    // trigger holds the first one up until the store cancels it), the store
    // should find its record's key missing, store it once more, and hold it
    // once.
    TEST_F(PostgresHistoryStoreTest, ACommitCancelledAtTheTimeLimitIsStoredOnceByItsRetry)
    {
        // The commit waits two thirds of the limit; the rest finds it missing
        // and stores it again.
        PostgresHistoryStore store(database().uri(), 3000ms);
        ASSERT_TRUE(store.append(History::Primary, record("111111111", "BEFORE")).ok());
        ASSERT_TRUE(test::runSql(database().uri(), R"sql(
CREATE SEQUENCE commits;
CREATE FUNCTION hold_first_commit() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF nextval('commits') = 1 THEN
        PERFORM pg_sleep(60);
    END IF;
    RETURN NULL;
END $$;
CREATE CONSTRAINT TRIGGER hold AFTER INSERT ON history DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION hold_first_commit();
)sql")
                        .ok());
        const Result stored = store.appendBatch(
            History::Primary, {record("123456789", "HELD"), record("987654321", "HELD TOO")});
        EXPECT_TRUE(stored.ok()) << stored.error();
        EXPECT_EQ(sql("SELECT last_value FROM commits"), "3");
        EXPECT_EQ(sql("SELECT string_agg(person_name, ',' ORDER BY stored_order) FROM history"),
            "BEFORE,HELD,HELD TOO");
    }

    // Given a server that goes away, an append should fail saying the server
    // cannot be reached and store nothing, and a listing fail; once the
    // server is back, the next append should store its record once.
    TEST(PostgresServerTest, AServerThatGoesAwayFailsAndTheNextAppendAfterItComesBackStoresOnce)
    {
        test::OwnPgServer server;
        if (server.status() == 77)
            GTEST_SKIP() << "no PostgreSQL server can be started here (see tests/store/pg-server.sh)";
        ASSERT_EQ(server.status(), 0);
        PostgresHistoryStore store(server.uri());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());

        ASSERT_EQ(server.control("halt"), 0);
        const Result away = store.append(History::Primary, record("123456789", "AWAY"));
        EXPECT_TRUE(
            away.error().starts_with("The database server for the database tavolin cannot be reached: "))
            << away.error();
        EXPECT_EQ(away.error().find('\n'), std::string::npos);
        EXPECT_EQ(listingError(store.lines(History::Primary)), away.error());
        EXPECT_EQ(listingError(store.linesFor(History::Primary, "123456789")), away.error());

        ASSERT_EQ(server.control("start"), 0);
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "BACK")).ok());
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "BEFORE"), record("123456789", "BACK")}));
    }

    // Given a commit the server made but never answered (a synchronous
    // standby that is not there holds its answer back), the store should
    // give up at its time limit, find the record's key on connecting again,
    // and report it stored, once.
    TEST(PostgresServerTest, ACommitMadeButNeverAnsweredIsFoundByItsKey)
    {
        test::OwnPgServer server;
        if (server.status() == 77)
            GTEST_SKIP() << "no PostgreSQL server can be started here (see tests/store/pg-server.sh)";
        ASSERT_EQ(server.status(), 0);
        {
            PostgresHistoryStore maker(server.uri());
            ASSERT_TRUE(maker.append(History::Primary, record("111111111", "BEFORE")).ok());
        }
        ASSERT_TRUE(test::runSql(server.uri(), "ALTER SYSTEM SET synchronous_standby_names = 'absent'").ok());
        ASSERT_EQ(test::sqlValue(server.uri(), "SELECT pg_reload_conf()"), "t");
        // New sessions take the setting once the server has read it again.
        for (int wait = 0;
             wait < 100 && test::sqlValue(server.uri(), "SHOW synchronous_standby_names") != "absent"; ++wait)
            std::this_thread::sleep_for(100ms);

        PostgresHistoryStore store(server.uri(), 3000ms);
        const Result stored = store.append(History::Primary, record("123456789", "UNANSWERED"));
        EXPECT_TRUE(stored.ok()) << stored.error();
        EXPECT_EQ(
            test::sqlValue(server.uri(), "SELECT count(*) FROM history WHERE person_name = 'UNANSWERED'"),
            "1");
    }

    using Seconds = std::chrono::duration<double>;

    struct StoppedCase {
        const char* call;
        std::function<std::string(PostgresHistoryStore&, PostgresInvitationStore&)> failure;
        // The message, as the store's time limit made it or its connect did.
        bool connecting;
    };

    // Given a server that stops (SIGSTOP: neither its postmaster nor its
    // sessions answer, and a cancel request waits as long as a connect),
    // every call should end within a small multiple of the time limit, the
    // statement, its cancel and any connecting again included, saying that
    // the database did not answer and storing nothing; once the server goes
    // on, the store should work again.
    TEST(PostgresServerTest, EveryCallToAStoppedServerEndsWithinTheTimeLimit)
    {
        test::OwnPgServer server;
        if (server.status() == 77)
            GTEST_SKIP() << "no PostgreSQL server can be started here (see tests/store/pg-server.sh)";
        ASSERT_EQ(server.status(), 0);
        constexpr TimeLimit Limit = 1000ms;
        PostgresHistoryStore store(server.uri());
        PostgresInvitationStore invitations(server.uri(), Limit);
        const std::string key(64, 'a');
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());
        std::optional<Invitation> found;
        bool answered = false;
        ASSERT_TRUE(invitations.find(key, found, answered).ok());
        store.setTimeLimit(Limit);
        ASSERT_TRUE(server.stop(test::OwnPgServer::Stopped::Everything));

        // The connected ones first: their statement waits, then each call connects.
        const StoppedCase cases[] = {
            {"append, connected",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    return s.append(History::Primary, record("123456789", "AWAY")).error();
                },
                false},
            {"find an invitation, connected",
                [&](PostgresHistoryStore&, PostgresInvitationStore& i) {
                    return i.find(key, found, answered).error();
                },
                false},
            {"append",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    return s.append(History::Primary, record("123456789", "AWAY")).error();
                },
                true},
            {"linesFor",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    return listingError(s.linesFor(History::Primary, "123456789"));
                },
                true},
            {"lines",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    return listingError(s.lines(History::Primary));
                },
                true},
            {"linesHolding",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    return listingError(s.linesHolding(History::Primary, {"BEFORE"}));
                },
                true},
            {"erase",
                [](PostgresHistoryStore& s, PostgresInvitationStore&) {
                    ErasedCounts removed;
                    return s.erase(erasureBefore("2100-01-01", "2002-03-15 14:05:09"), removed).error();
                },
                true},
            {"keep an invitation",
                [&](PostgresHistoryStore&, PostgresInvitationStore& i) {
                    return i
                        .keep(key,
                            {InvitedForm::Primary, "123456789", "JOHN DOE", "CLERK", "2002-03-15 14:05:09",
                                "2002-03-29"})
                        .error();
                },
                true},
        };
        for (const StoppedCase& c : cases) {
            const auto started = std::chrono::steady_clock::now();
            const std::string failure = c.failure(store, invitations);
            const Seconds took = std::chrono::steady_clock::now() - started;
            EXPECT_EQ(failure,
                c.connecting ? "The database server for the database tavolin cannot be reached: it did not "
                               "answer within 1 second."
                             : "The database tavolin did not answer within 1 second; the request was "
                               "cancelled and the connection closed.")
                << c.call;
            EXPECT_LT(took, 3 * Limit) << c.call;
        }

        server.continued();
        store.setTimeLimit(DefaultTimeLimit);
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "AFTER")).ok());
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "BEFORE"), record("123456789", "AFTER")}));
    }

    // Given a commit that is not answered (a synchronous standby that is not
    // there holds it back) while the server takes no new connection (its
    // postmaster stopped), the append should end within a small multiple of
    // the time limit, though the commit, its cancel and the connecting again
    // to look for its keys all wait, and say that whether the record was
    // stored cannot be known; it was, and is there once.
    TEST(PostgresServerTest, ACommitUnansweredEndsWithinTheTimeLimitThoughNoConnectionIsTaken)
    {
        test::OwnPgServer server;
        if (server.status() == 77)
            GTEST_SKIP() << "no PostgreSQL server can be started here (see tests/store/pg-server.sh)";
        ASSERT_EQ(server.status(), 0);
        constexpr TimeLimit Limit = 1000ms;
        PostgresHistoryStore store(server.uri());
        ASSERT_TRUE(store.append(History::Primary, record("111111111", "BEFORE")).ok());
        const auto standby = [&](const char* names) {
            return test::runSql(server.uri(),
                       std::string("ALTER SYSTEM SET synchronous_standby_names = '") + names + "'")
                       .ok()
                && test::sqlValue(server.uri(), "SELECT pg_reload_conf()") == "t";
        };
        ASSERT_TRUE(standby("absent"));
        for (int wait = 0;
             wait < 100 && test::sqlValue(server.uri(), "SHOW synchronous_standby_names") != "absent"; ++wait)
            std::this_thread::sleep_for(100ms);
        store.setTimeLimit(Limit);
        ASSERT_TRUE(server.stop(test::OwnPgServer::Stopped::Postmaster));

        const auto started = std::chrono::steady_clock::now();
        const Result stored = store.append(History::Primary, record("123456789", "UNANSWERED"));
        const Seconds took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, 3 * Limit);
        EXPECT_TRUE(outcomeUnknown(stored.error())) << stored.error();
        EXPECT_TRUE(
            store.notStored(History::Primary, stored).starts_with("The evaluation may or may not be stored"));

        server.continued();
        ASSERT_TRUE(standby(""));
        std::string count;
        for (int wait = 0; wait < 100 && count != "1"; ++wait, std::this_thread::sleep_for(100ms))
            count = test::sqlValue(
                server.uri(), "SELECT count(*) FROM history WHERE person_name = 'UNANSWERED'");
        EXPECT_EQ(count, "1");
    }

    struct NameCase {
        const char* uri;
        History history;
        const char* name;
    };

    // Given a URI, messages should name the table and the database, and
    // never the password the URI may hold.
    TEST(PostgresNameTest, NamesTheTableAndTheDatabaseWithoutThePassword)
    {
        const NameCase cases[] = {
            {"postgresql://clerk:secret@db.office.lan/tavolin", History::Primary,
                "the history table of the database tavolin on db.office.lan"},
            {"postgresql:///tavolin?host=/run/postgresql", History::Expanded,
                "the history2 table of the database tavolin"},
            {"postgresql:///?service=office", History::Primary,
                "the history table of the database of the service office"},
            {"postgres://u@h:5433/db?password=secret", History::Primary,
                "the history table of the database db on h"},
        };
        for (const NameCase& c : cases)
            EXPECT_EQ(PostgresHistoryStore(c.uri).name(c.history), c.name);
    }

    // Given a record the database did not take, the operator should be told
    // in the database's words, and never "nothing was stored" of a commit
    // whose answer was lost; a folder's history, as any file not written.
    TEST(PostgresNameTest, SaysARecordNotStoredInTheStoresOwnWords)
    {
        const PostgresHistoryStore database("postgresql://clerk:secret@db.office.lan/tavolin");
        EXPECT_EQ(database.notStored(History::Primary, Result::failure("the server closed the connection")),
            "The evaluation could not be stored in the history table of the database tavolin on "
            "db.office.lan (the server closed the connection).  Nothing was stored.  Please check the "
            "connection to the database and try again.");
        EXPECT_EQ(
            database.notStored(History::Expanded, Result::failure("whether it was stored cannot be known")),
            "The evaluation may or may not be stored in the history2 table of the database tavolin on "
            "db.office.lan: whether it was stored cannot be known");
        test::MemoryFiles files;
        EXPECT_EQ(
            FolderHistoryStore(files).notStored(History::Primary, Result::failure("No space left on device")),
            "The file History could not be written (No space left on device).  Nothing was stored.  Please "
            "check the disk and try again.");
    }

    // A TCP port that takes connections and never answers: a server hung, or
    // a firewall that swallows the traffic.
    class SilentPort {
    public:
        SilentPort()
        {
            m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof address;
            if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0
                && ::listen(m_socket, 8) == 0
                && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
                m_port = ntohs(address.sin_port);
        }
        ~SilentPort() { ::close(m_socket); }
        int port() const { return m_port; }

    private:
        int m_socket;
        int m_port = 0;
    };

    struct FailureCase {
        const char* what;
        // The URI, from the URI of a database on the test server.
        std::function<std::string(const std::string& database)> uri;
        // What the message begins with, and something it holds.
        std::function<std::string(const std::string& database)> begins;
        const char* holds;
    };

    // Given a URI with a password, each way of failing should be said in the
    // program's own words, with libpq's reason where it has one, the same
    // for an append and a listing, and never with the password.
    TEST_F(PostgresHistoryStoreTest, SaysEachFailureInItsOwnWordsWithoutThePassword)
    {
        const std::string password = "s3cret-Pw";
        SilentPort silent;
        ASSERT_NE(silent.port(), 0);
        {
            PostgresHistoryStore newer(database().uri());
            ASSERT_TRUE(newer.append(History::Primary, record("123456789", "NEWER")).ok());
            ASSERT_TRUE(
                test::runSql(database().uri(), "INSERT INTO schema_version (version) VALUES (5)").ok());
        }
        const FailureCase cases[] = {
            {"malformed",
                [&](const std::string&) {
                    return "postgresql://clerk:" + password + "%zz@db.office.lan/tavolin";
                },
                [](const std::string&) {
                    return std::string("The History= setting is not a database address libpq understands: "
                                       "invalid percent-encoded token.");
                },
                ""},
            {"down",
                [&](const std::string&) { return "postgresql://clerk:" + password + "@127.0.0.1:1/tavolin"; },
                [](const std::string&) {
                    return std::string("The database server for the database tavolin on 127.0.0.1 cannot be "
                                       "reached: ");
                },
                "Connection refused"},
            {"silent",
                [&](const std::string&) {
                    return "postgresql://clerk:" + password + "@127.0.0.1:" + std::to_string(silent.port())
                        + "/tavolin";
                },
                [](const std::string&) {
                    return std::string("The database server for the database tavolin on 127.0.0.1 cannot be "
                                       "reached: ");
                },
                "it did not answer within 1 second."},
            {"unknown role",
                [&](const std::string& uri) {
                    return test::withParameters(uri, "user=nobody&password=" + password);
                },
                [this](const std::string&) {
                    return "The database server for the database " + database().name()
                        + " refused the connection: ";
                },
                "role \"nobody\" does not exist"},
            {"newer",
                [&](const std::string& uri) { return test::withParameters(uri, "password=" + password); },
                [this](const std::string&) {
                    return "The database " + database().name()
                        + " was brought to a newer layout (version 5) by a newer Tavolin; this one knows "
                          "version 4. "
                          "Update Tavolin on this seat.";
                },
                ""},
        };
        for (const FailureCase& c : cases) {
            PostgresHistoryStore store(c.uri(database().uri()), 1000ms);
            const std::string failure
                = store.append(History::Primary, record("123456789", "NOWHERE")).error();
            EXPECT_TRUE(failure.starts_with(c.begins(database().uri()))) << c.what << ": " << failure;
            EXPECT_NE(failure.find(c.holds), std::string::npos) << c.what << ": " << failure;
            EXPECT_EQ(failure.find(password), std::string::npos) << c.what << ": " << failure;
            EXPECT_EQ(failure.find("s3cret"), std::string::npos) << c.what << ": " << failure;
            EXPECT_EQ(listingError(store.lines(History::Primary)), failure) << c.what;
            EXPECT_EQ(listingError(store.linesHolding(History::Primary, {"SMITH"})), failure) << c.what;
        }
    }

} // namespace
} // namespace tav
