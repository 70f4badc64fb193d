/*
 * The expanded questionnaire's 40 items in the order they are asked. Each pairs the caption that
 * is shown with a code made of a scale letter and a rank.
 */
#include "expanded/ExpandedItems.h"

namespace tav {

// Eight scale letters each appear with ranks 1 to 5. Captions for items 1 to 9 carry two more
// spaces after the number so that the adjectives line up with those of items 10 to 40.
const AnswerGrid::Items40 ExpandedItems = {{
    {"1.    Friendly", "E1"},    {"2.    Malleable", "S1"},       {"3.    Close friend", "I1"},
    {"4.    Itemizer", "C1"},    {"5.    Indecisive", "S2"},      {"6.    Impatient", "U1"},
    {"7.    Fluent", "E2"},      {"8.    Moderate", "P1"},        {"9.    Developer", "L1"},
    {"10.  Enthusiastic", "E3"}, {"11.  Challenger", "G1"},       {"12.  Private", "I2"},
    {"13.  Directive", "L2"},    {"14.  Dutiful", "C2"},          {"15.  Gentle", "S3"},
    {"16.  Hesitant", "P2"},     {"17.  Free spirit", "G2"},      {"18.  Reserved", "S4"},
    {"19.  Kind", "P3"},         {"20.  Disciplined", "C3"},      {"21.  Exact", "C4"},
    {"22.  Abrupt", "U2"},       {"23.  Moveable", "S5"},         {"24.  Fun-loving", "E4"},
    {"25.  Changing", "G3"},     {"26.  Supportive", "P4"},       {"27.  Shy", "I3"},
    {"28.  Candid", "L3"},       {"29.  Inward-focused", "I4"},   {"30.  Adventurous", "E5"},
    {"31.  Tolerant", "G4"},     {"32.  Sudden", "U3"},           {"33.  Controlling", "L4"},
    {"34.  To-the-point", "U4"}, {"35.  Altering", "G5"},         {"36.  Neighborly", "P5"},
    {"37.  Systematic", "C5"},   {"38.  Impulsive", "U5"},        {"39.  Dominant", "L5"},
    {"40.  Examining", "I5"},
}};

} // namespace tav
