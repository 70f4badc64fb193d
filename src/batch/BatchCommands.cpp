#include "batch/BatchCommands.h"

#include "batch/HistoryExport.h"
#include "batch/ImportLedger.h"
#include "batch/ImportProgress.h"
#include "batch/SheetImport.h"
#include "codec/Cp1252.h"
#include "codec/RecordCodec.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "primary/StandardReport.h"
#include "printform/ReportRun.h"
#include "records/ExpandedRecord.h"
#include "runtime/Program.h"
#include "runtime/StartUp.h"
#include "store/HistoryStores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace tav {
namespace {

    // The given clock, its date fixed where the command line named one.
    class ImportClock : public Clock {
    public:
        ImportClock(Clock& clock, std::string date)
            : m_clock(clock)
            , m_date(std::move(date))
        {
        }
        std::string today() override { return m_date.empty() ? m_clock.today() : m_date; }
        std::string timeOfDay() override { return m_clock.timeOfDay(); }

    private:
        Clock& m_clock;
        std::string m_date;
    };

    // The standard report of an imported sheet, summary first: a PDF is read
    // from its first page on, not stacked face up as printed sheets are.
    bool printImportedReport(TAVRoutines& tav, const HistoryRecord& record)
    {
        ReportRun run(tav, ReportOutput::Printer, tav.PrimaryLibraryFile, "Standard");
        run.setPerson(record.PersonId, record.PersonName);
        tav.setFontSize(10);
        printStandardReport(
            tav, ReportProfile(WorkingRecord::of(record)), record.EvaluationDate, StandardPages::Forward);
        return run.finish();
    }

    // A report that was not written: the record's index in its batch, and
    // where its printer says the job went instead.
    using ReportFailure = std::pair<std::size_t, std::string>;

    // Prints the standard report of each record, the records shared out to
    // the workers as they come free; the reports not written, in the
    // records' order.
    std::vector<ReportFailure> printReports(std::vector<std::unique_ptr<TAVRoutines>>& workers,
        ReportPrinters& printers, const std::vector<HistoryRecord>& records)
    {
        std::atomic<std::size_t> next {0};
        std::mutex mutex;
        std::vector<ReportFailure> failures;
        const auto work = [&](std::size_t worker) {
            for (std::size_t i = next++; i < records.size(); i = next++)
                if (!printImportedReport(*workers[worker], records[i])) {
                    const std::lock_guard<std::mutex> hold(mutex);
                    failures.emplace_back(i, printers.lastNote(worker));
                }
        };
        const std::size_t busy = std::min(workers.size(), records.size());
        if (busy <= 1) {
            work(0);
        } else {
            std::vector<std::thread> threads;
            for (std::size_t worker = 0; worker < busy; ++worker)
                threads.emplace_back(work, worker);
            for (std::thread& thread : threads)
                thread.join();
        }
        std::sort(failures.begin(), failures.end());
        return failures;
    }

    // "row 7" or "rows 7 to 1012": the rows of a batch.
    std::string rowsOf(const RowOutcome& batch)
    {
        if (batch.rows.size() <= 1)
            return "row " + std::to_string(batch.row);
        return "rows " + std::to_string(batch.rows.front()) + " to " + std::to_string(batch.rows.back());
    }

    // The progress bar on a terminal: redrawn in place, at most ten times a second.
    class ProgressBar {
    public:
        ProgressBar(std::ostream& err, bool shown)
            : m_err(err)
            , m_shown(shown)
        {
        }
        void draw(const SheetImport& import, bool now)
        {
            using namespace std::chrono;
            const auto time = steady_clock::now();
            if (!m_shown || (!now && time - m_drawn < milliseconds(100)))
                return;
            m_drawn = time;
            const double elapsed = duration<double>(time - m_started).count();
            m_err << '\r' << progressBar(import.position(), import.total(), import.counts().refused, elapsed)
                  << "\033[K" << std::flush;
            m_onScreen = true;
        }
        // Takes the bar off its line, so that a message can stand there.
        void clear()
        {
            if (m_onScreen)
                m_err << "\r\033[K";
            m_onScreen = false;
        }

    private:
        std::ostream& m_err;
        bool m_shown;
        bool m_onScreen = false;
        std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point m_drawn {};
    };

} // namespace

std::unique_ptr<HistoryStore> openStore(const BatchPorts& ports, const std::string& setting)
{
    return openHistoryWith(ports.openHistory, ports.files, setting);
}

