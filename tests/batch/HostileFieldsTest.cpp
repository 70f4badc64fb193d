#include "batch/BatchCommands.h"
#include "batch/FindCommand.h"
#include "codec/Cp1252.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    const std::string Mark = "\xEF\xBB\xBF";
    const std::string PrimaryHeader = "PersonId,ClepCode,GreatestLetter,GreatestStrength,SecondaryLetter,"
                                      "SecondaryStrength,DecisionMethod,StaminaLevel,EvaluationDate,"
                                      "PersonName,JobTitle\r\n";
    const std::string ExpandedHeader
        = "PersonId,ExpandedCode,ExpandedGreatest,ExpandedSecondary,EvaluationDate,PersonName\r\n";
    const Profile Code {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    // A field as stored (Windows-1252), and as every CSV export writes it.
    struct HostileCase {
        const char* name;
        std::string stored;
        std::string written;
    };

    // A history whose identifier, name and job title all hold one field.
    class HostileFieldTest : public testing::TestWithParam<HostileCase> {
    protected:
        HostileFieldTest()
        {
            const std::string& field = GetParam().stored;
            t.files.files["History"] = HistoryRecord {field, Code, "03-15-2002", field, field}.encode();
            t.files.files["History2"]
                = ExpandedRecord {field, {"C*L*E*P*", "C", ""}, "03-15-2002", field}.encode();
        }
        // What a command wrote on out; its status must be 0.
        std::string written(const std::function<int(std::ostream&, std::ostream&)>& command)
        {
            std::ostringstream out, err;
            EXPECT_EQ(command(out, err), 0) << err.str();
            return out.str();
        }

        TestProgram t;
        BatchPorts ports {t.files, t.clock, t.environment};
    };

    // Given a field a spreadsheet would misread in every text column, export,
    // export --person and find --csv should write the same bytes for it:
    // behind a ' when it starts a formula, in quotes when it holds something
    // a spreadsheet's import splits on, accents in UTF-8, leading zeros as
    // they are; the file starts with UTF-8's byte-order mark.
    TEST_P(HostileFieldTest, EveryCsvExportWritesItTheSameSafeWay)
    {
        const std::string f = GetParam().written;
        const std::string primary = f + ",C3L2I3P2,C,3,I,3,4,2,03-15-2002," + f + "," + f + "\r\n";
        const std::string expanded = f + ",C*L*E*P*,C,,03-15-2002," + f + "\r\n";
        EXPECT_EQ(written([&](auto& out, auto& err) { return runExport(false, {}, "", ports, out, err); }),
            Mark + PrimaryHeader + primary);
        EXPECT_EQ(written([&](auto& out, auto& err) { return runExport(true, {}, "", ports, out, err); }),
            Mark + ExpandedHeader + expanded);
        const std::string id = cp1252ToUtf8(GetParam().stored);
        EXPECT_EQ(written([&](auto& out, auto& err) { return runPersonExport(id, {}, "", ports, out, err); }),
            Mark + PrimaryHeader + primary + "\r\n" + ExpandedHeader + expanded);
        EXPECT_EQ(written([&](auto& out, auto& err) {
            return runFind({.text = "", .showIds = true, .csv = true}, ports, out, err);
        }),
            Mark + "date,name,job,identifier,code,greatest,secondary\r\n2002-03-15," + f + "," + f + "," + f
                + ",C3L2I3P2,C 3,I 3\r\n");
    }

    INSTANTIATE_TEST_SUITE_P(Fields, HostileFieldTest,
        testing::Values(HostileCase {"Equals", "=11+22+33", "'=11+22+33"},
            HostileCase {"Plus", "+12345678", "'+12345678"}, HostileCase {"Minus", "-12345678", "'-12345678"},
            HostileCase {"At", "@12345678", "'@12345678"},
            HostileCase {"LeadingTab", "\t=1+1", "\"'\t=1+1\""},
            HostileCase {"TabInside", "DOE\tJOHN", "\"DOE\tJOHN\""},
            HostileCase {"Semicolon", "DOE;JOHN", "\"DOE;JOHN\""},
            HostileCase {"Comma", "DOE, JOHN", "\"DOE, JOHN\""},
            HostileCase {"FormulaAfterSemicolon", "A;=1+1", "\"A;=1+1\""},
            HostileCase {"Accents", "M\xDCLLER \xC9LO\xCFSE", "M\xC3\x9CLLER \xC3\x89LO\xC3\x8FSE"},
            HostileCase {"LeadingZeros", "001234567", "001234567"},
            HostileCase {"SignInside", "DOE-SMITH+1", "DOE-SMITH+1"}),
        [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

    // Given --raw and --no-bom, the export should write every field as
    // stored (only quoted where CSV needs it) and no byte-order mark.
    TEST(HostileFieldsRaw, RawFieldsAndNoMarkAreWrittenAsAsked)
    {
        TestProgram t;
        t.files.files["History"]
            = HistoryRecord {"=11+22+33", Code, "03-15-2002", "@DOE;JOHN", "-CLERK"}.encode();
        const BatchPorts ports {t.files, t.clock, t.environment};
        std::ostringstream out, err;
        ASSERT_EQ(runExport(false, {ExportKind::Csv, ExportFields::Raw, false}, "", ports, out, err), 0);
        EXPECT_EQ(
            out.str(), PrimaryHeader + "=11+22+33,C3L2I3P2,C,3,I,3,4,2,03-15-2002,\"@DOE;JOHN\",-CLERK\r\n");
    }

} // namespace
} // namespace tav::test
