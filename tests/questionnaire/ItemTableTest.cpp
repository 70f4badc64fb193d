#include "expanded/ExpandedItems.h"
#include "jobmatch/JobItems.h"
#include "stress/StressItems.h"

#include <gtest/gtest.h>
#include <map>

namespace tav {
namespace {

    using ItemsByLetter = std::map<char, std::array<int, 5>>;

    // The job and stress questionnaires list their letters' items alike.
    const ItemsByLetter JobAndStressItems {
        {'C', {7, 18, 21, 31, 34}},
        {'G', {1, 5, 14, 25, 29}},
        {'L', {2, 6, 17, 28, 32}},
        {'S', {8, 12, 19, 23, 36}},
        {'E', {10, 16, 24, 30, 38}},
        {'I', {15, 20, 26, 33, 40}},
        {'P', {3, 9, 13, 27, 37}},
        {'U', {4, 11, 22, 35, 39}},
    };

    struct ItemTableCase {
        const char* name;
        const AnswerGrid::Items40* items;
        ItemsByLetter byLetter; // the items of each letter, ranks 1 to 5
        // Whether the trait starts in the sixth character, after the number
        // and its dot in a field of five.
        bool traitInColumnSix;
        std::map<int, const char*> captions; // some items' captions in full
    };

    class ItemTableTest : public testing::TestWithParam<ItemTableCase> { };

    // Given the items of each letter as the questionnaire lists them, those
    // items and no others should carry the letter, ranked 1 to 5 in item
    // order, and every caption should start with its item number.
    TEST_P(ItemTableTest, EachLetterOwnsItsFiveItemsAndCaptionsAreNumbered)
    {
        const ItemTableCase& c = GetParam();
        ItemsByLetter found;
        for (const auto& [letter, items] : c.byLetter)
            found[letter] = {};
        for (int item = 1; item <= AnswerGrid::Items; ++item) {
            const AnswerItem& entry = (*c.items)[static_cast<std::size_t>(item - 1)];
            const std::string box = entry.box;
            ASSERT_EQ(box.size(), 2u) << box;
            ASSERT_TRUE(found.count(box[0])) << box;
            ASSERT_TRUE(box[1] >= '1' && box[1] <= '5') << box;
            found[box[0]][static_cast<std::size_t>(box[1] - '1')] = item;

            const std::string caption = entry.caption;
            const std::string number = std::to_string(item) + ".";
            EXPECT_EQ(caption.rfind(number, 0), 0u) << caption;
            if (c.traitInColumnSix) {
                EXPECT_EQ(caption.find_first_not_of(' ', number.size()), 5u) << caption;
            }
        }
        EXPECT_EQ(found, c.byLetter);
        for (const auto& [item, caption] : c.captions)
            EXPECT_STREQ((*c.items)[static_cast<std::size_t>(item - 1)].caption, caption);
    }

    INSTANTIATE_TEST_SUITE_P(Questionnaires, ItemTableTest,
        testing::Values(
            ItemTableCase {"Expanded", &ExpandedItems,
                {
                    {'C', {4, 14, 20, 21, 37}},
                    {'G', {11, 17, 25, 31, 35}},
                    {'L', {9, 13, 28, 33, 39}},
                    {'S', {2, 5, 15, 18, 23}},
                    {'E', {1, 7, 10, 24, 30}},
                    {'I', {3, 12, 27, 29, 40}},
                    {'P', {8, 16, 19, 26, 36}},
                    {'U', {6, 22, 32, 34, 38}},
                },
                false, {{1, "1.    Friendly"}, {10, "10.  Enthusiastic"}, {40, "40.  Examining"}}},
            ItemTableCase {"JobMatch", &JobItemTable, JobAndStressItems, true,
                {{4, "4.   Driven/Driving"}, {30, "30.  Team player"}}},
            ItemTableCase {"Stress", &StressItemTable, JobAndStressItems, true,
                {{1, "1.   Blue-sky"}, {22, "22.  Driven/Driving"}, {38, "38.  Team player"},
                    {40, "40.  Realistic"}}}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
