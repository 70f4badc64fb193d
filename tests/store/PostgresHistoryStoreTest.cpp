#include "store/PostgresHistoryStore.h"
#include "platform/RecordCodec.h"
#include "records/HistoryRecord.h"
#include "store/PgTestServer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>

// What only the database store does, against a real PostgreSQL server.

namespace tav {
namespace {

    std::string record(const std::string& id, const std::string& name)
    {
        return HistoryRecord {id, {"C3L2I3P2", "C", 3, "I", 3, 4, 2}, "01-02-2002", name, "CLERK"}.encode();
    }

    std::string expandedRecord(const std::string& id, const std::string& name)
    {
        return RecordLine().text(id).text("G3L2").text("G").text("L").text("01-02-2002").text(name).finish();
    }

    // The history as its listing gives it: lines with their CR LF.
    std::vector<std::string> listed(HistoryStore& store, History history)
    {
        std::vector<std::string> lines;
        if (auto blocks = store.lines(history))
            forEachLine(*blocks, [&](std::string_view line) {
                lines.push_back(std::string(line) + "\r\n");
                return true;
            });
        return lines;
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
        EXPECT_EQ(test::sqlValue(
                      database().uri(), "SELECT encode(convert_to(person_name, 'UTF8'), 'hex') FROM history"),
            "4dc3894c414e4945");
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
            test::sqlValue(database().uri(), "SELECT string_agg(version::text, ',') FROM schema_version"),
            "1");
    }

