#pragma once

#include "platform/Result.h"

#include "support/ScratchFolder.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tav::test {

// The PostgreSQL server of the test fixture "postgres" (tests/store/pg-server.sh),
// in the folder TAV_PG_DIR names: its connection URI, or nullopt with why
// there is none (the tests that need it skip, saying so).
std::optional<std::string> testServerUri(std::string& whyNot);

// The base URI with other connection parameters (query parameters given
// later override earlier ones), e.g. withParameters(uri, "user=clerk").
std::string withParameters(const std::string& uri, const std::string& parameters);

// Runs SQL on the database a URI names (as the user it names).
Result runSql(const std::string& uri, const std::string& sql);
// The first value a query gives, or "error: " and why.
std::string sqlValue(const std::string& uri, const std::string& sql);

// A fresh database of its own on a server for one test, dropped after it,
// with every role made through makeRole().
class PgTestDatabase {
public:
    explicit PgTestDatabase(std::string serverUri);
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    // Whether the database was made (else why in error()).
    const Result& made() const { return m_made; }
    const std::string& name() const { return m_name; }
    // The URI of the database, as the server's superuser.
    std::string uri() const;
    // Makes a login role, dropped with the database, and returns its name
    // on the server (role with the database's name before it).
    std::string makeRole(const std::string& role);
    // The URI of the database as a role.
    std::string uriAs(const std::string& role) const;

private:
    std::string m_serverUri;
    std::string m_name;
    std::vector<std::string> m_roles;
    Result m_made = Result::success();
};

// A server of a test's own (tests/store/pg-server.sh), for what would
// disturb the shared one: stopping it, changing its settings.
class OwnPgServer {
public:
    OwnPgServer();
    ~OwnPgServer();
    OwnPgServer(const OwnPgServer&) = delete;
    OwnPgServer& operator=(const OwnPgServer&) = delete;

    // pg-server.sh's exit status: 0 started, 77 cannot here.
    int status() const { return m_status; }
    // Runs pg-server.sh start, halt or stop on the server; its exit status.
    int control(const char* action) const;
    std::string uri() const;

    // Stops the server (SIGSTOP) as a machine that hangs would: its
    // postmaster alone (no connection is taken, while the sessions it has
    // go on), or with every process of it (nothing answers). continued()
    // lets it go on; the destructor does too.
    enum class Stopped { Postmaster, Everything };
    bool stop(Stopped what);
    void continued();

private:
    // The postmaster's process, and the processes it started.
    std::vector<pid_t> processes(bool children) const;

    ScratchFolder m_scratch {"tav-pg"};
    std::string m_folder = m_scratch.path("pg");
    int m_status;
    std::vector<pid_t> m_stopped;
};

} // namespace tav::test
