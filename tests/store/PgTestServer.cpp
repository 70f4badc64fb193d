#include "store/PgTestServer.h"

#include "store/PgConnection.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tav::test {

std::optional<std::string> testServerUri(std::string& whyNot)
{
    const char* folder = std::getenv("TAV_PG_DIR");
    if (!folder || !*folder) {
        whyNot
            = "TAV_PG_DIR names no PostgreSQL server folder (ctest sets it; the fixture postgres starts the "
              "server)";
        return std::nullopt;
    }
    std::ifstream in(std::string(folder) + "/uri");
    std::string uri;
    if (!std::getline(in, uri) || uri.empty()) {
        whyNot = std::string("no PostgreSQL server in ") + folder
            + " (pg-server.sh did not start one: see the test postgres_start)";
        return std::nullopt;
    }
    return uri;
}

std::string withParameters(const std::string& uri, const std::string& parameters)
{
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + parameters;
}

Result runSql(const std::string& uri, const std::string& sql)
{
    PgConnection connection(uri);
    if (Result opened = connection.open(); !opened)
        return opened;
    return connection.run(sql.c_str());
}

std::string sqlValue(const std::string& uri, const std::string& sql)
{
    PgConnection connection(uri);
    Result outcome = connection.open();
    if (!outcome)
        return "error: " + outcome.error();
    PgResult result = connection.query(sql.c_str(), {}, outcome);
    if (!outcome)
        return "error: " + outcome.error();
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "error: no rows";
}

PgTestDatabase::PgTestDatabase(std::string serverUri)
    : m_serverUri(std::move(serverUri))
{
    static std::atomic<int> made {0};
    m_name = "tav_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    m_made = runSql(m_serverUri, "CREATE DATABASE " + m_name);
}

PgTestDatabase::~PgTestDatabase()
{
    (void)runSql(m_serverUri, "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    for (const std::string& role : m_roles)
        (void)runSql(m_serverUri, "DROP ROLE IF EXISTS " + role);
}

std::string PgTestDatabase::uri() const
{
    return withParameters(m_serverUri, "dbname=" + m_name);
}

std::string PgTestDatabase::makeRole(const std::string& role)
{
    const std::string name = m_name + "_" + role;
    m_roles.push_back(name);
    if (Result made = runSql(m_serverUri, "CREATE ROLE " + name + " LOGIN"); !made)
        m_made = made;
    return name;
}

std::string PgTestDatabase::uriAs(const std::string& role) const
{
    return withParameters(uri(), "user=" + role);
}

OwnPgServer::OwnPgServer()
{
    // The server's user must reach the folder.
    std::filesystem::permissions(
        m_scratch.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    m_status = control("start");
}

OwnPgServer::~OwnPgServer()
{
    continued();
    control("stop");
}

std::vector<pid_t> OwnPgServer::processes(bool children) const
{
    std::string home = m_folder;
    if (std::ifstream named(m_folder + "/home"); named)
        std::getline(named, home);
    std::ifstream pidFile(home + "/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0)
        return {};
    std::vector<pid_t> found {postmaster};
    if (!children)
        return found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // /proc/PID/stat: "PID (NAME) STATE PPID ..."; NAME may hold blanks.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == postmaster)
            found.push_back(static_cast<pid_t>(std::stol(line)));
    }
    return found;
}

bool OwnPgServer::stop(Stopped what)
{
    const std::vector<pid_t> pids = processes(what == Stopped::Everything);
    for (pid_t pid : pids)
        if (::kill(pid, SIGSTOP) == 0)
            m_stopped.push_back(pid);
    return !pids.empty() && m_stopped.size() == pids.size();
}

void OwnPgServer::continued()
{
    for (pid_t pid : m_stopped)
        ::kill(pid, SIGCONT);
    m_stopped.clear();
}

int OwnPgServer::control(const char* action) const
{
    const int status = std::system(
        (std::string(TAV_PG_SERVER) + " " + action + " " + m_folder + " >" + m_folder + ".log 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OwnPgServer::uri() const
{
    std::ifstream in(m_folder + "/uri");
    std::string uri;
    std::getline(in, uri);
    return uri;
}

} // namespace tav::test
