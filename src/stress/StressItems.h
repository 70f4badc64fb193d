#pragma once

#include "questionnaire/AnswerGrid.h"

namespace tav {

// The 40 traits of the stress questionnaire, rated as other people perceive
// the person, in item order. The boxes are named by scale letter and rank as
// on every answer sheet, so the ratings score like primary answers.
extern const AnswerGrid::Items40 StressItemTable;

} // namespace tav
