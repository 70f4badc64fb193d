/*
 * Runs the operational report and the blank questionnaire through a measuring program built over
 * the bundled second library. It checks that each stays on one sheet of at most 68 counted lines,
 * and that every section key they ask for has text in that library. The fixture's references alias
 * the measuring program's printer, files and program, so each test reads the page counts from the
 * printer after printing. SetUp must run first: it checks that the in-memory "lib" file is present
 * and points the second library at it.
 */
#include "operational/OperationalReport.h"
#include "printform/ReportRun.h"
#include "support/PageLength.h"
#include "textlib/LoadedLibrary.h"

#include <gtest/gtest.h>
#include <iostream>

namespace tav::test {
namespace {

    class OperationalPageLengthTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // Fails early when the in-memory "lib" file is too small to be the built library, so
            // no page count below is measured without it.
            ASSERT_GT(files.files["lib"].size(), 10000u) << "the built second library is missing";
            // Every run below names tav().SecondLibraryFile, so this makes them all read the
            // in-memory library.
            tav().SecondLibraryFile = "lib";
        }
        TAVRoutines& tav() { return measuring.tav(); }

        // Declared before the references so it is built first, since they bind to its members.
        MeasuringProgram measuring {builtLibrary("Tavolin2.lib")};
        PageMeasuringPrinter& printer = measuring.printer;
        MemoryFiles& files = measuring.files;
        Program& program = measuring.program;
    };

    // Given the bundled second library, the report must end on its own page break
    // before the 69th counted line, for every rating and both kinds of evaluation.
    TEST_F(OperationalPageLengthTest, EveryReportFitsOneSheet)
    {
        int longest = 0;
        std::string worst;
        for (const char* kind : {IndividualEvaluation, JobEvaluation}) {
            for (long rating = 1; rating <= 5; ++rating) {
                const OperationalRecord record {rating, "123456789", "A PERSON", kind};
                // Cleared on each pass so that pages holds only this record's counts and the size
                // check ignores earlier runs.
                printer.pages.clear();
                ReportRun run(tav(), ReportOutput::Printer, tav().SecondLibraryFile, "Operational");
                run.setPerson(record.PersonId, record.PersonName);
                printOperationalReport(tav(), record);
                ASSERT_TRUE(run.finish());
                // A single entry means no page break came before the run finished.
                ASSERT_EQ(printer.pages.size(), 1u) << "the report broke by itself for " << record.encode();
                // Keeps the longest page and its record over all ten runs (two kinds times five
                // ratings), so the message names the worst case.
                if (printer.pages[0] > longest) {
                    longest = printer.pages[0];
                    worst = record.encode();
                }
            }
        }
        std::cout << "operational report: longest " << longest << " of 68 counted lines, for " << worst;
        EXPECT_LE(longest, 68);
    }

    // Given the bundled second library, the blank questionnaire fills one sheet.
    TEST_F(OperationalPageLengthTest, QuestionnaireFitsOneSheet)
    {
        Form form(program, "Questionnaire", "Questionnaire");
        CommandButton print(form, "cmdPrintResponse", "Print");
        ASSERT_TRUE(
            printBlankQuestionnaire(print, tav(), tav().SecondLibraryFile, OperationalQuestionnaireKey));
        // The questionnaire expects no page entry at all, and linesAtEnd gives the lines on the
        // sheet still open.
        EXPECT_TRUE(printer.pages.empty()) << "the questionnaire broke by itself";
        std::cout << "operational questionnaire: " << printer.linesAtEnd << " of 68 counted lines\n";
        EXPECT_GT(printer.linesAtEnd, 10);
    }

    // Every section the report and the questionnaire ask for is in the bundled
    // second library and says something.
    TEST_F(OperationalPageLengthTest, BundledLibraryHoldsEveryKey)
    {
        // Gathers the questionnaire key and each report's keys for all ten kind and rating pairs.
        // Shared keys such as "~200" are checked more than once.
        std::vector<std::string> keys {OperationalQuestionnaireKey};
        for (const char* kind : {IndividualEvaluation, JobEvaluation})
            for (long rating = 1; rating <= 5; ++rating)
                for (const std::string& key : operationalReportKeys({rating, "", "", kind}))
                    keys.push_back(key);
        for (const std::string& key : keys)
            EXPECT_FALSE(sectionBody(files.files["lib"], key).empty()) << key;
    }

} // namespace
} // namespace tav::test
