#include "runtime/Settings.h"

#include "support/Fakes.h"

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

    // Given RespondentWindow, we should show the respondent's screen in a
    // window for "window" in any case, and full screen for anything else.
    TEST(SettingsTest, RespondentWindowIsFullScreenUnlessWindowIsAskedFor)
    {
        const std::pair<const char*, bool> cases[] = {
            {"", true},
            {"RespondentWindow=window\n", false},
            {"respondentwindow = WINDOW\n", false},
            {"RespondentWindow=windowed\n", true},
            {"RespondentWindow=\n", true},
        };
        for (const auto& [line, fullScreen] : cases) {
            SCOPED_TRACE(line);
            EXPECT_EQ(parseSettings(std::string("[Tavolin]\n") + line).respondentFullScreen, fullScreen);
        }
    }

    // Given the invitation settings, we should keep the days a link answers
    // within a year, falling back on two weeks for anything else.
    TEST(SettingsTest, InvitationDaysStayWithinAYear)
    {
        const std::pair<const char*, int> cases[] = {{"", 14}, {"InvitationDays=30\n", 30},
            {"InvitationDays=365\n", 365}, {"InvitationDays=0\n", 14}, {"InvitationDays=366\n", 14},
            {"InvitationDays=-3\n", 14}, {"InvitationDays=two\n", 14}};
        for (const auto& [line, days] : cases) {
            SCOPED_TRACE(line);
            EXPECT_EQ(parseSettings(std::string("[Tavolin]\n") + line).invitationDays, days);
        }
        const Settings s = parseSettings("[Tavolin]\nServeAddress=https://answers.example.org\n"
                                         "ServeCertificate=/etc/ssl/a.pem\nServeKey=/etc/ssl/a.key\n");
        EXPECT_EQ(s.serveAddress, "https://answers.example.org");
        EXPECT_EQ(s.serveCertificate, "/etc/ssl/a.pem");
        EXPECT_EQ(s.serveKey, "/etc/ssl/a.key");
        EXPECT_EQ(parseSettings("[Tavolin]\n").serveAddress, "http://127.0.0.1:8470");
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

    // Given an installed program, the settings should be the packaged ones,
    // under the office's /etc file, under the user's own; windir, when set,
    // names the only file read, as ever. Each layer changes only its keys.
    TEST(SettingsTest, LayersPackagedOfficeAndUserSettingsUnlessWindirIsSet)
    {
        struct Case {
            const char* what;
            bool office;
            bool user;
            bool windir;
            const char* organisation;
            const char* printer;
            const char* pdfFolder;
        };
        const Case cases[] = {
            {"packaged only", false, false, false, "Packaged", "default", "Reports"},
            {"the office over the package", true, false, false, "Office", "office-printer", "Reports"},
            {"the user over the office", true, true, false, "Office", "office-printer", "mine"},
            {"windir alone", true, true, true, "Windows", "default", "Reports"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            test::MemoryFiles files;
            test::FakeEnvironment environment;
            environment.values["HOME"] = "/home/ann";
            files.files["/usr/share/tavolin/Win.ini"] = "[Tavolin]\nOrganisation=Packaged\n";
            if (c.office)
                files.files["/etc/tavolin/Win.ini"]
                    = "[Tavolin]\nOrganisation=Office\nPrinter=office-printer\n";
            if (c.user)
                files.files["/home/ann/.config/tavolin/Win.ini"] = "[Tavolin]\nPdfFolder=mine\n";
            if (c.windir) {
                environment.values["windir"] = "/srv/windows";
                files.files["/srv/windows/Win.ini"] = "[Tavolin]\nOrganisation=Windows\n";
            }
            const auto settings = readSettingsFiles(
                files, settingsFiles(environment, "/usr/share/tavolin/", "/etc/tavolin/"));
            ASSERT_TRUE(settings);
            EXPECT_EQ(settings->organisation, c.organisation);
            EXPECT_EQ(settings->printer, c.printer);
            EXPECT_EQ(settings->pdfFolder, c.pdfFolder);
        }
        // XDG_CONFIG_HOME names the user's folder; a build tree has no office layer.
        test::FakeEnvironment environment;
        environment.values["XDG_CONFIG_HOME"] = "/cfg";
        EXPECT_EQ(settingsFiles(environment, "/usr/share/tavolin/", "/etc/tavolin/"),
            (std::vector<std::string> {
                "/usr/share/tavolin/Win.ini", "/etc/tavolin/Win.ini", "/cfg/tavolin/Win.ini"}));
        EXPECT_EQ(settingsFiles(environment, "build/share/tavolin/", ""),
            std::vector<std::string> {"build/share/tavolin/Win.ini"});
        EXPECT_EQ(officeSettingsDir("build/share/tavolin/"), "");
    }

} // namespace
} // namespace tav
