#pragma once

#include "questionnaire/AnswerGrid.h"

namespace tav {

// The job questionnaire: how important each of 40 traits is to a job. Every
// trait's box is named by its scale letter and rank, so the ratings score
// exactly like a person's answers.
extern const AnswerGrid::Items40 JobItemTable;

// A job sheet is scored once the first boxes of L, P and E hold a rating; any
// other box may stay empty and then counts 0.
bool jobSheetComplete(const AnswerSheet& answers);

} // namespace tav
