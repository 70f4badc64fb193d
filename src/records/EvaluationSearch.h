#pragma once

#include "platform/HistoryStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
};

// Finds a word in text whatever the case of either, testing many places at
// once on the word's first and last characters.
class WordFinder {
public:
    explicit WordFinder(std::string_view word);
    // Where the word first stands in text from `from` on; npos when nowhere.
    std::size_t find(std::string_view text, std::size_t from = 0) const;
    const std::string& word() const { return m_word; } // upper-cased

private:
    bool standsAt(std::string_view text, std::size_t at) const;

    std::string m_word;
    unsigned char m_first = 0, m_firstMask = 0, m_last = 0, m_lastMask = 0;
};

// How a search word may match an identifier. While identifiers are shown
// masked, only the whole of one matches: a part would let the hidden
// characters be found out a word at a time.
enum class IdentifierWords { Whole, Within };

// What a search was typed as: its words, each of which must stand in one of
// a record's name, job title, identifier or code, whatever the case.
class EvaluationSearch {
public:
    explicit EvaluationSearch(std::string_view text, IdentifierWords identifiers = IdentifierWords::Whole);

    bool empty() const { return m_words.empty(); }
    bool matches(const FoundEvaluation& evaluation) const;
    // Whether every word stands somewhere in a line (a record that matches
    // passes; so may others).
    bool mayMatch(std::string_view line) const;
    // The word a scan looks for first: the longest.
    const WordFinder& firstWord() const { return m_words.front(); }
    // Every word, as typed once upper-cased.
    std::vector<std::string> words() const;

private:
    std::vector<WordFinder> m_words;
    IdentifierWords m_identifiers;
};

// The evaluations a search found, kept as their stored lines side by side:
// a million of them take little more memory than their lines, and each is
// decoded when it is shown.
class FoundEvaluations {
public:
    explicit FoundEvaluations(History history = History::Primary)
        : m_history(history)
    {
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    FoundEvaluation operator[](std::size_t index) const;
    // The stored line of one, without its line end.
    std::string_view line(std::size_t index) const;

    // Adds a line that holds a record of the history when the search matches
    // it; lines come in the order stored. False, adding nothing, for a line
    // that holds no record.
    bool add(std::string_view line, const EvaluationSearch& search);
    // Newest first: by evaluation date, and on one date the later stored first.
    void sortNewestFirst();
    // By a key of each, ascending or descending; equal keys newest first.
    void sortBy(const std::function<std::string(const FoundEvaluation&)>& key, bool descending);

private:
    // Lines are held in blocks of this size (a longer line in a block of its
    // own), filled in the order stored: the lines grow a block at a time and
    // are never copied to make room, and a later stored line stands in a
    // later block, or later in the same one.
    static constexpr std::size_t BlockSize = std::size_t {1} << 20;
    struct Entry {
        std::uint32_t block;
        std::uint32_t at;
        std::uint32_t length;
        std::uint32_t date; // yyyymmdd, 0 when the date is not mm-dd-yyyy
    };
    History m_history;
    std::vector<std::string> m_blocks;
    std::vector<Entry> m_entries;
};

struct SearchResult {
    FoundEvaluations found;
    // Lines that hold the search's words but no record (with an empty search,
    // every line that holds no record).
    std::size_t damaged = 0;
    // The history could not be read to its end, and why (naming the store).
    bool failed = false;
    std::string error = {};
    // The search was stopped on its way (see SearchWatch): the rest is short.
    bool cancelled = false;
};

// What a search tells on its way, and how it is stopped; called on the thread
// the search runs on.
struct SearchWatch {
    // Asked before each run of lines is searched: true stops the search there.
    std::function<bool()> cancelled = {};
    // Called once, as soon as `screenful` evaluations were found, with them
    // in the order stored; the search then goes on.
    std::function<void(const FoundEvaluations& first)> firstFound = {};
    std::size_t screenful = 50;
};

// Every evaluation of one history that the search matches (an empty search
// matches every one), newest first. The history is read a run at a time and
// each run searched as a whole for the search's words; only lines that hold
// them all are decoded. Memory holds the matches only.
SearchResult findEvaluations(
    HistoryStore& store, History history, const EvaluationSearch& search, const SearchWatch& watch = {});

// A characteristic as lists show it, "C 3"; none (no letter) as nothing.
std::string characteristicText(const std::string& letter, long strength);

// An evaluation date (mm-dd-yyyy) as yyyy-mm-dd; anything else as it stands.
std::string isoDate(const std::string& date);
// The same as the number yyyymmdd, so that later dates are greater; 0 for
// anything that is no such date.
std::uint32_t dateKey(const std::string& date);

// An identifier as lists show it: every character but the last four as "*".
std::string maskedIdentifier(std::string_view identifier);

} // namespace tav
