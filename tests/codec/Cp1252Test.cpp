#include "codec/Cp1252.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // Given every byte, upperCase should give the capital of each small letter
    // that has one in Windows-1252 and leave every other byte alone: ß, µ, ÷,
    // ƒ, ª and º have no capital there.
    TEST(Cp1252Test, UpperCaseTakesTheCapitalsTheSetHolds)
    {
        const std::string small = "abcdefghijklmnopqrstuvwxyz"
                                  "\x9A\x9C\x9E\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"
                                  "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
        const std::string capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "\x8A\x8C\x8E\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
                                    "\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\x9F";
        ASSERT_EQ(small.size(), capital.size());
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const std::size_t at = small.find(c);
            EXPECT_EQ(upperCase(c), at == std::string::npos ? c : capital[at]) << byte;
        }
        EXPECT_EQ(upperCase(std::string("J\xFCrgen Gro\xDF")), "J\xDCRGEN GRO\xDF");
    }

    TEST(Cp1252Test, RefusesOverlongSequencesAndDelete)
    {
        // Given UTF-8 that smuggles a character in a longer form than its own,
        // or the DEL control, we should refuse it rather than let it through.
        for (const char* bad : {"\xC0\xA2", "\xC1\xBF", "\xE0\x80\xA2", "\xE0\x83\xBC", "\x7F", "a\x7F"}) {
            SCOPED_TRACE(testing::PrintToString(std::string(bad)));
            EXPECT_FALSE(utf8ToCp1252(bad));
        }
        EXPECT_EQ(utf8ToCp1252("\xC3\xBC\xE2\x82\xAC\""), "\xFC\x80\"");
    }

    struct BytesCase {
        const char* bytes;
        bool utf8;
        bool utf8Sequence;
        int undefined; // the first undefined byte, or -1
    };

    // Given bytes of either encoding, we should tell UTF-8 from Windows-1252
    // text that holds UTF-8, and find the bytes Windows-1252 leaves undefined.
    TEST(Cp1252Test, TellsWhatBytesHold)
    {
        const BytesCase cases[] = {
            {"plain", true, false, -1},
            {"M\xC3\xBCller", true, true, -1}, // ü in UTF-8
            {"M\xFCller", false, false, -1}, // ü in Windows-1252
            {"M\xC3\xBCller Caf\xE9", false, true, -1}, // both in one text
            {"\xE2\x82\xAC", true, true, -1}, // € in UTF-8
            {"\xC0\xA2", false, false, -1}, // an over-long form is no UTF-8
            {"U\x81\x8D\x8F\x90\x9D"
             "D",
                false, false, 0x81},
            {"\x9D\x80", false, false, 0x9D},
        };
        for (const BytesCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
            EXPECT_EQ(isUtf8(c.bytes), c.utf8);
            EXPECT_EQ(holdsUtf8Sequence(c.bytes), c.utf8Sequence);
            const auto undefined = undefinedCp1252Byte(c.bytes);
            EXPECT_EQ(undefined ? int(*undefined) : -1, c.undefined);
        }
    }

} // namespace
} // namespace tav
