#include "batch/BatchCommands.h"
#include "batch/FindCommand.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "support/Fakes.h"
#include "support/Unzip.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

namespace tav::test {
namespace {

    const Profile Code {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    // One cell of a sheet's XML: its attributes and what it holds.
    struct Cell {
        std::string attributes;
        std::string inner;
        bool has(const std::string& attribute) const
        {
            return attributes.find(attribute) != std::string::npos;
        }
        // A text cell's text, held in the cell or in the shared strings.
        std::string text(const std::vector<std::string>& shared) const
        {
            std::smatch t;
            if (has("t=\"inlineStr\"") && std::regex_search(inner, t, std::regex("<t[^>]*>([^<]*)</t>")))
                return t[1];
            if (has("t=\"s\"") && std::regex_search(inner, t, std::regex("<v>([0-9]+)</v>")))
                return shared.at(std::stoul(t[1]));
            return "(not text: " + attributes + inner + ")";
        }
        // The number a style-only cell holds, or what it holds instead.
        std::string number() const
        {
            std::smatch v;
            if (has(" t=") || !std::regex_match(inner, v, std::regex("<v>([^<]*)</v>")))
                return "(not a number: " + attributes + inner + ")";
            return v[1];
        }
        std::size_t style() const
        {
            std::smatch s;
            std::regex_search(attributes, s, std::regex(" s=\"([0-9]+)\""));
            return s.empty() ? 0 : std::stoul(s[1]);
        }
    };

    // Every match of a pattern's first group, in order.
    std::vector<std::string> all(const std::string& xml, const std::string& pattern)
    {
        std::vector<std::string> found;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    }

    // A workbook read back from its zip: sheets, shared strings and styles.
    struct Workbook {
        explicit Workbook(const std::string& bytes)
            : bytes(bytes)
        {
            for (const std::string& si : all(part("xl/sharedStrings.xml"), "<si>(.*?)</si>"))
                shared.push_back(all(si, "<t[^>]*>([^<]*)</t>").at(0));
            const std::string styles = part("xl/styles.xml");
            xfs = all(styles.substr(styles.find("<cellXfs")), "<xf ([^>]*)");
            fonts = all(styles, "<font>(.*?)</font>");
        }
        std::string part(const std::string& name) const { return zipEntry(bytes, name).value_or(""); }
        std::map<std::string, Cell> cells(int sheet) const
        {
            std::map<std::string, Cell> found;
            const std::string xml = part("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
            const std::regex re("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>(.*?)</c>)");
            for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator();
                 ++it)
                found[(*it)[1]] = Cell {(*it)[2], (*it)[3]};
            return found;
        }
        std::string text(int sheet, const std::string& cell) const
        {
            return cells(sheet).at(cell).text(shared);
        }
        // What a style shows a number as: its number format's code.
        std::string numberFormat(std::size_t style) const
        {
            std::smatch id;
            const std::string& xf = xfs.at(style);
            std::regex_search(xf, id, std::regex("numFmtId=\"([0-9]+)\""));
            const auto code = all(part("xl/styles.xml"),
                "<numFmt numFmtId=\"" + std::string(id[1]) + "\" formatCode=\"([^\"]*)\"");
            return code.empty() ? "built-in " + std::string(id[1]) : code[0];
        }
        bool bold(std::size_t style) const
        {
            std::smatch id;
            std::regex_search(xfs.at(style), id, std::regex("fontId=\"([0-9]+)\""));
            return fonts.at(std::stoul(id[1])).find("<b/>") != std::string::npos;
        }

        std::string bytes;
        std::vector<std::string> shared;
        std::vector<std::string> xfs;
        std::vector<std::string> fonts;
    };

    class XlsxExportTest : public testing::Test {
    protected:
        XlsxExportTest()
        {
            t.files.files["History"]
                = HistoryRecord {"001234567", Code, "03-15-2002", "=1+1", "ASSISTANT TO THE REGIONAL MANAGER"}
                      .encode()
                + HistoryRecord {"-23456789", Code, "02-30-2003", "M\xDCLLER", "@CLERK"}.encode();
            t.files.files["History2"]
                = ExpandedRecord {"001234567", {"C*L*E*P*", "C", ""}, "03-15-2002", "=1+1"}.encode();
        }
        Workbook workbook(const std::string& path)
        {
            EXPECT_EQ(t.files.files[path].substr(0, 2), "PK") << err.str();
            return Workbook(t.files.files[path]);
        }

        TestProgram t;
        BatchPorts ports {t.files, t.clock, t.environment};
        std::ostringstream out, err;
    };

    // Given a history with formulas, leading zeros and dates good and bad,
    // export --xlsx should write a workbook whose text fields are text cells
    // (no formula anywhere), whose strengths are numbers and whose real date
    // is a date cell shown as yyyy-mm-dd, under a bold, frozen header row,
    // its columns fitted to what they hold.
    TEST_F(XlsxExportTest, TextStaysTextNumbersAndDatesAreCells)
    {
        ASSERT_EQ(runExport(false, {ExportKind::Xlsx}, "out.xlsx", ports, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), "");
        const Workbook book = workbook("out.xlsx");
        const std::string sheet = book.part("xl/worksheets/sheet1.xml");
        EXPECT_EQ(sheet.find("<f"), std::string::npos) << sheet;

        const auto cells = book.cells(1);
        EXPECT_EQ(book.text(1, "A1"), "PersonId");
        EXPECT_TRUE(book.bold(cells.at("A1").style()));
        EXPECT_NE(
            sheet.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
            std::string::npos);
        EXPECT_EQ(book.text(1, "A2"), "001234567");
        EXPECT_EQ(book.text(1, "J2"), "=1+1");
        EXPECT_EQ(book.text(1, "A3"), "-23456789");
        EXPECT_EQ(book.text(1, "J3"), "M\xC3\x9CLLER");
        EXPECT_EQ(book.text(1, "K3"), "@CLERK");
        EXPECT_EQ(cells.at("D2").number(), "3");
        EXPECT_EQ(cells.at("H2").number(), "2");
        EXPECT_FALSE(book.bold(cells.at("D2").style()));
        // 15 March 2002 counted as spreadsheets count days; 30 February stays text.
        EXPECT_EQ(cells.at("I2").number(), "37330");
        EXPECT_EQ(book.numberFormat(cells.at("I2").style()), "yyyy-mm-dd");
        EXPECT_EQ(book.text(1, "I3"), "02-30-2003");

        const auto widths = all(sheet, "<col min=\"[0-9]+\" max=\"[0-9]+\" width=\"([0-9.]+)\"");
        ASSERT_EQ(widths.size(), 11u);
        EXPECT_GE(std::stod(widths[10]), 33); // the job title
        EXPECT_LT(std::stod(widths[2]), 20); // GreatestLetter
    }

    // Given a person with records in both histories, export --person --xlsx
    // should write a sheet for each; find --xlsx writes its list as a sheet
    // of its own, dates as dates, identifiers masked.
    TEST_F(XlsxExportTest, PersonExportHasASheetPerHistoryAndFindOneSheet)
    {
        ASSERT_EQ(runPersonExport("001234567", {ExportKind::Xlsx}, "person.xlsx", ports, out, err), 0);
        const Workbook person = workbook("person.xlsx");
        EXPECT_EQ(all(person.part("xl/workbook.xml"), "<sheet name=\"([^\"]*)\""),
            (std::vector<std::string> {"History", "History2"}));
        EXPECT_EQ(person.cells(1).size(), 22u);
        EXPECT_EQ(person.text(2, "A2"), "001234567");
        EXPECT_EQ(person.text(2, "F2"), "=1+1");

        ASSERT_EQ(runFind({.text = "", .xlsx = "found.xlsx"}, ports, out, err), FindFound);
        EXPECT_EQ(out.str(), "");
        const Workbook found = workbook("found.xlsx");
        EXPECT_EQ(all(found.part("xl/workbook.xml"), "<sheet name=\"([^\"]*)\""),
            (std::vector<std::string> {"Found"}));
        EXPECT_EQ(found.part("xl/worksheets/sheet1.xml").find("<f"), std::string::npos);
        const auto cells = found.cells(1);
        EXPECT_EQ(found.text(1, "A2"), "2003-02-30");
        EXPECT_EQ(found.text(1, "C2"), "@CLERK");
        EXPECT_EQ(found.text(1, "D2"), "*****6789");
        EXPECT_EQ(cells.at("A3").number(), "37330");
        EXPECT_EQ(found.numberFormat(cells.at("A3").style()), "yyyy-mm-dd");
        EXPECT_EQ(found.text(1, "B3"), "=1+1");
    }

} // namespace
} // namespace tav::test
