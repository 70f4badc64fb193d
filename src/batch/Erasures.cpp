/*
 * Builds the two kinds of erasure (one person's records, or every record evaluated before a date),
 * surveys what one would remove, and carries it out. An Erasure's predicate decodes each history
 * line with heldBy and compares either its identifier or its date, turned into yyyy-mm-dd by
 * isoOf. surveyErasure runs first and collects the record counts, names, working files, PDFs and
 * invitations. carryOutErasure then removes what that survey lists: records first, then
 * invitations, then files. runErase ties these to the command line: it checks the options,
 * surveys, reports, asks for confirmation unless given --yes, and erases.
 */
#include "batch/Erasures.h"

#include "batch/BatchCommands.h"
#include "batch/InviteCommand.h"
#include "codec/Cp1252.h"
#include "codec/RecordCodec.h"
#include "operational/OperationalRecord.h"
#include "platform/Clock.h"
#include "platform/Counts.h"
#include "platform/Files.h"
#include "platform/JobFileName.h"
#include "platform/Lines.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "runtime/Settings.h"
#include "store/HistoryStores.h"
#include "stress/StressWorkingRecord.h"

#include <algorithm>
#include <cstdio>

namespace tav {
namespace {

    // mm-dd-yyyy as yyyy-mm-dd, which sorts as the dates do; empty when the
    // text is no date.
    std::string isoOf(const std::string& mmddyyyy)
    {
        // Text that fails the check gives an empty string, which erasureBefore treats as undated
        // rather than as earlier than any date.
        if (!isRecordDate(mmddyyyy))
            return {};
        // Example: "03-15-2024" becomes "2024-03-15"; the fixed offsets rely on isRecordDate
        // having passed.
        return mmddyyyy.substr(6, 4) + "-" + mmddyyyy.substr(0, 2) + "-" + mmddyyyy.substr(3, 2);
    }

    // The identifier, date and name of the record a line holds; nullopt for a
    // damaged line, which no erasure removes.
    struct Held {
        std::string id;
        std::string isoDate;
        std::string name;
    };
    // Primary lines decode as HistoryRecord and expanded ones as ExpandedRecord; both give the
    // same three fields, so either erasure reads the two histories alike.
    std::optional<Held> heldBy(History history, std::string_view line)
    {
        if (history == History::Primary) {
            if (auto record = HistoryRecord::decode(line))
                return Held {record->PersonId, isoOf(record->EvaluationDate), record->PersonName};
        } else if (auto record = ExpandedRecord::decode(line))
            return Held {record->PersonId, isoOf(record->EvaluationDate), record->PersonName};
        return std::nullopt;
    }

    // Whether a working file is the person's: its identifier field, in
    // each layout the file can have, is the identifier (a name or job that
    // holds the same characters is someone else's).
    bool holdsIdentifier(const std::string& file, const std::string& content, const std::string& id)
    {
        // The operational working file has a layout of its own; the others may hold either the
        // ordinary or the stress layout, so both readings are tried.
        if (file == OperationalWorkingFile)
            return OperationalRecord::read(content).PersonId == id;
        return WorkingRecord::read(content).PersonId == id
            || StressWorkingRecord::read(content).PersonId == id;
    }

} // namespace

Erasure erasureOfPerson(const std::string& identifier, const std::string& at)
{
    // The identifier is upper-cased once here, so a line matches only when its stored identifier
    // equals this upper-cased form.
    const std::string id = upperCase(identifier);
    // idKey is set and before is left empty; surveyErasure, invitationsPicked and carryOutErasure
    // use that to tell a person's erasure from one by date.
    return Erasure {[id](History history, std::string_view line) {
                        const auto held = heldBy(history, line);
                        return held && held->id == id;
                    },
        id, "identifier", at, {}};
}

Erasure erasureBefore(const std::string& isoDate, const std::string& at)
{
    // A line whose date cannot be read is never picked, because its isoDate is empty;
    // surveyErasure counts it as undated instead. Plain string comparison orders correctly because
    // both sides are yyyy-mm-dd.
    return Erasure {[isoDate](History history, std::string_view line) {
                        const auto held = heldBy(history, line);
                        return held && !held->isoDate.empty() && held->isoDate < isoDate;
                    },
        {}, "before " + isoDate, at, isoDate};
}

std::string erasureTime(Clock& clock)
{
    // Gives the date as yyyy-mm-dd, then a blank, then the clock's time of day.
    return isoOf(clock.today()) + " " + clock.timeOfDay();
}

std::string yearsAgo(Clock& clock, int years)
{
    const std::string today = isoOf(clock.today());
    // Example: today 2024-02-29 with years 1 gives 2023, not a leap year, so the result is
    // 2023-02-28; today 2025-03-10 with years 7 keeps "-03-10" and gives 2018-03-10.
    const int year = std::stoi(today.substr(0, 4)) - years;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    char date[16];
    std::snprintf(date, sizeof date, "%04d%s", year,
        today.ends_with("-02-29") && !leap ? "-02-28" : today.substr(4).c_str());
    return date;
}

namespace {

