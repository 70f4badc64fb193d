/*
 * Finds evaluations in the primary or expanded history by typed words. EvaluationSearch splits the
 * text into upper-cased words, longest first. findEvaluations reads the store a run at a time.
 * When there are words, it scans an upper-cased copy of each run for the first word, and only
 * lines that hold every word are decoded. FoundEvaluations keeps each matching line's raw text in
 * one string and indexes it by offset and length, decoding again only on access. It also keeps a
 * date key and a stored position, which give the newest-first order. Lines that fail to decode are
 * counted as damaged.
 */
#include "find/EvaluationSearch.h"

#include "expanded/ExpandedRecord.h"
#include "platform/Cp1252.h"
#include "records/HistoryRecord.h"

#include <algorithm>
#include <array>

namespace tav {
namespace {

    // mm-dd-yyyy as yyyy-mm-dd; anything else as it stands.
    std::string isoDate(const std::string& date)
    {
        // Only the shape is checked here, not the digits: "ab-cd-efgh" becomes "efgh-ab-cd".
        if (date.size() != 10 || date[2] != '-' || date[5] != '-')
            return date;
        return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
    }

    // mm-dd-yyyy as the number yyyymmdd, so that later dates are greater; 0
    // for anything else.
    std::uint32_t dateKey(const std::string& date)
    {
        const std::string iso = isoDate(date);
        // A date already in yyyy-mm-dd form passes isoDate unchanged and is accepted here as well.
        if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
            return 0;
        std::uint32_t key = 0;
        for (char c : iso) {
            if (c == '-')
                continue;
            if (c < '0' || c > '9')
                return 0;
            // Eight digits give at most 99999999, which fits in 32 bits: "1234-56-78" gives
            // 12345678. Any other character gives 0, so records with a bad date sort as the
            // oldest.
            key = key * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return key;
    }

    // The date key goes out through the optional pointer, so a caller that needs no sorting can
    // skip it.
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
                p.ClepCode, p.GreatestLetter + " " + std::to_string(p.GreatestStrength),
                p.SecondaryLetter + " " + std::to_string(p.SecondaryStrength)};
        }
        // Expanded records have no job title, and their greatest and secondary fields are shown as
        // stored.
        const auto r = ExpandedRecord::decode(line);
        if (!r)
            return std::nullopt;
        if (date)
            *date = dateKey(r->EvaluationDate);
        return FoundEvaluation {isoDate(r->EvaluationDate), r->PersonName, {}, r->PersonId,
            r->result.ExpandedCode, r->result.ExpandedGreatest, r->result.ExpandedSecondary};
    }

    // Upper-cases a run of text into `out`, a byte at a time through a table.
    void upperCaseInto(std::string_view text, std::string& out)
    {
        // The table is built once, on the first call. After that, each byte costs a single lookup.
        static const std::array<char, 256> table = [] {
            std::array<char, 256> t {};
            for (int c = 0; c < 256; ++c)
                t[static_cast<std::size_t>(c)] = upperCase(static_cast<char>(c));
            return t;
        }();
        // The output has exactly one byte per input byte, so offsets found in the upper-cased copy
        // are also valid in the original run.
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            out[i] = table[static_cast<unsigned char>(text[i])];
    }

    std::string_view withoutLineEnd(std::string_view line)
    {
        // Both '\n' and '\r' are stripped, so lines ending in CRLF decode the same as lines ending
        // in LF.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        return line;
    }

} // namespace

