#pragma once

#include "records/HistoryRecord.h"

#include <string>
#include <vector>

namespace tav {

// The search fields of the history report, as typed.
struct HistorySearch {
    std::string id;
    std::string pattern;
    std::string greatest;
    std::string secondary;
    std::string decision;
    std::string stamina;

    // Trims and shortens the fields and turns decision codes (F, FF, FE, I)
    // into their numbers.
    HistorySearch normalised() const;
    // Whether a record is listed (call on normalised fields).
    bool selects(const HistoryRecord& record) const;
};

// "Fact", "Fact/feeling", "Feeling", "Impulsive", or empty.
std::string historyDecisionWord(long decisionMethod);

// The line that ends a listing when lines of History could not be read.
std::string skippedLinesNote(std::size_t skipped);
// The line that ends a listing when the history could not be read to its end.
inline constexpr const char* UnfinishedListingNote
    = "The history could not be read to its end: records after these are missing.";

// The three lines that list one record.
std::vector<std::string> historyListing(const HistoryRecord& record);

} // namespace tav
