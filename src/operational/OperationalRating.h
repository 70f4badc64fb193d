#pragma once

#include "questionnaire/Respondent.h"

#include <array>
#include <cstddef>

namespace tav {

inline constexpr std::size_t OperationalQuestionCount = 10;

// One either/or question: its answer box, its label on the form, and whether
// the answer counts reversed (6 - answer), so that a high total always leans
// toward the same side of every pair.
struct OperationalQuestion {
    const char* box;
    const char* label;
    bool reversed;
};

// The questions in form order; the box of question 10 is E0.
extern const std::array<OperationalQuestion, OperationalQuestionCount> OperationalQuestions;

// A question as a person answering on the screen sees it: "Which is most
// important?", answered from 1 for the term on the left ("QUALITY") to 5 for
// the term on the right ("QUANTITY").
QuestionnaireItem operationalItem(const OperationalQuestion& question);

// The instruction that stands above the questions.
extern const char* const OperationalInstruction;

// The answers in question order (E1 ... E9, E0), 1 to 5; 0 for an empty box.
using OperationalAnswers = std::array<int, OperationalQuestionCount>;

// The sum of the counted answers: 10 to 50 for a full sheet.
int operationalTotal(const OperationalAnswers& answers);
// 5 from 44 up, 4 from 35, 3 from 27, 2 from 19, else 1.
int ratingForTotal(int total);
// The OperationalRating of a sheet.
int operationalRating(const OperationalAnswers& answers);

} // namespace tav
