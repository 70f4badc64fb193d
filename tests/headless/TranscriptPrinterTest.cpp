#include "headless/Transcript.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    // Given a PDF writer behind the transcript, it should get every call, the
    // job's name included, so that the PDF is named as the desktop names it.
    TEST(TranscriptPrinterTest, PassesEveryCallToThePdfWriter)
    {
        std::ostringstream out;
        FakePrinter pdf;
        TranscriptPrinter printer(out, &pdf);
        printer.print(17, "line", true);
        printer.nameJob("JOHN DOE", "Standard");
        EXPECT_TRUE(printer.endDocument());
        EXPECT_EQ(out.str(), "printer line 17 line\nprinter end\n");
        EXPECT_EQ(pdf.lines, (std::vector<std::string> {"line 17 line", "end"}));
        EXPECT_EQ(pdf.jobNames, (std::vector<std::string> {"JOHN DOE|Standard"}));
    }

} // namespace
} // namespace tav::test
