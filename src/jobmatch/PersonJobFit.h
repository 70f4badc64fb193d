#pragma once

#include "jobmatch/JobProfile.h"
#include "records/HistoryRecord.h"

#include <array>
#include <string>
#include <string_view>

namespace tav {

class HistoryStore;
class TAVRoutines;

// How one pair of a person's code stands against the same pair of a job's.
struct PairFit {
    std::string pair; // "C-G"
    std::string person; // the person's letter and digit there: "C3"
    std::string job;
    int distance = 0; // 0 to 8
    int fit = 0; // 0 to 100
    std::string level; // "matches", "close", "differs" or "opposite"
    // The letter the person stands further towards than the job: "C" or
    // "G"; empty when level with it.
    std::string towards;
};

struct PersonJobFit {
    std::string personCode;
    std::string jobCode;
    std::array<PairFit, 4> pairs;
    int overall = 0; // the mean pair fit, rounded half up
    std::string band; // "strong", "good", "partial" or "weak"
};

// Where a code stands on a pair: the left letter (C, L, E, P) of strength s
// at -s, the right letter (G, S, I, U) at +s; a pair without a letter or a
// digit stands at the centre, 0.
int pairPosition(std::string_view code, std::size_t pair);

// The person's code against the job's, pair by pair: distance d = |person -
// job|, fit max(0, 100 - 25 d), level by d (0 matches, 1 close, 2 or 3
// differs, 4 or more opposite, though "differs" when either stands at the
// centre); the overall fit the mean of the four, rounded half up, and its
// band (see fitBand).
PersonJobFit personJobFit(std::string_view personCode, std::string_view jobCode);

// The band of an overall fit: 85 or more "strong", 60 to 84 "good", 35 to 59
// "partial", below 35 "weak"; with an opposite pair no better than
// "partial", whatever the overall (an opposite pair costs it a quarter, so
// 75 is the most it can reach), since a good band calls the differences
// modest.
std::string fitBand(int overall, bool opposite = false);

// The fit as one JSON object: person, job, overall, band and the pairs in
// code order.
std::string fitJson(const PersonJobFit& fit);

// The second library's sections of the fit page: a pair's paragraph, by pair
// (0 to 3), the side the person stands towards and the level; the band's; and
// the closing paragraph.
std::string pairFitKey(std::size_t pair, const PairFit& fit);
std::string bandKey(const std::string& band);
inline constexpr const char* FitClosingKey = "~338";

// The names of a pair's two letters: "Structure / Independence".
std::string pairNames(std::size_t pair);

// The person whose fit is asked for: their latest primary record (the last
// match, as a reprint takes it); nullopt when History holds none, or, with
// `unreadable` saying why, when it cannot be read.
std::optional<HistoryRecord> latestPrimaryRecord(
    HistoryStore& store, std::string_view personId, std::string& unreadable);

// The fit page, from its heading to its page break: the title, both names and
// codes, the chart of both profiles (the person solid, the job over it), the
// overall fit, then for each pair its letters, level, fit and paragraph, and
// the closing paragraph. The caller's report run sets the output, the second
// library and the person, and finishes the report.
void printFitPage(TAVRoutines& tav, const HistoryRecord& person, const JobProfile& job);

} // namespace tav
