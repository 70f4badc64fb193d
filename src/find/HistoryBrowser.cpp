#include "find/HistoryBrowser.h"
#include "jobmatch/PersonJobFit.h"
#include "printform/ReportRun.h"

#include "batch/Erasures.h"
#include "batch/ExportSheets.h"

#include "batch/FindCommand.h"
#include "codec/Cp1252.h"
#include "expanded/ExpandedEval.h"
#include "expanded/PrintExpanded.h"
#include "platform/Counts.h"
#include "platform/Files.h"
#include "primary/EMSResponse.h"
#include "primary/PrintBasicReports.h"
#include "questionnaire/Messages.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tav {
namespace {

    constexpr std::size_t DateColumn = 0;
    constexpr std::size_t IdentifierColumn = 3;
    constexpr const char* ExportTitle = "Export Found Evaluations";

    // A path as messages show it, in Windows-1252.
    std::string shownPath(const std::string& path)
    {
        return utf8ToCp1252Lossy(path).value_or(path);
    }

    // A cell of the list: the identifier masked unless shown.
    std::string columnText(const FoundEvaluation& e, std::size_t column, bool showIds)
    {
        switch (column) {
        case DateColumn:
            return e.date;
        case 1:
            return e.name;
        case 2:
            return e.job;
        case IdentifierColumn:
            return showIds ? e.identifier : maskedIdentifier(e.identifier);
        case 4:
            return e.code;
        case 5:
            return e.greatest;
        default:
            return e.secondary;
        }
    }

    std::string evaluations(std::size_t count)
    {
        return counted(count, "evaluation");
    }

    std::string countText(std::size_t count)
    {
        return count == 0 ? "No evaluation found." : evaluations(count) + " found.";
    }

    // In the order of a heading: the date newest first, or the heading's key.
    void sortFound(FoundEvaluations& found, std::size_t column, bool descending, bool showIds)
    {
        if (column == DateColumn && descending)
            found.sortNewestFirst();
        else
            found.sortBy(
                [column, showIds](const FoundEvaluation& e) { return columnText(e, column, showIds); },
                descending);
    }

} // namespace

HistoryBrowser::HistoryBrowser(Program& program)
    : Form(program, "HistoryBrowser", "TAV  History Browser")
    , m_searchStore(program.openHistory())
{
    txtSearch.onChange = [this] {
        cancelSearch();
        this->program().ui().afterPause(*this, SearchPause, [this] { searchUnlessListed(); });
    };
    // Arrows and Enter in the search box work the list; Enter while the list
    // still waits for the pause searches first, and prints only when pressed
    // again on what was found.
    txtSearch.steers = &tblFound;
    // Shown identifiers may be matched in part: the list is found again.
    chkShowIds.onClick = [this] {
        const auto current = tblFound.current();
        showFound();
        tblFound.setCurrent(current);
        searchUnlessListed();
    };
    cmdShowAll.onClick = [this] {
        txtSearch.setText("");
        setFocus(txtSearch);
        search({"", true, false});
    };
    tblFound.onCurrentChange = [this] { showPerson(); };
    tblFound.onActivate = [this] {
        if (m_searching)
            return;
        if (m_whole && shows(m_listed))
            printReports();
        else
            search(typed());
    };
    tblFound.onHeadingClick = [this](std::size_t column) { sortByHeading(column); };
    cmdPrint.onClick = [this] { printReports(); };
    cmdPrintExpanded.onClick = [this] { printExpanded(); };
    cmdExport.onClick = [this] { exportFound(); };
    cmdErase.onClick = [this] { erasePerson(); };
    cmdCompare.onClick = [this] { compareWithJob(); };
    cmdMenu.setCancel(true);
    cmdMenu.onClick = [this] { toMainMenu(*this); };

    using namespace layout;
    setLayout(column({fields({row({item(lblSearch), item(txtSearch), item(cmdShowAll), item(chkShowIds)}),
                          row({item(lblHint)})}),
        item(tblFound), item(lblCount), item(lblPerson), item(tblPerson),
        row({item(cmdPrint), item(cmdPrintExpanded), item(cmdExport), item(cmdErase), item(cmdCompare),
            stretch(), item(cmdMenu)})}));
}

void HistoryBrowser::activate()
{
    if (returning())
        return;
    setFocus(txtSearch);
    search(typed());
}

HistoryBrowser::Query HistoryBrowser::typed() const
{
    const std::string& text = txtSearch.text();
    const bool words = text.find_first_not_of(" \t") != std::string::npos;
    return {words ? text : std::string(), false, words && chkShowIds.checked()};
}

bool HistoryBrowser::shows(const Query& query) const
{
    return query.all ? typed().text.empty() : query == typed();
}

