#pragma once

#include "questionnaire/AnswerGrid.h"

namespace tav {

// The 40 adjectives of the expanded questionnaire in item order, each with the
// box of its scale letter and rank.
extern const AnswerGrid::Items40 ExpandedItems;

} // namespace tav
