/*
 * Prints the expanded evaluation report page by page, selecting numbered text sections from the
 * profile that ExpandedProfile wraps. Most sections are picked from tables indexed by the row of
 * the greatest characteristic, and some also by its strength. Both the row and the strength come
 * from the primary profile's code when its greatest letter is one letter. expandedPageSequence
 * decides which pages print and in what order. printExpandedPage then prints a heading, the page's
 * sections and a page break.
 */
#include "expanded/ExpandedReport.h"

#include "report/PairLetters.h"
#include "textlib/TAVRoutines.h"

#include <algorithm>
#include <array>

namespace tav {
namespace {

    // Keys chosen by the greatest characteristic, in the order C, L, E, P.
    using LetterKeys = std::array<const char*, 4>;
    // Keys chosen by the greatest characteristic (rows C, L, E, P) and its
    // strength (columns: below 3, above 2).
    using StrengthKeys = std::array<std::array<const char*, 2>, 4>;

    // Each table is indexed by greatestRow. When no row exists the section is left out, because
    // byGreatest returns an empty key and chosen skips it.
    const LetterKeys WorkInterest {"~023", "~024", "~025", "~026"};
    const LetterKeys RecreationalInterests {"~018", "~019", "~020", "~021"};
    const LetterKeys DangerAreas {"~046", "~047", "~048", "~049"};
    const LetterKeys BenefitsOfExtremity {"~052", "~053", "~054", "~055"};
    const LetterKeys PositiveInteraction {"~078", "~079", "~080", "~081"};
    const LetterKeys RewardSystems {"~057", "~058", "~059", "~060"};
    const LetterKeys PotentialClashes {"~067", "~068", "~070", "~071"};
    const LetterKeys ConflictAvoidance {"~062", "~063", "~064", "~065"};

    const StrengthKeys GroupManagement {
        {{"~036", "~037"}, {"~038", "~039"}, {"~040", "~041"}, {"~042", "~043"}}};
    const StrengthKeys AreasToWatch {
        {{"~009", "~010"}, {"~011", "~012"}, {"~013", "~014"}, {"~015", "~016"}}};
    const StrengthKeys AsAChild {{{"~094", "~095"}, {"~096", "~097"}, {"~098", "~099"}, {"~100", "~101"}}};
    const StrengthKeys InterviewTraits {
        {{"~073", "~173"}, {"~074", "~174"}, {"~075", "~175"}, {"~076", "~176"}}};
    // Rounding out: columns strength 2 and strength above 2; strength 1 has none.
    const StrengthKeys RoundingOut {{{"~085", "~086"}, {"~087", "~088"}, {"~089", "~090"}, {"~091", "~092"}}};

    // The row of the greatest characteristic, or -1 when there is none.
    int greatestRow(const ExpandedProfile& p)
    {
        const std::string& g = p.greatest();
        // A greatest value that is empty or longer than one letter has no row, so every
        // table-chosen section is omitted.
        if (g.size() != 1)
            return -1;
        const auto row = pairOfLeftLetter(g[0]);
        return row ? static_cast<int>(*row) : -1;
    }

    std::string byGreatest(const ExpandedProfile& p, const LetterKeys& keys)
    {
        const int row = greatestRow(p);
        return row < 0 ? "" : keys[static_cast<std::size_t>(row)];
    }

    std::string byStrength(const ExpandedProfile& p, const StrengthKeys& keys)
    {
        const int row = greatestRow(p);
        // A strength of 2 picks column 0 and a strength of 4 picks column 1.
        return row < 0 ? "" : keys[static_cast<std::size_t>(row)][p.strength < 3 ? 0 : 1];
    }

    std::string nutshell(const ExpandedProfile& p)
    {
        const std::string& g = p.greatest();
        std::string key;
        // The conditions exclude one another by letter. An L whose code has neither U nor P at
        // position 7 gets no nutshell section, and neither does any other letter not tested here.
        if (g == "C")
            key = "~002";
        if (g == "L" && p.codeAt(7) == 'U')
            key = "~003";
        if (g == "L" && p.codeAt(7) == 'P')
            key = "~004";
        if (g == "E")
            key = "~005";
        // Both a leading and a supporting P read the one section.
        if (g == "P" && (p.codeAt(3) == 'L' || p.codeAt(3) == 'S'))
            key = "~006";
        return key;
    }

