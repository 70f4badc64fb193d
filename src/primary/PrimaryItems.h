#pragma once

#include "questionnaire/AnswerGrid.h"

namespace tav {

// The 40 adjectives of the primary questionnaire in item order, each with the
// box of its scale letter and rank.
extern const AnswerGrid::Items40 PrimaryItems;

} // namespace tav
