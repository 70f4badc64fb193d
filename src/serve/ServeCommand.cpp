/*
 * Runs the serve command. It parses the listen address, opens the invitation store, reads the
 * optional certificate and key, and makes a secret for this run. It then serves AnswerPages
 * through HttpServer until untilStopped returns. Any failure before serving is written to err and
 * returns 1. SIGTERM and SIGINT are blocked before the server's thread starts, so they can be
 * awaited with sigwait, and the previous mask is restored once the server is stopped.
 */
#include "serve/ServeCommand.h"

#include "platform/Files.h"
#include "platform/Secrets.h"
#include "runtime/Settings.h"
#include "serve/AnswerPages.h"
#include "serve/HttpServer.h"
#include "store/HistoryStores.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>

namespace tav {
namespace {

    sigset_t stopSignals()
    {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        return signals;
    }

    // Reads ServeCertificate= and ServeKey=; false, said in why, when they
    // cannot be used.
    bool readTls(Files& files, const Settings& settings, std::optional<TlsPair>& tls, std::string& why)
    {
        // When neither setting is given the result is plain HTTP: true, with tls left empty.
        if (settings.serveCertificate.empty() && settings.serveKey.empty())
            return true;
        if (settings.serveCertificate.empty() || settings.serveKey.empty()) {
            why = "HTTPS needs both ServeCertificate= and ServeKey= in Win.ini.";
            return false;
        }
        struct stat info { };
        // The key's mode is checked before anything is read, so a key that others may read stops
        // the start even when the key itself is valid.
        if (::stat(settings.serveKey.c_str(), &info) != 0) {
            why = "cannot read the key " + settings.serveKey + " (ServeKey=).";
            return false;
        }
        // Only the permission bits are compared. A key with mode 0644 is refused and shown as
        // "0644", and a stricter 0400 is refused as well.
        if (!privateMode(info.st_mode & 07777)) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            why = "the key " + settings.serveKey + " may be read by others (mode " + mode
                + "); make it 0600 or 0640 (chmod 600).";
            return false;
        }
        const std::optional<std::string> certificate = files.read(settings.serveCertificate);
        const std::optional<std::string> key = files.read(settings.serveKey);
        if (!certificate || !key) {
            // When both reads fail, the certificate is the one named.
            why = "cannot read " + (certificate ? settings.serveKey : settings.serveCertificate) + ".";
            return false;
        }
        tls = TlsPair {*certificate, *key};
        return true;
    }

} // namespace

void untilSignalled()
{
    const sigset_t signals = stopSignals();
    int signal = 0;
    // sigwait returns nonzero only on an error, and the loop then waits again. It can return for
    // SIGTERM or SIGINT only while they are blocked, as runServe arranges.
    while (sigwait(&signals, &signal) != 0) { }
}

bool privateMode(unsigned mode)
{
    return mode == 0600 || mode == 0640;
}

int runServe(const ServeOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err,
    const UntilStopped& untilStopped)
{
    const std::optional<ListenAddress> address = listenAddressOf(options.listen);
    if (!address) {
        err << "tavolin: cannot listen on " << options.listen
            << ": give a numeric address and a port, as 127.0.0.1:8470 or [::1]:8470.\n";
        return 1;
    }
    const Settings settings = readSettings(ports.files, ports.environment, ports.dataDir);
    std::string why;
    const std::unique_ptr<InvitationStore> store = openInvitations(ports.files, settings.history, why);
    if (!store) {
        err << "tavolin: " << why << '\n';
        return 1;
    }
    std::optional<TlsPair> tls;
    if (!readTls(ports.files, settings, tls, why)) {
        err << "tavolin: " << why << '\n';
        return 1;
    }
    // A new secret is made on every run and handed to AnswerPages for its forms' check values.
    const std::optional<std::string> secret = randomToken();
    if (!secret) {
        err << "tavolin: the system's random source gave nothing.\n";
        return 1;
    }

    // The stop signals wait for untilSignalled: blocked here, before the
    // server's thread starts, so that it inherits the mask and never takes them.
    const sigset_t signals = stopSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    // A client that closes its connection during a reply makes the write fail, instead of ending
    // the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    AnswerPages pages(*store, *secret);
    HttpServer server(
        [&pages](const PageRequest& request) { return pages.respond(request); }, ports.clock, out);
    if (!server.start(*address, tls, why)) {
        // The previous mask is restored on this early return as well.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        err << "tavolin: " << why << " (" << options.listen << ").\n";
        return 1;
    }
    // An IPv6 host gets its brackets back for the printed URL, and server.port() shows the real
    // port when 0 was asked for.
    const std::string host = address->ipv6 ? "[" + address->host + "]" : address->host;
    out << "tavolin serve: listening on " << (tls ? "https://" : "http://") << host << ':' << server.port()
        << std::endl;
    untilStopped();
    // The server is stopped before the mask is restored, so its thread never receives the stop
    // signals.
    server.stop();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    out << "tavolin serve: stopped" << std::endl;
    return 0;
}

} // namespace tav