// Nothing is listed before something is typed or Show All is clicked: a
// million evaluations are read only when asked for.
void HistoryBrowser::search(Query query)
{
    Ui& ui = program().ui();
    if (query.text.empty() && !query.all) {
        cancelSearch();
        m_found = SearchResult {FoundEvaluations(History::Primary)};
        m_listed = query;
        m_whole = true;
        sort();
        showCount();
        return;
    }
    m_searching = query;
    showCount();
    // The work sorts the list as its heading says, off this thread too; it
    // touches the browser only through what it posts, which runs here.
    auto result = std::make_shared<SearchResult>();
    auto firstPerson = std::make_shared<std::optional<PersonEvaluations>>();
    ui.inBackground(
        *this,
        [this, store = m_searchStore, query, result, firstPerson, column = m_sortColumn,
            descending = m_descending, showIds = chkShowIds.checked()](const BackgroundTask& task) {
            SearchWatch watch;
            watch.screenful = FirstScreenful;
            watch.cancelled = [&task] { return task.cancelled(); };
            watch.firstFound = [this, &task](const FoundEvaluations& first) {
                auto shown = std::make_shared<FoundEvaluations>(first);
                task.post([this, shown] { showFirst(std::move(*shown)); });
            };
            try {
                const EvaluationSearch search(
                    query.text, query.withinIds ? IdentifierWords::Within : IdentifierWords::Whole);
                *result = findEvaluations(*store, History::Primary, search, watch);
                // Found newest first already.
                if (column != DateColumn || !descending)
                    sortFound(result->found, column, descending, showIds);
                // The row the list selects first: its person is looked up
                // here, off the window's thread too.
                if (!result->found.empty() && !task.cancelled())
                    if (const auto first = HistoryRecord::decode(result->found.line(0)))
                        *firstPerson = evaluationsOf(*store, first->PersonId);
            } catch (const std::bad_alloc&) {
                *result = SearchResult {FoundEvaluations(History::Primary)};
                result->failed = true;
                result->error = "Tavolin ran out of memory and could not list what it found.";
            }
        },
        [this, result, firstPerson, query, sortedBy = std::pair(m_sortColumn, m_descending)] {
            m_firstPerson = std::move(*firstPerson);
            showResult(std::move(*result), query, sortedBy == std::pair(m_sortColumn, m_descending));
        });
}

void HistoryBrowser::searchUnlessListed()
{
    if ((m_searching && shows(*m_searching)) || (m_whole && shows(m_listed)))
        return;
    search(typed());
}

void HistoryBrowser::showFirst(FoundEvaluations first)
{
    if (!m_searching)
        return;
    m_found = SearchResult {std::move(first)};
    m_listed = *m_searching;
    m_whole = false;
    sort();
    showCount();
}

void HistoryBrowser::showResult(SearchResult result, const Query& query, bool sorted)
{
    m_searching.reset();
    m_found = std::move(result);
    m_listed = query;
    m_whole = true;
    if (sorted)
        showFound();
    else
        sort();
    showCount();
}

void HistoryBrowser::cancelSearch()
{
    if (!m_searching)
        return;
    program().ui().cancelBackground(*this);
    m_searching.reset();
    showCount();
}

// A history that cannot be read is said in place of the count: it is no
// "nothing found".
void HistoryBrowser::showCount()
{
    if (m_searching) {
        const bool firstShown = !m_whole && m_listed == *m_searching;
        lblCount.setCaption(firstShown
                ? "Searching... " + std::to_string(m_found.found.size()) + " found so far."
                : "Searching...");
        return;
    }
    if (!m_whole) {
        // The first screenful of a search a key cancelled: the next follows the pause.
        lblCount.setCaption("Searching...");
        return;
    }
    if (m_listed.text.empty() && !m_listed.all) {
        lblCount.setCaption("");
        return;
    }
    std::string count = countText(m_found.found.size());
    if (m_found.failed)
        count = m_found.found.empty() ? shownPath(m_found.error)
                                      : count + "  " + shownPath(m_found.error) + "  The list may be short.";
    lblCount.setCaption(count);
}

void HistoryBrowser::showFound()
{
    m_cachedRow.reset();
    tblFound.setSortIndicator(m_sortColumn, m_descending);
    tblFound.setRows(
        m_found.found.size(), [this](std::size_t row, std::size_t column) { return foundCell(row, column); });
}

std::string HistoryBrowser::foundCell(std::size_t row, std::size_t column)
{
    if (m_cachedRow != row) {
        m_cached = m_found.found[row];
        m_cachedRow = row;
    }
    return columnText(m_cached, column, chkShowIds.checked());
}

// A click on the heading sorted by turns the order round; another heading
// sorts ascending, the date newest first.
void HistoryBrowser::sortByHeading(std::size_t column)
{
    if (column == m_sortColumn)
        m_descending = !m_descending;
    else
        m_descending = column == DateColumn;
    m_sortColumn = column;
    sort();
}