    std::string roundingOut(const ExpandedProfile& p)
    {
        const int row = greatestRow(p);
        if (row < 0 || p.strength < 2)
            return ""; // a slight characteristic has its say in "~083" alone
        // A strength of 2 takes column 0 and 3 or more takes column 1.
        return RoundingOut[static_cast<std::size_t>(row)][p.strength == 2 ? 0 : 1];
    }

    // How the expanded result compares with the primary profile.
    std::string manipulationNotice(const ExpandedProfile& p)
    {
        const ExpandedWorkingRecord& r = p.record;
        // Both letter comparisons give four outcomes. For example, the same greatest letter with a
        // different secondary letter gives "~030".
        const bool sameGreatest = r.expanded.ExpandedGreatest == r.profile.GreatestLetter;
        const bool sameSecondary = r.expanded.ExpandedSecondary == r.profile.SecondaryLetter;
        if (sameGreatest)
            return sameSecondary ? "~029" : "~030";
        return sameSecondary ? "~031" : "~032";
    }

    void chosen(TAVRoutines& tav, const std::string& key)
    {
        // An empty key, meaning no section applies, prints nothing rather than a section.
        if (!key.empty())
            tav.section(key);
    }

    void spaceLine(TAVRoutines& tav)
    {
        tav.line(" ");
    }

    void pageOne(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~001");
        spaceLine(tav);
        chosen(tav, nutshell(p));
        spaceLine(tav);
        tav.section("~035");
        chosen(tav, byStrength(p, GroupManagement));
        tav.blankLines(2);
        // Page one is the only page that ends with a footer.
        tav.footer();
    }

    void pageTwo(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~022");
        spaceLine(tav);
        chosen(tav, byGreatest(p, WorkInterest));
        spaceLine(tav);
        tav.section("~017");
        spaceLine(tav);
        chosen(tav, byGreatest(p, RecreationalInterests));
        spaceLine(tav);
        tav.section("~008");
        spaceLine(tav);
        chosen(tav, byStrength(p, AreasToWatch));
    }

    // Pages 3 and 4: a lead, a note for a slight or moderate characteristic, and
    // the section of the greatest characteristic.
    void leadNoteAndChoice(TAVRoutines& tav, const ExpandedProfile& p, const char* lead, const char* note,
        const LetterKeys& keys)
    {
        tav.section(lead);
        spaceLine(tav);
        // The note prints only for strengths below 3.
        if (p.strength < 3) {
            tav.section(note);
            spaceLine(tav);
        }
        chosen(tav, byGreatest(p, keys));
    }

    void pageFive(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~082");
        tav.blankLines();
        // A strength of 0 or below gets no strength note, and roundingOut also returns nothing for
        // it.
        if (p.strength >= 1) {
            tav.section(p.strength == 1 ? "~083" : p.strength == 2 ? "~084" : "~184");
            spaceLine(tav);
        }
        chosen(tav, roundingOut(p));
    }

    void pageSix(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~093");
        tav.blankLines();
        chosen(tav, byStrength(p, AsAChild));
    }

    void pageSeven(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~028");
        spaceLine(tav);
        tav.section(manipulationNotice(p));
        spaceLine(tav);
        spaceLine(tav);
        tav.section("~077");
        spaceLine(tav);
        chosen(tav, byGreatest(p, PositiveInteraction));
    }

    void pageEight(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~072");
        spaceLine(tav);
        chosen(tav, byStrength(p, InterviewTraits));
        spaceLine(tav);
        spaceLine(tav);
        tav.section("~056");
        spaceLine(tav);
        chosen(tav, byGreatest(p, RewardSystems));
    }

