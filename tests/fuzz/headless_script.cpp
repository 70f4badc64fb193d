// The headless script driver over any script, against the real forms on
// files in memory: a script may be refused (status 2), never crash.

#include "app/StandardForms.h"
#include "headless/ScriptDriver.h"
#include "platform/Clock.h"
#include "runtime/Program.h"
#include "support/Fakes.h"

#include <cstdint>
#include <sstream>

// Builds a program on in-memory fakes with a fixed date, a settings file, two packed text
// libraries and one stored history record, starts it, then runs the fuzz bytes through the script
// driver as a script. Its output, its error text and its status are all thrown away, since only a
// crash counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tav;
    test::FakeUi ui;
    test::FakePrinter printer;
    test::MemoryFiles files;
    test::FakeEnvironment environment;
    SystemClock clock;
    // A fixed date lets an input that fails replay the same way on any day.
    clock.fixDate("03-15-2002");
    // The settings file and the libraries are looked up under the folder this variable names,
    // hence the "win/" paths below.
    environment.values["windir"] = "win";
    files.files["win/Win.ini"] = "[Tavolin]\r\nOrganisation=Acme\r\n";
    files.files["win/Tavolin1.lib"] = test::packed("~099\nBLANK FORM\n~158\nwww\n");
    files.files["win/Tavolin2.lib"] = test::packed("~001\nSECOND\n");
    files.files["History"]
        = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";
    Program program({ui, printer, files, clock, environment, "data/"}, standardForms());
    program.start();
    program.collectGarbage();
    // The bytes go in whole, with NULs and broken line ends left as they are.
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    (void)runScript(program, clock, script, out, err);
    return 0;
}
