#pragma once

#include "batch/HistoryExport.h"
#include "platform/HistoryStore.h"
#include "platform/Ui.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <string>

namespace tav {

class Clock;
class Environment;
class Files;
class Printer;

// What the batch commands reach of the outside world: the command line gives
// the real file system, clock and environment, tests give fakes.
struct BatchPorts {
    Files& files;
    Clock& clock;
    Environment& environment;
    // The program's data folder, ending in "/": Win.ini there (or in windir)
    // names where the histories live.
    std::string dataDir = {};
    // Opens the store Win.ini's History= names; without one, it names a folder.
    HistoryOpener openHistory = {};
};

// The user interface of the report routines the commands print with (the
// import's, `tavolin fit`'s): what they would show in a message goes to the
// error stream, a whole line at a time, whichever worker tells it.
class BatchUi : public Ui {
public:
    explicit BatchUi(std::ostream& err)
        : m_err(err)
    {
    }
    void beep() override { }
    void message(const std::string& text) override;
    void formShown(Form&) override { }
    void formClosed(Form&) override { }
    void programEnded() override { }
    bool fontAvailable(const std::string&) override { return true; }
    void status(const std::string&) override { }
    // Whether anything went wrong enough to be said.
    bool said()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_said;
    }

private:
    std::ostream& m_err;
    std::mutex m_mutex;
    bool m_said = false;
};

// The history store a History= value names (empty: the current folder).
std::unique_ptr<HistoryStore> openStore(const BatchPorts& ports, const std::string& setting);
// The history store the settings name.
std::unique_ptr<HistoryStore> openSettingsHistory(const BatchPorts& ports);
// Says on err what the store did of its own accord (an erasure cut short
// that it finished), if anything.
void tellNotice(HistoryStore& store, std::ostream& err);

struct ImportOptions {
    std::string sheets; // the CSV file
    std::string today; // mm-dd-yyyy, or empty for the clock's date
    bool dryRun = false;
    std::string dataDir; // the program's data folder, ending in "/"
    // A second keying of the same sheets to verify them against, or empty.
    std::string verify = {};
    // The sheets are the answers to the primary questionnaire received
    // through links, not a file.
    bool received = false;
};

// Where an import's reports go: a printer for each worker that prints them,
// so that reports are made on every core. A worker prints through its own
// printer alone, with a program of its own; printers of different workers
// are used at the same time.
class ReportPrinters {
public:
    virtual ~ReportPrinters() = default;
    virtual std::size_t count() = 0;
    virtual Printer& printer(std::size_t worker) = 0;
    // Where the worker's last job went, or why it failed (Windows-1252).
    virtual std::string lastNote(std::size_t worker) = 0;
};

// Exit statuses of the import.
inline constexpr int ImportAllTaken = 0; // every row imported or skipped
inline constexpr int ImportSomeRefused = 1;
// The file cannot be read, or the import could not start or go on (the
// folder is in use, History cannot be written).
inline constexpr int ImportFailed = 2;

// `tavolin import`: imports the sheets into History (where the settings keep
// it), holding the current folder's lock. With report printers, the standard
// report of each sheet goes to one of them as a job named after the person,
// once the sheet's batch is stored for good; a report that is not written
// stops the import after its batch. Refused rows
// are told on err and kept in SHEETS.refused.csv; the summary goes to out.
// With `terminal`, a progress bar is drawn on err meanwhile.
int runImport(const ImportOptions& options, const BatchPorts& ports, ReportPrinters* reports,
    std::ostream& out, std::ostream& err, bool terminal);

// `tavolin export`: History (History2 when expanded) as CSV or a workbook
// to the file named, or to out when none is. Damaged lines are counted on err.
int runExport(bool expanded, const ExportFormat& format, const std::string& target, const BatchPorts& ports,
    std::ostream& out, std::ostream& err);

// `tavolin export --person IDENTIFIER`: only that person's records (the
// identifier exactly, once upper-cased), History's then History2's, each
// under its own header row (a blank line between them in a CSV, a sheet
// each in a workbook).
int runPersonExport(const std::string& identifier, const ExportFormat& format, const std::string& target,
    const BatchPorts& ports, std::ostream& out, std::ostream& err);

// Writes an export's bytes to the file named (replaced whole, mode 0600; a
// device or a pipe is written into), or to out when none is; false, said on
// err, when they could not be written.
bool writeExport(
    const std::string& bytes, const std::string& target, Files& files, std::ostream& out, std::ostream& err);

} // namespace tav
