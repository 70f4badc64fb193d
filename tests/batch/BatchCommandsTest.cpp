#include "batch/BatchCommands.h"
#include "app/StandardForms.h"
#include "batch/ImportLedger.h"

#include "batch/Sheets.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    const std::string Record = Evaluation {}.line();

    // Fake printers for the import's report workers, each noting its last job.
    class FakePrinters : public ReportPrinters {
    public:
        explicit FakePrinters(std::size_t count)
            : printers(count)
        {
        }
        std::size_t count() override { return printers.size(); }
        Printer& printer(std::size_t worker) override { return printers[worker]; }
        std::string lastNote(std::size_t worker) override
        {
            return printers[worker].failsJobs ? "the PDF folder is full" : "";
        }
        std::vector<FakePrinter> printers;
    };

    // The batch commands on the fakes of a program whose Windows directory
    // holds empty libraries: what they print, and their exit status.
    class BatchCommandsTest : public testing::Test {
    protected:
        int import(ReportPrinters* reports = nullptr)
        {
            return runImport(options, ports, reports, out, err, false);
        }
        int exportTo(const std::string& target, bool expanded = false)
        {
            return runExport(expanded, {}, target, ports, out, err);
        }

        TestProgram t;
        MemoryFiles& files = t.files;
        BatchPorts ports {t.files, t.clock, t.environment};
        ImportOptions options {"sheets.csv", "", false, "data/"};
        std::ostringstream out;
        std::ostringstream err;
    };

    // Given sheets and no date, we should store them on the clock's date;
    // given a date, on that one.
    TEST_F(BatchCommandsTest, ImportStoresOnTheDateGivenOrTheClocks)
    {
        files.files["sheets.csv"] = sheets(2);
        EXPECT_EQ(import(), ImportAllTaken);
        EXPECT_EQ(out.str(), "2 imported, 0 skipped as already imported, 0 refused.\n");
        EXPECT_EQ(err.str(), "");
        EXPECT_NE(files.files["History"].find("\"03-15-2002\",\"NAME 1\""), std::string::npos);

        files.files.erase("History");
        options.today = "04-01-2003";
        EXPECT_EQ(import(), ImportAllTaken);
        EXPECT_NE(files.files["History"].find("\"04-01-2003\",\"NAME 1\""), std::string::npos);
        EXPECT_EQ(files.files["History"].find("03-15-2002"), std::string::npos);
    }

    // Given refused rows, we should tell each on err, keep them beside the
    // sheets, say where, and end with status 1; a dry run keeps nothing and
    // may run while another program holds the folder.
    TEST_F(BatchCommandsTest, RefusedRowsAreToldKeptAndEndWithStatusOne)
    {
        files.files["sheets.csv"] = sheets(3, 2);
        EXPECT_EQ(import(), ImportSomeRefused);
        EXPECT_EQ(err.str(),
            "sheets.csv row 2: the answer to item 1 is 7, not 1 to 5\n"
            "sheets.csv row 4: the answer to item 1 is 7, not 1 to 5\n");
        EXPECT_EQ(out.str(),
            "1 imported, 0 skipped as already imported, 2 refused.\n"
            "The refused rows and their reasons are in sheets.refused.csv.\n");
        EXPECT_EQ(files.files.count("sheets.refused.csv"), 1u);

        files.files.erase("History");
        files.files.erase("sheets.refused.csv");
        files.folderHeld = true;
        options.dryRun = true;
        out.str("");
        EXPECT_EQ(import(), ImportSomeRefused);
        EXPECT_EQ(out.str(), "1 would be imported, 0 skipped as already imported, 2 refused.\n");
        EXPECT_EQ(files.files.count("History"), 0u);
        EXPECT_EQ(files.files.count("sheets.refused.csv"), 0u);
    }

    // Given two keyings of the same sheets, only the rows on which they agree
    // should be stored; the others are refused with what differs, and the
    // summary says how many answers differed.
    TEST_F(BatchCommandsTest, ImportStoresOnlyWhatBothKeyingsAgreeOn)
    {
        const std::string answers = "3313252341433224444215115233433122242132";
        auto row = [](const std::string& id, const std::string& name, const std::string& answers) {
            std::string csv = id + "," + name + ",JOB";
            for (char answer : answers)
                csv += std::string(",") + answer;
            return csv + "\r\n";
        };
        std::string slipped = answers;
        slipped[6] = '5';
        slipped[30] = '1';
        const std::string header = sheets(0);
        files.files["sheets.csv"] = header + row("100000000", "ANN", answers)
            + row("100000001", "BOB", answers) + row("100000002", "CAT", answers)
            + row("100000003", "DAN", answers);
        files.files["second.csv"] = header + row("100000002", "KAT", answers)
            + row("100000001", "Bob", slipped) + row("100000000", "Ann", answers)
            + row("100000009", "EVE", answers);
        options.verify = "second.csv";
        EXPECT_EQ(import(), ImportSomeRefused);
        EXPECT_EQ(err.str(),
            "sheets.csv row 3: items 7, 31 differ (row 3 of second.csv)\n"
            "sheets.csv row 4: the name differs (row 2 of second.csv)\n"
            "sheets.csv row 5: no row of second.csv has this identifier\n"
            "second.csv row 5: no row of the first keying has this identifier\n");
        EXPECT_EQ(out.str(),
            "1 imported, 0 skipped as already imported, 4 refused.  Keyed twice: 2 answers differed between "
            "second.csv and the first keying.\n"
            "The refused rows and their reasons are in sheets.refused.csv.\n");
        EXPECT_EQ(files.files["History"],
            "\"100000000\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"ANN\",\"JOB\"\r\n");
        const std::string refused = files.files["sheets.refused.csv"];
        EXPECT_NE(refused.find("100000009,EVE,JOB,"), std::string::npos) << refused;
        EXPECT_NE(refused.find(",5,no row of the first keying has this identifier\r\n"), std::string::npos);
    }

    // Given pairs of rows that differ in one way each, the reason should name
    // it as the import says it to the operator.
    TEST_F(BatchCommandsTest, ImportPairsAndTellsEachDifference)
    {
        const std::string answers = "3313252341433224444215115233433122242132";
        auto row = [](const std::string& id, const std::string& job, const std::string& answers) {
            std::string csv = id + ",ANN," + job;
            for (char answer : answers)
                csv += std::string(",") + answer;
            return csv + "\r\n";
        };
        std::string slipped = answers;
        slipped[6] = '5';
        struct Case {
            const char* what;
            std::string first;
            std::string second;
            std::string err;
            std::size_t stored;
        };
        const Case cases[] = {
            {"one identifier twice in each file pairs in order",
                row("100000000", "JOB", answers) + row("100000000", "CLERK", answers),
                row("100000000", "JOB", answers) + row("100000000", "CLERK", answers), "", 2},
            {"one item differs", row("100000000", "JOB", answers), row("100000000", "JOB", slipped),
                "sheets.csv row 2: item 7 differs (row 2 of second.csv)\n", 0},
            {"the job title differs", row("100000000", "JOB", answers), row("100000000", "CLERK", answers),
                "sheets.csv row 2: the job title differs (row 2 of second.csv)\n", 0},
        };
        options.verify = "second.csv";
        for (const Case& c : cases) {
            files.files.erase("History");
            files.files["sheets.csv"] = sheets(0) + c.first;
            files.files["second.csv"] = sheets(0) + c.second;
            err.str("");
            (void)import();
            EXPECT_EQ(err.str(), c.err) << c.what;
            EXPECT_EQ(std::count(files.files["History"].begin(), files.files["History"].end(), '\n'),
                static_cast<long>(c.stored))
                << c.what;
        }
    }

    // Given a file whose import was cut off on an earlier day (two rows
    // stored, a third stored but not yet noted as stored, a fourth not
    // stored), running it again on a later day should store the rest, none
    // of it twice, and forget the file once it is all in.
    TEST_F(BatchCommandsTest, ImportResumedOnALaterDayStoresNothingTwice)
    {
        files.files["sheets.csv"] = sheets(3);
        options.today = "03-14-2002";
        ASSERT_EQ(import(), ImportAllTaken);
        const std::string ledger = ImportLedger::pathFor("", sheets(5));
        files.files["sheets.csv"] = sheets(5);
        files.files[ledger] = "date 03-14-2002\r\npending 2-3\r\ndone 2-3\r\npending 4-5\r\n";
        options.today = "03-16-2002";
        out.str("");
        EXPECT_EQ(import(), ImportAllTaken) << err.str();
        EXPECT_EQ(out.str(), "2 imported, 3 skipped as already imported, 0 refused.\n");
        const std::string& history = files.files["History"];
        EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 5);
        EXPECT_NE(history.find("\"03-16-2002\",\"NAME 3\""), std::string::npos) << history;
        EXPECT_EQ(files.files.count(ledger), 0u) << "a finished import leaves no ledger";

        // Cut off again: the ledger stays for the next run.
        files.files.erase("History");
        files.failing.push_back("History");
        EXPECT_EQ(import(), ImportFailed);
        EXPECT_EQ(files.files.count(ledger), 1u);
    }

    struct ImportFailure {
        const char* name;
        std::function<void(MemoryFiles&)> arrange;
        std::string err;
    };

    class ImportFailureTest : public BatchCommandsTest, public testing::WithParamInterface<ImportFailure> { };

    // Given a folder in use, sheets that cannot be read or stored, we should
    // say why and end with status 2.
    TEST_P(ImportFailureTest, SaysWhyAndEndsWithStatusTwo)
    {
        files.files["sheets.csv"] = sheets(1);
        GetParam().arrange(files);
        EXPECT_EQ(import(), ImportFailed);
        EXPECT_EQ(err.str(), GetParam().err);
    }

    INSTANTIATE_TEST_SUITE_P(Failures, ImportFailureTest,
        testing::Values(ImportFailure {"FolderInUse", [](MemoryFiles& f) { f.folderHeld = true; },
                            "tavolin: Tavolin is already open in this folder.\n"},
            ImportFailure {"Unreadable", [](MemoryFiles& f) { f.files.erase("sheets.csv"); },
                "tavolin: cannot read sheets.csv\n"},
            ImportFailure {"NoSheets", [](MemoryFiles& f) { f.files["sheets.csv"] = ""; },
                "tavolin: sheets.csv: the file has no header row\n"},
            ImportFailure {"HistoryNotWritten", [](MemoryFiles& f) { f.failing.push_back("History"); },
                "sheets.csv row 2: not stored: No space left on device\n"},
            ImportFailure {"RefusedRowsNotKept",
                [](MemoryFiles& f) {
                    f.files["sheets.csv"] = sheets(1, 1);
                    f.failing.push_back("sheets.refused.csv");
                },
                "sheets.csv row 2: the answer to item 1 is 7, not 1 to 5\n"
                "tavolin: the refused rows could not be kept: No space left on device\n"}),
        [](const auto& info) { return info.param.name; });

    // Given a history whose commit of a batch was never confirmed, the
    // import should say of the batch's rows that they are perhaps stored,
    // and its summary the same, never that nothing from them on was stored.
    TEST_F(BatchCommandsTest, AnUnconfirmedBatchIsPerhapsStoredInTheRowsAndTheSummary)
    {
        const std::string unconfirmed
            = "The database tavolin did not confirm the commit that stores the "
              "records (no answer), and whether they were stored cannot be known now.";
        struct Unconfirming : MemoryHistoryStore {
            std::string failure;
            Result appendBatch(History, const std::vector<std::string>&) override
            {
                return Result::failure(failure);
            }
        };
        ports.openHistory = [&](Files&, const std::string&) -> std::unique_ptr<HistoryStore> {
            auto store = std::make_unique<Unconfirming>();
            store->failure = unconfirmed;
            return store;
        };
        const struct {
            int rows;
            std::string err;
            std::string out;
        } cases[] = {
            {3, "sheets.csv rows 2 to 4: perhaps stored: " + unconfirmed + "\n",
                "0 imported, 0 skipped as already imported, 0 refused.  Stopped: whether the sheets of rows "
                "2 to 4 "
                "were stored cannot be known; no sheet after row 4 was stored.\n"},
            {1, "sheets.csv row 2: perhaps stored: " + unconfirmed + "\n",
                "0 imported, 0 skipped as already imported, 0 refused.  Stopped: whether the sheet of row 2 "
                "was "
                "stored cannot be known; no sheet after row 2 was stored.\n"},
        };
        for (const auto& c : cases) {
            files.files["sheets.csv"] = sheets(c.rows);
            out.str("");
            err.str("");
            EXPECT_EQ(import(), ImportFailed);
            EXPECT_EQ(err.str(), c.err);
            EXPECT_EQ(out.str(), c.out);
        }
    }

    // Given report printers, each stored sheet's standard report should go to
    // one of them as a job named after the person; jobs that fail are told in
    // the rows' order with their printer's note, and end the import with
    // status 2 after their batch, whose sheets are all stored.
    TEST_F(BatchCommandsTest, ImportPrintsEachStoredSheetsReport)
    {
        files.files["sheets.csv"] = sheets(2);
        FakePrinters one(1);
        EXPECT_EQ(import(&one), ImportAllTaken);
        EXPECT_EQ(
            one.printers[0].jobNames, (std::vector<std::string> {"NAME 0|Standard", "NAME 1|Standard"}));
        EXPECT_FALSE(one.printers[0].printed().empty());

        // Two workers at once, failing every job: each report is tried once,
        // by one or the other, and the failures are told in the rows' order.
        files.files.erase("History");
        out.str("");
        files.files["sheets.csv"] = sheets(40);
        FakePrinters two(2);
        two.printers[0].failsJobs = two.printers[1].failsJobs = true;
        EXPECT_EQ(import(&two), ImportFailed);
        std::vector<std::string> jobs = two.printers[0].jobNames;
        jobs.insert(jobs.end(), two.printers[1].jobNames.begin(), two.printers[1].jobNames.end());
        std::sort(jobs.begin(), jobs.end());
        EXPECT_EQ(jobs.size(), 40u);
        EXPECT_EQ(std::adjacent_find(jobs.begin(), jobs.end()), jobs.end());
        std::string told;
        for (int row = 2; row <= 41; ++row)
            told += "sheets.csv row " + std::to_string(row)
                + ": stored, but its report was not written: the PDF folder is full\n";
        EXPECT_EQ(err.str(), told);
        EXPECT_EQ(out.str(), "40 imported, 0 skipped as already imported, 0 refused.\n");
        EXPECT_EQ(std::count(files.files["History"].begin(), files.files["History"].end(), '\n'), 40);
    }

    // Given a History, the export should go to out, replace a file, or be
    // written into a device left in its place; History2 when expanded.
    TEST_F(BatchCommandsTest, ExportGoesToOutAFileOrADevice)
    {
        files.files["History"] = Record;
        ASSERT_EQ(exportTo(""), 0);
        const std::string csv = out.str();
        EXPECT_NE(csv.find("123456789,C3L2I3P2,C,3,I,3,4,2,03-15-2002,JOHN DOE,CLERK"), std::string::npos);

        files.files["out.csv"] = "old contents";
        EXPECT_EQ(exportTo("out.csv"), 0);
        EXPECT_EQ(files.files["out.csv"], csv);

        files.devices["/dev/null"] = "";
        EXPECT_EQ(exportTo("/dev/null"), 0);
        EXPECT_EQ(files.devices["/dev/null"], csv);
        EXPECT_EQ(files.files.count("/dev/null"), 0u);

        files.files["History2"] = ExpandedEvaluation {}.line();
        EXPECT_EQ(exportTo("expanded.csv", true), 0);
        EXPECT_NE(files.files["expanded.csv"].find("123456789,C*L*I*P*,C,I,03-15-2002,JOHN DOE"),
            std::string::npos);
        EXPECT_EQ(err.str(), "");
    }

    // Given a History that cannot be read, a damaged line, or a target that
    // cannot be written, the export should say so on err, with status 2 for
    // a failure and 0 when only damaged lines were left out.
    TEST_F(BatchCommandsTest, ExportFailuresAndDamagedLinesAreTold)
    {
        EXPECT_EQ(exportTo("out.csv"), 2);
        EXPECT_EQ(err.str(), "tavolin: cannot read History in this folder\n");

        files.files["History"] = Record + "broken line\r\n";
        err.str("");
        EXPECT_EQ(exportTo("out.csv"), 0);
        EXPECT_EQ(err.str(), "tavolin: 1 damaged line of History was left out.\n");

        files.failing = {"full.csv", "/dev/full"};
        files.devices["/dev/full"] = "";
        err.str("");
        EXPECT_EQ(exportTo("full.csv"), 2);
        EXPECT_EQ(exportTo("/dev/full"), 2);
        EXPECT_EQ(err.str(),
            "tavolin: No space left on device; nothing was changed\n"
            "tavolin: the export could not be written to /dev/full\n");

        out.setstate(std::ios::badbit);
        err.str("");
        EXPECT_EQ(exportTo(""), 2);
        EXPECT_EQ(err.str(), "tavolin: the export could not be written\n");
    }

} // namespace
} // namespace tav::test
