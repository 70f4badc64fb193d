// Given invitations made, looked up, answered and settled, we should find an
// invitation only under its token's digest, take its answers once and once
// only, hand back what waits to be scored, and forget an invitation, answers
// and all, once settled or erased.

#include "records/Invitations.h"
#include "platform/Files.h"
#include "platform/Secrets.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tav {
namespace {

    const Invitation Sample {
        InvitedForm::Primary, "123456789", "JOHN DOE", "CLERK", "2026-12-14 05:40:02", "2026-12-28"};

    class InvitationsTest : public ::testing::Test {
    protected:
        test::ScratchFolder scratch;
        DiskFiles files;
        FolderInvitationStore store {files, scratch.path().string()};

        MadeInvitation invite(Invitation invitation = Sample)
        {
            MadeInvitation made;
            EXPECT_TRUE(makeInvitation(store, invitation, made));
            return made;
        }
        std::optional<Invitation> look(const std::string& key, bool& answered)
        {
            std::optional<Invitation> found;
            EXPECT_TRUE(store.find(key, found, answered));
            return found;
        }
    };

    TEST_F(InvitationsTest, AnInvitationIsFoundUnderItsTokensDigestOnly)
    {
        const MadeInvitation made = invite();
        EXPECT_EQ(made.token.size(), 32U);
        EXPECT_EQ(made.key, digestOf(made.token));
        bool answered = true;
        EXPECT_EQ(look(made.key, answered), Sample);
        EXPECT_FALSE(answered);
        // Not under the token itself, nor under a path of any kind.
        for (const std::string& other :
            {made.token, std::string("../History"), made.key + "/..", std::string()})
            EXPECT_FALSE(look(other, answered)) << other;
        // The token is kept nowhere; the file is the account's alone.
        const std::string path = store.folder() + "/" + made.key;
        EXPECT_EQ(files.read(path)->find(made.token), std::string::npos);
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600U);
        EXPECT_NE(invite().token, made.token);
    }

    // Two submissions at once, and one after: the first in stores, the
    // others are refused and change nothing.
    TEST_F(InvitationsTest, AnswersAreTakenOnceOnly)
    {
        const MadeInvitation made = invite();
        const ReceivedAnswers first {"2026-12-15 09:00:00", std::vector<int>(40, 3)};
        const ReceivedAnswers second {"2026-12-15 09:00:01", std::vector<int>(40, 5)};
        bool refused[2] = {true, true};
        std::thread a([&] { EXPECT_TRUE(store.receive(made.key, first, refused[0])); });
        std::thread b([&] { EXPECT_TRUE(store.receive(made.key, second, refused[1])); });
        a.join();
        b.join();
        EXPECT_NE(refused[0], refused[1]);
        bool again = false;
        EXPECT_TRUE(store.receive(made.key, first, again));
        EXPECT_TRUE(again);

        std::vector<ReceivedSheet> sheets;
        ASSERT_TRUE(store.received(sheets));
        ASSERT_EQ(sheets.size(), 1U);
        EXPECT_EQ(sheets[0].key, made.key);
        EXPECT_EQ(sheets[0].invitation, Sample);
        EXPECT_EQ(sheets[0].answers, refused[0] ? second : first);

        bool unknown = false;
        EXPECT_TRUE(store.receive(digestOf("no such token"), first, unknown));
        EXPECT_TRUE(unknown);
    }

    TEST_F(InvitationsTest, SettledOrErasedInvitationsAreForgotten)
    {
        const MadeInvitation john = invite();
        Invitation other = Sample;
        other.identifier = "987654321";
        const MadeInvitation mary = invite(other);
        bool refused = true;
        ASSERT_TRUE(store.receive(john.key, {"2026-12-15 09:00:00", {1, 2, 3}}, refused));
        ASSERT_TRUE(store.settle(john.key));
        bool answered = true;
        EXPECT_FALSE(look(john.key, answered));
        std::vector<ReceivedSheet> sheets;
        ASSERT_TRUE(store.received(sheets));
        EXPECT_TRUE(sheets.empty());

        std::size_t removed = 0;
        ASSERT_TRUE(store.erase([](const Invitation& i) { return i.identifier == "987654321"; }, removed));
        EXPECT_EQ(removed, 1U);
        EXPECT_FALSE(look(mary.key, answered));
        EXPECT_TRUE(files.filesIn(store.folder()).empty());
    }

    TEST(InvitationRecordTest, DecodesWhatItEncodesAndRefusesWhatIsDamaged)
    {
        Invitation odd = Sample;
        odd.name = "LINE\nBREAK";
        EXPECT_EQ(Invitation::decode(Sample.encode()), Sample);
        EXPECT_EQ(Invitation::decode(odd.encode())->name, "LINE BREAK");
        EXPECT_FALSE(Invitation::decode("form=survey\nidentifier=1\nexpires=2026-12-28\n"));
        EXPECT_FALSE(Invitation::decode("form=job\nexpires=2026-12-28\n"));

        const ReceivedAnswers answers {"2026-12-15 09:00:00", {5, 0, 10, 1}};
        EXPECT_EQ(ReceivedAnswers::decode(answers.encode()), answers);
        for (const char* damaged :
            {"answers=1,,2\n", "answers=1,x\n", "answers=11\n", "answers=1,\n", "received=x\n"})
            EXPECT_FALSE(ReceivedAnswers::decode(damaged)) << damaged;
    }

    TEST(InvitationRecordTest, ExpiryCountsCalendarDays)
    {
        EXPECT_EQ(daysAfter("12-14-2026", 14), "2026-12-28");
        EXPECT_EQ(daysAfter("12-25-2026", 14), "2027-01-08");
        EXPECT_EQ(daysAfter("02-20-2028", 14), "2028-03-05");
        EXPECT_EQ(daysAfter("13-01-2026", 14), "");
        EXPECT_EQ(isoDate("02-29-2028"), "2028-02-29");
        EXPECT_FALSE(Sample.expiredOn("2026-12-28"));
        EXPECT_TRUE(Sample.expiredOn("2026-12-29"));
        EXPECT_EQ(invitationLink("https://answers.example.org/", "ab12"),
            "https://answers.example.org/answer/ab12");
    }

    TEST(SecretsTest, DigestsAndComparesAsSha256AndInConstantTime)
    {
        EXPECT_EQ(digestOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_TRUE(sameSecret("abcd", "abcd"));
        EXPECT_FALSE(sameSecret("abcd", "abce"));
        EXPECT_FALSE(sameSecret("abcd", "abc"));
    }

} // namespace
} // namespace tav
