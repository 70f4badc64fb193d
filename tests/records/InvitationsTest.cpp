// Given invitations made in a folder, we should keep each in a file of the
// account's own named after its token's digest, without the token; and
// encode, decode and date invitations as the stores keep them. What every
// store does is in tests/store/InvitationStoreContractTest.cpp.

#include "records/Invitations.h"
#include "platform/Files.h"
#include "platform/Secrets.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tav {
namespace {

    // Shared invitation for the primary form; its last field is the expiry date that expiredOn
    // compares with.
    const Invitation Sample {
        InvitedForm::Primary, "123456789", "JOHN DOE", "CLERK", "2026-12-14 05:40:02", "2026-12-28"};

    TEST(FolderInvitationStoreTest, KeepsAnInvitationInAFileOfItsOwnWithoutTheToken)
    {
        test::ScratchFolder scratch;
        DiskFiles files;
        FolderInvitationStore store {files, scratch.markedForHistories()};
        MadeInvitation made;
        ASSERT_TRUE(makeInvitation(store, Sample, made));
        // A made invitation comes back with a 32-character token and a key, and the key names its
        // file in the store's folder.
        EXPECT_EQ(made.token.size(), 32U);
        const std::string path = store.folder() + "/" + made.key;
        EXPECT_EQ(store.folder(), scratch.path("Invitations"));
        // The stored file holds no copy of the token.
        EXPECT_EQ(files.read(path)->find(made.token), std::string::npos);
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The file is readable and writable by its owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600U);
        MadeInvitation another;
        ASSERT_TRUE(makeInvitation(store, Sample, another));
        // Each call draws a new token, even for the same invitation.
        EXPECT_NE(another.token, made.token);
    }

    // A received sheet damaged on disk is counted, not passed over in
    // silence, and left where it is; the sound ones still come back.
    TEST(FolderInvitationStoreTest, CountsReceivedSheetsThatCannotBeRead)
    {
        test::ScratchFolder scratch;
        DiskFiles files;
        FolderInvitationStore store {files, scratch.markedForHistories()};
        MadeInvitation sound, damaged, gone;
        bool refused = true;
        for (MadeInvitation* made : {&sound, &damaged, &gone}) {
            ASSERT_TRUE(makeInvitation(store, Sample, *made));
            // Each invitation receives 40 answers of 2, so each one gets an answers file beside
            // its invitation file.
            ASSERT_TRUE(store.receive(made->key, {"2026-12-15 09:00:00", std::vector<int>(40, 2)}, refused));
        }
        // One answers file is overwritten with an item that is not a number, and for a second
        // invitation the invitation file is removed while its answers stay.
        ASSERT_TRUE(files.replace(store.folder() + "/" + damaged.key + ".answers", "answers=7,x\n"));
        files.remove(store.folder() + "/" + gone.key);
        std::vector<ReceivedSheet> sheets;
        std::size_t unreadable = 0;
        ASSERT_TRUE(store.received(sheets, unreadable));
        ASSERT_EQ(sheets.size(), 1U);
        EXPECT_EQ(sheets[0].key, sound.key);
        // Both of those count as unreadable, and only the sound sheet is listed.
        EXPECT_EQ(unreadable, 2U);
        EXPECT_TRUE(files.read(store.folder() + "/" + damaged.key + ".answers"));
    }

    TEST(InvitationRecordTest, DecodesWhatItEncodesAndRefusesWhatIsDamaged)
    {
        Invitation odd = Sample;
        odd.name = "LINE\nBREAK";
        EXPECT_EQ(Invitation::decode(Sample.encode()), Sample);
        // A line break in the name is written as a space, so each key stays on a single line.
        EXPECT_EQ(Invitation::decode(odd.encode())->name, "LINE BREAK");
        // An unknown form, or a missing identifier, makes decoding fail.
        EXPECT_FALSE(Invitation::decode("form=survey\nidentifier=1\nexpires=2026-12-28\n"));
        EXPECT_FALSE(Invitation::decode("form=job\nexpires=2026-12-28\n"));

        const ReceivedAnswers answers {"2026-12-15 09:00:00", {5, 0, 10, 1}};
        EXPECT_EQ(ReceivedAnswers::decode(answers.encode()), answers);
        // Empty items, non-numbers, a trailing comma, a bad received time and 11 are refused,
        // while 0 and 10 decode above.
        for (const char* damaged :
            {"answers=1,,2\n", "answers=1,x\n", "answers=11\n", "answers=1,\n", "received=x\n"})
            EXPECT_FALSE(ReceivedAnswers::decode(damaged)) << damaged;
    }

    TEST(InvitationRecordTest, ExpiryCountsCalendarDays)
    {
        // daysAfter reads month-day-year, adds calendar days across month ends, year ends and a
        // leap February, and returns year-month-day; a month of 13 gives an empty string.
        EXPECT_EQ(daysAfter("12-14-2026", 14), "2026-12-28");
        EXPECT_EQ(daysAfter("12-25-2026", 14), "2027-01-08");
        EXPECT_EQ(daysAfter("02-20-2028", 14), "2028-03-05");
        EXPECT_EQ(daysAfter("13-01-2026", 14), "");
        EXPECT_EQ(isoDate("02-29-2028"), "2028-02-29");
        // An invitation is not expired on its expiry date and is expired from the next day.
        EXPECT_FALSE(Sample.expiredOn("2026-12-28"));
        EXPECT_TRUE(Sample.expiredOn("2026-12-29"));
        // The trailing slash of the base is not doubled before answer/ and the token.
        EXPECT_EQ(invitationLink("https://answers.example.org/", "ab12"),
            "https://answers.example.org/answer/ab12");
    }

    TEST(SecretsTest, DigestsAndComparesAsSha256AndInConstantTime)
    {
        // digestOf returns the lowercase hex SHA-256 of its text.
        EXPECT_EQ(digestOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_TRUE(sameSecret("abcd", "abcd"));
        EXPECT_FALSE(sameSecret("abcd", "abce"));
        // A string that differs only in its last character, or only in its length, does not match.
        EXPECT_FALSE(sameSecret("abcd", "abc"));
    }

} // namespace
} // namespace tav
