// Given any form, its access keys (the letter after "&" in a caption)
// should each press one control only.

#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "app/TitlePage.h"
#include "expanded/ExpandedEval.h"
#include "expanded/PrintExpanded.h"
#include "find/HistoryBrowser.h"
#include "history/HistoryReport.h"
#include "jobmatch/JobMatch.h"
#include "jobmatch/MatchPerson.h"
#include "jobmatch/PrintJobReport.h"
#include "operational/OperationalEval.h"
#include "operational/PrintOperational.h"
#include "primary/EMSResponse.h"
#include "primary/PrintBasicReports.h"
#include "questionnaire/Notices.h"
#include "stress/PrintStress.h"
#include "stress/StressReport.h"
#include "support/Fakes.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace tav::test {
namespace {

    // The caption of a control that a key can press, or nothing.
    const std::string* pressableCaption(const Control& control)
    {
        // Only command buttons, check boxes and option buttons are pressed by an access key; every
        // other kind returns nullptr and is skipped.
        switch (control.kind()) {
        case ControlKind::CommandButton:
            return &static_cast<const CommandButton&>(control).caption();
        case ControlKind::CheckBox:
            return &static_cast<const CheckBox&>(control).caption();
        case ControlKind::OptionButton:
            return &static_cast<const OptionButton&>(control).caption();
        default:
            return nullptr;
        }
    }

    // F is shown from the main menu of a fresh program. expectedKeys lists the keys in the order
    // form.controls() yields them, so the check pins their set and order as well as their
    // uniqueness.
    template <class F> void expectDistinctAccessKeys(const char* expectedKeys)
    {
        TestProgram t;
        t.toMainMenu();
        Form& form = t.program.show<F>();
        std::map<char, std::string> owners;
        std::string keys;
        for (const Control* control : form.controls()) {
            const std::string* caption = pressableCaption(*control);
            const std::size_t amp = caption ? caption->find('&') : std::string::npos;
            // Only the first "&" counts; a caption without one, or with "&" as its last character,
            // has no key.
            if (amp == std::string::npos || amp + 1 >= caption->size())
                continue;
            // Keys compare without regard to case, so "E&xit" gives 'X'.
            const char key = static_cast<char>(std::toupper(static_cast<unsigned char>((*caption)[amp + 1])));
            // emplace fails on a repeat, and the message names both controls; owners[key] then
            // finds the earlier owner.
            EXPECT_TRUE(owners.emplace(key, control->name()).second)
                << form.name() << ": " << control->name() << " and " << owners[key] << " share " << key;
            keys += key;
        }
        EXPECT_EQ(keys, expectedKeys) << form.name();
    }

    // Keys need to differ only within a form, which is why three forms all expect "VPAIM".
    TEST(AccessKeysTest, EachKeyPressesOneControl)
    {
        expectDistinctAccessKeys<TitlePage>("MX");
        expectDistinctAccessKeys<MainMenu>("PJESHOFMTRX");
        expectDistinctAccessKeys<HistoryBrowser>("AIPXERJM");
        expectDistinctAccessKeys<HistoryReport>("SPM");
        expectDistinctAccessKeys<PrintBasicReports>("RSTCPBM");
        expectDistinctAccessKeys<PrintExpanded>("RSCPBM");
        expectDistinctAccessKeys<PrintJobReport>("RSCPBMA");
        expectDistinctAccessKeys<MatchPerson>("MC");
        expectDistinctAccessKeys<PrintStress>("SCPBM");
        expectDistinctAccessKeys<PrintOperational>("SPBM");
        expectDistinctAccessKeys<EMSResponse>("VPAIM");
        expectDistinctAccessKeys<ExpandedEval>("VPAIM");
        expectDistinctAccessKeys<JobMatch>("VPAIM");
        expectDistinctAccessKeys<StressReport>("VAIPM");
        expectDistinctAccessKeys<OperationalEval>("AIPMV");
        expectDistinctAccessKeys<ScreenPrintBasic>("X");
        expectDistinctAccessKeys<NotFoundMain>("O");
        expectDistinctAccessKeys<NotFound>("O");
    }

} // namespace
} // namespace tav::test
