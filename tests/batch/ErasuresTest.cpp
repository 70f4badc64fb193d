// Given a person's records among others in the histories of a folder, erasing
// them should take exactly their lines out, keep every other byte, log that
// an erasure happened without saying whom, and leave everything as it was
// when it is only a dry run, is not confirmed, or finds nobody.

#include "batch/Erasures.h"
#include "batch/BatchCommands.h"

#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace tav::test {
namespace {

    // Records without their line ends: each test ends the lines as it needs.
    std::string withoutLineEnd(const std::string& line)
    {
        return line.substr(0, line.size() - 2);
    }

    std::string primary(const std::string& id, const std::string& date, const std::string& name)
    {
        return withoutLineEnd(Evaluation {.id = id, .name = name, .date = date}.line());
    }

    std::string expanded(const std::string& id, const std::string& date, const std::string& name)
    {
        return withoutLineEnd(ExpandedEvaluation {id, name, date, {"G3L2", "G", "L"}}.line());
    }

    const std::string Person = "12345678X";

    // The person three times among others, a damaged line, a line ended by LF
    // alone and a last line without its line end.
    const std::string History = primary(Person, "03-14-2002", "JOHN SMITH") + "\r\n"
        + primary("987654321", "01-02-2002", "MARY SMITH") + "\r\n" + "damaged \"12345678X\" line\r\n"
        + primary(Person, "12-31-2001", "JOHN SMITH") + "\n" + primary("555555555", "03-15-2002", "PAT LEE")
        + "\r\n" + primary(Person, "06-01-2003", "J. SMITH");
    const std::string HistoryLeft = primary("987654321", "01-02-2002", "MARY SMITH") + "\r\n"
        + "damaged \"12345678X\" line\r\n" + primary("555555555", "03-15-2002", "PAT LEE") + "\r\n";
    const std::string History2 = expanded("555555555", "03-15-2002", "PAT LEE") + "\r\n"
        + expanded(Person, "03-14-2002", "JOHN SMITH") + "\r\n";

    class ErasuresTest : public testing::Test {
    protected:
        void SetUp() override
        {
            std::filesystem::current_path(m_folder.path());
            ASSERT_TRUE(files.replace("History", History));
            ASSERT_TRUE(files.replace("History2", History2));
            ASSERT_TRUE(files.replace("History.tmp", "\"JOHN SMITH\",\"12345678X\",\"C3L2I3P2\"\r\n"));
            ASSERT_TRUE(files.replace("Tempfile.dat", "3,\"987654321\",\"MARY SMITH\",\"I\"\r\n"));
        }

        int erase(EraseOptions options, std::optional<bool> answer = std::nullopt)
        {
            return runErase(options, ports, out, err, [answer](const std::string&) { return answer; });
        }
        std::string read(const char* file) { return files.read(file).value_or("(none)"); }

        ScratchFolder m_folder {"tav-erase"};
        DiskFiles files;
        FixedClock clock;
        FakeEnvironment environment;
        BatchPorts ports {files, clock, environment, "data/"};
        std::ostringstream out;
        std::ostringstream err;
    };

