// Every form has one way out, taken by a close request on its window
// (Alt+F4, the window menu) and, where it leads back, by Esc.

#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "app/TitlePage.h"
#include "expanded/PrintExpanded.h"
#include "history/HistoryReport.h"
#include "jobmatch/PrintJobReport.h"
#include "operational/PrintOperational.h"
#include "primary/PrintBasicReports.h"
#include "questionnaire/Notices.h"
#include "stress/PrintStress.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Where the program stands after the way out: the active form's name, or
    // "ended" when the program ended.
    const char* const Ended = "ended";

    struct WayOutCase {
        const char* name;
        // Opens the form from the main menu.
        std::function<Form&(Program&)> open;
        const char* afterClose;
        // Esc leaves only forms that lead back; nullptr: Esc stays.
        const char* afterEsc;
    };

    template <class F> std::function<Form&(Program&)> replacingMenu()
    {
        return [](Program& p) -> Form& { return p.moveTo<F>(*p.activeForm()); };
    }

    template <class F> std::function<Form&(Program&)> overMenu()
    {
        return [](Program& p) -> Form& { return p.showOver<F>(p.activeForm()); };
    }

    const WayOutCase Cases[] = {
        {"TitlePage", replacingMenu<TitlePage>(), Ended, nullptr},
        {"MainMenu", [](Program& p) -> Form& { return *p.activeForm(); }, Ended, nullptr},
        {"HistoryReport", replacingMenu<HistoryReport>(), "MainMenu", "MainMenu"},
        {"PrintBasicReports", replacingMenu<PrintBasicReports>(), "MainMenu", "MainMenu"},
        {"PrintExpanded", replacingMenu<PrintExpanded>(), "MainMenu", "MainMenu"},
        {"PrintJobReport", replacingMenu<PrintJobReport>(), "MainMenu", "MainMenu"},
        {"PrintStress", replacingMenu<PrintStress>(), "MainMenu", "MainMenu"},
        {"PrintOperational", replacingMenu<PrintOperational>(), "MainMenu", "MainMenu"},
        {"ScreenPrintBasic", overMenu<ScreenPrintBasic>(), "MainMenu", "MainMenu"},
        {"NotFoundMain", overMenu<NotFoundMain>(), "MainMenu", "MainMenu"},
    };

    class WayOutTest : public testing::TestWithParam<WayOutCase> {
    protected:
        // Opens the form, does what was asked to it, and says where that led.
        std::string after(const std::function<void(Form&)>& action)
        {
            TestProgram t;
            t.toMainMenu();
            Form* form = nullptr;
            t.program.handle([&] { form = &GetParam().open(t.program); });
            EXPECT_EQ(t.program.activeForm()->name(), GetParam().name);
            t.program.handle([&] { action(*form); });
            if (t.program.ended())
                return Ended;
            return t.program.activeForm()->name();
        }
    };

    TEST_P(WayOutTest, CloseRequestTakesTheWayOut)
    {
        EXPECT_EQ(after([](Form& form) { form.requestClose(); }), GetParam().afterClose);
    }

    TEST_P(WayOutTest, EscLeadsBackWhereThereIsAWayBack)
    {
        const char* expected = GetParam().afterEsc ? GetParam().afterEsc : GetParam().name;
        EXPECT_EQ(after([](Form& form) { form.pressKey(SpecialKey::Escape); }), expected);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, WayOutTest, testing::ValuesIn(Cases),
        [](const testing::TestParamInfo<WayOutCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
