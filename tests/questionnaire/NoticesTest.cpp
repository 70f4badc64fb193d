#include "questionnaire/Notices.h"
#include "app/MainMenu.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Given a notice shown over a form, it should beep as it comes up, say its
    // text, and go on "&Oops" (or Esc), leaving the form beneath as it was.
    TEST(NoticesTest, BeepsAndGoesOnOops)
    {
        TestProgram t;
        t.toMainMenu();
        Form& menu = *t.program.activeForm();
        for (bool byEscape : {false, true}) {
            const int beepsBefore = t.ui.beeps();
            auto& notice = t.program.showOver<NotFoundMain>(&menu);
            EXPECT_EQ(t.ui.beeps(), beepsBefore + 1);
            EXPECT_EQ(notice.caption(), "Person Not Found");
            EXPECT_EQ(notice.lblNotice.caption().rfind(
                          "This person is not found in the primary database.  The initial", 0),
                0u);
            t.program.handle([&] {
                if (byEscape)
                    notice.pressKey(SpecialKey::Escape);
                else
                    notice.click(notice.Command1);
            });
            EXPECT_EQ(t.program.findForm("NotFoundMain"), nullptr);
            EXPECT_EQ(t.program.activeForm(), &menu);
        }
        auto& expanded = t.program.showOver<NotFound>(&menu);
        EXPECT_EQ(expanded.name(), "NotFound");
        EXPECT_EQ(expanded.lblNotice.caption().rfind(
                      "This person is not found in the expanded evaluation database.", 0),
            0u);
    }

} // namespace
} // namespace tav::test
