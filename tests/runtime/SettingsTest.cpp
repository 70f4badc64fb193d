#include "runtime/Settings.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    TEST(SettingsTest, ReadsTheTavolinSection)
    {
        Settings s = parseSettings(
            "[Other]\nPrinter=x\n[tavolin]\r\n; comment\norganisation = Acme \nPdfFolder=out\n"
            "History= postgresql:///tavolin?host=/run/postgresql \n");
        EXPECT_EQ(s.organisation, "Acme");
        EXPECT_EQ(s.pdfFolder, "out");
        EXPECT_EQ(s.history, "postgresql:///tavolin?host=/run/postgresql");
        EXPECT_EQ(parseSettings("[Tavolin]\n").history, "");
        EXPECT_EQ(s.printer, "default");
    }

    TEST(SettingsTest, ReadsEveryCommonEncodingOfWinIni)
    {
        // Given Win.ini as editors save it, we should read the same settings:
        // a byte-order mark, UTF-16, lines ended by CR alone, UTF-8 text, or
        // Windows-1252 text (values are kept in Windows-1252).
        auto utf16 = [](const std::string& ascii, bool little) {
            std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
            for (char c : ascii)
                out += little ? std::string {c, '\0'} : std::string {'\0', c};
            return out;
        };
        const std::string plain = "[Tavolin]\r\nOrganisation=Acme\r\nPdfFolder=out\r\n";
        const std::pair<const char*, std::string> cases[] = {
            {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + plain},
            {"UTF-16 little-endian", utf16(plain, true)},
            {"UTF-16 big-endian", utf16(plain, false)},
            {"CR alone", "[Tavolin]\rOrganisation=Acme\rPdfFolder=out\r"},
        };
        for (const auto& [what, ini] : cases) {
            SCOPED_TRACE(what);
            Settings s = parseSettings(ini);
            EXPECT_EQ(s.organisation, "Acme");
            EXPECT_EQ(s.pdfFolder, "out");
        }
        EXPECT_EQ(parseSettings("[Tavolin]\nOrganisation=M\xC3\xBCller \xE2\x82\xAC\n").organisation,
            "M\xFCller \x80");
        EXPECT_EQ(parseSettings("[Tavolin]\nOrganisation=M\xFCller\n").organisation, "M\xFCller");
    }

} // namespace
} // namespace tav
