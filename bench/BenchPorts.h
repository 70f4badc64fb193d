/*
 * Shared pieces for the benchmark drivers: steady-clock timing with a median over runs, the peak
 * resident memory, a Ui and an Environment that do nothing, and a generator of made-up history
 * files. writeHistory seeds its own generator with a fixed number and passes it into
 * madeUpProfile. Because every record draws from that one generator in a fixed order, the same
 * count always gives the same bytes, and any change to the number or order of random() calls
 * changes the file.
 */
#pragma once

// What the benchmark drivers share: quiet stand-ins for the ports they do not
// measure, a made-up history, and a clock for the parts they time themselves.

#include "app/StandardForms.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "records/HistoryRecord.h"
#include "report/Printer.h"
#include "runtime/Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace tav::bench {

using Stopwatch = std::chrono::steady_clock;

inline double secondsBetween(Stopwatch::time_point from, Stopwatch::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Takes the values by copy, so sorting leaves the caller's vector alone; {3,1,2,4} sorts to
// 1,2,3,4 and gives (2+3)/2 = 2.5.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The peak resident memory of the process so far.
inline double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes, Linux's unit, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Messages go to standard error; nothing else is shown.
class QuietUi : public Ui {
public:
    void beep() override { }
    void message(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    void formShown(Form&) override { }
    void formClosed(Form&) override { }
    void programEnded() override { }
    bool fontAvailable(const std::string&) override { return true; }
    void status(const std::string&) override { }
};

class NoEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
};

// A code whose pairs each hold a letter and a digit, now and then a "*".
inline Profile madeUpProfile(std::mt19937& random)
{
    static const char pairs[4][2] = {{'C', 'G'}, {'L', 'S'}, {'E', 'I'}, {'P', 'U'}};
    Profile p;
    long bestLeft = 0;
    long bestRight = 0;
    // Each pair gives one letter chosen at random, then its strength: 0 one time in ten, written
    // "*", otherwise 1 to 4.
    for (const auto& pair : pairs) {
        const char letter = pair[random() % 2];
        const long strength = random() % 10 == 0 ? 0 : static_cast<long>(random() % 4 + 1);
        p.ClepCode += letter;
        p.ClepCode += strength == 0 ? '*' : static_cast<char>('0' + strength);
        // The greatest letter is the strongest pick of a first letter, the secondary the strongest
        // of a second letter; strict > keeps the earlier letter on a tie, and a side with no
        // strength above 0 keeps the default letter and strength 0. For "C3L*I2P4" the greatest
        // ends as P 4 and the secondary as I 2.
        if (letter == pair[0] && strength > bestLeft) {
            bestLeft = strength;
            p.GreatestLetter = std::string(1, letter);
        }
        if (letter == pair[1] && strength > bestRight) {
            bestRight = strength;
            p.SecondaryLetter = std::string(1, letter);
        }
    }
    p.GreatestStrength = bestLeft;
    p.SecondaryStrength = bestRight;
    p.DecisionMethod = static_cast<long>(random() % 4 + 1);
    p.StaminaLevel = static_cast<long>(random() % 4 + 1);
    return p;
}

// Writes count made-up evaluations to path, the same ones for the same count.
inline void writeHistory(const std::string& path, long count)
{
    static const std::vector<std::string> first = {"JOHN", "MARY", "PETER", "ANNA", "ROBERT", "LINDA",
        "JAMES", "SUSAN", "MICHAEL", "KAREN", "DAVID", "NANCY"};
    static const std::vector<std::string> last = {"DOE", "SMITH", "MILLER", "JOHNSON", "WILLIAMS", "BROWN",
        "GARCIA", "MARTINEZ", "ANDERSON", "THOMPSON", "WHITE"};
    static const std::vector<std::string> jobs
        = {"CLERK", "SALES MANAGER", "ACCOUNTANT", "DRIVER", "SOFTWARE ENGINEER", "NURSE",
            "WAREHOUSE SUPERVISOR", "RECEPTIONIST", "REGIONAL DIRECTOR OF OPERATIONS"};
    std::mt19937 random(20020315);
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    for (long i = 0; i < count; ++i) {
        char id[16];
        // Nine zero-padded digits, for example 000042137.
        std::snprintf(id, sizeof id, "%09lu", static_cast<unsigned long>(random() % 1000000000UL));
        char date[16];
        // Days stop at 28 so every month gives a valid date; years run 1996 to 2005.
        std::snprintf(date, sizeof date, "%02u-%02u-%04u", static_cast<unsigned>(random() % 12 + 1),
            static_cast<unsigned>(random() % 28 + 1), static_cast<unsigned>(1996 + random() % 10));
        // A braced initializer evaluates left to right, so the random() calls keep a fixed order
        // and the file stays reproducible.
        HistoryRecord record {id, madeUpProfile(random), date,
            first[random() % first.size()] + " " + last[random() % last.size()],
            jobs[random() % jobs.size()]};
        chunk += record.encode();
        // Output is buffered and written about a megabyte at a time; whatever is left is written
        // after the loop.
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

} // namespace tav::bench
