/*
 * Searches a stored evaluation history for records whose name, job title, identifier or code hold
 * every typed word, whatever the case. EvaluationSearch splits the typed text into WordFinders,
 * longest first. findEvaluations reads the store a run at a time, looks for the longest word
 * across the whole run, widens each hit to its line, prefilters that line with mayMatch and passes
 * it to FoundEvaluations::add. add decodes the line, applies matches and packs matching lines into
 * large blocks. Entries are sorted newest first at the end and are decoded again only when
 * operator[] shows one.
 */
#include "records/EvaluationSearch.h"

#include "codec/Cp1252.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tav {
namespace {

    // Decodes a line as the record type of its history: a primary record yields a job title and
    // characteristics with strengths, and an expanded one yields neither. When date is given, it
    // receives the yyyymmdd key, or 0, which is used for sorting.
    std::optional<FoundEvaluation> decoded(
        History history, std::string_view line, std::uint32_t* date = nullptr)
    {
        if (history == History::Primary) {
            const auto r = HistoryRecord::decode(line);
            if (!r)
                return std::nullopt;
            if (date)
                *date = dateKey(r->EvaluationDate);
            const Profile& p = r->profile;
            return FoundEvaluation {isoDate(r->EvaluationDate), r->PersonName, r->JobTitle, r->PersonId,
                p.ClepCode, characteristicText(p.GreatestLetter, p.GreatestStrength),
                characteristicText(p.SecondaryLetter, p.SecondaryStrength)};
        }
        const auto r = ExpandedRecord::decode(line);
        if (!r)
            return std::nullopt;
        if (date)
            *date = dateKey(r->EvaluationDate);
        return FoundEvaluation {isoDate(r->EvaluationDate), r->PersonName, {}, r->PersonId,
            r->result.ExpandedCode, r->result.ExpandedGreatest, r->result.ExpandedSecondary};
    }

    // Every byte upper-cased.
    const std::array<unsigned char, 256> Folded = [] {
        std::array<unsigned char, 256> t {};
        // Built once, so folding inside the scan loops is one table lookup per byte.
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(upperCase(static_cast<char>(c)));
        return t;
    }();

    unsigned char folded(char c)
    {
        return Folded[static_cast<unsigned char>(c)];
    }

    std::string_view withoutLineEnd(std::string_view line)
    {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        return line;
    }

} // namespace

WordFinder::WordFinder(std::string_view word)
    : m_word(upperCase(std::string(word)))
{
    // An empty word leaves every mask at 0; find handles it before any mask is used.
    if (m_word.empty())
        return;
    // The bits in which the bytes that fold onto a character differ from it:
    // a byte x may be that character when (x | mask) == (character | mask).
    auto foldMask = [](unsigned char upper) {
        // Example: if only 'A' (0x41) and 'a' (0x61) fold onto 'A', the mask is 0x20 and m_first
        // is 0x61, so a byte passes only when x | 0x20 == 0x61, which 0x41 and 0x61 do. When the
        // mask has more bits, more bytes can pass, so a pass marks a candidate rather than a
        // match.
        unsigned char mask = 0;
        for (int c = 0; c < 256; ++c)
            if (Folded[static_cast<std::size_t>(c)] == upper)
                mask |= static_cast<unsigned char>(c ^ upper);
        return mask;
    };
    const auto first = static_cast<unsigned char>(m_word.front());
    const auto last = static_cast<unsigned char>(m_word.back());
    m_firstMask = foldMask(first);
    m_lastMask = foldMask(last);
    m_first = first | m_firstMask;
    m_last = last | m_lastMask;
}

bool WordFinder::standsAt(std::string_view text, std::size_t at) const
{
    // The caller must ensure that at plus the word size is within text; this loop does no bounds
    // check.
    for (std::size_t i = 0; i < m_word.size(); ++i)
        if (folded(text[at + i]) != static_cast<unsigned char>(m_word[i]))
            return false;
    return true;
}