    // The PDFs in folder named after one of the names: a print job's file
    // is "Tavolin-<name>-<report>-...pdf", the name made safe as it is there.
    std::vector<std::string> pdfsNamed(
        Files& files, const std::string& folder, const std::vector<std::string>& names)
    {
        std::vector<std::string> found;
        const std::string prefix
            = folder.empty() || folder == "." ? "" : folder + (folder.ends_with('/') ? "" : "/");
        const std::vector<std::string> kept = files.filesIn(folder);
        for (const std::string& name : names) {
            const std::string stem = jobFileStem(name, {}, {}, {});
            // A name that yields only the bare prefix would match every print job's file, so it is
            // skipped.
            if (stem == "Tavolin")
                continue;
            // Each match is kept once even when two names give the same stem, and the folder is
            // put in front; an empty or "." folder adds nothing.
            for (const std::string& file : kept)
                if (file.starts_with(stem + "-") && file.ends_with(".pdf")
                    && std::ranges::find(found, prefix + file) == found.end())
                    found.push_back(prefix + file);
        }
        // Sorted, so the PDFs are listed in the same order whatever order filesIn returns them in.
        std::ranges::sort(found);
        return found;
    }

} // namespace

std::string invitationCount(std::size_t n)
{
    return counted(n, "invitation") + " to answer";
}

std::function<bool(const Invitation&)> invitationsPicked(const Erasure& erasure)
{
    // A person's erasure picks invitations by upper-cased identifier, the same way its records are
    // picked.
    if (!erasure.idKey.empty())
        return [id = erasure.idKey](
                   const Invitation& invitation) { return upperCase(invitation.identifier) == id; };
    // The first ten characters of the invitation's time are compared as a yyyy-mm-dd date; an
    // empty before picks nothing.
    return [before = erasure.before](const Invitation& invitation) {
        return !before.empty() && invitation.made.substr(0, 10) < before;
    };
}

ErasureSurvey surveyErasure(HistoryStore& store, Files& files, const Erasure& erasure,
    const std::string& pdfFolder, InvitationStore* invitations)
{
    ErasureSurvey survey;
    for (History history : BothHistories) {
        // A person's erasure reads only the lines the store gives for that identifier, while one
        // by date reads every line. A history that cannot be opened is skipped.
        auto lines = erasure.idKey.empty() ? store.lines(history) : store.linesFor(history, erasure.idKey);
        if (!lines)
            continue;
        std::size_t& count = history == History::Primary ? survey.records.primary : survey.records.expanded;
        forEachLine(*lines, [&](std::string_view line) {
            if (erasure.picks(history, line)) {
                ++count;
                // A person's names only: a purge by date names nobody.
                const auto held = heldBy(history, line);
                // For the two erasures built here, picks is true only for a decoded line, so held
                // is set. A name is added only for a person's erasure, and only once.
                if (!erasure.idKey.empty()
                    && std::ranges::find(survey.names, held->name) == survey.names.end())
                    survey.names.push_back(held->name);
            } else if (!erasure.before.empty()) {
                const auto held = heldBy(history, line);
                // Only an erasure by date counts undated lines: a decoded line kept because its
                // date could not be read adds one.
                survey.undated += held && held->isoDate.empty();
            }
            return true;
        });
        // A read that stopped part-way ends the survey at once, with counts that may be short;
        // runErase then removes nothing.
        if (lines->failed()) {
            survey.error = readFailure(store, history, *lines);
            return survey;
        }
    }
    // Working files are checked only for a person's erasure; a file is listed only if it can be
    // read and its identifier field holds the identifier.
    if (!erasure.idKey.empty())
        for (const char* file : ErasableWorkingFiles)
            if (const auto content = files.read(file);
                content && holdsIdentifier(file, *content, erasure.idKey))
                survey.workingFiles.push_back(file);
    // The PDFs are found through the names the history loop collected, so this step must come
    // after that loop.
    if (!erasure.idKey.empty() && !pdfFolder.empty())
        survey.pdfs = pdfsNamed(files, pdfFolder, survey.names);
    // A failure to count invitations sets the error, and the survey is still returned with what it
    // found.
    if (invitations)
        if (Result counted = invitations->count(invitationsPicked(erasure), survey.invitations); !counted)
            survey.error = counted.error();
    return survey;
}

std::string namesOn(const ErasureSurvey& survey)
{
    std::string names;
    for (std::size_t i = 0; i < survey.names.size(); ++i)
        names += (i == 0 ? "" : i + 1 == survey.names.size() ? " and " : ", ") + survey.names[i];
    return names;
}

std::string recordCounts(const ErasedCounts& counts)
{
    if (counts.primary == 0 && counts.expanded == 0)
        return "no records";
    // When only one kind of record is present, the other kind is left out of the phrase.
    if (counts.expanded == 0)
        return counted(counts.primary, "primary record");
    if (counts.primary == 0)
        return counted(counts.expanded, "expanded record");
    return counted(counts.primary, "primary record") + " and " + counted(counts.expanded, "expanded record");
}

std::string undatedNote(const ErasureSurvey& survey)
{
    if (survey.undated == 0)
        return {};
    return counted(survey.undated, "record") + " whose date cannot be read as a date "
        + (survey.undated == 1 ? "is" : "are") + " kept.";
}

namespace {