void HistoryBrowser::sort()
{
    sortFound(m_found.found, m_sortColumn, m_descending, chkShowIds.checked());
    showFound();
}

std::optional<HistoryRecord> HistoryBrowser::selectedRecord()
{
    const auto row = tblFound.current();
    if (!row)
        return std::nullopt;
    return HistoryRecord::decode(m_found.found.line(*row));
}

HistoryBrowser::PersonEvaluations HistoryBrowser::evaluationsOf(HistoryStore& store, const std::string& id)
{
    PersonEvaluations person {id, {}, false};
    // Only the lines that hold the identifier are decoded.
    if (auto lines = linesOfPerson(store, History::Primary, id))
        forEachLineHolding(*lines, id, [&](std::string_view line) {
            if (const auto r = HistoryRecord::decode(line); r && r->PersonId == id)
                person.rows.push_back({dateKey(r->EvaluationDate),
                    {isoDate(r->EvaluationDate), "Primary", r->profile.ClepCode,
                        characteristicText(r->profile.GreatestLetter, r->profile.GreatestStrength),
                        characteristicText(r->profile.SecondaryLetter, r->profile.SecondaryStrength),
                        r->PersonName, r->JobTitle}});
            return true;
        });
    if (auto lines = linesOfPerson(store, History::Expanded, id))
        forEachLineHolding(*lines, id, [&](std::string_view line) {
            if (const auto r = ExpandedRecord::decode(line); r && r->PersonId == id) {
                person.hasExpanded = true;
                person.rows.push_back({dateKey(r->EvaluationDate),
                    {isoDate(r->EvaluationDate), "Expanded", r->result.ExpandedCode,
                        r->result.ExpandedGreatest, r->result.ExpandedSecondary, r->PersonName, {}}});
            }
            return true;
        });
    std::stable_sort(person.rows.begin(), person.rows.end(),
        [](const PersonRow& a, const PersonRow& b) { return a.date < b.date; });
    return person;
}

// While the list is the first screenful of a search, the person waits for
// the whole list: a search never reads the history on this thread.
void HistoryBrowser::showPerson()
{
    m_person = {};
    const auto selected = m_whole ? selectedRecord() : std::nullopt;
    if (selected && m_firstPerson && m_firstPerson->id == selected->PersonId)
        m_person = std::move(*m_firstPerson);
    else if (selected)
        m_person = evaluationsOf(program().history(), selected->PersonId);
    m_firstPerson.reset();
    tblPerson.setRows(m_person.rows.size(),
        [this](std::size_t row, std::size_t column) { return m_person.rows[row].cells[column]; });
    cmdPrint.setEnabled(tblFound.current().has_value());
    cmdErase.setEnabled(tblFound.current().has_value());
    cmdCompare.setEnabled(tblFound.current().has_value());
    cmdPrintExpanded.setEnabled(m_person.hasExpanded);
    cmdExport.setEnabled(m_whole && !m_found.found.empty());
}

// As the primary form's reprint: the evaluation stored again on today's date,
// its working record written, and the standard report's print form opened.
void HistoryBrowser::printReports()
{
    const auto selected = selectedRecord();
    if (!selected)
        return;
    Program& p = program();
    const HistoryRecord again {
        selected->PersonId, selected->profile, p.clock().today(), selected->PersonName, selected->JobTitle};
    if (storeEvaluation(p, again))
        returnFrom(p.moveTo<PrintBasicReports>(*this));
}

// As the expanded form's reprint: the person's latest expanded evaluation
// handed over to its report form.
void HistoryBrowser::printExpanded()
{
    const auto selected = selectedRecord();
    if (!selected || !m_person.hasExpanded)
        return;
    Program& p = program();
    const ExpandedAssembly found = assembleExpandedWorkingRecord(
        linesOfPerson(p.history(), History::Primary, selected->PersonId).get(),
        linesOfPerson(p.history(), History::Expanded, selected->PersonId).get(), selected->PersonId);
    if (!found.working || !found.person) {
        p.ui().message("The expanded evaluation of " + selected->PersonName + " could not be found.");
        return;
    }
    if (!writeExpandedWorkingRecord(p, *found.working))
        return;
    keepExpandedPerson(p.tav(), *found.person);
    returnFrom(p.moveTo<PrintExpanded>(*this));
}

template <class PrintForm> void HistoryBrowser::returnFrom(PrintForm& printForm)
{
    auto place = std::make_shared<Place>(leave());
    printForm.returnTo({"&Back to History Browser",
        [place](Form& from) { from.program().moveTo<HistoryBrowser>(from).resume(std::move(*place)); }});
}

HistoryBrowser::Place HistoryBrowser::leave()
{
    cancelSearch();
    return {txtSearch.text(), chkShowIds.checked(), m_listed, m_whole, std::move(m_found), m_sortColumn,
        m_descending, tblFound.current()};
}