std::size_t WordFinder::find(std::string_view text, std::size_t from) const
{
    const std::size_t n = m_word.size();
    // An empty word stands at from itself, provided from is within the text.
    if (n == 0)
        return from <= text.size() ? from : std::string_view::npos;
    // Sixteen places at a time, each tested on the word's first and last
    // characters; the few places that pass are compared in full.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const Bytes firstMask = Bytes {} + m_firstMask, first = Bytes {} + m_first;
    const Bytes lastMask = Bytes {} + m_lastMask, last = Bytes {} + m_last;
    std::size_t at = from;
    // The condition keeps both 16-byte loads inside text, since the tail load starts n - 1 bytes
    // after the head. Example: with 20 bytes of text and a 3-byte word, only at = 0 runs (0 + 2 +
    // 16 <= 20), testing places 0 to 15; the scalar loop then tests 16 and 17.
    for (; at + n - 1 + sizeof(Bytes) <= text.size(); at += sizeof(Bytes)) {
        Bytes head, tail;
        std::memcpy(&head, text.data() + at, sizeof head);
        std::memcpy(&tail, text.data() + at + n - 1, sizeof tail);
        // A lane of hit is all ones where its place passes both the first-character and
        // last-character tests, and zero elsewhere.
        const auto hit = ((head | firstMask) == first) & ((tail | lastMask) == last);
        std::uint64_t halves[2];
        // The 16 lanes are read as two 64-bit halves, so a single test skips a stretch with no
        // candidate.
        std::memcpy(halves, &hit, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        // Lanes are tried in order, so the earliest full match is returned.
        for (std::size_t i = 0; i < sizeof(Bytes); ++i)
            if (hit[i] && standsAt(text, at + i))
                return at + i;
    }
    // Tests the places the vector loop cannot reach. For text shorter than the word plus 15 bytes,
    // this loop is the whole search.
    for (; at + n <= text.size(); ++at)
        if (standsAt(text, at))
            return at;
    return std::string_view::npos;
}

EvaluationSearch::EvaluationSearch(std::string_view text, IdentifierWords identifiers)
    : m_identifiers(identifiers)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // Words are split on spaces and tabs only. Blank text leaves no words, which makes the
        // search empty, and duplicate words are kept.
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        m_words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    // The sort is stable, so words of equal length keep their typed order; firstWord relies on the
    // longest word standing first.
    std::stable_sort(m_words.begin(), m_words.end(),
        [](const WordFinder& a, const WordFinder& b) { return a.word().size() > b.word().size(); });
}

bool EvaluationSearch::matches(const FoundEvaluation& e) const
{
    const std::string* fields[] = {&e.name, &e.job, &e.code};
    const bool whole = m_identifiers == IdentifierWords::Whole;
    // In Whole mode the identifier is upper-cased once per record, matching the already
    // upper-cased words, and a word matches it only by equalling all of it.
    const std::string identifier = whole ? upperCase(e.identifier) : std::string();
    // Every word must stand in the identifier or in one of name, job and code. The date and the
    // characteristics are never searched.
    return std::all_of(m_words.begin(), m_words.end(), [&](const WordFinder& word) {
        if (whole ? word.word() == identifier : word.find(e.identifier) != std::string_view::npos)
            return true;
        return std::any_of(std::begin(fields), std::end(fields),
            [&word](const std::string* field) { return word.find(*field) != std::string_view::npos; });
    });
}

std::vector<std::string> EvaluationSearch::words() const
{
    // The words come in search order, longest first, not in typed order.
    std::vector<std::string> words;
    for (const WordFinder& word : m_words)
        words.emplace_back(word.word());
    return words;
}

bool EvaluationSearch::mayMatch(std::string_view line) const
{
    // This test can pass lines that matches rejects, such as a word found only in the date or
    // characteristics, or inside an identifier in Whole mode.
    return std::all_of(m_words.begin(), m_words.end(),
        [line](const WordFinder& word) { return word.find(line) != std::string_view::npos; });
}

FoundEvaluation FoundEvaluations::operator[](std::size_t index) const
{
    // The line is decoded again on every call; a line that fails to decode shows as an empty
    // evaluation.
    return decoded(m_history, line(index)).value_or(FoundEvaluation {});
}

std::string_view FoundEvaluations::line(std::size_t index) const
{
    const Entry& e = m_entries[index];
    // Returns a view into the block, not a copy.
    return std::string_view(m_blocks[e.block]).substr(e.at, e.length);
}

bool FoundEvaluations::add(std::string_view line, const EvaluationSearch& search)
{
    // The line end is stripped so that blocks hold bare lines and length spans only the record.
    line = withoutLineEnd(line);
    std::uint32_t date = 0;
    const auto evaluation = decoded(m_history, line, &date);
    // An undecodable line returns false, and the caller counts it as damaged. A decoded line that
    // the search rejects still returns true.
    if (!evaluation)
        return false;
    if (search.matches(*evaluation)) {
        // A line is appended only within the block's reserved capacity, so the block never
        // reallocates and earlier offsets stay valid. Example: a 2 MiB line gets a block reserved
        // to 2 MiB; the next line finds that block full and opens a new 1 MiB block.
        if (m_blocks.empty() || m_blocks.back().size() + line.size() > m_blocks.back().capacity()) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(std::max(BlockSize, line.size()));
        }
        std::string& block = m_blocks.back();
        // Block index, offset and length are narrowed to 32 bits.
        m_entries.push_back({static_cast<std::uint32_t>(m_blocks.size() - 1),
            static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(line.size()), date});
        block += line;
    }
    return true;
}

void FoundEvaluations::sortNewestFirst()
{
    // Ties on date are broken by storage position, which is unique per entry, so the order is
    // total even though std::sort is not stable. Entries with date 0 sort last.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.block != b.block ? a.block > b.block : a.at > b.at;
    });
}

