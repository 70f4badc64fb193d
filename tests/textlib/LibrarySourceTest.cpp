/*
 * Tests the text library source tools. They cover packing plain text into the stored form,
 * unpacking it back, reading a section body from the packed text, and checking a plain source for
 * problems before packing.
 */
#include "textlib/LibrarySource.h"
#include "textlib/LoadedLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav {
namespace {

    // True when any problem message contains text, so the checks below rest neither on each
    // message's full wording nor on the order of the messages.
    bool mentions(const std::vector<std::string>& problems, const std::string& text)
    {
        return std::any_of(problems.begin(), problems.end(),
            [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }

    TEST(LibrarySourceTest, PackThenUnpackGivesThePlainTextBack)
    {
        // Given a plain source with an accented character, a blank body line and "FF",
        // unpacking the packed library gives it back with the end line added.
        const std::string plain = "~001 first\nCaf\xc3\xa9 au lait\n\nFF\n~002\nsecond\n";
        PackResult packed = packLibrary(plain);
        ASSERT_TRUE(packed.ok());
        // The first line feed in the stored text is the one inside the first CRLF, so stored lines
        // end in CRLF rather than a bare LF.
        EXPECT_EQ(packed.stored.find('\n'), packed.stored.find("\r\n") + 1);
        EXPECT_EQ(unpackLibrary(packed.stored), plain + LibraryEndLine + "\n");
        // The body comes back in Windows-1252, where the two UTF-8 bytes of é become the single
        // byte 0xE9.
        EXPECT_EQ(
            sectionBody(packed.stored, "~001"), (std::vector<std::string> {"Caf\xe9 au lait", "", "FF"}));
        // Packing the unpacked text again changes nothing.
        EXPECT_EQ(packLibrary(unpackLibrary(packed.stored)).stored, packed.stored);
    }

    TEST(LibrarySourceTest, PackRefusesWhatCannotBeStoredNamingTheLine)
    {
        PackResult packed = packLibrary("~001\nfine\nno \xe2\x86\x92 arrows\n\xc3\xbf\n", "src.txt");
        ASSERT_EQ(packed.errors.size(), 2u);
        EXPECT_EQ(packed.errors[0], "src.txt:3: a character that Windows-1252 cannot hold");
        EXPECT_EQ(packed.errors[1], "src.txt:4: column 1: a character that cannot be stored scrambled");
        // With any error, nothing is stored.
        EXPECT_TRUE(packed.stored.empty());
    }

    TEST(LibrarySourceTest, CheckFindsEveryKindOfProblem)
    {
        // The source holds one of each problem: ~001 and ~002 share a body, ~0x is a tilde line
        // that is no key, one line has 73 characters, ~003 appears twice, and ~004 is required but
        // absent.
        const std::string plain
            = "~001\nsame body\n~002\nsame body\n~0x\n~003\n" + std::string(73, 'x') + "\n~003\nagain\n";
        auto problems = checkLibrary(plain, {"~001", "~002", "~003", "~004"});
        EXPECT_TRUE(mentions(problems, "section ~002 has the same body as ~001"));
        EXPECT_TRUE(mentions(problems, "stray \"~\" line: ~0x"));
        EXPECT_TRUE(mentions(problems, "line of 73 characters"));
        EXPECT_TRUE(mentions(problems, "key ~003 again"));
        EXPECT_TRUE(mentions(problems, "missing section ~004"));
        // Exactly five problems come out, one for each kind.
        EXPECT_EQ(problems.size(), 5u);
        EXPECT_TRUE(checkLibrary("~001\nok\n", {"~001"}).empty());
    }

} // namespace
} // namespace tav
