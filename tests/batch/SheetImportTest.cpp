#include "batch/SheetImport.h"

#include "app/MainMenu.h"
#include "batch/Sheets.h"
#include "platform/LineBlocks.h"
#include "primary/EMSResponse.h"
#include "support/Fakes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Scores C3L2I3P2 (the primary form's worked example).
    const std::string Answers = "3313252341433224444215115233433122242132";

    std::string header()
    {
        std::string line = "id,name,job";
        for (int item = 1; item <= 40; ++item)
            line += "," + std::to_string(item);
        return line + "\r\n";
    }

    // A CSV row: the three texts as they stand (quote them yourself), then one
    // answer a field.
    std::string row(const std::string& id, const std::string& name, const std::string& job,
        const std::string& answers = Answers)
    {
        std::string line = id + "," + name + "," + job;
        for (char answer : answers)
            line += std::string(",") + answer;
        return line + "\r\n";
    }

    std::string answersWith(std::size_t item, const std::string& answer)
    {
        std::string fields;
        for (std::size_t i = 0; i < Answers.size(); ++i)
            fields += "," + (i + 1 == item ? answer : std::string(1, Answers[i]));
        return fields;
    }

    // count fields more, of size bytes each.
    std::string moreFields(std::size_t count, std::size_t size)
    {
        std::string fields;
        for (std::size_t i = 0; i < count; ++i)
            fields += "," + std::string(size, 'x');
        return fields;
    }

    const std::string JohnDoe
        = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";

    struct Imported {
        std::string history;
        ImportCounts counts;
        std::vector<RowOutcome> outcomes; // of the rows, without the batches
        std::string refused;
    };

    Imported import(MemoryFiles& files, const std::string& csv, bool dryRun = false)
    {
        SheetFileRead read = readSheetFile(csv);
        EXPECT_TRUE(read.file) << read.error;
        if (!read.file)
            return {};
        FolderHistoryStore store(files);
        SheetImport sheets(store, files, std::move(*read.file), "03-15-2002", dryRun);
        Imported out;
        while (!sheets.done()) {
            RowOutcome outcome = sheets.next();
            if (outcome.kind != RowOutcome::Kind::Stored)
                out.outcomes.push_back(std::move(outcome));
        }
        out.counts = sheets.counts();
        out.history = files.read("History").value_or("");
        out.refused = sheets.refusedCsv();
        return out;
    }

    // Given a sheet keyed on the primary form and the same sheet as a CSV row,
    // both should store the very same History line.
    TEST(SheetImportTest, ValidRowStoresTheFormsRecord)
    {
        TestProgram t {"~099\nBLANK FORM\n"};
        t.toMainMenu();
        t.form<MainMenu>().cmdPrimaryEval.click();
        auto& form = t.form<EMSResponse>();
        t.type(form.txtSSN, "123456789");
        t.type(form.txtName1, "John Doe");
        t.type(form.txtJobTitle, "Clerk");
        for (int item = 0; item < 40; ++item)
            t.type(form.answers.box(item), Answers.substr(static_cast<std::size_t>(item), 1));
        form.cmdPrintReports.click();
        ASSERT_EQ(t.files.files["History"], JohnDoe);

        MemoryFiles files;
        const Imported imported = import(files, header() + row(" 123456789 ", "John Doe", "Clerk"));
        EXPECT_EQ(imported.history, t.files.files["History"]);
        EXPECT_EQ(imported.counts.imported, 1u);
    }

    struct RowCase {
        const char* name;
        std::string csv; // after the header
        std::string stored; // History afterwards
        std::string reason; // of the refusal, if any
    };

    class SheetRowTest : public testing::TestWithParam<RowCase> { };

    // Given one row, it should be stored as the form would store it, or be
    // refused with a reason and leave History alone.
    TEST_P(SheetRowTest, StoredOrRefusedWithItsReason)
    {
        const RowCase& c = GetParam();
        MemoryFiles files;
        const Imported imported = import(files, header() + c.csv);
        ASSERT_EQ(imported.outcomes.size(), 1u);
        EXPECT_EQ(imported.history, c.stored);
        EXPECT_EQ(imported.outcomes[0].row, 2);
        EXPECT_EQ(imported.outcomes[0].reason, c.reason);
        EXPECT_EQ(imported.counts.refused, c.reason.empty() ? 0u : 1u);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, SheetRowTest,
        testing::Values(RowCase {"ShortIdentifier", row("12345678", "A", "B"), "",
                            "the identifier has 8 characters, not 9"},
            RowCase {"AnswerOfSix", "123456789,A,B" + answersWith(7, "6") + "\r\n", "",
                "the answer to item 7 is 6, not 1 to 5"},
            RowCase {
                "EmptyAnswer", "123456789,A,B" + answersWith(40, " ") + "\r\n", "", "no answer to item 40"},
            RowCase {"QuoteInName", row("123456789", "\"Jo \"\"Doe\"\"\"", "B"), "",
                "the name holds a double quote or a control character"},
            RowCase {"LongJobTitle", row("123456789", "A", std::string(31, 'J')), "",
                "the job title has 31 characters, more than 30"},
            RowCase {"Tampered", row("123456789", "A", "B", std::string(40, '1')), "",
                "strong possibility of response tampering"},
            RowCase {"CommaAndLineBreakInQuotes", row("123456789", "\"Doe, John\"", "\"Clerk\r\nTyping\""),
                "", "the job title holds a double quote or a control character"},
            RowCase {"CommaInQuotesStored", row("abc456789", "\"Doe, John\"", "Clerk"),
                "\"ABC456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"DOE, JOHN\",\"CLERK\"\r\n",
                ""},
            RowCase {"FieldMissing", "123456789,A,B,1,2\r\n", "", "the row has 5 fields, the header 43"},
            RowCase {"UnclosedQuote", row("123456789", "\"A", "B"), "", "a quoted field is never closed"},
            RowCase {"NoWindows1252", row("123456789", "\xE4\xB8\xAD", "B"), "",
                "the name holds a character that cannot be stored"},
            RowCase {"UndefinedWindows1252Bytes",
                row("123456789",
                    "U\x81\x8D\x8F\x90\x9D"
                    "D",
                    "B"),
                "", "the name holds the byte 0x81, which Windows-1252 leaves undefined"},
            RowCase {"Utf8InAWindows1252File", row("123456789", "M\xC3\xBCller", "Caf\xE9"), "",
                "the name is written in UTF-8 in a file otherwise in Windows-1252: save the whole file as "
                "CSV "
                "in UTF-8"},
            RowCase {"FieldTooLong", row("123456789", std::string(9000, 'N'), "B"), "",
                "field 2 is longer than 8 KiB"},
            RowCase {"RowTooLong", "123456789,A,B" + answersWith(0, "") + moreFields(9, 7500) + "\r\n", "",
                "the row is longer than 64 KiB"},
            // é, ü, œ, š, ž and ÿ take their capitals; ß has none.
            RowCase {"AccentedLettersUpperCased",
                row("h\xC3\xA9llo1234", "J\xC3\xBCrgen M\xC3\xBCller",
                    "\xC5\x93uvre \xC5\xA1\xC5\xBE\xC3\xBF\xC3\x9F"),
                "\"H\xC9LLO1234\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"J\xDCRGEN M\xDCLLER\","
                "\"\x8CUVRE \x8A\x8E\x9F\xDF\"\r\n",
                ""}),
        [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

    // Given files saved by spreadsheets, the same sheet should read alike: with
    // a byte-order mark, in Windows-1252, with columns in another order.
    TEST(SheetImportTest, EncodingsAndColumnOrderReadAlike)
    {
        const std::string expected
            = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"M\xDCLLER\",\"CLERK\"\r\n";
        std::string reordered = "Job, NAME ,Id,stamp";
        for (int item = 40; item >= 1; --item)
            reordered += "," + std::to_string(item);
        reordered += "\nClerk,M\xC3\x9CLLER,123456789,today";
        for (std::size_t i = Answers.size(); i-- > 0;)
            reordered += std::string(",") + Answers[i];
        for (const std::string& csv : {"\xEF\xBB\xBF" + header() + row("123456789", "M\xC3\x9CLLER", "Clerk"),
                 header() + row("123456789", "M\xDCLLER", "Clerk"), reordered}) {
            MemoryFiles files;
            EXPECT_EQ(import(files, csv).history, expected);
        }
    }

    // Given a file in each encoding a spreadsheet saves CSV in, its fields
    // should read as UTF-8; a file in UTF-16 is refused.
    TEST(SheetImportTest, FileReadsAsUtf8)
    {
        const std::pair<std::string, std::string> files[] = {
            {"\xEF\xBB\xBF", "M\xC3\xBCller \xE2\x82\xAC"}, // UTF-8 with its byte-order mark
            {"", "M\xC3\xBCller \xE2\x82\xAC"}, // UTF-8
            {"", "M\xFCller \x80"}, // Windows-1252
        };
        for (const auto& [mark, name] : files) {
            const SheetFileRead read = readSheetFile(mark + header() + row("123456789", name, "B"));
            ASSERT_TRUE(read.file) << read.error;
            EXPECT_EQ(read.file->header.at(0), "id");
            EXPECT_EQ(read.file->rows.at(0).fields.at(1), "M\xC3\xBCller \xE2\x82\xAC");
        }
        EXPECT_EQ(readSheetFile(std::string("\xFF\xFEi\0d\0", 6)).error,
            "the file is in UTF-16; save it as CSV in UTF-8");
    }

    // Given a file larger than a block, read a block at a time it should give
    // the rows its bytes give, each byte seen once and in order; a file that
    // cannot be opened or read is unreadable.
    TEST(SheetImportTest, FileIsReadABlockAtATime)
    {
        MemoryFiles files;
        files.files["big.csv"]
            = sheets(4000) + "1" + moreFields(20, 7000) + "\r\n" + sheets(1).substr(header().size());
        ASSERT_GT(files.files["big.csv"].size(), 2 * FileBlocks::DefaultBlockSize);
        std::string seen;
        const SheetFileRead read
            = readSheetFile(files, "big.csv", [&seen](std::string_view bytes) { seen += bytes; });
        const SheetFileRead whole = readSheetFile(files.files["big.csv"]);
        EXPECT_EQ(seen, files.files["big.csv"]);
        ASSERT_TRUE(read.file && whole.file);
        ASSERT_EQ(read.file->rows.size(), 4002u);
        ASSERT_EQ(whole.file->rows.size(), 4002u);
        for (std::size_t i = 0; i < read.file->rows.size(); ++i) {
            EXPECT_EQ(read.file->rows[i].fields, whole.file->rows[i].fields) << i;
            EXPECT_EQ(read.file->rows[i].problem, whole.file->rows[i].problem) << i;
        }
        EXPECT_EQ(read.file->rows[4000].row, 4002);
        EXPECT_EQ(read.file->rows[4000].problem, "the row is longer than 64 KiB");
        EXPECT_EQ(read.file->rows[4001].fields.at(0), "100000000");
        EXPECT_TRUE(readSheetFile(files, "missing.csv").unreadable);
        files.unreadable.push_back("big.csv");
        EXPECT_TRUE(readSheetFile(files, "big.csv").unreadable);
    }

    // Given a row too long to be held, the list of refused rows should still
    // give its number and reason, in their own columns.
    TEST(SheetImportTest, RowTooLongIsListedByNumberAndReason)
    {
        MemoryFiles files;
        const Imported imported = import(files, header() + "1," + std::string(9000, 'N') + "\r\n");
        EXPECT_EQ(imported.refused,
            header().substr(0, header().size() - 2) + ",row,reason\r\n" + std::string(42, ',')
                + ",2,field 2 is longer than 8 KiB\r\n");
    }

    TEST(SheetImportTest, HeaderWithoutItsColumnsIsNoSheetFile)
    {
        EXPECT_EQ(readSheetFile("id,name,job,1,2\r\n").error,
            "the header lacks the columns 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "
            "21, 22, 23, "
            "24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40 (it needs id, name, job and "
            "1 to 40)");
        EXPECT_EQ(readSheetFile(header().substr(0, header().size() - 2) + ",ID\r\n").error,
            "the header names the column id twice");
        EXPECT_EQ(readSheetFile("").error, "the file has no header row");
    }

    // Given the same file imported twice on a day, each record should be stored
    // once; a sheet already in History (other fields and all) is skipped too.
    TEST(SheetImportTest, SecondImportStoresNothingTwice)
    {
        MemoryFiles files;
        files.files["History"] = JohnDoe;
        const std::string csv = header() + row("123456789", "John Doe", "Clerk")
            + row("222222222", "Ann", "Cook") + row("222222222", "Ann", "Cook") + "\r\n,,,\r\n"
            + row("1", "short", "id");
        const Imported first = import(files, csv);
        EXPECT_EQ(first.counts.imported, 1u);
        EXPECT_EQ(first.counts.skipped, 2u);
        EXPECT_EQ(first.counts.refused, 1u);
        EXPECT_EQ(first.outcomes.back().row, 7); // blank rows are counted as rows, not as sheets
        const Imported second = import(files, csv);
        EXPECT_EQ(second.history, first.history);
        EXPECT_EQ(second.counts.imported, 0u);
        EXPECT_EQ(second.counts.skipped, 3u);
        // On another day the same sheets are new evaluations.
        SheetFileRead read = readSheetFile(csv);
        FolderHistoryStore store(files);
        SheetImport later(store, files, std::move(*read.file), "03-16-2002", false);
        while (!later.done())
            (void)later.next();
        EXPECT_EQ(later.counts().imported, 2u);
        EXPECT_EQ(later.counts().skipped, 1u);
    }

    TEST(SheetImportTest, DryRunStoresNothing)
    {
        MemoryFiles files;
        const Imported imported = import(files, header() + row("123456789", "A", "B"), true);
        EXPECT_EQ(imported.counts.imported, 1u);
        EXPECT_EQ(files.files.count("History"), 0u);
    }

    struct BatchCase {
        const char* name;
        std::size_t batchSize;
        std::string csv; // after the header
        int failingFrom; // History refuses the batches from this one on (1: the first); 0: none
        // Each step: c, s, r with the row checked, skipped or refused; S or F
        // with the rows of the batch stored or not stored.
        std::string steps;
        std::size_t stored; // records in History afterwards
        std::string summary;
    };

    std::string stepOf(const RowOutcome& outcome)
    {
        using Kind = RowOutcome::Kind;
        if (outcome.kind == Kind::Stored || outcome.kind == Kind::StoreFailed) {
            std::string step = outcome.kind == Kind::Stored ? "S" : "F";
            for (int row : outcome.rows)
                step += (step.size() == 1 ? "" : ",") + std::to_string(row);
            return step;
        }
        const char* kind = outcome.kind == Kind::Checked ? "c" : outcome.kind == Kind::Skipped ? "s" : "r";
        return kind + std::to_string(outcome.row);
    }

    // A valid row of person n.
    std::string person(int n)
    {
        return row(std::to_string(100000000 + n), "A", "B");
    }

    class SheetBatchTest : public testing::TestWithParam<BatchCase> { };

    // Given rows checked one by one, their records should be stored a batch at
    // a time, a full batch before the next row is taken and the rest at the
    // end; a sheet should be stored once, whichever batch holds it first; and
    // a batch that History refuses should leave nothing of it, stop the
    // import, and be named with the rows after it as not stored.
    TEST_P(SheetBatchTest, StoresWholeBatchesOrStopsAtTheFirstRefused)
    {
        const BatchCase& c = GetParam();
        MemoryFiles files;
        SheetFileRead read = readSheetFile(header() + c.csv);
        ASSERT_TRUE(read.file) << read.error;
        FolderHistoryStore store(files);
        SheetImport sheets(store, files, std::move(*read.file), "03-15-2002", false, c.batchSize);
        std::string steps;
        for (int batches = 0; !sheets.done();) {
            if (c.failingFrom > 0 && batches + 1 == c.failingFrom)
                files.failing = {"History"};
            const RowOutcome outcome = sheets.next();
            if (outcome.kind == RowOutcome::Kind::Stored)
                ++batches;
            steps += (steps.empty() ? "" : " ") + stepOf(outcome);
        }
        EXPECT_EQ(steps, c.steps);
        const std::string history = files.read("History").value_or("");
        EXPECT_EQ(static_cast<std::size_t>(std::count(history.begin(), history.end(), '\n')), c.stored);
        EXPECT_EQ(sheets.counts().imported, c.stored);
        EXPECT_EQ(sheets.summary(), c.summary);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, SheetBatchTest,
        testing::Values(BatchCase {"AllInOneBatch", 1000, person(1) + person(2), 0, "c2 c3 S2,3", 2,
                            "2 imported, 0 skipped as already imported, 0 refused."},
            BatchCase {"FullBatchesThenTheRest", 2, person(1) + person(2) + person(3) + person(4) + person(5),
                0, "c2 c3 S2,3 c4 c5 S4,5 c6 S6", 5, "5 imported, 0 skipped as already imported, 0 refused."},
            BatchCase {"RepeatInTheSameBatchAndALaterOne", 2,
                person(1) + person(1) + person(2) + person(1) + row("x", "A", "B"), 0, "c2 s3 c4 S2,4 s5 r6",
                2, "2 imported, 2 skipped as already imported, 1 refused."},
            BatchCase {"SecondBatchRefused", 2,
                person(1) + person(2) + person(3) + row("x", "A", "B") + person(4) + person(5), 2,
                "c2 c3 S2,3 c4 r5 c6 F4,6", 2,
                "2 imported, 0 skipped as already imported, 1 refused.  Stopped: no sheet from row 4 on was "
                "stored."},
            BatchCase {"FirstBatchRefused", 1000, person(1) + person(2), 1, "c2 c3 F2,3", 0,
                "0 imported, 0 skipped as already imported, 0 refused.  Stopped: no sheet from row 2 on was "
                "stored."}),
        [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

    // Given a user who stops between rows, the rows checked should be stored
    // at once, and no more taken.
    TEST(SheetImportTest, StopStoresTheRowsChecked)
    {
        MemoryFiles files;
        SheetFileRead read = readSheetFile(header() + person(1) + person(2) + person(3));
        FolderHistoryStore store(files);
        SheetImport sheets(store, files, std::move(*read.file), "03-15-2002", false);
        (void)sheets.next();
        (void)sheets.next();
        EXPECT_EQ(files.files.count("History"), 0u);
        EXPECT_EQ(stepOf(sheets.stop()), "S2,3");
        EXPECT_TRUE(sheets.done());
        EXPECT_EQ(sheets.summary(),
            "2 imported, 0 skipped as already imported, 0 refused.  Stopped before the last 1 row.");
    }

    // Given refused rows, their list should hold them as read with the row and
    // reason, and a list made from that list should not grow columns.
    TEST(SheetImportTest, RefusedRowsCanBeCorrectedAndImportedAgain)
    {
        MemoryFiles files;
        const Imported imported = import(
            files, header() + row("12345678", "\"Doe, Jane\"", "Clerk") + row("123456789", "A", "B"));
        const std::string refusedHeader = header().substr(0, header().size() - 2) + ",row,reason\r\n";
        EXPECT_EQ(imported.refused,
            refusedHeader + "12345678,\"Doe, Jane\",Clerk," + answersWith(0, "").substr(1)
                + ",2,\"the identifier has 8 characters, not 9\"\r\n");
        const Imported again = import(files, imported.refused);
        EXPECT_EQ(again.refused.substr(0, refusedHeader.size()), refusedHeader);
        EXPECT_NE(again.refused.find(",2,\"the identifier has 8 characters, not 9\"\r\n"), std::string::npos);

        files.files["sheets.refused.csv"] = "old";
        SheetFileRead clean = readSheetFile(header() + row("323456789", "A", "B"));
        FolderHistoryStore store(files);
        SheetImport sheets(store, files, std::move(*clean.file), "03-15-2002", false);
        (void)sheets.next();
        EXPECT_TRUE(sheets.keepRefused("sheets.refused.csv"));
        EXPECT_EQ(files.files.count("sheets.refused.csv"), 0u);
    }

    // Given a sheet file's path, its refused rows should go beside it, named
    // after it without its extension; a leading dot starts a name, not an
    // extension, with or without a folder before it.
    TEST(SheetImportTest, RefusedRowsPathBesideTheSheets)
    {
        const std::pair<const char*, const char*> paths[] = {
            {"sheets.csv", "sheets.refused.csv"},
            {"in/sheets.csv", "in/sheets.refused.csv"},
            {"a.b/sheets", "a.b/sheets.refused.csv"},
            {".sheets", ".sheets.refused.csv"},
            {"in/.sheets", "in/.sheets.refused.csv"},
            {".sheets.csv", ".sheets.refused.csv"},
            {"in/.sheets.csv", "in/.sheets.refused.csv"},
        };
        for (const auto& [sheets, refused] : paths)
            EXPECT_EQ(refusedRowsPath(sheets), refused) << sheets;
    }

} // namespace
} // namespace tav::test