    TEST_F(ErasuresTest, ErasesExactlyThePersonsLinesAndLogsWithoutNamingThem)
    {
        EXPECT_EQ(erase({.identifier = "12345678x", .yes = true}), 0) << err.str();
        EXPECT_EQ(read("History"), HistoryLeft);
        EXPECT_EQ(read("History2"), expanded("555555555", "03-15-2002", "PAT LEE") + "\r\n");
        EXPECT_FALSE(files.canRead("History.tmp"));
        EXPECT_TRUE(files.canRead("Tempfile.dat")) << "it holds someone else";
        EXPECT_EQ(out.str(),
            "To erase: 3 primary records and 1 expanded record of JOHN SMITH and J. SMITH\n"
            "and the working file History.tmp\n"
            "Erased 3 primary records and 1 expanded record; deleted History.tmp.\n");
        const std::string log = read("Erasures.log");
        EXPECT_EQ(log, "\"2002-03-15 14:05:09\",\"identifier\",3,1\r\n");
        struct stat info { };
        ASSERT_EQ(::stat("Erasures.log", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // A second erasure finds nobody, and the log grows by nothing.
        out.str("");
        EXPECT_EQ(erase({.identifier = Person, .yes = true}), 1);
        EXPECT_EQ(out.str(), "No records of that identifier were found.\n");
        EXPECT_EQ(read("Erasures.log"), log);
    }

    // Given an erasure that must not go ahead, nothing should change.
    TEST_F(ErasuresTest, ChangesNothingUnlessConfirmed)
    {
        struct Case {
            const char* what;
            EraseOptions options;
            std::optional<bool> answer;
            int status;
        };
        const Case cases[] = {
            {"a dry run", {.identifier = Person, .dryRun = true}, true, 0},
            {"declined", {.identifier = Person}, false, 2},
            {"no terminal to ask on", {.identifier = Person}, std::nullopt, 2},
            {"nobody of that identifier", {.identifier = "111111111", .yes = true}, true, 1},
            {"not a date", {.before = "2002-13-01", .yes = true}, true, 2},
            {"no day of the calendar", {.before = "2021-02-29", .yes = true}, true, 2},
            {"past the years taken", {.before = "9999-12-31", .yes = true}, true, 2},
            {"both at once", {.identifier = Person, .before = "2002-01-01", .yes = true}, true, 2},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(erase(c.options, c.answer), c.status) << c.what;
            EXPECT_EQ(read("History"), History) << c.what;
            EXPECT_EQ(read("History2"), History2) << c.what;
            EXPECT_TRUE(files.canRead("History.tmp")) << c.what;
            EXPECT_FALSE(files.canRead("Erasures.log")) << c.what;
        }
    }

    // Given a disk that fills as the erasure writes, it should say that
    // nothing was erased, naming the history rather than a temporary file,
    // and leave every file as it was.
    TEST_F(ErasuresTest, AFullDiskErasesNothingAndSaysSo)
    {
        struct FullDisk : FileCalls {
            long write(int, const void*, std::size_t) override
            {
                errno = ENOSPC;
                return -1;
            }
        } full;
        DiskFiles disk(full);
        const BatchPorts fullPorts {disk, clock, environment, "data/"};
        EXPECT_EQ(runErase({.identifier = Person, .yes = true}, fullPorts, out, err,
                      [](const std::string&) { return true; }),
            2);
        EXPECT_EQ(err.str(),
            "tavolin: Nothing was erased: Cannot write the new copy of History: No space left on device\n");
        EXPECT_EQ(read("History"), History);
        EXPECT_EQ(read("History2"), History2);
        EXPECT_TRUE(files.canRead("History.tmp"));
        EXPECT_EQ(read("Erasures.log"), "") << "opened to be written, no entry";
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names,
            (std::set<std::string> {"History", "History2", "History.tmp", "Tempfile.dat", "Erasures.log"}))
            << "no temporary is left behind";
    }

    // Given a date, the records evaluated before it go and the ones of that
    // day stay; damaged lines stay whatever they hold.
    TEST_F(ErasuresTest, ErasesWhatWasEvaluatedBeforeADate)
    {
        EXPECT_EQ(erase({.before = "2002-03-14", .yes = true}), 0) << err.str();
        EXPECT_EQ(read("History"),
            primary(Person, "03-14-2002", "JOHN SMITH") + "\r\n" + "damaged \"12345678X\" line\r\n"
                + primary("555555555", "03-15-2002", "PAT LEE") + "\r\n"
                + primary(Person, "06-01-2003", "J. SMITH"));
        EXPECT_EQ(read("History2"), History2);
        EXPECT_TRUE(files.canRead("History.tmp")) << "a purge by date deletes no working file";
        EXPECT_EQ(out.str(),
            "To erase: 2 primary records\n"
            "Erased 2 primary records.\n");
        EXPECT_EQ(read("Erasures.log"), "\"2002-03-15 14:05:09\",\"before 2002-03-14\",2,0\r\n");

        out.str("");
        EXPECT_EQ(erase({.before = "2002-03-15", .yes = true}), 0);
        EXPECT_EQ(out.str(),
            "To erase: 1 primary record and 1 expanded record\n"
            "Erased 1 primary record and 1 expanded record.\n");
    }

    // Given a record whose date is no date, an erasure by date should keep it
    // and say how many it kept; given a person with only expanded records,
    // those should go (the store's erasure runs though no primary matched).
    TEST_F(ErasuresTest, KeepsUndatedRecordsAndErasesExpandedOnlyPeople)
    {
        ASSERT_TRUE(files.replace("History", primary("987654321", "unknown", "MARY SMITH") + "\r\n"));
        EXPECT_EQ(erase({.before = "2099-12-31", .yes = true}), 0) << err.str();
        EXPECT_EQ(read("History"), primary("987654321", "unknown", "MARY SMITH") + "\r\n");
        EXPECT_EQ(read("History2"), "");
        EXPECT_EQ(out.str(),
            "1 record whose date cannot be read as a date is kept.\n"
            "To erase: 2 expanded records\n"
            "Erased 2 expanded records.\n");

        ASSERT_TRUE(files.replace("History2", History2));
        out.str("");
        EXPECT_EQ(erase({.identifier = "555555555", .yes = true}), 0) << err.str();
        EXPECT_EQ(out.str(), "To erase: 1 expanded record of PAT LEE\nErased 1 expanded record.\n");
        EXPECT_EQ(read("History2"), expanded(Person, "03-14-2002", "JOHN SMITH") + "\r\n");
    }

    // Given working files, only the one whose identifier field is the
    // person's should go: not one that holds the identifier elsewhere (a name,
    // a job), nor one of a person whose identifier holds theirs.
    TEST_F(ErasuresTest, DeletesOnlyTheWorkingFilesOfThePerson)
    {
        struct Case {
            const char* what;
            const char* file;
            std::string content;
            bool deleted;
        };
        const Case cases[] = {
            {"a primary working record", "History.tmp", "\"JOHN SMITH\",\"12345678X\",\"C3L2I3P2\"\r\n",
                true},
            {"a stress working record", "History.tmp", "\"12345678X\",\"C3L2I3P2\",\"C\",\"I\"\r\n", true},
            {"an operational one", "Tempfile.dat", "3,\"12345678X\",\"JOHN SMITH\",\"I\"\r\n", true},
            {"the identifier as a job title", "History.tmp",
                "\"MARY SMITH\",\"987654321\",\"C3\",\"12345678X\"\r\n", false},
            {"the identifier as a name", "Tempfile.dat", "3,\"987654321\",\"12345678X\",\"I\"\r\n", false},
            {"a longer identifier holding it", "History.tmp", "\"PAT LEE\",\"112345678X\",\"C3\"\r\n", false},
        };
        for (const Case& c : cases) {
            ASSERT_TRUE(files.replace("History", History));
            files.remove("History.tmp");
            files.remove("Tempfile.dat");
            ASSERT_TRUE(files.replace(c.file, c.content));
            EXPECT_EQ(erase({.identifier = Person, .yes = true}), 0) << c.what << err.str();
            EXPECT_EQ(files.canRead(c.file), !c.deleted) << c.what;
        }
    }

    // Given print jobs kept as PDFs, a person's erasure should list and delete
    // those named after a name on their records, and only those; --keep-pdfs
    // keeps them.
    TEST_F(ErasuresTest, DeletesThePersonsPdfsUnlessKept)
    {
        std::filesystem::create_directory("Reports");
        const std::string theirs[] = {"Reports/Tavolin-JOHN_SMITH-Standard-2002-03-14-140509.pdf",
            "Reports/Tavolin-J._SMITH-Fit-2003-06-01-090000.pdf"};
        const std::string others[] = {"Reports/Tavolin-JOHN_SMITHSON-Standard-2002-03-14-140509.pdf",
            "Reports/Tavolin-MARY_SMITH-Standard-2002-01-02-100000.pdf", "Reports/Tavolin-JOHN_SMITH.txt"};
        for (const std::string& file : theirs)
            ASSERT_TRUE(files.replace(file, "%PDF"));
        for (const std::string& file : others)
            ASSERT_TRUE(files.replace(file, "%PDF"));

        EXPECT_EQ(erase({.identifier = Person, .yes = true, .keepPdfs = true}), 0) << err.str();
        for (const std::string& file : theirs)
            EXPECT_TRUE(files.canRead(file)) << file;

        ASSERT_TRUE(files.replace("History", History));
        out.str("");
        EXPECT_EQ(erase({.identifier = Person, .yes = true}), 0) << err.str();
        EXPECT_NE(out.str().find("and the PDF " + theirs[1] + "\nand the PDF " + theirs[0] + "\n"),
            std::string::npos)
            << out.str();
        for (const std::string& file : theirs)
            EXPECT_FALSE(files.canRead(file)) << file;
        for (const std::string& file : others)
            EXPECT_TRUE(files.canRead(file)) << file;
    }

    TEST_F(ErasuresTest, ExportsOnlyThePersonsRecords)
    {
        EXPECT_EQ(runPersonExport("12345678x", {}, "mine.csv", ports, out, err), 0);
        const std::string header = "PersonId,ClepCode,GreatestLetter,GreatestStrength,SecondaryLetter,"
                                   "SecondaryStrength,DecisionMethod,StaminaLevel,EvaluationDate,PersonName,"
                                   "JobTitle\r\n";
        EXPECT_EQ(read("mine.csv"),
            "\xEF\xBB\xBF" + header + "12345678X,C3L2I3P2,C,3,I,3,4,2,03-14-2002,JOHN SMITH,CLERK\r\n"
                + "12345678X,C3L2I3P2,C,3,I,3,4,2,12-31-2001,JOHN SMITH,CLERK\r\n"
                + "12345678X,C3L2I3P2,C,3,I,3,4,2,06-01-2003,J. SMITH,CLERK\r\n" + "\r\n"
                + "PersonId,ExpandedCode,ExpandedGreatest,ExpandedSecondary,EvaluationDate,PersonName\r\n"
                + "12345678X,G3L2,G,L,03-14-2002,JOHN SMITH\r\n");
        EXPECT_EQ(runPersonExport("111111111", {}, "", ports, out, err), 1);
    }

    // Given an identifier and a name with a letter beyond ASCII, the terminal's
    // UTF-8 should find the stored Windows-1252, and names print as UTF-8.
    TEST_F(ErasuresTest, TakesAndPrintsTheTerminalsUtf8)
    {
        ASSERT_TRUE(
            files.replace("History", primary("M\xDCLLER001", "03-14-2002", "J\xDCRGEN M\xDCLLER") + "\r\n"));
        EXPECT_EQ(runPersonExport("m\xC3\xBCller001", {}, "", ports, out, err), 0) << err.str();
        EXPECT_NE(out.str().find("M\xC3\x9CLLER001,C3L2I3P2"), std::string::npos) << out.str();
        out.str("");
        EXPECT_EQ(erase({.identifier = "M\xC3\x9CLLER001", .dryRun = true}), 0) << err.str();
        EXPECT_EQ(out.str(),
            "Would erase 1 primary record of J\xC3\x9CRGEN M\xC3\x9CLLER\nDry run: nothing was removed.\n");
    }

    TEST(RetentionDate, GoesBackWholeYears)
    {
        FixedClock clock;
        for (auto [today, years, date] : {std::tuple {"03-15-2002", 1, "2001-03-15"},
                 {"02-29-2004", 1, "2003-02-28"}, {"02-29-2004", 4, "2000-02-29"},
                 {"12-31-2026", 10, "2016-12-31"}, {"02-29-2004", 104, "1900-02-28"}}) {
            clock.date = today;
            EXPECT_EQ(yearsAgo(clock, years), date) << today << " less " << years;
        }
    }

} // namespace
} // namespace tav::test
