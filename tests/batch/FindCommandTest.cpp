#include "batch/FindCommand.h"

#include "batch/BatchCommands.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    // Given a history, `find` should list what it finds aligned, identifiers
    // masked unless asked (and matched then only whole), or as CSV, and tell by its status whether it found
    // anything.
    TEST(FindCommandTest, ListsAlignedOrAsCsv)
    {
        TestProgram t;
        t.files.files["History"] = historyOf({
            {.name = "JO", .job = "=CLERK"},
            {"A23456789", "MARY SMITH", "01-02-2003", "NURSE", {"G1S2E3U4", "G", 1, "U", 4, 1, 3}},
        });
        const BatchPorts ports {t.files, t.clock, t.environment};
        auto find = [&ports](FindOptions options, std::string& out) {
            std::ostringstream text, err;
            const int status = runFind(options, ports, text, err);
            out = text.str();
            return status;
        };
        std::string out;
        EXPECT_EQ(find({""}, out), FindFound);
        EXPECT_EQ(out,
            "2003-01-02  MARY SMITH  NURSE   *****6789  G1S2E3U4  G 1  U 4\n"
            "2002-03-15  JO          =CLERK  *****6789  C3L2I3P2  C 3  I 3\n");
        EXPECT_EQ(find({"jo", false, true, true}, out), FindFound);
        EXPECT_EQ(out,
            "\xEF\xBB\xBF"
            "date,name,job,identifier,code,greatest,secondary\r\n"
            "2002-03-15,JO,'=CLERK,123456789,C3L2I3P2,C 3,I 3\r\n");
        // Part of an identifier matches only once identifiers are shown.
        EXPECT_EQ(find({"a2345"}, out), FindNothing);
        EXPECT_EQ(find({"a2345", false, true}, out), FindFound);
        EXPECT_EQ(out, "2003-01-02  MARY SMITH  NURSE  A23456789  G1S2E3U4  G 1  U 4\n");
        EXPECT_EQ(find({"nobody"}, out), FindNothing);
        EXPECT_EQ(out, "");
    }

} // namespace
} // namespace tav::test