std::unique_ptr<HistoryStore> openSettingsHistory(const BatchPorts& ports)
{
    return openStore(ports, readSettings(ports.files, ports.environment, ports.dataDir).history);
}

void tellNotice(HistoryStore& store, std::ostream& err)
{
    if (const std::string notice = store.takeNotice(); !notice.empty())
        err << "tavolin: " << notice << '\n';
}

namespace {

    // The sheets of a file; nullopt, said on err, when it cannot be read.
    // `ledger` names the file's import ledger in the histories' folder.
    std::optional<SheetFile> readSheets(
        Files& files, const std::string& path, std::ostream& err, std::string* ledger = nullptr)
    {
        ImportLedger::Checksum checksum;
        SheetFileRead read
            = readSheetFile(files, path, [&checksum](std::string_view bytes) { checksum.add(bytes); });
        if (read.unreadable)
            err << "tavolin: cannot read " << path << '\n';
        else if (!read.file)
            err << "tavolin: " << path << ": " << read.error << '\n';
        else if (ledger)
            *ledger = ImportLedger::pathFor(*ledger, checksum);
        return std::move(read.file);
    }

    // The answers received through links to the primary questionnaire, as
    // sheets to import: row n (from 1) is the nth oldest of `sheets`.
    struct ReceivedRows {
        SheetFile file;
        std::vector<ReceivedSheet> sheets;
        std::size_t unreadable = 0;
    };
    std::optional<ReceivedRows> readReceived(InvitationStore* store, std::string why, std::ostream& err)
    {
        ReceivedRows read;
        std::vector<ReceivedSheet> every;
        if (store)
            if (Result listed = store->received(every, read.unreadable); !listed)
                why = listed.error();
        if (!why.empty()) {
            err << "tavolin: the answers received cannot be read: " << cp1252ToUtf8(why) << '\n';
            return std::nullopt;
        }
        SheetFile& file = read.file;
        file.header = {"Identifier", "Name", "Job title"};
        file.idColumn = 0;
        file.nameColumn = 1;
        file.jobColumn = 2;
        for (std::size_t item = 0; item < file.answerColumns.size(); ++item) {
            file.answerColumns[item] = file.header.size();
            file.header.push_back(std::to_string(item + 1));
        }
        for (ReceivedSheet& sheet : every) {
            if (sheet.invitation.form != InvitedForm::Primary)
                continue;
            CsvRecord row {{cp1252ToUtf8(sheet.invitation.identifier), cp1252ToUtf8(sheet.invitation.name),
                               cp1252ToUtf8(sheet.invitation.job)},
                static_cast<int>(read.sheets.size()) + 1};
            for (std::size_t item = 0; item < file.answerColumns.size(); ++item) {
                const int answer = item < sheet.answers.answers.size() ? sheet.answers.answers[item] : 0;
                row.fields.push_back(answer == 0 ? std::string() : std::to_string(answer));
            }
            file.rows.push_back(std::move(row));
            read.sheets.push_back(std::move(sheet));
        }
        return read;
    }

} // namespace

void BatchUi::message(const std::string& text)
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_err << "tavolin: " << cp1252ToUtf8(text) << '\n';
    m_said = true;
}

