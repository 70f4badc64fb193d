#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Files;

// Remembers, across runs and days, which rows of one sheet file are stored,
// so that an import killed half-way and run again on a later day (whose
// records carry another date, and so compare unequal) stores nothing twice.
// It is a small file beside the histories, named by a checksum of the sheet
// file's bytes (never by anything the sheets hold), written before and after
// each batch, and removed once the file's import has run to its end:
//   date 03-15-2002          the day the file's import began
//   pending 2-1001,1003      rows about to be stored
//   done 2-1001,1003         rows stored for good
// A batch pending but not done was cut off while it was stored: it may or may
// not be in the history, and its rows are compared, with the first day's
// date, against the records stored that day.
class ImportLedger {
public:
    // A sheet file's checksum, taken over its bytes as they are read, a
    // block at a time.
    class Checksum {
    public:
        void add(std::string_view bytes);
        std::uint64_t value() const { return m_hash; }

    private:
        std::uint64_t m_hash = 14695981039346656037ULL;
    };

    // The ledger of a sheet file in folder (empty: the current one).
    static std::string pathFor(const std::string& folder, std::string_view sheetBytes);
    static std::string pathFor(const std::string& folder, const Checksum& sheetBytes);

    // Reads what an earlier run left at path; a new import begins on today.
    ImportLedger(Files& files, std::string path, const std::string& today);

    // The day the file's import began.
    const std::string& firstDate() const { return m_date; }
    bool stored(int row) const { return m_done.contains(row); }
    // Whether the row was in a batch cut off while it was stored.
    bool perhapsStored(int row) const { return m_pending.contains(row) && !m_done.contains(row); }
    // Before a batch is stored, and once it is.
    Result storing(const std::vector<int>& rows);
    Result stored(const std::vector<int>& rows);
    // The import ran to its end: nothing is left to remember.
    void finish();

private:
    Result write(const std::string& word, const std::vector<int>& rows);

    Files& m_files;
    std::string m_path;
    std::string m_date;
    bool m_dateWritten = false;
    std::set<int> m_pending;
    std::set<int> m_done;
};

} // namespace tav
