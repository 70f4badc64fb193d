#include "stress/StressReport.h"
#include "app/MainMenu.h"
#include "questionnaire/Notices.h"
#include "stress/PrintStress.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Two people of the primary history: the first one twice.
    const std::string History = historyOf({
        {.name = "OLD NAME",
            .date = "01-01-2001",
            .job = "OLD JOB",
            .profile = {"G1L1E1P1", "L", 1, "G", 1, 2, 1}},
        {.id = "ABC456789",
            .name = "JANE ROE",
            .date = "01-01-2001",
            .profile = {"G2S2I2U2", "", 0, "S", 2, 1, 4}},
        {.date = "01-02-2002", .profile = {"C3L2E4U1", "E", 4, "U", 1, 3, 2}},
    });

    // In item order G1 L1 P1 U1 G2 L2 C1 S1 P2 E1 U2 S2 P3 G3 I1 E2 L3 C2 S3 I2 C3 U3 S4 E3 G4 I3 P4 L4 G5
    // E4 C4 L5 I4 C5 U4 S5 P5 E5 U5 I5, from C 5,4,4,5,4; G 2,1,2,1,2; L 3,3,4,2,3; S 3,2,3,2,2; E
    // 1,2,1,2,1; I 4,4,5,3,4; P 3,3,3,4,3; U 2,1,3,1,2: C3L2I3P2, C and I, decision 4, stamina 2.
    const std::string Ratings = "2332135331123242443443211542225334123124";

    class StressReportTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.files.files["History"] = History;
            t.toMainMenu();
        }
        void open()
        {
            t.form<MainMenu>().cmdStressEval.click();
            t.program.collectGarbage();
        }
        StressReport& form() { return t.form<StressReport>(); }
        void typeRatings(const std::string& ratings)
        {
            for (std::size_t i = 0; i < ratings.size(); ++i)
                t.type(form().answers.box(static_cast<int>(i)), ratings.substr(i, 1));
        }
        void closeNotice()
        {
            auto& notice = t.form<NotFoundMain>();
            notice.Command1.click();
            t.program.collectGarbage();
        }
        bool recordWritten() { return t.files.files.count("History.tmp") > 0; }

        TestProgram t {"~100\nBLANK STRESS FORM\n"};
    };

    // Given a stale working record, the menu button should open the form like
    // its siblings (the menu unloaded) and the form should delete the record.
    TEST_F(StressReportTest, MenuButtonOpensTheFormWhichDeletesTheWorkingRecord)
    {
        t.files.files["History.tmp"] = "stale";
        open();
        EXPECT_EQ(form().caption(), "TAV  Stress Evaluation System");
        EXPECT_EQ(t.program.findForm("MainMenu"), nullptr);
        EXPECT_FALSE(recordWritten());
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_TRUE(form().txtName1.locked());
    }

    // Given an identifier typed in lower case, it should be upper-cased as typed,
    // found on its ninth character (the later record), and the focus go to item 1.
    TEST_F(StressReportTest, KnownIdentifierFillsTheLockedNameAndMovesToItemOne)
    {
        open();
        t.type(form().txtSSN, "abc45678");
        EXPECT_EQ(form().txtName1.text(), "");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        t.type(form().txtSSN, "9");
        EXPECT_EQ(form().txtSSN.text(), "ABC456789");
        EXPECT_EQ(form().txtName1.text(), "JANE ROE");
        EXPECT_EQ(form().focused(), &form().answers.box(0));
        EXPECT_EQ(form().answers.box(0).name(), "G1");
        EXPECT_EQ(t.program.tav().PersonName(), "JANE ROE");
        EXPECT_EQ(t.program.tav().PersonId(), "ABC456789");
        EXPECT_TRUE(t.ui.messages.empty());
    }

    // Given an identifier the history lacks, or no history at all, the notice
    // should come up over the form, which keeps the identifier and its focus.
    TEST_F(StressReportTest, UnknownIdentifierShowsTheNoticeAndKeepsTheEntry)
    {
        for (bool withHistory : {true, false}) {
            if (!withHistory)
                t.files.files.erase("History");
            open();
            t.type(form().txtSSN, "555555555");
            Form* stress = t.program.findForm("StressReport");
            ASSERT_NE(stress, nullptr);
            EXPECT_EQ(t.program.activeForm()->name(), "NotFoundMain");
            closeNotice();
            EXPECT_EQ(form().txtSSN.text(), "555555555");
            EXPECT_EQ(form().txtName1.text(), "");
            EXPECT_EQ(form().focused(), &form().txtSSN);
            form().cmdExit.click();
            t.program.collectGarbage();
        }
    }

    // Given a history that cannot be read, the look-up, the print button and
    // the invitation should each say so, never that the person is not on file.
    TEST_F(StressReportTest, AHistoryThatCannotBeReadIsSaidSoNotPersonNotFound)
    {
        t.files.unreachable.insert("History");
        open();
        t.type(form().txtSSN, "123456789");
        typeRatings(Ratings);
        form().cmdPrintReports.click();
        form().cmdInvite.click();
        ASSERT_EQ(t.ui.messages.size(), 3u);
        for (const std::string& message : t.ui.messages)
            EXPECT_NE(message.find("History cannot be read"), std::string::npos) << message;
        EXPECT_EQ(t.program.activeForm()->name(), "StressReport");
        EXPECT_FALSE(recordWritten());
    }

    // Given a person found and then an identifier changed to one the history
    // lacks, "&Print Reports" should refuse with the notice and write nothing:
    // the page would compare the ratings with the first person's profile.
    TEST_F(StressReportTest, PrintRefusedUnlessTheIdentifierWasFound)
    {
        open();
        t.type(form().txtSSN, "123456789");
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        form().txtSSN.backspace();
        t.type(form().txtSSN, "0");
        closeNotice();
        typeRatings(Ratings);
        form().cmdPrintReports.click();
        EXPECT_EQ(t.program.activeForm()->name(), "NotFoundMain");
        closeNotice();
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(form().answers.box(39).text(), "4");
        EXPECT_FALSE(recordWritten());
    }

    TEST_F(StressReportTest, ScoresTheRatingsAndWritesTheStressRecord)
    {
        open();
        t.type(form().txtSSN, "123456789");
        typeRatings(Ratings);
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        form().cmdPrintReports.click();
        EXPECT_EQ(t.files.files["History.tmp"],
            "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3L2I3P2\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n"
            "3,2,4,2\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintStress");
        EXPECT_EQ(t.program.findForm("StressReport"), nullptr);
        EXPECT_TRUE(t.ui.messages.empty());
    }

    // Given an empty sheet, the form should score it (empty boxes count
    // nothing); given 26 threes, it should find tampering and write nothing.
    TEST_F(StressReportTest, SheetsTheScoringAcceptsOrRefuses)
    {
        struct Sheet {
            const char* name;
            std::string ratings;
            const char* record; // the stress fields written, or null when refused
        };
        const Sheet sheets[] = {
            {"all empty", "", "\"G1L1E1P1\",\"L\",\"G\",\"03-15-2002\",\"JOHN DOE\"\r\n3,2,2,1\r\n"},
            {"26 threes", std::string(26, '3') + std::string(14, '4'), nullptr},
        };
        for (const Sheet& sheet : sheets) {
            SCOPED_TRACE(sheet.name);
            t.ui.messages.clear();
            open();
            t.type(form().txtSSN, "123456789");
            typeRatings(sheet.ratings);
            form().cmdPrintReports.click();
            t.program.collectGarbage();
            if (!sheet.record) {
                EXPECT_EQ(t.ui.messages,
                    std::vector<std::string> {
                        "Detect strong possibility of response tampering.  Invalidating report."});
                EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
                EXPECT_FALSE(recordWritten());
                continue;
            }
            const std::string& written = t.files.files["History.tmp"];
            const std::string expected = sheet.record;
            ASSERT_GE(written.size(), expected.size());
            EXPECT_EQ(written.substr(written.size() - expected.size()), expected);
            t.form<PrintStress>().cmdMenu.click();
            t.program.collectGarbage();
        }
    }

    TEST_F(StressReportTest, ShortIdentifierBeepsAndWritesNothing)
    {
        open();
        t.type(form().txtSSN, "12345678");
        typeRatings(Ratings);
        const int beeps = t.ui.beeps();
        form().cmdPrintReports.click();
        EXPECT_EQ(t.ui.beeps(), beeps + 1);
        EXPECT_TRUE(t.ui.messages.empty());
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(t.program.findForm("NotFoundMain"), nullptr);
        EXPECT_FALSE(recordWritten());
    }

    // Given a History.tmp that cannot be written, the form should say so and
    // keep its entries; once the disk takes writes, the same click goes on.
    TEST_F(StressReportTest, UnwritableWorkingRecordKeepsTheForm)
    {
        open();
        t.files.failing = {"History.tmp"};
        t.type(form().txtSSN, "123456789");
        typeRatings(Ratings);
        form().cmdPrintReports.click();
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].find("History.tmp could not be written"), std::string::npos);
        EXPECT_EQ(t.program.activeForm()->name(), "StressReport");
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_EQ(form().answers.box(39).text(), "4");

        t.files.failing.clear();
        form().cmdPrintReports.click();
        EXPECT_EQ(t.program.activeForm()->name(), "PrintStress");
        EXPECT_TRUE(recordWritten());
    }

    // Given a report just shown on screen, the blank questionnaire still goes
    // to the printer.
} // namespace
} // namespace tav::test
