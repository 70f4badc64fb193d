/*
 * Prepares the typed history search and decides which records it lists. normalised trims the
 * fields, keeps one letter of each characteristic and turns decision codes into numbers; selects
 * then tests a record against those fields. The remaining functions build the text of a listing: a
 * record's three lines, the decision word and the note on skipped lines.
 */
#include "history/HistorySearch.h"

#include "codec/RecordCodec.h"
#include "questionnaire/ProfileWords.h"

namespace tav {
namespace {

    // Drops trailing spaces only; other whitespace stays.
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
        // A text of only spaces becomes empty.
        return first == std::string::npos ? std::string() : text.substr(first);
    }

} // namespace

HistorySearch HistorySearch::normalised() const
{
    HistorySearch n = *this;
    n.id = trimmed(id);
    n.pattern = trimmed(pattern);
    // Runs after trimming, so " a " also becomes "A"; any longer text starting with a is left
    // alone.
    if (n.pattern == "a")
        n.pattern = "A";
    // Keeps only the first character, so "Pq" becomes "P".
    if (!n.greatest.empty())
        n.greatest.resize(1);
    if (!n.secondary.empty())
        n.secondary.resize(1);
    n.decision = trimmedRight(decision);
    n.stamina = trimmedRight(stamina);
    // Only an exact code after the right trim is converted; any other text, such as "3", stays as
    // typed.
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
    // Any pattern starting with A lists every record, before the id is even compared.
    if (!pattern.empty() && pattern[0] == 'A')
        return true;
    // A matching id selects the record whatever the other fields hold; a non-matching one falls
    // through to the remaining tests.
    if (!id.empty() && id == record.PersonId)
        return true;
    const Profile& profile = record.profile;
    if (!greatest.empty() && greatest != profile.GreatestLetter)
        return false;
    if (!secondary.empty() && secondary != profile.SecondaryLetter)
        return false;
    // Compares eight positions; "G3L*E2U*" against "G3L1E2U4" skips positions 3 and 7 and matches,
    // while a pattern shorter than the code compares '\0' with the code's characters and fails
    // there.
    for (std::size_t i = 0; i < 8; ++i) {
        // A position beyond the end of either text is an empty character.
        const char want = i < pattern.size() ? pattern[i] : '\0';
        const char have = i < profile.ClepCode.size() ? profile.ClepCode[i] : '\0';
        if (want != '*' && want != have)
            return false;
    }
    // A leading value of 0 leaves the decision method out of the test.
    if (const double method = leadingValue(decision);
        method != 0 && method != static_cast<double>(profile.DecisionMethod))
        return false;
    // The stamina box is compared as text: "3" selects level 3, "03" selects nothing.
    if (leadingValue(stamina) != 0 && stamina != std::to_string(profile.StaminaLevel))
        return false;
    return true;
}

// Methods 1 to 4 only; any other value gives an empty word.
std::string historyDecisionWord(long decisionMethod)
{
    switch (decisionMethod) {
    case 1:
        return "Impulsive";
    case 2:
        return "Feeling";
    case 3:
        return "Fact/feeling";
    case 4:
        return "Fact";
    default:
        return "";
    }
}

std::string skippedLinesNote(std::size_t skipped)
{
    // One skipped line reads "1 line ... was skipped", any other count uses the plural.
    return std::to_string(skipped)
        + (skipped == 1 ? " line of the History file could not be read and was skipped."
                        : " lines of the History file could not be read and were skipped.");
}

std::vector<std::string> historyListing(const HistoryRecord& r)
{
    const Profile& p = r.profile;
    std::vector<std::string> lines(3);
    std::string& person = lines[0];
    // The extra 8 covers the four two-space separators.
    person.reserve(r.PersonId.size() + p.ClepCode.size() + r.PersonName.size() + r.JobTitle.size()
        + r.EvaluationDate.size() + 8);
    for (const std::string* field : {&r.PersonId, &p.ClepCode, &r.PersonName, &r.JobTitle}) {
        person += *field;
        person += "  ";
    }
    person += r.EvaluationDate;

    std::string& profile = lines[1];
    profile.reserve(64);
    profile += "GR: ";
    profile += p.GreatestLetter;
    profile += signedNumber(p.GreatestStrength);
    profile += "  SEC: ";
    profile += p.SecondaryLetter;
    profile += signedNumber(p.SecondaryStrength);
    profile += "   Decision: ";
    profile += historyDecisionWord(p.DecisionMethod);
    profile += "  Stamina: ";
    profile += signedNumber(p.StaminaLevel);

    // A rule of 60 dashes separates records.
    lines[2].assign(60, '-');
    return lines;
}

} // namespace tav
