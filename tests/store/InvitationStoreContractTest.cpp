#include "platform/Files.h"
#include "platform/Secrets.h"
#include "records/Invitations.h"
#include "store/PgTestServer.h"
#include "store/PostgresInvitationStore.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <thread>

// What every invitation store does, run against each: the folder store on a
// scratch folder, and PostgreSQL on the test server.

namespace tav {
namespace {

    const Invitation Sample {
        InvitedForm::Primary, "123456789", "JOHN DOE", "CLERK", "2026-12-14 05:40:02", "2026-12-28"};

    // Invitations kept somewhere made afresh for one test; open() gives
    // another store on the same invitations, as a second process has.
    class StoreUnderTest {
    public:
        virtual ~StoreUnderTest() = default;
        virtual std::unique_ptr<InvitationStore> open() = 0;
    };

    class FolderStore : public StoreUnderTest {
    public:
        std::unique_ptr<InvitationStore> open() override
        {
            return std::make_unique<FolderInvitationStore>(m_files, m_folder.markedForHistories());
        }

    private:
        test::ScratchFolder m_folder {"tav-invitations"};
        DiskFiles m_files;
    };

    class DatabaseStore : public StoreUnderTest {
    public:
        explicit DatabaseStore(const std::string& serverUri)
            : m_database(serverUri)
        {
        }
        std::unique_ptr<InvitationStore> open() override
        {
            return std::make_unique<PostgresInvitationStore>(m_database.uri());
        }
        const Result& made() const { return m_database.made(); }

    private:
        test::PgTestDatabase m_database;
    };

    struct StoreKind {
        const char* name;
        // nullptr, with why, when the store cannot be had here.
        std::function<std::unique_ptr<StoreUnderTest>(std::string& whyNot)> make;
    };

    const StoreKind Kinds[] = {
        {"Folder", [](std::string&) { return std::make_unique<FolderStore>(); }},
        {"Postgres",
            [](std::string& whyNot) -> std::unique_ptr<StoreUnderTest> {
                const auto server = test::testServerUri(whyNot);
                if (!server)
                    return nullptr;
                auto store = std::make_unique<DatabaseStore>(*server);
                if (!store->made()) {
                    whyNot = "cannot make a database: " + store->made().error();
                    return nullptr;
                }
                return store;
            }},
    };

    class InvitationStoreContract : public testing::TestWithParam<StoreKind> {
    protected:
        void SetUp() override
        {
            std::string whyNot;
            m_under = GetParam().make(whyNot);
            if (!m_under)
                GTEST_SKIP() << whyNot;
            m_store = m_under->open();
        }
        InvitationStore& store() { return *m_store; }
        StoreUnderTest& under() { return *m_under; }

        MadeInvitation invite(const Invitation& invitation = Sample)
        {
            MadeInvitation made;
            const Result kept = makeInvitation(store(), invitation, made);
            EXPECT_TRUE(kept.ok()) << kept.error();
            return made;
        }
        std::optional<Invitation> look(const std::string& key, bool& answered)
        {
            std::optional<Invitation> found;
            const Result looked = store().find(key, found, answered);
            EXPECT_TRUE(looked.ok()) << looked.error();
            return found;
        }
        bool refusedAnswers(const std::string& key, const ReceivedAnswers& answers)
        {
            bool refused = false;
            const Result received = store().receive(key, answers, refused);
            EXPECT_TRUE(received.ok()) << received.error();
            return refused;
        }
        std::vector<ReceivedSheet> waiting()
        {
            std::vector<ReceivedSheet> sheets;
            std::size_t unreadable = 0;
            const Result read = store().received(sheets, unreadable);
            EXPECT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(unreadable, 0U);
            return sheets;
        }

    private:
        std::unique_ptr<StoreUnderTest> m_under;
        std::unique_ptr<InvitationStore> m_store;
    };

    // Given an invitation made, we should find it under its token's digest
    // alone, unanswered and as made (a Windows-1252 name too); a key in use
    // or one that is no digest should be refused and change nothing.
    TEST_P(InvitationStoreContract, AnInvitationIsFoundUnderItsTokensDigestOnly)
    {
        const MadeInvitation made = invite();
        EXPECT_EQ(made.key, digestOf(made.token));
        bool answered = true;
        EXPECT_EQ(look(made.key, answered), Sample);
        EXPECT_FALSE(answered);
        std::string upper = made.key;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& other :
            {made.token, upper, std::string("../History"), made.key + "/..", std::string(), digestOf("x")})
            EXPECT_FALSE(look(other, answered)) << other;

        Invitation other = Sample;
        other.name = "M\xc9LANIE O'NEIL \\ \"QUOTED\"";
        other.form = InvitedForm::Job;
        EXPECT_FALSE(store().keep(made.key, other).ok());
        EXPECT_FALSE(store().keep("../History", other).ok());
        EXPECT_EQ(look(made.key, answered), Sample);
        const MadeInvitation second = invite(other);
        // Kept for good: another store on the same invitations finds it.
        std::optional<Invitation> found;
        ASSERT_TRUE(under().open()->find(second.key, found, answered).ok());
        EXPECT_EQ(found, other);
    }