    // Given a role granted only SELECT and INSERT, it should not be able to
    // make the tables, and once the owner made them it should store and read
    // both histories.
    TEST_F(PostgresHistoryStoreTest, ARoleGrantedOnlySelectAndInsertStoresAndReads)
    {
        const std::string clerk = database().makeRole("clerk");
        ASSERT_TRUE(database().made().ok()) << database().made().error();
        PostgresHistoryStore clerkStore(database().uriAs(clerk));
        const Result early = clerkStore.append(History::Primary, record("123456789", "EARLY"));
        EXPECT_EQ(early.error(), "cannot create the history tables: permission denied for schema public");

        PostgresHistoryStore ownerStore(database().uri());
        ASSERT_TRUE(ownerStore.append(History::Primary, record("123456789", "OWNER")).ok());
        ASSERT_TRUE(test::runSql(database().uri(),
            "GRANT SELECT, INSERT ON history, history2 TO " + clerk + "; GRANT SELECT ON schema_version TO "
                + clerk)
                        .ok());

        EXPECT_TRUE(clerkStore.append(History::Primary, record("123456789", "CLERK")).ok());
        EXPECT_TRUE(clerkStore.appendBatch(History::Primary, {record("987654321", "BATCH")}).ok());
        EXPECT_TRUE(clerkStore.append(History::Expanded, expandedRecord("123456789", "EXPANDED")).ok());
        const auto found = findPerson(clerkStore, "123456789", PersonMatch::Last);
        EXPECT_EQ(found ? found->PersonName : "(nobody)", "CLERK");
        EXPECT_EQ(listed(clerkStore, History::Primary).size(), 3u);
        EXPECT_EQ(listed(clerkStore, History::Expanded).size(), 1u);
        EXPECT_FALSE(test::runSql(database().uriAs(clerk), "DELETE FROM history").ok());

        // Erasing is the owner's: the clerk is told so and removes nothing.
        const Erasure everyone {
            [](History, std::string_view) { return true; }, "", "before 2100-01-01", "2002-03-15 14:05:09", {}};
        ErasedCounts removed;
        const Result refused = clerkStore.erase(everyone, removed);
        EXPECT_TRUE(refused.error().starts_with("Erasing needs an administrator's role")) << refused.error();
        EXPECT_EQ(listed(clerkStore, History::Primary).size(), 3u);
        ASSERT_TRUE(ownerStore.erase(everyone, removed).ok());
        EXPECT_EQ(removed, (ErasedCounts {3, 1}));
        EXPECT_EQ(test::sqlValue(database().uri(),
                      "SELECT erased_at || ' ' || asked || ' ' || primary_removed || ' ' || expanded_removed "
                      "FROM erasures"),
            "2002-03-15 14:05:09 before 2100-01-01 3 1");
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
        ASSERT_EQ(test::sqlValue(database().uri(), cut), "1");
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "AFTER")).ok());
        ASSERT_EQ(test::sqlValue(database().uri(), cut), "1");
        const auto found = findPerson(store, "123456789", PersonMatch::Last);
        EXPECT_EQ(found ? found->PersonName : "(nobody)", "AFTER");
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "BEFORE"), record("123456789", "AFTER")}));
    }

    // A server of the test's own (tests/store/pg-server.sh), which it stops
    // and starts again.
    class OwnServer {
    public:
        OwnServer()
        {
            // The server's user must reach the folder.
            std::filesystem::permissions(
                m_scratch.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
            m_status = control("start");
        }
        ~OwnServer() { control("stop"); }
        // pg-server.sh's exit status: 0 started, 77 cannot here.
        int status() const { return m_status; }
        int control(const char* action) const
        {
            const int status = std::system(
                (std::string(TAV_PG_SERVER) + " " + action + " " + m_folder + " >" + m_folder + ".log 2>&1")
                    .c_str());
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::string uri() const
        {
            std::ifstream in(m_folder + "/uri");
            std::string uri;
            std::getline(in, uri);
            return uri;
        }

    private:
        test::ScratchFolder m_scratch {"tav-pg"};
        std::string m_folder = m_scratch.path("pg");
        int m_status;
    };

    // Given a server that goes away, an append should fail with libpq's
    // message and store nothing; once the server is back, the next append
    // should store its record once.
    TEST(PostgresServerTest, AServerThatGoesAwayFailsAndTheNextAppendAfterItComesBackStoresOnce)
    {
        OwnServer server;
        if (server.status() == 77)
            GTEST_SKIP() << "no PostgreSQL server can be started here (see tests/store/pg-server.sh)";
        ASSERT_EQ(server.status(), 0);
        PostgresHistoryStore store(server.uri());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());

        ASSERT_EQ(server.control("halt"), 0);
        const Result away = store.append(History::Primary, record("123456789", "AWAY"));
        EXPECT_NE(away.error().find("connection to server on socket"), std::string::npos) << away.error();
        EXPECT_EQ(away.error().find('\n'), std::string::npos);
        EXPECT_EQ(store.lines(History::Primary), nullptr);
        EXPECT_EQ(store.linesFor(History::Primary, "123456789"), nullptr);

        ASSERT_EQ(server.control("start"), 0);
        EXPECT_TRUE(store.append(History::Primary, record("123456789", "BACK")).ok());
        EXPECT_EQ(listed(store, History::Primary),
            (std::vector<std::string> {record("123456789", "BEFORE"), record("123456789", "BACK")}));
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

    // Given a database that cannot be reached, every call should fail with
    // libpq's message (without the password), and no call crash.
    TEST(PostgresNameTest, AnUnreachableDatabaseFailsEveryCall)
    {
        PostgresHistoryStore store("postgresql://clerk:secret@/tavolin?host=/nonexistent-tavolin");
        const Result failed = store.append(History::Primary, record("123456789", "NOWHERE"));
        EXPECT_NE(failed.error().find("/nonexistent-tavolin"), std::string::npos) << failed.error();
        EXPECT_EQ(failed.error().find("secret"), std::string::npos);
        EXPECT_FALSE(store.appendBatch(History::Expanded, {expandedRecord("123456789", "NOWHERE")}).ok());
        EXPECT_EQ(store.lines(History::Primary), nullptr);
        EXPECT_EQ(store.linesFor(History::Primary, "123456789"), nullptr);
    }

} // namespace
} // namespace tav
