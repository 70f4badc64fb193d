#pragma once

#include "forms/Form.h"
#include "records/EvaluationSearch.h"
#include "records/HistoryRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// Finds people in the history by any part of their name, job title,
// identifier or code, lists their evaluations newest first, and prints a
// chosen one's reports again. Searches run in the background on a store of
// the browser's own, so typing goes on while a broad search or a slow server
// is read; the first screenful of matches shows as soon as it is found.
class HistoryBrowser : public Form {
public:
    explicit HistoryBrowser(Program& program);
    void activate() override;

    // How long the search waits after the last key typed.
    static constexpr int SearchPause = 300;
    // How many matches are shown as soon as found, while the search goes on.
    static constexpr std::size_t FirstScreenful = 50;

    Label lblSearch {*this, "lblSearch", "Search for:"};
    TextBox txtSearch {*this, "txtSearch", 60};
    CommandButton cmdShowAll {*this, "cmdShowAll", "Show &All"};
    CheckBox chkShowIds {*this, "chkShowIds", "Show &identifiers"};
    Label lblHint {*this, "lblHint",
        "Type any part of a name, job title or code, or a whole identifier (any part of one while "
        "identifiers "
        "are shown); each word typed must match.  Show All lists every evaluation."};
    Table tblFound {
        *this, "tblFound", {"Date", "Name", "Job title", "Identifier", "Code", "Greatest", "Secondary"}};
    Label lblCount {*this, "lblCount", ""};
    Label lblPerson {*this, "lblPerson", "Evaluations of the selected person:"};
    Table tblPerson {
        *this, "tblPerson", {"Date", "Evaluation", "Code", "Greatest", "Secondary", "Name", "Job title"}};
    CommandButton cmdPrint {*this, "cmdPrint", "&Print Reports..."};
    CommandButton cmdPrintExpanded {*this, "cmdPrintExpanded", "Print E&xpanded..."};
    CommandButton cmdExport {*this, "cmdExport", "&Export..."};
    CommandButton cmdErase {*this, "cmdErase", "E&rase Person..."};
    CommandButton cmdCompare {*this, "cmdCompare", "Compare with &Job..."};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};

    // Where the operator is: the search, its list, its order and the row
    // selected. A print form the browser opens keeps it, and going back
    // shows the browser again as it was.
    struct Place;
    Place leave();
    void resume(Place place);

private:
    // What a list was found by: the text typed, or every evaluation (Show
    // All); and whether a word may match part of an identifier.
    struct Query {
        std::string text;
        bool all = false;
        bool withinIds = false;
        bool operator==(const Query&) const = default;
    };
    // One row of the person's evaluations.
    struct PersonRow {
        std::uint32_t date;
        std::vector<std::string> cells;
    };
    // A person's every evaluation, primary and expanded, in date order.
    struct PersonEvaluations {
        std::string id;
        std::vector<PersonRow> rows;
        bool hasExpanded = false;
    };
    static PersonEvaluations evaluationsOf(HistoryStore& store, const std::string& id);

    // The search as typed.
    Query typed() const;
    // Whether a list found by `query` is what the boxes ask for now.
    bool shows(const Query& query) const;
    void search(Query query);
    // Searches unless the list, or the search under way, is of the text typed.
    void searchUnlessListed();
    // The first matches of the search under way, while it goes on.
    void showFirst(FoundEvaluations first);
    // The whole of what text found; sorted as the headings say unless a
    // heading was clicked meanwhile.
    void showResult(SearchResult result, const Query& query, bool sorted);
    // Stops the search under way, whose results are then never shown.
    void cancelSearch();
    void showCount();
    void showFound();
    void showPerson();
    std::string foundCell(std::size_t row, std::size_t column);
    void sortByHeading(std::size_t column);
    void sort();
    std::optional<HistoryRecord> selectedRecord();
    // Has the print form the browser just opened lead back to its place.
    template <class PrintForm> void returnFrom(PrintForm& printForm);
    void printReports();
    void printExpanded();
    void exportFound();
    void erasePerson();
    void compareWithJob();

    // The searches' own store, for the browser's life: they run on another
    // thread, and a work cancelled may still hold it after the browser went.
    std::shared_ptr<HistoryStore> m_searchStore;
    SearchResult m_found;
    // What the list was found by, and whether it is the whole of what that
    // finds (not the first screenful of a search under way).
    Query m_listed;
    bool m_whole = true;
    // The search under way.
    std::optional<Query> m_searching;
    // The heading the list is sorted by, at first the date, newest first.
    std::size_t m_sortColumn = 0;
    bool m_descending = true;
    // The last row decoded, for the cells of one row asked in turn.
    std::optional<std::size_t> m_cachedRow;
    FoundEvaluation m_cached;
    PersonEvaluations m_person;
    // The person of the first row of the list a search just found, looked
    // up by its work on the searches' store.
    std::optional<PersonEvaluations> m_firstPerson;
};

struct HistoryBrowser::Place {
    std::string text;
    bool showIds;
    Query listed;
    bool whole;
    SearchResult found;
    std::size_t sortColumn;
    bool descending;
    std::optional<std::size_t> row;
};

} // namespace tav
