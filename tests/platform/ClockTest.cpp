/*
 * Checks date validation against a table of keyed MM-DD-YYYY strings. isDate and notADate must
 * agree on each string, and a refused string gets the fixed message that names it. Each
 * well-shaped string is also rebuilt as YYYY-MM-DD and must get the same answer from isIsoDate.
 * The cases cover leap days (2000 is leap, 1900 is not), month and day ends, the 1900 to 2099
 * range and malformed shapes.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    struct DateCase {
        const char* mmddyyyy;
        // Whether the string should be accepted as a date.
        bool taken;
    };

    class DateTest : public testing::TestWithParam<DateCase> { };

    // Given a date as keyed, we should take a day of the calendar within the
    // years taken, in either form, and name any other in the refusal.
    TEST_P(DateTest, TakesDaysOfTheCalendarOnly)
    {
        const DateCase& c = GetParam();
        const std::string text = c.mmddyyyy;
        EXPECT_EQ(isDate(text), c.taken);
        EXPECT_EQ(notADate(text).empty(), c.taken);
        if (!c.taken) {
            EXPECT_EQ(notADate(text),
                text + " is not a date: give a day of the calendar as MM-DD-YYYY, from 1900 to 2099");
        }
        // Only ten-character strings with dashes at positions 2 and 5 are rearranged, so
        // "01/01/2020", "1-1-2020" and "" skip the ISO check. For example, "02-29-2020" becomes
        // "2020-02-29".
        if (text.size() == 10 && text[2] == '-' && text[5] == '-') {
            const std::string iso = text.substr(6, 4) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
            EXPECT_EQ(isIsoDate(iso), c.taken) << iso;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Cases, DateTest,
        testing::Values(DateCase {"03-15-2002", true}, DateCase {"02-29-2020", true},
            DateCase {"02-29-2000", true}, DateCase {"12-31-2099", true}, DateCase {"01-01-1900", true},
            DateCase {"02-30-2020", false}, DateCase {"02-29-2021", false}, DateCase {"02-29-1900", false},
            DateCase {"04-31-2020", false}, DateCase {"13-01-2020", false}, DateCase {"00-10-2020", false},
            DateCase {"10-00-2020", false}, DateCase {"01-01-2100", false}, DateCase {"12-31-1899", false},
            DateCase {"12-31-9999", false}, DateCase {"01-01-0001", false}, DateCase {"00-00-0000", false},
            DateCase {"1-1-2020", false}, DateCase {"01/01/2020", false}, DateCase {"0a-01-2020", false},
            DateCase {"", false}));

} // namespace
} // namespace tav