    // Two submissions at once through stores of their own, and one after:
    // the first in stores, the others are refused and change nothing, as is
    // one for an invitation that was never made.
    TEST_P(InvitationStoreContract, AnswersAreTakenOnceOnly)
    {
        const MadeInvitation made = invite();
        const ReceivedAnswers first {"2026-12-15 09:00:00", std::vector<int>(40, 3)};
        const ReceivedAnswers second {"2026-12-15 09:00:01", std::vector<int>(40, 5)};
        for (int round = 0; round < 5; ++round) {
            const MadeInvitation raced = round == 0 ? made : invite();
            std::unique_ptr<InvitationStore> seats[2] = {under().open(), under().open()};
            bool refused[2] = {true, true};
            Result outcomes[2] = {Result::success(), Result::success()};
            std::thread a([&] { outcomes[0] = seats[0]->receive(raced.key, first, refused[0]); });
            std::thread b([&] { outcomes[1] = seats[1]->receive(raced.key, second, refused[1]); });
            a.join();
            b.join();
            EXPECT_TRUE(outcomes[0].ok()) << outcomes[0].error();
            EXPECT_TRUE(outcomes[1].ok()) << outcomes[1].error();
            EXPECT_NE(refused[0], refused[1]) << "round " << round;
            if (round == 0) {
                EXPECT_TRUE(refusedAnswers(made.key, first));
                const std::vector<ReceivedSheet> sheets = waiting();
                ASSERT_EQ(sheets.size(), 1U);
                EXPECT_EQ(sheets[0].key, made.key);
                EXPECT_EQ(sheets[0].invitation, Sample);
                EXPECT_EQ(sheets[0].answers, refused[0] ? second : first);
            }
        }
        bool answered = false;
        EXPECT_EQ(look(made.key, answered), Sample);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(refusedAnswers(digestOf("no such token"), first));
        EXPECT_TRUE(refusedAnswers("not a key", first));
    }

    // Given invitations answered out of the order they were made in, and one
    // not answered, we should hand back the answered ones oldest answer
    // first, each with its own answers (none at all among them).
    TEST_P(InvitationStoreContract, ReceivedSheetsComeOldestFirst)
    {
        Invitation stress = Sample;
        stress.form = InvitedForm::Stress;
        const MadeInvitation early = invite();
        const MadeInvitation late = invite(stress);
        const MadeInvitation empty = invite();
        invite();
        const ReceivedAnswers lateAnswers {"2026-12-16 08:00:00", {5, 0, 10, 1}};
        const ReceivedAnswers earlyAnswers {"2026-12-15 17:30:00", {1, 2}};
        const ReceivedAnswers none {"2026-12-17 10:00:00", {}};
        EXPECT_FALSE(refusedAnswers(late.key, lateAnswers));
        EXPECT_FALSE(refusedAnswers(early.key, earlyAnswers));
        EXPECT_FALSE(refusedAnswers(empty.key, none));
        const std::vector<ReceivedSheet> sheets = waiting();
        ASSERT_EQ(sheets.size(), 3U);
        EXPECT_EQ(sheets[0].key, early.key);
        EXPECT_EQ(sheets[0].answers, earlyAnswers);
        EXPECT_EQ(sheets[1].key, late.key);
        EXPECT_EQ(sheets[1].invitation, stress);
        EXPECT_EQ(sheets[1].answers, lateAnswers);
        EXPECT_EQ(sheets[2].key, empty.key);
        EXPECT_EQ(sheets[2].answers, none);
        bool answered = false;
        look(empty.key, answered);
        EXPECT_TRUE(answered);
    }

    // Given invitations of two people, one answered, settling should forget
    // it with its answers (its link then unknown), and an erasure take the
    // invitations it picks, answered or not, and count them.
    TEST_P(InvitationStoreContract, SettledOrErasedInvitationsAreForgotten)
    {
        const MadeInvitation john = invite();
        Invitation other = Sample;
        other.identifier = "987654321";
        const MadeInvitation mary = invite(other);
        const MadeInvitation maryAgain = invite(other);
        ASSERT_FALSE(refusedAnswers(john.key, {"2026-12-15 09:00:00", {1, 2, 3}}));
        ASSERT_FALSE(refusedAnswers(maryAgain.key, {"2026-12-15 09:00:00", {3, 2, 1}}));
        ASSERT_TRUE(store().settle(john.key).ok());
        ASSERT_TRUE(store().settle(john.key).ok());
        bool answered = true;
        EXPECT_FALSE(look(john.key, answered));
        EXPECT_TRUE(refusedAnswers(john.key, {"2026-12-15 10:00:00", {1}}));
        ASSERT_EQ(waiting().size(), 1U);

        auto marys = [](const Invitation& i) { return i.identifier == "987654321"; };
        std::size_t found = 0;
        ASSERT_TRUE(store().count(marys, found).ok());
        EXPECT_EQ(found, 2U);
        ASSERT_TRUE(store().count([](const Invitation&) { return true; }, found).ok());
        EXPECT_EQ(found, 2U);
        std::size_t removed = 0;
        ASSERT_TRUE(store().erase([](const Invitation&) { return false; }, removed).ok());
        EXPECT_EQ(removed, 0U);
        ASSERT_TRUE(store().erase(marys, removed).ok());
        EXPECT_EQ(removed, 2U);
        EXPECT_FALSE(look(mary.key, answered));
        EXPECT_FALSE(look(maryAgain.key, answered));
        EXPECT_TRUE(waiting().empty());
        ASSERT_TRUE(store().count([](const Invitation&) { return true; }, found).ok());
        EXPECT_EQ(found, 0U);
    }

    INSTANTIATE_TEST_SUITE_P(Stores, InvitationStoreContract, testing::ValuesIn(Kinds),
        [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

} // namespace
} // namespace tav