int runImport(const ImportOptions& options, const BatchPorts& ports, ReportPrinters* reports,
    std::ostream& out, std::ostream& err, bool terminal)
{
    Files& files = ports.files;
    // A dry run stores nothing, so it may run beside the program.
    std::unique_ptr<FolderLock> folder;
    if (!options.dryRun) {
        folder = files.lockFolder(FolderLockFile);
        if (!folder) {
            err << "tavolin: " << AlreadyOpenMessage << '\n';
            return ImportFailed;
        }
    }
    // Reports need what every run of the program reads as it starts (the
    // libraries and page texts besides the settings); without them the
    // settings alone are read.
    const bool printing = reports && !options.dryRun;
    std::optional<StartUp> start;
    if (printing) {
        std::string failure;
        start = readStartUp(files, ports.environment, ports.dataDir, failure);
        if (!start) {
            err << "tavolin: " << cp1252ToUtf8(failure) << '\n';
            return ImportFailed;
        }
    }
    const Settings settings = start ? start->settings : readSettings(files, ports.environment, ports.dataDir);
    std::string ledgerPath = namesDatabase(settings.history) ? std::string() : settings.history;
    // The answers received: each invitation is settled once its record is
    // in History (or found there, from a run cut short), which is what
    // resumes this import; the refused ones stay received.
    std::unique_ptr<InvitationStore> invitations;
    std::optional<ReceivedRows> received;
    std::optional<SheetFile> sheets;
    if (options.received) {
        std::string why;
        invitations = openInvitations(files, settings.history, why);
        received = readReceived(invitations.get(), why, err);
        if (!received)
            return ImportFailed;
        sheets = std::move(received->file);
    } else
        sheets = readSheets(files, options.sheets, err, &ledgerPath);
    std::optional<SheetFile> second;
    if (!options.verify.empty())
        second = readSheets(files, options.verify, err);
    if (!sheets || (!options.verify.empty() && !second))
        return ImportFailed;

    ImportClock clock(ports.clock, options.today);
    // Each worker prints with report routines of its own.
    BatchUi ui(err);
    std::vector<std::unique_ptr<TAVRoutines>> workers;
    if (printing) {
        for (std::size_t worker = 0; worker < reports->count(); ++worker) {
            workers.push_back(std::make_unique<TAVRoutines>(
                ReportPorts {files, reports->printer(worker), clock, ui, [] {}}));
            start->applyTo(*workers.back());
        }
    }

    const std::unique_ptr<HistoryStore> store = openStore(ports, settings.history);
    SheetImport import(*store, files, std::move(*sheets), clock.today(), options.dryRun);
    if (second)
        import.verifyAgainst(std::move(*second), options.verify);
    std::optional<ImportLedger> ledger;
    if (!options.dryRun && !received) {
        ledger.emplace(files, ledgerPath, clock.today());
        import.keepLedger(*ledger);
    }
    const Result begun = import.begin();
    tellNotice(*store, err);
    if (!begun) {
        err << "tavolin: " << begun.error() << " Nothing was imported.\n";
        return ImportFailed;
    }
    ProgressBar bar(err, terminal);
    int status = ImportAllTaken;
    bool storeFailed = false;
    // What the messages call a row: "SHEETS.csv row 7", or "the answers of
    // JOHN DOE received 2026-12-14 10:02:11".
    const auto rowName = [&](int row) {
        if (!received)
            return options.sheets + " row " + std::to_string(row);
        const ReceivedSheet& sheet = received->sheets[static_cast<std::size_t>(row - 1)];
        return "the answers of " + cp1252ToUtf8(sheet.invitation.name) + " received "
            + sheet.answers.received;
    };
    // The invitations of rows whose records are in History now.
    const auto settle = [&](const std::vector<int>& rows) {
        if (!received || options.dryRun)
            return;
        for (int row : rows)
            if (Result settled = invitations->settle(received->sheets[static_cast<std::size_t>(row - 1)].key);
                !settled) {
                bar.clear();
                err << "tavolin: " << rowName(row)
                    << " are stored, but stay among the answers received: " << cp1252ToUtf8(settled.error())
                    << '\n';
                status = ImportFailed;
            }
    };
    while (!import.done() && status != ImportFailed) {
        const RowOutcome outcome = import.next();
        switch (outcome.kind) {
        case RowOutcome::Kind::Refused:
            bar.clear();
            err << (outcome.file.empty() ? rowName(outcome.row)
                                         : outcome.file + " row " + std::to_string(outcome.row))
                << ": " << outcome.reason << '\n';
            break;
        case RowOutcome::Kind::StoreFailed:
            bar.clear();
            err << (received ? std::string("the answers received") : options.sheets + " " + rowsOf(outcome))
                << (outcomeUnknown(outcome.reason) ? ": perhaps stored: " : ": not stored: ")
                << outcome.reason << '\n';
            status = ImportFailed;
            storeFailed = true;
            break;
        case RowOutcome::Kind::Stored:
            settle(outcome.rows);
            if (workers.empty())
                break;
            // Only now are the batch's records stored for good.
            for (const auto& [index, note] : printReports(workers, *reports, outcome.records)) {
                bar.clear();
                err << rowName(outcome.rows[index]) << ": stored, but its report was not written"
                    << (note.empty() ? std::string() : ": " + cp1252ToUtf8(note)) << '\n';
                status = ImportFailed;
            }
            break;
        case RowOutcome::Kind::Skipped:
            // In History already, field for field: from a run cut short
            // before it settled the invitation.
            settle({outcome.row});
            break;
        case RowOutcome::Kind::Checked:
            break;
        }
        bar.draw(import, import.done());
    }
    bar.clear();
    // Every row was read and stored or refused: nothing left to resume.
    if (ledger && !storeFailed && import.position() == import.total())
        ledger->finish();

    const std::string refusedPath = received ? std::string() : refusedRowsPath(options.sheets);
    if (!options.dryRun && !received) {
        if (Result kept = import.keepRefused(refusedPath); !kept) {
            err << "tavolin: the refused rows could not be kept: " << kept.error() << '\n';
            status = ImportFailed;
        }
    }
    out << import.summary() << '\n';
    if (import.counts().refused > 0 && !options.dryRun && !received)
        out << "The refused rows and their reasons are in " << refusedPath << ".\n";
    if (received && import.counts().refused > 0)
        out << "The refused answers stay among the answers received, to be opened in the primary form.\n";
    if (received && received->unreadable > 0)
        out << received->unreadable
            << (received->unreadable == 1 ? " answer received cannot" : " answers received cannot")
            << " be read; left where the invitations are kept.\n";
    if (status == ImportAllTaken && import.counts().refused > 0)
        status = ImportSomeRefused;
    return status;
}

