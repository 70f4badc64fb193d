#pragma once

#include "platform/HistoryStore.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// One evaluation a search found, in the words a list shows it.
struct FoundEvaluation {
    std::string date; // yyyy-mm-dd
    std::string name;
    std::string job; // empty for an expanded evaluation
    std::string identifier; // as stored
    std::string code;
    std::string greatest; // "C 3" (primary) or "C" (expanded)
    std::string secondary;
    // Where it stands in its history, first line 0.
    std::size_t position = 0;
};

// What a search was typed as: its words, each of which must stand in one of
// a record's name, job title, identifier or code, whatever the case.
class EvaluationSearch {
public:
    explicit EvaluationSearch(std::string_view text);

    bool empty() const { return m_words.empty(); }
    bool matches(const FoundEvaluation& evaluation) const;

private:
    std::vector<std::string> m_words;
};

struct SearchResult {
    // Newest first: by evaluation date, and on one date the later stored first.
    std::vector<FoundEvaluation> found;
    // Lines of the history that hold no record.
    std::size_t damaged = 0;
    // The history could not be read to its end.
    bool failed = false;
};

// Every evaluation of one history that the search matches (an empty search
// matches every one). The history is read a run at a time: memory holds the
// matches only.
SearchResult findEvaluations(HistoryStore& store, History history, const EvaluationSearch& search);

// An identifier as lists show it: every character but the last four as "*".
std::string maskedIdentifier(std::string_view identifier);

} // namespace tav
