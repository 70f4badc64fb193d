#include "expanded/ExpandedItems.h"
#include "jobmatch/JobItems.h"
#include "operational/OperationalRating.h"
#include "operational/OperationalReport.h"
#include "primary/PrimaryItems.h"
#include "stress/StressItems.h"
#include "support/PageLength.h"
#include "textlib/LoadedLibrary.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <regex>
#include <set>

namespace tav::test {
namespace {

    // The paper questionnaires print in the fixed-pitch report font, so a
    // character's place in its line is its place on the sheet.
    struct BlankForm {
        const char* name;
        const char* library; // as the build packs it
        const char* key;
        const AnswerGrid::Items40* items; // the screen's items; null for the operational sheet
        // Items whose word the paper spells otherwise than the screen's caption.
        std::map<int, std::string> paperSpelling;
    };

    const BlankForm Forms[] = {
        {"primary", "Tavolin1.lib", "~099", &PrimaryItems, {{26, "Talkative"}}},
        {"expanded", "Tavolin2.lib", "~027", &ExpandedItems, {}},
        {"job", "Tavolin1.lib", "~098", &JobItemTable, {}},
        {"stress", "Tavolin1.lib", "~100", &StressItemTable, {}},
        {"operational", "Tavolin2.lib", OperationalQuestionnaireKey, nullptr, {}},
    };

    std::vector<std::string> body(const BlankForm& form)
    {
        return sectionBody(builtLibrary(form.library), form.key);
    }

    // "12.  Take-charge" -> "Take-charge"
    std::string captionWord(const std::string& caption)
    {
        return std::regex_replace(caption, std::regex("^[0-9]+\\. *"), "");
    }

    // Given the bundled libraries, each blank questionnaire (its top lines
    // and its section) must fit one sheet: no page break of its own.
    TEST(BlankQuestionnaireTest, EachFitsOneSheet)
    {
        for (const BlankForm& form : Forms) {
            MeasuringProgram measuring(builtLibrary(form.library));
            ASSERT_FALSE(body(form).empty()) << form.name << " questionnaire is missing";
            measuring.tav().BeginReportPage();
            measuring.tav().section(form.key);
            EXPECT_TRUE(measuring.printer.pages.empty()) << form.name << " questionnaire broke by itself";
            EXPECT_LE(measuring.tav().LineCount(), 68) << form.name;
            std::cout << form.name << " questionnaire: " << measuring.tav().LineCount()
                      << " of 68 counted lines\n";
        }
    }

    class RatedItemsTest : public testing::TestWithParam<BlankForm> { };

    // Given a questionnaire of 40 rated items in two columns, every item should
    // appear once, in the screen's order and words, with blanks of one length
    // starting in one column, numbers right-aligned (their points in one
    // column) and words starting in one column, on each side of the sheet.
    TEST_P(RatedItemsTest, ItemsStandInCleanColumns)
    {
        const BlankForm& form = GetParam();
        struct Place {
            std::size_t blank, blankLength, point, word;
            std::string text;
        };
        std::map<int, Place> items;
        const std::regex item("(_+) +([0-9]+)\\. +([^ ]+( [^ ]+)*)");
        for (const std::string& line : body(form)) {
            for (auto m = std::sregex_iterator(line.begin(), line.end(), item); m != std::sregex_iterator();
                 ++m) {
                const int number = std::stoi((*m)[2]);
                EXPECT_FALSE(items.contains(number)) << "item " << number << " twice";
                items[number]
                    = {static_cast<std::size_t>(m->position(1)), static_cast<std::size_t>(m->length(1)),
                        static_cast<std::size_t>(m->position(2) + m->length(2)),
                        static_cast<std::size_t>(m->position(3)), (*m)[3]};
            }
        }
        ASSERT_EQ(items.size(), 40u);
        for (int number = 1; number <= 40; ++number) {
            SCOPED_TRACE("item " + std::to_string(number));
            ASSERT_TRUE(items.contains(number));
            const Place& place = items[number];
            const Place& top = items[number <= 20 ? 1 : 21];
            EXPECT_EQ(place.blank, top.blank);
            EXPECT_EQ(place.blankLength, items[1].blankLength);
            EXPECT_EQ(place.point, top.point);
            EXPECT_EQ(place.word, top.word);
            const auto spelt = form.paperSpelling.find(number);
            const std::string onScreen
                = captionWord((*form.items)[static_cast<std::size_t>(number - 1)].caption);
            EXPECT_EQ(place.text, spelt != form.paperSpelling.end() ? spelt->second : onScreen);
        }
        EXPECT_GT(items[21].blank, items[1].word);
    }

    INSTANTIATE_TEST_SUITE_P(Questionnaires, RatedItemsTest,
        testing::Values(Forms[0], Forms[1], Forms[2], Forms[3]),
        [](const testing::TestParamInfo<BlankForm>& info) { return std::string(info.param.name); });

    // Given the operational sheet, its ten questions should follow the screen's,
    // numbers right-aligned, each pair of terms with its scale in columns
    // shared by all ten.
    TEST(BlankQuestionnaireTest, OperationalQuestionsStandInCleanColumns)
    {
        const std::vector<std::string> lines = body(Forms[4]);
        const std::regex question("^ *([0-9]+)\\.  (.*\\?)$");
        const std::regex terms("^( +)(.*[^ ]) +1   2   3   4   5   (.*)$");
        const std::regex caption("^[0-9]+\\. +(.*\\?) +(.*[^ ]) +1  2  3  4  5 +(.*)$");
        std::set<std::size_t> points, lefts, scales, rights;
        std::size_t asked = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            std::smatch q, t, c;
            if (!std::regex_match(lines[i], q, question))
                continue;
            ASSERT_LT(asked, OperationalQuestionCount);
            SCOPED_TRACE(lines[i]);
            ASSERT_TRUE(std::regex_match(lines[i + 1], t, terms)) << lines[i + 1];
            const std::string label = OperationalQuestions[asked].label;
            ASSERT_TRUE(std::regex_match(label, c, caption)) << label;
            EXPECT_EQ(std::stoul(q[1]), ++asked);
            EXPECT_EQ(q[2], c[1]);
            EXPECT_EQ(t[2], c[2]);
            EXPECT_EQ(t[3], c[3]);
            points.insert(static_cast<std::size_t>(q.position(1) + q.length(1)));
            lefts.insert(static_cast<std::size_t>(t.length(1)));
            scales.insert(lines[i + 1].find("1   2   3   4   5"));
            rights.insert(static_cast<std::size_t>(t.position(3)));
        }
        EXPECT_EQ(asked, OperationalQuestionCount);
        for (const auto* column : {&points, &lefts, &scales, &rights})
            EXPECT_EQ(column->size(), 1u);
    }

} // namespace
} // namespace tav::test
