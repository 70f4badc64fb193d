#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace tav {

class Program;
class SystemClock;

// Runs a script of user actions against the program's forms. Returns 0 when
// the script ran to its end (or the program ended), 2 on an unknown command or
// control, after writing a one-line error to err.
int runScript(
    Program& program, SystemClock& clock, std::istream& script, std::ostream& out, std::ostream& err);

} // namespace tav
