/*
 * Lists the 40 job traits in questionnaire order, each with the grid box its rating fills, and
 * says when a job sheet holds enough to score. The boxes cover eight scale letters with ranks 1 to
 * 5 each.
 */
#include "jobmatch/JobItems.h"

namespace tav {

// Each caption's number is its position in the table; the box names are spread over the letters
// rather than grouped.
const AnswerGrid::Items40 JobItemTable = {{
    {"1.   Variable", "G1"},
    {"2.   Competitive", "L1"},
    {"3.   Dependable", "P1"},
    {"4.   Driven/Driving", "U1"},
    {"5.   Anti-systems", "G2"},
    {"6.   Deadliner", "L2"},
    {"7.   Detail oriented", "C1"},
    {"8.   Cautious", "S1"},
    {"9.   Steady", "P2"},
    {"10.  Seller", "E1"},
    {"11.  Doer", "U2"},
    {"12.  Humble", "S2"},
    {"13.  Harmonious", "P3"},
    {"14.  Blue-sky", "G3"},
    {"15.  Imaginative", "I1"},
    {"16.  Convincing", "E2"},
    {"17.  Goal-oriented", "L3"},
    {"18.  Systems-oriented", "C2"},
    {"19.  Mild", "S3"},
    {"20.  Serious", "I2"},
    {"21.  Conscientious", "C3"},
    {"22.  Instantaneous", "U3"},
    {"23.  Meek", "S4"},
    {"24.  Optimistic", "E3"},
    {"25.  Delegator", "G4"},
    {"26.  Realistic", "I3"},
    {"27.  Cooperative", "P4"},
    {"28.  Dynamic", "L4"},
    {"29.  Questioning", "G5"},
    {"30.  Team player", "E4"},
    {"31.  Perfectionist", "C4"},
    {"32.  Assertive", "L5"},
    {"33.  Reserved", "I4"},
    {"34.  Punctual", "C5"},
    {"35.  Unpredictable", "U4"},
    {"36.  Serene", "S5"},
    {"37.  Tolerant", "P5"},
    {"38.  Idea-person", "E5"},
    {"39.  Involved", "U5"},
    {"40.  Secretive", "I5"},
}};

bool jobSheetComplete(const AnswerSheet& answers)
{
    // Index 0 is rank 1 of each letter, that is boxes L1, P1 and E1; a value of 0 means no rating
    // was given.
    return answers[L][0] != 0 && answers[P][0] != 0 && answers[E][0] != 0;
}

} // namespace tav