// The boxes come back first, and any search their changes started is
// dropped for the list as it was; a search the pause starts later finds the
// list is what the boxes ask for and leaves it be.
void HistoryBrowser::resume(Place place)
{
    chkShowIds.setChecked(place.showIds);
    txtSearch.setText(std::move(place.text));
    cancelSearch();
    m_listed = std::move(place.listed);
    m_whole = place.whole;
    m_found = std::move(place.found);
    m_sortColumn = place.sortColumn;
    m_descending = place.descending;
    m_firstPerson.reset();
    showFound();
    showCount();
    if (!m_whole) {
        search(typed());
        return;
    }
    tblFound.setCurrent(place.row);
    showPerson();
    setFocus(tblFound);
}

void HistoryBrowser::exportFound()
{
    Ui& ui = program().ui();
    auto chosen = ui.chooseFile({FileDialog::Kind::Save, ExportTitle, "Found", ExportFileFilters});
    if (!chosen)
        return;
    const std::unique_ptr<ExportSheets> sheets = exportSheets({chosenExportKind(*chosen)});
    writeFound(m_found.found, false, chkShowIds.checked(), *sheets);
    if (Result written = saveExport(*sheets, program().files(), chosen->path); !written) {
        ui.message("The file " + shownPath(chosen->path) + " could not be written (" + written.error()
            + ").  Nothing was exported.");
        return;
    }
    ui.summary({ExportTitle,
        "Exported " + evaluations(m_found.found.size()) + " to " + shownPath(chosen->path) + ".", {}, {}});
}

// Every record of the selected row's person, once the operator confirmed it
// with the names and counts in front of them.
void HistoryBrowser::erasePerson()
{
    const auto selected = selectedRecord();
    if (!selected)
        return;
    Program& p = program();
    Ui& ui = p.ui();
    const Erasure erasure = erasureOfPerson(selected->PersonId, erasureTime(p.clock()));
    std::string noInvitations;
    const std::unique_ptr<InvitationStore> invitations
        = openInvitations(p.files(), p.settings().history, noInvitations);
    const ErasureSurvey survey
        = surveyErasure(p.history(), p.files(), erasure, p.settings().pdfFolder, invitations.get());
    if (survey.failed()) {
        ui.message(shownPath(survey.error) + "  Nothing was erased.");
        return;
    }
    const std::string names = namesOn(survey);
    std::string question = "Erase every record of " + names + ": " + recordCounts(survey.records);
    for (const std::string& file : survey.workingFiles)
        question += ", and the working file " + file;
    if (!survey.pdfs.empty())
        question += ", and " + std::to_string(survey.pdfs.size())
            + (survey.pdfs.size() == 1 ? " PDF of their reports" : " PDFs of their reports");
    if (survey.invitations > 0)
        question += ", and " + invitationCount(survey.invitations);
    question += "?  This cannot be undone.";
    const auto answer = ui.chooseOne({"Erase Person", question, {"&Erase"}, true});
    if (answer != std::size_t {0})
        return;
    ErasedCounts removed;
    if (Result erased = carryOutErasure(p.history(), p.files(), erasure, survey, removed, invitations.get());
        !erased) {
        ui.message(erased.error());
        return;
    }
    ui.notice("Erased " + recordCounts(removed) + " of " + names + ".");
    search(m_listed);
}

// The fit page of the selected row's person (their latest evaluation, as a
// reprint takes it) against the job last profiled, on the screen or the printer.
void HistoryBrowser::compareWithJob()
{
    const auto selected = selectedRecord();
    if (!selected)
        return;
    Program& p = program();
    Ui& ui = p.ui();
    const std::optional<JobProfile> job = readJobProfile(p.files());
    if (!job) {
        ui.message(
            "No job has been profiled yet (JOB.DAT is missing).  Score the job in the Job Match System "
            "first.");
        return;
    }
    std::string unreadable;
    const std::optional<HistoryRecord> person
        = latestPrimaryRecord(p.history(), selected->PersonId, unreadable);
    if (!unreadable.empty())
        ui.message(messages::historyUnreadable(unreadable));
    if (!person)
        return;
    const auto where = ui.chooseOne(
        {"Compare with Job", "The fit of " + person->PersonName + " with the job " + job->JobTitle + ":",
            {"On the &Screen", "To the &Printer"}});
    if (!where)
        return;
    TAVRoutines& tav = p.tav();
    ReportRun run(
        tav, *where == 0 ? ReportOutput::Screen : ReportOutput::Printer, tav.SecondLibraryFile, "Fit");
    run.setPerson(person->PersonId, person->PersonName);
    printFitPage(tav, *person, *job);
    (void)run.finish();
}

} // namespace tav