bool writeExport(
    const std::string& bytes, const std::string& target, Files& files, std::ostream& out, std::ostream& err)
{
    if (target.empty()) {
        out << bytes << std::flush;
        if (!out) {
            err << "tavolin: the export could not be written\n";
            return false;
        }
    } else if (files.isSpecial(target)) {
        // A device or a pipe (/dev/null, a FIFO) is written into; renaming a
        // file over it would put a plain file in its place.
        if (!files.writeInto(target, bytes)) {
            err << "tavolin: the export could not be written to " << target << '\n';
            return false;
        }
    } else if (Result written = files.replace(target, bytes); !written) {
        // The file is replaced whole or not at all.
        err << "tavolin: " << written.error() << "; nothing was changed\n";
        return false;
    }
    return true;
}

namespace {

    // The finished file of an export, said on err when it could not be made.
    std::optional<std::string> finished(ExportSheets& sheets, std::ostream& err)
    {
        std::string bytes;
        if (Result made = sheets.finish(bytes); !made) {
            err << "tavolin: " << made.error() << '\n';
            return std::nullopt;
        }
        return bytes;
    }

} // namespace

int runExport(bool expanded, const ExportFormat& format, const std::string& target, const BatchPorts& ports,
    std::ostream& out, std::ostream& err)
{
    const History history = expanded ? History::Expanded : History::Primary;
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    const std::string file = store->name(history);
    std::string error;
    const std::unique_ptr<ExportSheets> sheets = exportSheets(format);
    const std::optional<ExportCounts> read = exportHistory(*store, history, *sheets, error);
    tellNotice(*store, err);
    if (!read) {
        if (!error.empty())
            err << "tavolin: " << error << '\n';
        else
            err << "tavolin: cannot read " << file
                << (file == historyFileName(history) ? " in this folder" : "") << '\n';
        return 2;
    }
    const std::optional<std::string> bytes = finished(*sheets, err);
    if (!bytes || !writeExport(*bytes, target, ports.files, out, err))
        return 2;
    if (read->damaged > 0)
        err << "tavolin: " << damagedLinesNote(read->damaged, file) << '\n';
    return 0;
}

int runPersonExport(const std::string& identifier, const ExportFormat& format, const std::string& target,
    const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    // The identifier as the terminal gives it (UTF-8), as stored (Windows-1252).
    const std::string id = upperCase(utf8ToCp1252Lossy(identifier).value_or(identifier));
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    const std::unique_ptr<ExportSheets> sheets = exportSheets(format);
    std::size_t records = 0;
    for (History history : BothHistories) {
        // The person's lines alone, as a history of their own.
        std::string own;
        if (auto lines = store->linesFor(history, id)) {
            forEachLine(*lines, [&](std::string_view line) {
                RecordReader reader(line);
                if (reader.field() == std::optional<std::string_view>(id))
                    (own += line) += "\r\n";
                return true;
            });
            if (lines->failed()) {
                tellNotice(*store, err);
                err << "tavolin: " << readFailure(*store, history, *lines) << '\n';
                return 2;
            }
        }
        TextBlocks ownLines(own);
        records += exportHistory(ownLines, history, *sheets).records;
    }
    const std::optional<std::string> bytes = finished(*sheets, err);
    if (!bytes || !writeExport(*bytes, target, ports.files, out, err))
        return 2;
    if (records == 0) {
        err << "tavolin: no records of that identifier were found\n";
        return 1;
    }
    return 0;
}

} // namespace tav
