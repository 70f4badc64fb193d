#include "find/EvaluationSearch.h"

#include "expanded/ExpandedRecord.h"
#include "platform/Cp1252.h"
#include "records/HistoryRecord.h"

#include <algorithm>

namespace tav {
namespace {

    // mm-dd-yyyy as yyyy-mm-dd; anything else as it stands.
    std::string isoDate(const std::string& date)
    {
        if (date.size() != 10 || date[2] != '-' || date[5] != '-')
            return date;
        return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
    }

    FoundEvaluation found(const HistoryRecord& r)
    {
        const Profile& p = r.profile;
        return {isoDate(r.EvaluationDate), r.PersonName, r.JobTitle, r.PersonId, p.ClepCode,
            p.GreatestLetter + " " + std::to_string(p.GreatestStrength),
            p.SecondaryLetter + " " + std::to_string(p.SecondaryStrength)};
    }

    FoundEvaluation found(const ExpandedRecord& r)
    {
        return {isoDate(r.EvaluationDate), r.PersonName, {}, r.PersonId, r.result.ExpandedCode,
            r.result.ExpandedGreatest, r.result.ExpandedSecondary};
    }

} // namespace

EvaluationSearch::EvaluationSearch(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        m_words.push_back(upperCase(std::string(text.substr(start, end - start))));
        at = end;
    }
}

bool EvaluationSearch::matches(const FoundEvaluation& e) const
{
    if (m_words.empty())
        return true;
    const std::string fields[]
        = {upperCase(e.name), upperCase(e.job), upperCase(e.identifier), upperCase(e.code)};
    return std::all_of(m_words.begin(), m_words.end(), [&fields](const std::string& word) {
        return std::any_of(std::begin(fields), std::end(fields),
            [&word](const std::string& field) { return field.find(word) != std::string::npos; });
    });
}

SearchResult findEvaluations(HistoryStore& store, History history, const EvaluationSearch& search)
{
    SearchResult result;
    auto lines = store.lines(history);
    if (!lines)
        return result;
    std::size_t position = 0;
    auto consider = [&](FoundEvaluation evaluation) {
        evaluation.position = position++;
        if (search.matches(evaluation))
            result.found.push_back(std::move(evaluation));
    };
    if (history == History::Primary)
        result.damaged = forEachHistoryRecord(*lines, [&](const HistoryRecord& r) { consider(found(r)); });
    else
        result.damaged = forEachExpandedRecord(*lines, [&](const ExpandedRecord& r) { consider(found(r)); });
    result.failed = lines->failed();
    std::sort(
        result.found.begin(), result.found.end(), [](const FoundEvaluation& a, const FoundEvaluation& b) {
            return a.date != b.date ? a.date > b.date : a.position > b.position;
        });
    return result;
}

std::string maskedIdentifier(std::string_view identifier)
{
    const std::size_t shown = std::min<std::size_t>(4, identifier.size());
    return std::string(identifier.size() - shown, '*')
        + std::string(identifier.substr(identifier.size() - shown));
}

} // namespace tav
