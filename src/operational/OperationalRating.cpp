/*
 * Holds the ten either/or questions of the operational form and their instruction, scores an
 * answered sheet and maps the score to a rating of 1 to 5, and reshapes a printed question label
 * into an on-screen item. operationalRating chains operationalTotal into ratingForTotal.
 * operationalItem stands apart and splits a label at its printed "1  2  3  4  5" scale.
 */
#include "operational/OperationalRating.h"

#include "questionnaire/AnswerGrid.h"

namespace tav {

// Six of the ten questions count reversed (E1, E2, E6, E7, E9, E0). Every label carries the scale
// text that operationalItem splits at.
const std::array<OperationalQuestion, OperationalQuestionCount> OperationalQuestions {{
    {"E1", "1.  Which is most important?      QUALITY      1  2  3  4  5      QUANTITY", true},
    {"E2", "2.  Which is most important?      BEING ON TIME  1  2  3  4  5   BEING THERE EVERY DAY", true},
    {"E3", "3.  Which is most important?      PROFITS    1  2  3  4  5    HONESTY", false},
    {"E4", "4.  Which is most important?      MARKETING    1  2  3  4  5    VALUE", false},
    {"E5", "5.  Which has greater worth?     ASSETS    1  2  3  4  5    CHARACTER", false},
    {"E6", "6.  Which is most important?      COOPERATION   1  2  3  4  5   COMPETITION", true},
    {"E7", "7.  Which is most important?      TELLING THE TRUTH   1  2  3  4  5    PROTECTING OTHERS", true},
    {"E8", "8.  Which has greater worth?     SECURITY   1  2  3  4  5   REPUTATION", false},
    {"E9", "9.  Which comes first?                FAMILY   1  2  3  4  5    JOB", true},
    {"E0", "10.   Which is most important?      TIME    1  2  3  4  5    MONEY", true},
}};

const char* const OperationalInstruction
    = "With 1 applying to the term on the left and 5 applying to the term on the right, please respond to "
      "the "
      "following inqiriies.   There are no right or wrong answers, nor are there preset desired responses.   "
      " "
      "Attempting to \"second guess\" the system will most likely produce contrary results.   Please answer "
      "according to your true feelings and opinions.";

int operationalTotal(const OperationalAnswers& answers)
{
    int total = 0;
    for (std::size_t i = 0; i < OperationalQuestionCount; ++i)
        total += OperationalQuestions[i].reversed ? 6 - answers[i] : answers[i];
    return total;
}

int ratingForTotal(int total)
{
    // Each threshold that holds overwrites the last, so the lowest matching band wins. A total of
    // 34 passes the 43 and 34 tests but not 26, giving 3.
    int rating = 5;
    if (total <= 43)
        rating = 4;
    if (total <= 34)
        rating = 3;
    if (total <= 26)
        rating = 2;
    if (total <= 18)
        rating = 1;
    return rating;
}

int operationalRating(const OperationalAnswers& answers)
{
    return ratingForTotal(operationalTotal(answers));
}

QuestionnaireItem operationalItem(const OperationalQuestion& question)
{
    const std::string label = plainText(question.label);
    const std::string scale = "1  2  3  4  5";
    // The label is cut in three: the text before the scale, and the right-hand term after it.
    const std::size_t at = label.find(scale);
    const std::string left = label.substr(0, at);
    // The question ends where a run of blanks begins before the left term.
    const std::size_t gap = left.find("   ");
    // The item's five choices name only the end points. The left term runs from the triple blank
    // to the scale, the right term follows the scale, and the middle three stay empty.
    return {plainText(left.substr(0, gap)),
        {plainText(left.substr(gap)), "", "", "", plainText(label.substr(at + scale.size()))}};
}

} // namespace tav
