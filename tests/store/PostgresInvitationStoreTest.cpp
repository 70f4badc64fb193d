#include "store/PostgresInvitationStore.h"
#include "platform/Files.h"
#include "platform/Secrets.h"
#include "store/HistoryStores.h"
#include "store/PgTestServer.h"

#include <gtest/gtest.h>

#include <chrono>

// What only the database's invitation store does, against a real PostgreSQL
// server.

namespace tav {
namespace {

    using namespace std::chrono_literals;

    const Invitation Sample {
        InvitedForm::Stress, "123456789", "M\xc9LANIE", "CLERK", "2026-12-14 05:40:02", "2026-12-28"};

    class PostgresInvitationStoreTest : public testing::Test {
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

    // Given an invitation answered, the table should hold its token's digest
    // and never the token, the name in the database's own text (here UTF-8)
    // and the answers as numbers; and the History= setting of the database
    // should open this store on it.
    TEST_F(PostgresInvitationStoreTest, HoldsTheDigestNeverTheToken)
    {
        DiskFiles files;
        std::string why;
        const std::unique_ptr<InvitationStore> opened = openInvitations(files, database().uri(), why);
        ASSERT_NE(dynamic_cast<PostgresInvitationStore*>(opened.get()), nullptr) << why;
        MadeInvitation made;
        ASSERT_TRUE(makeInvitation(*opened, Sample, made).ok());
        bool refused = true;
        ASSERT_TRUE(opened->receive(made.key, {"2026-12-15 09:00:00", {5, 0, 10}}, refused).ok());
        EXPECT_FALSE(refused);

        EXPECT_EQ(sql("SELECT key FROM invitations"), digestOf(made.token));
        EXPECT_EQ(
            sql("SELECT count(*) FROM invitations t WHERE strpos(t::text, '" + made.token + "') > 0"), "0");
        EXPECT_EQ(sql("SELECT form || ' ' || encode(convert_to(name, 'UTF8'), 'hex') || ' ' || answers::text "
                      "FROM invitations"),
            "stress 4dc3894c414e4945 {5,0,10}");
        EXPECT_FALSE(test::runSql(database().uri(),
            "INSERT INTO invitations VALUES ('" + made.token + "', 'primary', '', '', '', '', '2026-12-28')")
                         .ok());
    }

    // Given a seat's role with the README's grants on invitations (none to
    // create), it should make, answer and settle them; a role that may only
    // read them should be told, by name, that it may not keep one.
    TEST_F(PostgresInvitationStoreTest, ASeatsRoleMakesAnswersAndSettles)
    {
        const std::string seat = database().makeRole("seat");
        const std::string reader = database().makeRole("reader");
        ASSERT_TRUE(database().made().ok()) << database().made().error();
        std::size_t none = 1;
        ASSERT_TRUE(
            PostgresInvitationStore(database().uri()).count([](const Invitation&) { return true; }, none));
        EXPECT_EQ(none, 0U);
        ASSERT_TRUE(test::runSql(database().uri(),
            "GRANT SELECT, INSERT, UPDATE, DELETE ON invitations TO " + seat
                + "; GRANT SELECT ON invitations TO " + reader + "; GRANT SELECT ON schema_version TO " + seat
                + ", " + reader)
                        .ok());

        PostgresInvitationStore store(database().uriAs(seat));
        MadeInvitation made;
        ASSERT_TRUE(makeInvitation(store, Sample, made).ok());
        bool refused = true;
        ASSERT_TRUE(store.receive(made.key, {"2026-12-15 09:00:00", {1, 2}}, refused).ok());
        EXPECT_FALSE(refused);
        std::vector<ReceivedSheet> sheets;
        std::size_t unreadable = 0;
        ASSERT_TRUE(store.received(sheets, unreadable).ok());
        ASSERT_EQ(sheets.size(), 1U);
        EXPECT_EQ(sheets[0].invitation, Sample);
        ASSERT_TRUE(store.settle(made.key).ok());
        EXPECT_EQ(sql("SELECT count(*) FROM invitations"), "0");

        PostgresInvitationStore readerStore(database().uriAs(reader));
        ASSERT_TRUE(readerStore.count([](const Invitation&) { return true; }, none).ok());
        EXPECT_EQ(readerStore.keep(made.key, Sample).error(),
            "The role " + reader + " may not keep invitations in the database " + database().name()
                + " (permission denied for table invitations); its grants are for an administrator to give "
                  "(see the README).");
    }

    // Given a database that cannot be reached, every call should fail in a
    // sentence naming the database and not the password, none taking
    // longer than the time limit allows.
    TEST(PostgresInvitationFailureTest, SaysTheDatabaseCannotBeReachedWithoutThePassword)
    {
        PostgresInvitationStore store(
            "postgresql://clerk:s3cret@127.0.0.1:1/tavolin?connect_timeout=2", 2000ms);
        const std::string key = digestOf("token");
        std::optional<Invitation> found;
        bool flag = false;
        std::vector<ReceivedSheet> sheets;
        std::size_t counted = 0;
        const Result failures[] = {store.keep(key, Sample), store.find(key, found, flag),
            store.receive(key, {"2026-12-15 09:00:00", {1}}, flag), store.received(sheets, counted),
            store.settle(key), store.count([](const Invitation&) { return true; }, counted),
            store.erase([](const Invitation&) { return true; }, counted)};
        for (const Result& failure : failures) {
            EXPECT_TRUE(failure.error().starts_with(
                "The database server for the database tavolin on 127.0.0.1 cannot be reached: "))
                << failure.error();
            EXPECT_EQ(failure.error().find("s3cret"), std::string::npos) << failure.error();
        }
        EXPECT_TRUE(flag);
        EXPECT_EQ(store.name(), "the invitations table of the database tavolin on 127.0.0.1");
    }

} // namespace
} // namespace tav