// Words are split on blanks and tabs only; text with no word gives no words, and the search then
// matches everything.
EvaluationSearch::EvaluationSearch(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        // When there is no blank after the last word, find_first_of returns npos, and the min
        // turns it into the text's end.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        m_words.push_back(upperCase(std::string(text.substr(start, end - start))));
        at = end;
    }
    // The sort is stable: the longest words come first, and words of equal length stay in typed
    // order.
    std::stable_sort(m_words.begin(), m_words.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

bool EvaluationSearch::matches(const FoundEvaluation& e) const
{
    if (m_words.empty())
        return true;
    const std::string fields[]
        = {upperCase(e.name), upperCase(e.job), upperCase(e.identifier), upperCase(e.code)};
    // Each word must appear in at least one field, but different words may sit in different
    // fields; for example, "SMITH C2" matches a name holding SMITH together with a code holding
    // C2.
    return std::all_of(m_words.begin(), m_words.end(), [&fields](const std::string& word) {
        return std::any_of(std::begin(fields), std::end(fields),
            [&word](const std::string& field) { return field.find(word) != std::string::npos; });
    });
}

// This checks the whole upper-cased line, fields and all, before any decoding. The decoded check
// in matches decides in the end.
bool EvaluationSearch::mayMatch(std::string_view upperLine) const
{
    return std::all_of(m_words.begin(), m_words.end(),
        [upperLine](const std::string& word) { return upperLine.find(word) != std::string_view::npos; });
}

FoundEvaluation FoundEvaluations::operator[](std::size_t index) const
{
    // A stored line that no longer decodes reads as an empty FoundEvaluation.
    return decoded(m_history, line(index)).value_or(FoundEvaluation {});
}

std::string_view FoundEvaluations::line(std::size_t index) const
{
    const Entry& e = m_entries[index];
    return std::string_view(m_lines).substr(e.offset, e.length);
}

// The result is false only when the line cannot be decoded. A decoded line that the search rejects
// still returns true, so it is not counted as damaged.
bool FoundEvaluations::add(std::string_view line, std::uint64_t stored, const EvaluationSearch& search)
{
    line = withoutLineEnd(line);
    std::uint32_t date = 0;
    const auto evaluation = decoded(m_history, line, &date);
    if (!evaluation)
        return false;
    if (search.matches(*evaluation)) {
        // The offset is the size of m_lines before the append, which is where this line's text
        // will start.
        m_entries.push_back({m_lines.size(), static_cast<std::uint32_t>(line.size()), date, stored});
        m_lines += line;
    }
    return true;
}

void FoundEvaluations::sortNewestFirst()
{
    // Later dates come first. On equal dates, the greater stored position comes first, which means
    // the line written later in the history.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.date != b.date ? a.date > b.date : a.stored > b.stored;
    });
}

SearchResult findEvaluations(HistoryStore& store, History history, const EvaluationSearch& search)
{
    // A history that cannot be opened gives an empty result that is not marked failed.
    SearchResult result {FoundEvaluations(history)};
    auto lines = store.lines(history);
    if (!lines)
        return result;
    std::uint64_t runStart = 0;
    std::string upper;
    for (std::string_view run = lines->next(); !run.empty(); run = lines->next()) {
        auto take = [&](std::size_t start, std::size_t end) {
            const std::string_view line = withoutLineEnd(run.substr(start, end - start));
            // Positions are offsets from the start of the whole history, because runStart counts
            // the bytes of the runs before this one.
            if (!line.empty() && !result.found.add(line, runStart + start, search))
                ++result.damaged;
        };
        if (search.empty()) {
            for (std::size_t start = 0; start < run.size();) {
                // A line ends just past its '\n', or at the run's end. For the run "AB\nCD", the
                // first line ends at 3; for the second, find returns npos, and min(npos, 4) + 1
                // gives 5.
                const std::size_t end = std::min(run.find('\n', start), run.size() - 1) + 1;
                take(start, end);
                start = end;
            }
        } else {
            // The run upper-cased and searched as a whole for the first word:
            // lines without it cost next to nothing.
            upperCaseInto(run, upper);
            const std::string_view text(upper);
            for (std::size_t hit = text.find(search.firstWord()); hit != std::string_view::npos;) {
                // The line's start is just past the last '\n' before the hit, or the run's start
                // when there is none.
                const std::size_t start
                    = text.rfind('\n', hit) == std::string_view::npos ? 0 : text.rfind('\n', hit) + 1;
                const std::size_t end = std::min(text.find('\n', hit), text.size() - 1) + 1;
                if (search.mayMatch(text.substr(start, end - start)))
                    take(start, end);
                // The next search starts past the current line's end, so a line with several hits
                // is taken only once.
                hit = end < text.size() ? text.find(search.firstWord(), end) : std::string_view::npos;
            }
        }
        runStart += run.size();
    }
    // A read that failed part way keeps the matches found so far and only marks the result failed.
    result.failed = lines->failed();
    result.found.sortNewestFirst();
    return result;
}

std::string maskedIdentifier(std::string_view identifier)
{
    // Identifiers of four characters or fewer are shown whole; "ABCDEFG" becomes "***DEFG".
    const std::size_t shown = std::min<std::size_t>(4, identifier.size());
    return std::string(identifier.size() - shown, '*')
        + std::string(identifier.substr(identifier.size() - shown));
}

} // namespace tav
