/*
 * Carries out the main menu's desktop actions that are not evaluations: importing a CSV file of
 * answer sheets, exporting one history to a file, and offering erasure of evaluations kept past
 * the retention period. Each action asks through Ui, reports a failure by message and stops there,
 * and ends with a summary or notice. The import's ledger path is built from a checksum of the
 * file's bytes. The ledger is finished only when every row was reached and no batch failed to
 * store. Retention writes today's date only once its survey of the histories has run to its end,
 * so a failed survey is offered again.
 */
#include "app/MenuActions.h"
#include "batch/Erasures.h"

#include "batch/HistoryExport.h"
#include "batch/ImportLedger.h"
#include "batch/ImportProgress.h"
#include "batch/SheetImport.h"
#include "codec/Cp1252.h"
#include "records/ExpandedRecord.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

#include <chrono>

namespace tav {
namespace {

    constexpr const char* ImportTitle = "Import Answer Sheets";
    constexpr const char* ExportTitle = "Export History";

    // A path (in the file system's UTF-8) as a message shows it.
    std::string shown(const std::string& path)
    {
        return utf8ToCp1252Lossy(path).value_or(path);
    }

    // Runs the import to its end or until the user stops it (what was
    // checked by then is stored); a batch that could not be stored ends it
    // too, and is said in `failure`.
    void runWithProgress(Ui& ui, SheetImport& import, const std::string& history, std::string& failure)
    {
        // Elapsed time is counted from the first row and feeds the progress text with the
        // position, total and refused count.
        const auto started = std::chrono::steady_clock::now();
        while (!import.done()) {
            const double elapsed
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const std::string text
                = progressText(import.position(), import.total(), import.counts().refused, elapsed);
            // When the user cancels, stop() is called in place of next(), and the loop still runs
            // until done() reports the end.
            const bool goOn = ui.progress(ImportTitle, text, import.position(), import.total());
            const RowOutcome outcome = goOn ? import.next() : import.stop();
            // Each store failure replaces the text of the one before, so only the last is
            // reported.
            if (outcome.kind == RowOutcome::Kind::StoreFailed)
                failure = "The file " + history + " could not be written (" + outcome.reason + ").  ";
        }
        ui.progressEnded();
    }

} // namespace

void importSheets(Program& program)
{
    Ui& ui = program.ui();
    const auto chosen
        = ui.chooseFile({FileDialog::Kind::Open, ImportTitle, {}, {"CSV files (*.csv)", "All files (*)"}});
    if (!chosen)
        return;
    ImportLedger::Checksum checksum;
    // The checksum is fed with the bytes as they are read, and it later names the ledger, so the
    // same file contents lead to the same ledger.
    SheetFileRead read = readSheetFile(
        program.files(), chosen->path, [&checksum](std::string_view bytes) { checksum.add(bytes); });
    if (read.unreadable) {
        ui.message("The file " + shown(chosen->path) + " cannot be read.");
        return;
    }
    if (!read.file) {
        ui.message("The file " + shown(chosen->path) + " cannot be imported: " + read.error + ".");
        return;
    }
    SheetImport import(
        program.history(), program.files(), std::move(*read.file), program.clock().today(), false);
    const std::string& history = program.settings().history;
    ImportLedger ledger(program.files(),
        ImportLedger::pathFor(namesDatabase(history) ? std::string() : history, checksum),
        program.clock().today());
    import.keepLedger(ledger);
    // A failed start stops before any row is read, so nothing is imported.
    if (Result begun = import.begin(); !begun) {
        ui.message(shown(begun.error()) + "  Nothing was imported.");
        return;
    }
    std::string failure;
    runWithProgress(ui, import, program.history().name(History::Primary), failure);
    // Otherwise the ledger is left unfinished: a row was not reached or a batch failed to store.
    if (failure.empty() && import.position() == import.total())
        ledger.finish();

    // The failure text ends with two spaces, so that the summary follows it as the next sentence.
    std::string summary = failure + import.summary();
    const std::string refusedPath = refusedRowsPath(chosen->path);
    // Refused rows are written beside the chosen file; when that fails, only a message is shown
    // and the summary dialog is not.
    if (Result kept = import.keepRefused(refusedPath); !kept) {
        ui.message(summary + "  The refused rows could not be kept (" + kept.error() + ").");
    } else if (import.counts().refused > 0) {
        summary += "  The refused rows and their reasons are in " + shown(refusedPath) + ".";
        // The summary carries the refused rows' path with a button that opens it.
        ui.summary({ImportTitle, summary, refusedPath, "&Open Refused Rows"});
    } else {
        ui.summary({ImportTitle, summary, {}, {}});
    }
}

void exportHistory(Program& program)
{
    Ui& ui = program.ui();
    const auto which = ui.chooseOne({ExportTitle, "Which history do you want to export?",
        {"&Primary evaluations (History)", "&Expanded evaluations (History2)"}});
    if (!which)
        return;
    // Index 1 is History2; index 0 is History.
    const bool expanded = *which == 1;
    const History history = expanded ? History::Expanded : History::Primary;
    const std::string file = historyFileName(history);
    HistoryStore& store = program.history();
    // Says the file name with "in this folder" when the store's name for the history is the plain
    // file name, and the store's own name otherwise.
    const auto nothingThere = [&] {
        const std::string where = store.name(history);
        ui.message("There is no " + (where == file ? file + " in this folder" : where) + " to export.");
    };
    // A history that is not there, or cannot be opened, is said before a
    // file is asked for.
    if (const auto lines = store.lines(history); !lines) {
        nothingThere();
        return;
    } else if (lines->failed()) {
        ui.message(shown(readFailure(store, history, *lines)) + "  Nothing was exported.");
        return;
    }
    auto chosen
        = ui.chooseFile({FileDialog::Kind::Save, ExportTitle + (" " + file), file, ExportFileFilters});
    if (!chosen)
        return;
    const std::unique_ptr<ExportSheets> sheets = exportSheets({chosenExportKind(*chosen)});
    std::string error;
    // An error stops the export even if counts came back; nullopt without an error means there was
    // nothing to export.
    const std::optional<ExportCounts> counts = exportHistory(store, history, *sheets, error);
    if (!error.empty()) {
        ui.message(shown(error) + "  Nothing was exported.");
        return;
    }
    if (!counts) {
        nothingThere();
        return;
    }
    if (Result written = saveExport(*sheets, program.files(), chosen->path); !written) {
        ui.message("The file " + shown(chosen->path) + " could not be written (" + written.error()
            + ").  Nothing was exported.");
        return;
    }
    std::string text = "Exported " + std::to_string(counts->records)
        + (counts->records == 1 ? " evaluation" : " evaluations") + " from " + file + " to "
        + shown(chosen->path) + ".";
    if (counts->damaged > 0)
        text += "  " + damagedLinesNote(counts->damaged, file);
    ui.summary({ExportTitle, text, {}, {}});
}

void offerRetention(Program& program)
{
    const int years = program.settings().retentionYears;
    Files& files = program.files();
    const std::string today = program.clock().today();
    // A retention of 0 or less turns the offer off; the day file holding today's date means the
    // offer was already made today.
    if (years <= 0 || files.read(RetentionDayFile) == today)
        return;
    // The cutoff date lies that many years before today; with 7 years, evaluations dated before
    // the day seven years ago are surveyed.
    const std::string before = yearsAgo(program.clock(), years);
    const Erasure erasure = erasureBefore(before, erasureTime(program.clock()));
    HistoryStore& history = program.history();
    const ErasureSurvey survey = surveyErasure(history, files, erasure);
    Ui& ui = program.ui();
    // A history that cannot be read is offered again at the next start: the
    // day is kept only once the survey ran to its end.
    if (survey.failed()) {
        ui.message("The evaluations kept longer than the retention period could not be looked for: "
            + shown(survey.error) + "  This is tried again at the next start.");
        return;
    }
    (void)files.replace(RetentionDayFile, today);
    if (survey.empty())
        return;
    std::string question = "The histories keep " + recordCounts(survey.records) + " evaluated before "
        + before + ", longer than the retention period of " + std::to_string(years)
        + (years == 1 ? " year" : " years") + ".  Erase them now?  This cannot be undone.";
    if (const std::string undated = undatedNote(survey); !undated.empty())
        question += "  " + undated;
    // Only the first option, index 0, erases; any other answer, or no answer, leaves the histories
    // as they are.
    if (ui.chooseOne({"Retention Period", question, {"&Erase Them"}, true}) != std::size_t {0})
        return;
    ErasedCounts removed;
    if (Result erased = carryOutErasure(history, files, erasure, survey, removed); !erased) {
        ui.message(erased.error());
        return;
    }
    // The counts reported are those the erasure removed, which may differ from the survey's.
    ui.notice("Erased " + recordCounts(removed) + " evaluated before " + before + ".");
}

} // namespace tav
