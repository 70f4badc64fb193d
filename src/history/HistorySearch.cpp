#include "history/HistorySearch.h"

#include "platform/RecordCodec.h"
#include "primary/StandardReport.h"

namespace tav {
namespace {

std::string trimmedRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string trimmed(std::string text)
{
    text = trimmedRight(std::move(text));
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

HistorySearch HistorySearch::normalised() const
{
    HistorySearch n = *this;
    n.id = trimmed(id);
    n.pattern = trimmed(pattern);
    if (n.pattern == "a")
        n.pattern = "A";
    if (!n.greatest.empty())
        n.greatest.resize(1);
    if (!n.secondary.empty())
        n.secondary.resize(1);
    n.decision = trimmedRight(decision);
    n.stamina = trimmedRight(stamina);
    if (n.decision == "F")
        n.decision = "4";
    else if (n.decision == "FF")
        n.decision = "3";
    else if (n.decision == "FE")
        n.decision = "2";
    else if (n.decision == "I")
        n.decision = "1";
    return n;
}

bool HistorySearch::selects(const HistoryRecord& record) const
{
    if (!pattern.empty() && pattern[0] == 'A')
        return true;
    if (!id.empty() && id == record.PersonId)
        return true;
    const Profile& profile = record.profile;
    if (!greatest.empty() && greatest != profile.GreatestLetter)
        return false;
    if (!secondary.empty() && secondary != profile.SecondaryLetter)
        return false;
    for (std::size_t i = 0; i < 8; ++i) {
        // A position beyond the end of either text is an empty character.
        const char want = i < pattern.size() ? pattern[i] : '\0';
        const char have = i < profile.ClepCode.size() ? profile.ClepCode[i] : '\0';
        if (want != '*' && want != have)
            return false;
    }
    if (const long method = leadingNumber(decision); method != 0 && method != profile.DecisionMethod)
        return false;
    if (leadingNumber(stamina) != 0 && stamina != std::to_string(profile.StaminaLevel))
        return false;
    return true;
}

std::string historyDecisionWord(long decisionMethod)
{
    switch (decisionMethod) {
    case 1: return "Impulsive";
    case 2: return "Feeling";
    case 3: return "Fact/feeling";
    case 4: return "Fact";
    default: return "";
    }
}

std::vector<std::string> historyListing(const HistoryRecord& r)
{
    const Profile& p = r.profile;
    return {
        r.PersonId + "  " + p.ClepCode + "  " + r.PersonName + "  " + r.JobTitle + "  " + r.EvaluationDate,
        "GR: " + p.GreatestLetter + signedNumber(p.GreatestStrength) + "  SEC: " + p.SecondaryLetter +
            signedNumber(p.SecondaryStrength) + "   Decision: " + historyDecisionWord(p.DecisionMethod) +
            "  Stamina: " + signedNumber(p.StaminaLevel),
        std::string(60, '-'),
    };
}

} // namespace tav
