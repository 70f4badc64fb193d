// Given the settings tavolin serve starts with, we should refuse to start,
// saying why, on an address that is none, half of a certificate and key, a
// key others may read or a certificate that cannot be read; and otherwise
// say where we listen and stop cleanly when told.

#include "serve/ServeCommand.h"

#include "support/Fakes.h"
#include "support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace tav {
namespace {

    // One start that must fail: listen is the address argument, settings are extra Win.ini lines
    // where @KEY stands for a key file made with keyMode, and said is a piece the error output
    // must contain.
    struct Refusal {
        const char* name;
        std::string listen;
        std::string settings;
        unsigned keyMode;
        const char* said;
    };

    class ServeCommandTest : public ::testing::Test {
    protected:
        test::ScratchFolder scratch;
        test::MemoryFiles files;
        test::FixedClock clock;
        test::FakeEnvironment environment;
        std::ostringstream out;
        std::ostringstream err;

        // Matches the win/Win.ini path that serve() stores the settings under.
        ServeCommandTest() { environment.values["windir"] = "win"; }

        // Builds a Win.ini whose [Tavolin] section points History at the scratch folder, followed
        // by the case's own lines, each ending in \r\n, then returns runServe's exit code.
        int serve(
            const std::string& listen, const std::string& settings, const UntilStopped& until = [] {})
        {
            files.files["win/Win.ini"]
                = "[Tavolin]\r\nHistory=" + scratch.path().string() + "\r\n" + settings;
            return runServe({listen}, {files, clock, environment, "data/"}, out, err, until);
        }
        // Writes the key to disk so chmod can give it real permission bits, and puts the same text
        // in the memory files.
        std::string key(unsigned mode)
        {
            const std::string path = scratch.path("key.pem");
            // The temporary stream closes at the end of this statement, so the file exists before
            // chmod runs.
            std::ofstream(path) << "key\n";
            ::chmod(path.c_str(), mode);
            files.files[path] = "key\n";
            return path;
        }
    };

    TEST_F(ServeCommandTest, RefusesToStartSayingWhy)
    {
        const Refusal refusals[] = {
            {"no port", "127.0.0.1", "", 0600, "cannot listen on 127.0.0.1:"},
            {"a name", "localhost:8470", "", 0600, "numeric address"},
            {"a certificate alone", "127.0.0.1:0", "ServeCertificate=cert.pem\r\n", 0600, "needs both"},
            {"a key alone", "127.0.0.1:0", "ServeKey=@KEY\r\n", 0600, "needs both"},
            {"a key others read", "127.0.0.1:0", "ServeCertificate=cert.pem\r\nServeKey=@KEY\r\n", 0644,
                "(mode 0644); make it 0600 or 0640"},
            {"a key the group writes", "127.0.0.1:0", "ServeCertificate=cert.pem\r\nServeKey=@KEY\r\n", 0660,
                "mode 0660"},
            {"no key file", "127.0.0.1:0", "ServeCertificate=cert.pem\r\nServeKey=missing.pem\r\n", 0600,
                "cannot read the key missing.pem"},
            {"no certificate file", "127.0.0.1:0", "ServeCertificate=cert.pem\r\nServeKey=@KEY\r\n", 0640,
                "cannot read cert.pem"},
        };
        for (const Refusal& refusal : refusals) {
            // Clearing err keeps an earlier case's message from satisfying this case's check.
            err.str("");
            std::string settings = refusal.settings;
            // The 4 replaced characters are "@KEY"; cases without it never make a key file.
            if (const std::size_t at = settings.find("@KEY"); at != std::string::npos)
                settings.replace(at, 4, key(refusal.keyMode));
            bool started = false;
            // An exit code of 1 with until never called shows the refusal came before listening.
            EXPECT_EQ(serve(refusal.listen, settings, [&started] { started = true; }), 1) << refusal.name;
            EXPECT_FALSE(started) << refusal.name;
            EXPECT_NE(err.str().find(refusal.said), std::string::npos) << refusal.name << ": " << err.str();
        }
    }

    TEST_F(ServeCommandTest, SaysWhereItListensAndStopsWhenTold)
    {
        std::string listening;
        // Port 0 asks for any free port; the callback copies out while serving, after the
        // listening line is printed.
        EXPECT_EQ(serve("127.0.0.1:0", "", [&] { listening = out.str(); }), 0) << err.str();
        EXPECT_TRUE(listening.starts_with("tavolin serve: listening on http://127.0.0.1:")) << listening;
        EXPECT_EQ(listening.find(":0\n"), std::string::npos) << "the port taken, not the one asked for";
        // "stopped" must follow once until has returned.
        EXPECT_TRUE(out.str().ends_with("tavolin serve: stopped\n"));
        EXPECT_EQ(err.str(), "");
    }

} // namespace
} // namespace tav