void FoundEvaluations::sortBy(const std::function<std::string(const FoundEvaluation&)>& key, bool descending)
{
    // Sorting newest first before the stable sort means equal keys keep newest-first order.
    sortNewestFirst();
    std::vector<std::pair<std::string, Entry>> keyed;
    keyed.reserve(m_entries.size());
    // Each entry is decoded once to compute its key, not once per comparison.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        keyed.emplace_back(key((*this)[i]), m_entries[i]);
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_entries[i] = keyed[i].second;
}

SearchResult findEvaluations(
    HistoryStore& store, History history, const EvaluationSearch& search, const SearchWatch& watch)
{
    SearchResult result {FoundEvaluations(history)};
    // Asked once a run, which is searched in a few milliseconds.
    auto stopped = [&] {
        if (watch.cancelled && watch.cancelled())
            result.cancelled = true;
        return result.cancelled;
    };
    // Cancellation is checked before the store is opened as well.
    if (stopped())
        return result;
    // A store may hand out only the lines that hold every word.
    auto lines = search.empty() ? store.lines(history) : store.linesHolding(history, search.words());
    // When there is no line source, the result comes back empty and is not marked failed.
    if (!lines)
        return result;
    bool toldFirst = false;
    // An empty run ends the reading.
    for (std::string_view run = lines->next(); !run.empty(); run = lines->next()) {
        if (stopped())
            return result;
        auto take = [&](std::size_t start, std::size_t end) {
            const std::string_view line = withoutLineEnd(run.substr(start, end - start));
            // Blank lines are skipped. damaged counts only nonblank lines that fail to decode.
            if (!line.empty() && !result.found.add(line, search))
                ++result.damaged;
            // firstFound fires once, with entries still in stored order. With a screenful of 0 it
            // fires on the first line taken, whether or not anything matched.
            if (!toldFirst && result.found.size() >= watch.screenful) {
                toldFirst = true;
                if (watch.firstFound)
                    watch.firstFound(result.found);
            }
        };
        if (search.empty()) {
            for (std::size_t start = 0; start < run.size();) {
                // Example: the run "ab\ncd" gives end 3 and takes "ab\n"; with no newline left,
                // min(npos, 4) + 1 = 5 takes "cd". A final line without a newline therefore ends
                // at the end of the run.
                const std::size_t end = std::min(run.find('\n', start), run.size() - 1) + 1;
                take(start, end);
                start = end;
            }
        } else {
            // The run searched as a whole for the first word: lines without
            // it cost next to nothing.
            const WordFinder& first = search.firstWord();
            for (std::size_t hit = first.find(run); hit != std::string_view::npos;) {
                // Widens the hit to its line: from just after the preceding newline, or the run
                // start, to just after the next newline, or the run end.
                const std::size_t before = run.rfind('\n', hit);
                const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
                const std::size_t end = std::min(run.find('\n', hit), run.size() - 1) + 1;
                if (search.mayMatch(run.substr(start, end - start)))
                    take(start, end);
                // Searching resumes after the line's end, so a line with several hits is taken
                // only once.
                hit = end < run.size() ? first.find(run, end) : std::string_view::npos;
            }
        }
    }
    // Reached only after the whole store was read. A cancelled search returned earlier, with its
    // matches unsorted and no failure details.
    result.failed = lines->failed();
    if (result.failed)
        result.error = readFailure(store, history, *lines);
    result.found.sortNewestFirst();
    return result;
}

std::string characteristicText(const std::string& letter, long strength)
{
    // Example: "C" with strength 3 gives "C 3".
    return letter.empty() ? std::string() : letter + " " + std::to_string(strength);
}

std::string isoDate(const std::string& date)
{
    // Only the length and the dash positions are checked, not whether the rest are digits. The
    // year comes from characters 6 to 9, the month from 0 and 1, and the day from 3 and 4.
    if (date.size() != 10 || date[2] != '-' || date[5] != '-')
        return date;
    return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

std::uint32_t dateKey(const std::string& date)
{
    const std::string iso = isoDate(date);
    // Text already in yyyy-mm-dd form passes isoDate unchanged and is keyed as well.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
        return 0;
    std::uint32_t key = 0;
    for (char c : iso) {
        if (c == '-')
            continue;
        if (c < '0' || c > '9')
            return 0;
        // The eight digits are read as one decimal number of at most 99999999, which fits in 32
        // bits and makes later dates compare greater.
        key = key * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return key;
}

std::string maskedIdentifier(std::string_view identifier)
{
    // Example: a 9-character identifier shows 5 stars followed by its last 4 characters; one of 4
    // characters or fewer is shown whole.
    const std::size_t shown = std::min<std::size_t>(4, identifier.size());
    return std::string(identifier.size() - shown, '*')
        + std::string(identifier.substr(identifier.size() - shown));
}

} // namespace tav
