#pragma once

#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"

#include <initializer_list>
#include <string>

namespace tav::test {

// A History record for a test, written by the records' own encoding: what a
// test does not name is one plain evaluation of C3L2I3P2 (greatest C 3,
// secondary I 3, decision method 4, stamina 2) on 03-15-2002.
struct Evaluation {
    std::string id = "123456789";
    std::string name = "JOHN DOE";
    std::string date = "03-15-2002";
    std::string job = "CLERK";
    Profile profile = {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    // The stored line, its line end included.
    std::string line() const { return HistoryRecord {id, profile, date, name, job}.encode(); }
};

// A History file of these records, in this order.
inline std::string historyOf(std::initializer_list<Evaluation> records)
{
    std::string history;
    for (const Evaluation& record : records)
        history += record.line();
    return history;
}

// The plain profile with another code.
inline Profile profileOf(std::string code)
{
    Profile profile = Evaluation().profile;
    profile.ClepCode = std::move(code);
    return profile;
}

// A History2 record for a test, written by the records' own encoding: what a
// test does not name is JOHN DOE's expanded evaluation C*L*I*P* (greatest C,
// secondary I) on 03-15-2002.
struct ExpandedEvaluation {
    std::string id = "123456789";
    std::string name = "JOHN DOE";
    std::string date = "03-15-2002";
    ExpandedResult result = {"C*L*I*P*", "C", "I"};

    // The stored line, its line end included.
    std::string line() const { return ExpandedRecord {id, result, date, name}.encode(); }
};

} // namespace tav::test