    void pageNine(TAVRoutines& tav, const ExpandedProfile& p)
    {
        tav.section("~066");
        spaceLine(tav);
        chosen(tav, byGreatest(p, PotentialClashes));
        // The extra section applies only to an L whose code has P at position 7, and it follows
        // that letter's clash section.
        if (p.greatest() == "L" && p.codeAt(7) == 'P')
            tav.section("~069");
        spaceLine(tav);
        spaceLine(tav);
        tav.section("~061");
        spaceLine(tav);
        // "~161" precedes the avoidance section only for strength 1.
        if (p.strength == 1)
            tav.section("~161");
        chosen(tav, byGreatest(p, ConflictAvoidance));
    }

} // namespace

// strength's initializer reads record, so record must be declared before strength for it to be
// initialized first.
ExpandedProfile::ExpandedProfile(ExpandedWorkingRecord working)
    : record(std::move(working))
    , strength(greatestStrengthAtPrint(
          record.profile.ClepCode, record.profile.GreatestLetter, record.profile.GreatestStrength))
{
}

char ExpandedProfile::codeAt(std::size_t position) const
{
    const std::string& code = record.profile.ClepCode;
    // Positions are 1-based; position 0 or a position past the end reads as a blank.
    return position >= 1 && position <= code.size() ? code[position - 1] : ' ';
}

int greatestStrengthAtPrint(const std::string& clepCode, const std::string& greatest, long stored)
{
    // A greatest value that is not a single letter of a pair falls back to the stored strength.
    const auto pair = greatest.size() == 1 ? pairOfLeftLetter(greatest[0]) : std::nullopt;
    if (!pair)
        return static_cast<int>(stored);
    // The digit sits at index 2r+1 for row r, so row 2 reads index 5. A code that is too short, or
    // a non-digit there, gives 0.
    const std::size_t digit = *pair * 2 + 1;
    if (digit >= clepCode.size() || clepCode[digit] < '0' || clepCode[digit] > '9')
        return 0;
    return clepCode[digit] - '0';
}

std::vector<int> expandedPageSequence(ExpandedReports reports, bool reverse)
{
    std::vector<int> pages;
    switch (reports) {
    case ExpandedReports::All:
        pages = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        break;
    case ExpandedReports::TraitOnly:
        pages = {1, 2, 3, 4, 5, 6};
        break;
    case ExpandedReports::ManagerialOnly:
        pages = {1, 7, 8, 9};
        break;
    }
    // Reversal applies to the chosen sequence, so all reports reversed print 9 down to 1.
    if (reverse)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

std::string PageLabel(ExpandedReports reports, int page)
{
    // Managerial pages 7, 8 and 9 are labelled 2, 3 and 4 so that they follow its page 1.
    if (reports == ExpandedReports::ManagerialOnly && page >= 7)
        return std::to_string(page - 6);
    return std::to_string(page);
}

void printExpandedPage(TAVRoutines& tav, const ExpandedProfile& profile, int page, const std::string& label)
{
    tav.PrintPageHeading("   TAV EXPANDED EVALUATION REPORT     page ", label, "   ");
    switch (page) {
    case 1:
        pageOne(tav, profile);
        break;
    case 2:
        pageTwo(tav, profile);
        break;
    case 3:
        leadNoteAndChoice(tav, profile, "~044", "~045", DangerAreas);
        break;
    case 4:
        leadNoteAndChoice(tav, profile, "~050", "~051", BenefitsOfExtremity);
        break;
    case 5:
        pageFive(tav, profile);
        break;
    case 6:
        pageSix(tav, profile);
        break;
    case 7:
        pageSeven(tav, profile);
        break;
    case 8:
        pageEight(tav, profile);
        break;
    // Page 9 and any number outside 1 to 8 print page nine.
    default:
        pageNine(tav, profile);
        break;
    }
    // Every page ends with a break, including the last one printed.
    tav.pageBreak();
}

void printExpandedReport(
    TAVRoutines& tav, const ExpandedProfile& profile, ExpandedReports reports, bool reverse)
{
    // Each page is labelled for the chosen report, so page numbers stay consecutive in either
    // order.
    for (int page : expandedPageSequence(reports, reverse))
        printExpandedPage(tav, profile, page, PageLabel(reports, page));
}

} // namespace tav
