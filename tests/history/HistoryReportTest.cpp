/*
 * Tests the history report form by opening it from the main menu over a fake History file, filling
 * its six search boxes and clicking Print Report. The listing goes either to the screen viewer or
 * to the fake printer. Each record's date at the end of its person line carries the record's
 * month, so the selection test reads which records were listed straight out of the viewer. The
 * other tests check the three-line record format, the heading-only output when no History file
 * exists, the closing note on skipped or unreadable lines, the printer path that empties the form,
 * and how focus moves as boxes fill.
 */
#include "history/HistoryReport.h"
#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "history/HistorySearch.h"
#include "platform/Lines.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Six evaluations; record k was made in month k, which tells the records apart
    // in a listing. Records 1 and 4 are the same person; 2 and 3 fit G3L*E2U*;
    // 5 and 6 miss that pattern at one position each.
    const std::string SixRecords = historyOf({
        {"111111111", "JOHN DOE", "01-15-2002", "CLERK", {"C3L2I3P2", "C", 3, "I", 3, 4, 2}},
        {"222222222", "MARY ROE", "02-15-2002", "NURSE", {"G3L1E2U4", "L", 1, "G", 3, 2, 3}},
        {"333333333", "PAT LEE", "03-15-2002", "DRIVER", {"G3L4E2U1", "L", 4, "G", 3, 4, 1}},
        {"111111111", "JOHN DOE", "04-15-2002", "HEAD CLERK", {"C3L2I3P2", "C", 3, "I", 3, 4, 2}},
        {"444444444", "ANN POE", "05-15-2002", "CHEMIST", {"G3S1E2U2", "E", 2, "G", 3, 2, 3}},
        {"555555555", "TOM KAY", "06-15-2002", "TAILOR", {"G3L2E2P3", "P", 3, "G", 3, 1, 3}},
    });

    // The heading's underline is sixty equals signs. It is compared after the screen's four-blank
    // indent and after the printer transcript's line prefix.
    const std::string Rule = std::string(60, '=');

    // Opens the history report from the main menu over the given History file.
    HistoryReport& openHistoryReport(TestProgram& t, const std::optional<std::string>& history)
    {
        // A null optional adds no History entry at all, which is how the missing-file test gets
        // its case.
        if (history)
            t.files.files["History"] = *history;
        t.toMainMenu();
        t.form<MainMenu>().cmdHistoryReport.click();
        t.program.collectGarbage();
        return t.form<HistoryReport>();
    }

    // The lines the viewer shows after a screen listing.
    std::vector<std::string> viewerLines(TestProgram& t)
    {
        // The viewer's text control holds the shown lines; they are copied out one by one by
        // index.
        const ReportLines& shown = t.form<ScreenPrintBasic>().txtPrScr.lines();
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < shown.count(); ++i)
            lines.push_back(shown.line(i));
        return lines;
    }

    // One search: a label for the trace, the six box texts in form order, and the records expected
    // back.
    struct SelectionCase {
        const char* what;
        std::string ssn, clep, greatest, secondary, decision, stamina;
        // Record numbers are the month numbers in SixRecords, in file order; an empty list means
        // only the three heading lines appear.
        std::vector<int> listed;
    };

    // Given the six records, each search should list exactly the expected ones, in file order.
    TEST(HistoryReportTest, SelectsRecordsByIdentifierOrPattern)
    {
        // Worked cases: decision "4" keeps records 1, 3 and 4, the ones whose decision value is 4.
        // Decision "x" is no number, so the pattern's records 2 and 3 pass unfiltered. Stamina "3"
        // narrows 2 and 3 to record 2, the only one of them with stamina 3. "lx" and "g" become L
        // and G, which records 2 and 3 have as greatest and secondary letters.
        const std::vector<SelectionCase> cases = {
            {"a lists all", "", "a", "", "", "", "", {1, 2, 3, 4, 5, 6}},
            {"blanks around a", "", "  a ", "", "", "", "", {1, 2, 3, 4, 5, 6}},
            {"any pattern starting with A", "", "Axyz", "", "", "", "", {1, 2, 3, 4, 5, 6}},
            {"pattern with wildcards", "", "G3L*E2U*", "", "", "", "", {2, 3}},
            {"blanks around the pattern", "", " G3L*E2U* ", "", "", "", "", {2, 3}},
            {"past the eighth is ignored", "", "G3L*E2U*X", "", "", "", "", {2, 3}},
            {"trimmed to eight, then upper-cased", "", "  G3L*E2u*", "", "", "", "", {2, 3}},
            {"seven characters", "", "G3L*E2U", "", "", "", "", {}},
            {"identifier alone", "111111111", "", "", "", "", "", {1, 4}},
            {"identifier with blanks", " 111111111 ", "", "", "", "", "", {1, 4}},
            {"pattern and another person", "111111111", "G3L*E2U*", "", "", "", "", {1, 2, 3, 4}},
            {"unknown identifier", "999999999", "", "", "", "", "", {}},
            {"greatest and secondary, cut to one letter", "", "G3******", "lx", "g", "", "", {2, 3}},
            {"greatest E", "", "********", "e", "", "", "", {5}},
            {"decision FE", "", "G3L*E2U*", "", "", "FE", "", {2}},
            {"decision F with trailing blanks", "", "G3L*E2U*", "", "", "F  ", "", {3}},
            {"decision I", "", "********", "", "", "I", "", {6}},
            {"decision as a digit", "", "********", "", "", "4", "", {1, 3, 4}},
            {"decision 1.5 is no method", "", "********", "", "", "1.5", "", {}},
            {"decision not a number", "", "G3L*E2U*", "", "", "x", "", {2, 3}},
            {"stamina 3", "", "G3L*E2U*", "", "", "", "3", {2}},
            {"stamina 3 with a trailing blank", "", "G3L*E2U*", "", "", "", "3 ", {2}},
            {"stamina 03 is compared as text", "", "G3L*E2U*", "", "", "", "03", {}},
            {"stamina 5", "", "G3L*E2U*", "", "", "", "5", {}},
            {"stamina 0.5 is no level", "", "********", "", "", "", "0.5", {}},
        };
        for (const SelectionCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case gets a fresh program and form, so no box text, focus or listing carries
            // over from the case before.
            TestProgram t {"~001\nx\n"};
            HistoryReport& form = openHistoryReport(t, SixRecords);
            form.txtSSN.setText(c.ssn);
            form.txtCLEP.setText(c.clep);
            form.txtGreatest.setText(c.greatest);
            form.txtSecondary.setText(c.secondary);
            form.txtDecision.setText(c.decision);
            form.txtStamina.setText(c.stamina);
            form.cmdPrintRpt.click();

            const std::vector<std::string> lines = viewerLines(t);
            // The heading takes three lines and each record three more, so any other line count
            // means the listing's layout broke.
            ASSERT_EQ(lines.size() % 3, 0u);
            std::vector<int> listed;
            // Person lines sit at indexes 3, 6, 9 and so on. Each ends with a ten-character date
            // whose first two characters are the month, and that month is the record's number.
            for (std::size_t i = 3; i < lines.size(); i += 3)
                listed.push_back(std::stoi(lines[i].substr(lines[i].size() - 10, 2)));
            EXPECT_EQ(listed, c.listed);
        }
    }

    // Given one record, it should be listed as its person line, its profile line and a rule.
    TEST(HistoryReportTest, ListsARecordInThreeLines)
    {
        // HistoryRecord takes identifier, profile, date, name and job in that order, unlike the
        // historyOf entries above.
        const HistoryRecord record {
            "111111111", {"C3L2I3P2", "C", 3, "I", 3, 4, 2}, "03-15-2002", "JOHN DOE", "CLERK"};
        // The person line joins identifier, code, name, job and date with two blanks each.
        // Decision value 4 is spelled "Fact", and the third line is sixty dashes.
        EXPECT_EQ(historyListing(record),
            (std::vector<std::string> {"111111111  C3L2I3P2  JOHN DOE  CLERK  03-15-2002",
                "GR: C 3  SEC: I 3   Decision: Fact  Stamina:  2", std::string(60, '-')}));

        // An empty greatest letter leaves only a blank before its number, giving "GR:  0", and
        // decision value 3 reads "Fact/feeling".
        const HistoryRecord noGreatest {"ABC000001", {"G2S1I3U4", "", 0, "S", 1, 3, 4}, "12-01-2001", "", ""};
        EXPECT_EQ(historyListing(noGreatest)[1], "GR:  0  SEC: S 1   Decision: Fact/feeling  Stamina:  4");
        EXPECT_EQ(historyDecisionWord(2), "Feeling");
        EXPECT_EQ(historyDecisionWord(1), "Impulsive");
    }

    // Given no History file, a screen listing should show the three heading lines alone,
    // with no message, and leave the normalised search in the boxes.
    TEST(HistoryReportTest, MissingHistoryShowsTheHeadingOnly)
    {
        TestProgram t {"~001\nx\n"};
        HistoryReport& form = openHistoryReport(t, std::nullopt);
        // Each box gets text needing a different clean-up, so the assertions below show the
        // normalised search: trimmed, upper-cased, cut to one letter, and "FE" turned into its
        // digit 2.
        form.txtSSN.setText(" 12345 ");
        form.txtCLEP.setText(" a ");
        form.txtGreatest.setText("cx");
        form.txtSecondary.setText("ix");
        form.txtDecision.setText("FE  ");
        form.txtStamina.setText("3 ");
        form.cmdPrintRpt.click();

        // With no file to read, the four-blank-indented title, date-and-time line and rule are the
        // whole listing.
        EXPECT_EQ(viewerLines(t),
            (std::vector<std::string> {
                "    TAVOLIN HISTORY REPORT", "    03-15-2002   14:05:09", "    " + Rule}));
        EXPECT_TRUE(t.ui.messages.empty());
        // The button's caption is back to its normal text once the listing is done.
        EXPECT_EQ(form.cmdPrintRpt.caption(), "&Print Report");
        EXPECT_EQ(form.txtSSN.text(), "12345");
        EXPECT_EQ(form.txtCLEP.text(), "A");
        EXPECT_EQ(form.txtGreatest.text(), "C");
        EXPECT_EQ(form.txtSecondary.text(), "I");
        EXPECT_EQ(form.txtDecision.text(), "2");
        EXPECT_EQ(form.txtStamina.text(), "3");
        // The text routines' line count is back at zero after the listing.
        EXPECT_EQ(t.program.tav().LineCount(), 0);
    }

    TEST(HistoryReportTest, ListingEndsBySayingHowManyLinesWereSkipped)
    {
        // Given damaged lines between the records, we should list every whole
        // record and end the listing with one line that counts the others.
        const std::pair<std::string, std::string> cases[] = {
            {"garbage\r\n", "1 line of the History file could not be read and was skipped."},
            {"garbage\r\n\"1\",\"2\"\r\n", "2 lines of the History file could not be read and were skipped."},
        };
        // firstEnd is the offset just past the first record's line ending, so the damage lands
        // between records 1 and 2.
        const std::size_t firstEnd = SixRecords.find('\n') + 1;
        for (const auto& [damage, note] : cases) {
            SCOPED_TRACE(note);
            TestProgram t;
            auto& form
                = openHistoryReport(t, SixRecords.substr(0, firstEnd) + damage + SixRecords.substr(firstEnd));
            t.type(form.txtCLEP, "A");
            form.cmdPrintRpt.click();
            const auto lines = viewerLines(t);
            ASSERT_FALSE(lines.empty());
            // One damaged line gives the singular note, two give the plural "were skipped" form.
            EXPECT_EQ(lines.back(), "    " + note);
            // Six person lines still end with the shared date suffix, so no whole record was lost
            // around the damage.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.ends_with("-15-2002"); }),
                6);
        }
        TestProgram clean;
        auto& form = openHistoryReport(clean, SixRecords);
        clean.type(form.txtCLEP, "A");
        form.cmdPrintRpt.click();
        // An undamaged file's last line carries no skip note.
        EXPECT_EQ(viewerLines(clean).back().find("skipped"), std::string::npos);

        // A history that cannot be read to its end must not pass for a whole one.
        TestProgram broken;
        // Marking the file unreadable makes reading it fail before its end; the listing then
        // closes with UnfinishedListingNote instead of looking complete.
        broken.files.unreadable.push_back("History");
        auto& unread = openHistoryReport(broken, SixRecords);
        broken.type(unread.txtCLEP, "A");
        unread.cmdPrintRpt.click();
        EXPECT_EQ(viewerLines(broken).back(), std::string("    ") + UnfinishedListingNote);
    }

    // Given Print to Screen cleared, the listing should go to the printer below the
    // top-of-page lines, and the form should be emptied for the next search.
    TEST(HistoryReportTest, PrinterListingEmptiesTheForm)
    {
        TestProgram t {"~001\nx\n"};
        HistoryReport& form = openHistoryReport(t, SixRecords);
        // The checkbox starts checked, as the focus test asserts, so one click switches output to
        // the printer.
        form.chkPrintScreen.click();
        form.txtSSN.setText("111111111");
        // "x" matches no pattern and the identifier selects records 1 and 4. Both are printed even
        // though their stamina is 2, so the stamina box does not drop them here.
        form.txtCLEP.setText("x");
        form.txtStamina.setText("3");
        // Clearing the printer log keeps only this listing's output for the comparison below.
        t.printer.lines.clear();
        form.cmdPrintRpt.click();

        const std::string dashes = "line 17 " + std::string(60, '-');
        // A large-font line and the switch back to the small font come first. The heading and
        // records follow without the screen's four-blank indent.
        EXPECT_EQ(t.printer.lines,
            (std::vector<std::string> {
                "font Andale Mono 36",
                "line 1         ",
                "font Andale Mono 10",
                "line 17         ",
                "line 17 TAVOLIN HISTORY REPORT",
                "line 17 03-15-2002   14:05:09",
                "line 17 " + Rule,
                "line 17 111111111  C3L2I3P2  JOHN DOE  CLERK  01-15-2002",
                "line 17 GR: C 3  SEC: I 3   Decision: Fact  Stamina:  2",
                dashes,
                "line 17 111111111  C3L2I3P2  JOHN DOE  HEAD CLERK  04-15-2002",
                "line 17 GR: C 3  SEC: I 3   Decision: Fact  Stamina:  2",
                dashes,
                "end",
            }));
        // Every search box is emptied after a printer listing so the next search starts blank.
        for (TextBox* box : {&form.txtSSN, &form.txtCLEP, &form.txtGreatest, &form.txtSecondary,
                 &form.txtDecision, &form.txtStamina})
            EXPECT_EQ(box->text(), "") << box->name();
        EXPECT_EQ(form.focused(), &form.txtSSN);
        EXPECT_EQ(form.cmdPrintRpt.caption(), "&Print Report");
        // Printing goes straight to the printer: no viewer form is opened and no REPORT file is
        // written.
        EXPECT_EQ(t.program.findForm("ScreenPrintBasic"), nullptr);
        EXPECT_EQ(t.files.files.count("REPORT"), 0u);
        EXPECT_EQ(t.program.tav().LineCount(), 0);
    }

    // Given keys typed as a user would, the focus should move on as each box fills.
    TEST(HistoryReportTest, FocusMovesOnAsTheBoxesFill)
    {
        TestProgram t {"~001\nx\n"};
        HistoryReport& form = openHistoryReport(t, SixRecords);
        EXPECT_TRUE(form.chkPrintScreen.checked());
        EXPECT_EQ(form.focused(), &form.txtSSN);

        // The ninth character sends the focus to txtCLEP, which passes it on.
        t.type(form.txtSSN, "abc12345");
        // Eight characters are not yet a full identifier, so focus stays put.
        EXPECT_EQ(form.focused(), &form.txtSSN);
        t.type(form.txtSSN, "6");
        // The ninth character upper-cases the whole identifier as the box fills.
        EXPECT_EQ(form.txtSSN.text(), "ABC123456");
        EXPECT_EQ(form.focused(), &form.cmdPrintRpt);
        form.setFocus(form.txtCLEP);
        // With an identifier present, txtCLEP refuses focus and hands it straight to the button.
        EXPECT_EQ(form.focused(), &form.cmdPrintRpt);

        // With no identifier the pattern is typed; the eighth character upper-cases it.
        form.txtSSN.setText("");
        t.type(form.txtCLEP, "g3l*e2u");
        EXPECT_EQ(form.focused(), &form.txtCLEP);
        // Until the pattern reaches eight characters it stays as typed, in lower case.
        EXPECT_EQ(form.txtCLEP.text(), "g3l*e2u");
        t.type(form.txtCLEP, "*");
        EXPECT_EQ(form.txtCLEP.text(), "G3L*E2U*");
        EXPECT_EQ(form.focused(), &form.txtGreatest);

        // A one-letter box fills with one key, which is upper-cased before focus moves on.
        t.type(form.txtGreatest, "c");
        EXPECT_EQ(form.txtGreatest.text(), "C");
        EXPECT_EQ(form.focused(), &form.txtSecondary);
        t.type(form.txtSecondary, "i");
        EXPECT_EQ(form.txtSecondary.text(), "I");
        EXPECT_EQ(form.focused(), &form.txtDecision);
        t.type(form.txtDecision, "fe");
        // The decision box does not move focus or upper-case as it is typed; that happens only
        // when focus leaves it. The digit 2 is not yet substituted either.
        EXPECT_EQ(form.txtDecision.text(), "fe");
        form.setFocus(form.txtStamina);
        EXPECT_EQ(form.txtDecision.text(), "FE");
    }

} // namespace
} // namespace tav::test
