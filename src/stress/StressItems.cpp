#include "stress/StressItems.h"

namespace tav {

// The job questionnaire's traits in another order; each keeps its letter.
const AnswerGrid::Items40 StressItemTable = {{
    {"1.   Blue-sky", "G1"},
    {"2.   Dynamic", "L1"},
    {"3.   Steady", "P1"},
    {"4.   Instantaneous", "U1"},
    {"5.   Delegator", "G2"},
    {"6.   Goal-oriented", "L2"},
    {"7.   Perfectionist", "C1"},
    {"8.   Mild", "S1"},
    {"9.   Dependable", "P2"},
    {"10.  Optimistic", "E1"},
    {"11.  Involved", "U2"},
    {"12.  Meek", "S2"},
    {"13.  Tolerant", "P3"},
    {"14.  Variable", "G3"},
    {"15.  Secretive", "I1"},
    {"16.  Idea-person", "E2"},
    {"17.  Assertive", "L3"},
    {"18.  Punctual", "C2"},
    {"19.  Serene", "S3"},
    {"20.  Reserved", "I2"},
    {"21.  Systems-oriented", "C3"},
    {"22.  Driven/Driving", "U3"},
    {"23.  Humble", "S4"},
    {"24.  Seller", "E3"},
    {"25.  Questioning", "G4"},
    {"26.  Imaginative", "I3"},
    {"27.  Harmonious", "P4"},
    {"28.  Competitive", "L4"},
    {"29.  Anti-systems", "G5"},
    {"30.  Convincing", "E4"},
    {"31.  Detail-oriented", "C4"},
    {"32.  Deadliner", "L5"},
    {"33.  Serious", "I4"},
    {"34.  Conscientious", "C5"},
    {"35.  Doer", "U4"},
    {"36.  Cautious", "S5"},
    {"37.  Cooperative", "P5"},
    {"38.  Team player", "E5"},
    {"39.  Unpredictable", "U5"},
    {"40.  Realistic", "I5"},
}};

} // namespace tav
