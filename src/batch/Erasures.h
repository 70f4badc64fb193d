#pragma once

#include "platform/HistoryStore.h"
#include "platform/Result.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tav {

class Clock;
class InvitationStore;
struct Invitation;
class Files;
struct BatchPorts;

// Every record of one person: the identifier exactly as stored, once
// upper-cased. `at` is the time for the log (see erasureTime).
Erasure erasureOfPerson(const std::string& identifier, const std::string& at);
// Every record evaluated before a date, given as yyyy-mm-dd.
Erasure erasureBefore(const std::string& isoDate, const std::string& at);
// "2026-12-13 15:40:02" by the clock.
std::string erasureTime(Clock& clock);
// The date `years` years before the clock's today, as yyyy-mm-dd (29 February
// going back to a year without one falls on 28 February).
std::string yearsAgo(Clock& clock, int years);

// The working files a person's erasure removes with the records, when they
// hold the identifier.
inline constexpr const char* ErasableWorkingFiles[] = {"History.tmp", "Tempfile.dat"};

// What an erasure would remove, read from both histories before it runs.
struct ErasureSurvey {
    ErasedCounts records;
    // The names on the records, each once, in stored order.
    std::vector<std::string> names;
    // The working files whose identifier field holds the identifier (a
    // person's erasure only).
    std::vector<std::string> workingFiles;
    // The print jobs kept as PDFs whose file name holds a name on the
    // person's records (a person's erasure only), as paths.
    std::vector<std::string> pdfs;
    // Records an erasure by date keeps because their date is no date.
    std::size_t undated = 0;
    // Why a history could not be read to its end (the counts may be short);
    // empty when both were.
    std::string error;
    // The invitations to answer (with any answers that came back) it picks.
    std::size_t invitations = 0;
    bool failed() const { return !error.empty(); }
    bool empty() const
    {
        return records.primary == 0 && records.expanded == 0 && workingFiles.empty() && invitations == 0;
    }
};
// pdfFolder is where print jobs are kept as PDFs (the PdfFolder setting);
// invitations, where invitations are kept, if anywhere.
ErasureSurvey surveyErasure(HistoryStore& store, Files& files, const Erasure& erasure,
    const std::string& pdfFolder = {}, InvitationStore* invitations = nullptr);

// The invitations an erasure takes with the records: a person's, or those
// made before its date.
std::function<bool(const Invitation&)> invitationsPicked(const Erasure& erasure);
// "1 invitation to answer", "2 invitations to answer"
std::string invitationCount(std::size_t n);

// The names on the records: "JOHN SMITH, J. SMITH and JOHN A. SMITH".
std::string namesOn(const ErasureSurvey& survey);
// "3 primary records and 1 expanded record", "1 primary record", "no records"
std::string recordCounts(const ErasedCounts& counts);
// "2 records whose date cannot be read as a date are kept.", or empty.
std::string undatedNote(const ErasureSurvey& survey);

// Carries the erasure out: the records through the store (with its log
// entry), then the invitations, the working files and PDFs the survey found.
// A failure is the operator's message, saying what changed: nothing, unless
// the store says the erasure was cut short part-way (it is finished later)
// or the records went and the invitations could not.
Result carryOutErasure(HistoryStore& store, Files& files, const Erasure& erasure, const ErasureSurvey& survey,
    ErasedCounts& removed, InvitationStore* invitations = nullptr);

// `tavolin erase IDENTIFIER | --before YYYY-MM-DD [--dry-run] [--yes]
// [--keep-pdfs] [--store STORE]`. confirm asks the operator (nullopt: no terminal to ask
// on). 0 when something was removed (or, in a dry run, would be), 1 when
// nothing matched, 2 on an error or when not confirmed.
struct EraseOptions {
    std::string identifier = {};
    std::string before = {}; // yyyy-mm-dd
    bool dryRun = false;
    bool yes = false;
    std::string store = {}; // a History= value of its own, over the settings'
    bool keepPdfs = false; // the person's PDFs stay
};
int runErase(const EraseOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err,
    const std::function<std::optional<bool>(const std::string& question)>& confirm);

} // namespace tav
