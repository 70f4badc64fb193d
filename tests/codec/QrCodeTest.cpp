// Given a link, we should draw a QR code a phone reads: square, of the
// smallest version that holds it at level M, with the three finder patterns
// in their corners; nothing for no text or one too long for any code.

#include "codec/QrCode.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // The 7x7 finder pattern whose top left module is at (row, column):
    // a dark ring, a light ring, a dark 3x3 centre.
    bool finderAt(const std::vector<std::vector<bool>>& modules, std::size_t row, std::size_t column)
    {
        for (std::size_t r = 0; r < 7; ++r)
            for (std::size_t c = 0; c < 7; ++c) {
                const std::size_t ring = std::min(std::min(r, c), std::min(6 - r, 6 - c));
                if (modules[row + r][column + c] != (ring != 1))
                    return false;
            }
        return true;
    }

    TEST(QrCodeTest, DrawsTheSmallestCodeThatHoldsTheLink)
    {
        // 62 bytes: version 4 (33 modules) at level M holds up to 62.
        const std::string link = "https://answers.example.org/answer/0123456789abcdef0123456789abcdef";
        ASSERT_EQ(link.size(), 67U);
        const auto modules = qrModules(link);
        ASSERT_EQ(modules.size(), 37U) << "version 5: version 4 holds 62 bytes at level M";
        for (const auto& row : modules)
            ASSERT_EQ(row.size(), modules.size());
        const std::size_t far = modules.size() - 7;
        EXPECT_TRUE(finderAt(modules, 0, 0));
        EXPECT_TRUE(finderAt(modules, 0, far));
        EXPECT_TRUE(finderAt(modules, far, 0));
        EXPECT_FALSE(finderAt(modules, far, far));
        EXPECT_EQ(qrModules(link.substr(0, 62)).size(), 33U);
        EXPECT_NE(qrModules(link), qrModules(link.substr(0, 66) + "0"));
    }

    TEST(QrCodeTest, DrawsNothingForNoTextOrTooMuch)
    {
        EXPECT_TRUE(qrModules("").empty());
        EXPECT_TRUE(qrModules(std::string(3000, 'x')).empty());
    }

} // namespace
} // namespace tav