    std::string erasureFailure(const Result& failure)
    {
        // A store error that already says the erasure was cut short is passed on as it stands; any
        // other error means nothing was changed.
        if (failure.error().starts_with("The erasure was cut short"))
            return failure.error();
        return "Nothing was erased: " + failure.error();
    }

} // namespace

Result carryOutErasure(HistoryStore& store, Files& files, const Erasure& erasure, const ErasureSurvey& survey,
    ErasedCounts& removed, InvitationStore* invitations)
{
    // removed starts at zero, so the caller sees no records when the store is never asked.
    removed = {};
    // The store is asked only when the survey found records. If it fails, the function returns
    // before any invitation or file is touched.
    if (survey.records.primary > 0 || survey.records.expanded > 0)
        if (Result erased = store.erase(erasure, removed); !erased)
            return Result::failure(erasureFailure(erased));
    std::size_t gone = 0;
    if (invitations && survey.invitations > 0)
        if (Result erased = invitations->erase(invitationsPicked(erasure), gone); !erased)
            return Result::failure(removed.primary + removed.expanded == 0 ? erasureFailure(erased)
                                                                           : "Erased " + recordCounts(removed)
                        + ", but the invitations could not be deleted: " + erased.error());
    // Working files and PDFs are removed only after the records and invitations have gone.
    for (const std::string& file : survey.workingFiles)
        files.remove(file);
    for (const std::string& pdf : survey.pdfs)
        files.remove(pdf);
    return Result::success();
}

int runErase(const EraseOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err,
    const std::function<std::optional<bool>(const std::string& question)>& confirm)
{
    // Exactly one of an identifier and --before must be given; both or neither is a usage error,
    // exit 2.
    if (options.identifier.empty() == options.before.empty()) {
        err << "tavolin: erase takes an identifier or --before YYYY-MM-DD\n";
        return 2;
    }
    if (const std::string refusal = options.before.empty() ? std::string() : notAnIsoDate(options.before);
        !refusal.empty()) {
        err << "tavolin: --before " << refusal << '\n';
        return 2;
    }
    // The time is taken once, before the survey, and goes into the erasure for the store's log.
    const std::string at = erasureTime(ports.clock);
    // The identifier as the terminal gives it (UTF-8), as stored (Windows-1252).
    const std::string identifier = utf8ToCp1252Lossy(options.identifier).value_or(options.identifier);
    // An empty converted identifier means the erasure is by date.
    const Erasure erasure
        = identifier.empty() ? erasureBefore(options.before, at) : erasureOfPerson(identifier, at);
    const std::unique_ptr<HistoryStore> store
        = options.store.empty() ? openSettingsHistory(ports) : openStore(ports, options.store);
    const Settings settings = readSettings(ports.files, ports.environment, ports.dataDir);
    std::string noInvitations;
    // Invitations are looked for beside the history named by --store, or else the settings'
    // history; noInvitations receives why none could be opened.
    const std::unique_ptr<InvitationStore> invitations = openInvitations(
        ports.files, options.store.empty() ? settings.history : options.store, noInvitations);
    ErasureSurvey survey = surveyErasure(*store, ports.files, erasure, settings.pdfFolder, invitations.get());
    // --keep-pdfs clears the list after the survey, so the PDFs are neither listed nor removed.
    if (options.keepPdfs)
        survey.pdfs.clear();
    tellNotice(*store, err);
    // A survey that could not be finished stops the command before anything is removed.
    if (survey.failed()) {
        err << "tavolin: " << survey.error << " Nothing was removed.\n";
        return 2;
    }
    // The undated note is printed even when nothing else matched, so the operator sees why those
    // records stay.
    if (const std::string undated = undatedNote(survey); !undated.empty())
        out << undated << '\n';
    // PDFs alone never make a survey non-empty, since they are found only through names on matched
    // records. When nothing matched, the exit status is 1.
    if (survey.empty()) {
        out << (options.identifier.empty() ? "No records were evaluated before " + options.before + ".\n"
                                           : std::string("No records of that identifier were found.\n"));
        return 1;
    }
    std::string what = recordCounts(survey.records);
    if (!survey.names.empty())
        what += " of " + cp1252ToUtf8(namesOn(survey));
    out << (options.dryRun ? "Would erase " : "To erase: ") << what << '\n';
    for (const std::string& file : survey.workingFiles)
        out << (options.dryRun ? "Would delete the working file " : "and the working file ") << file << '\n';
    for (const std::string& pdf : survey.pdfs)
        out << (options.dryRun ? "Would delete the PDF " : "and the PDF ") << pdf << '\n';
    if (survey.invitations > 0)
        out << (options.dryRun ? "Would delete " : "and ") << invitationCount(survey.invitations) << '\n';
    // A dry run only reports, and exits with 0.
    if (options.dryRun) {
        out << "Dry run: nothing was removed.\n";
        return 0;
    }
    if (!options.yes) {
        // No terminal (nullopt) and a refusal both exit with 2, and nothing is removed.
        const std::optional<bool> answer = confirm("Erase them for good? [y/N] ");
        if (!answer) {
            err << "tavolin: no terminal to confirm on; give --yes to erase\n";
            return 2;
        }
        if (!*answer) {
            out << "Nothing was removed.\n";
            return 2;
        }
    }
    ErasedCounts removed;
    const Result erased = carryOutErasure(*store, ports.files, erasure, survey, removed, invitations.get());
    tellNotice(*store, err);
    if (!erased) {
        err << "tavolin: " << erased.error() << '\n';
        return 2;
    }
    // The record counts come from what the store reports it removed; the files and invitations are
    // listed from the survey.
    out << "Erased " << recordCounts(removed);
    for (const std::string& file : survey.workingFiles)
        out << "; deleted " << file;
    for (const std::string& pdf : survey.pdfs)
        out << "; deleted " << pdf;
    if (survey.invitations > 0)
        out << "; deleted " << invitationCount(survey.invitations);
    out << ".\n";
    return 0;
}

} // namespace tav
