#pragma once

#include "serve/AnswerPages.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

struct MHD_Daemon;

namespace tav {

class Clock;

// What one client may ask of the server.
struct HttpLimits {
    // The largest body taken; a larger one is refused (413) unread.
    std::size_t body = 64 * 1024;
    // Seconds a connection may stay idle before it is closed.
    unsigned idleSeconds = 10;
    // Connections open at once. Browsers keep theirs open between pages, and
    // one waiting on the server holds only its buffer (32 KB at most): enough
    // for a few hundred people answering at once facing browsers directly.
    unsigned connections = 512;
};

// A certificate and its private key, as PEM text, for HTTPS.
struct TlsPair {
    std::string certificate;
    std::string key;
};

// Where to listen: "127.0.0.1:8470", "[::1]:8470", port 0 for any free one.
struct ListenAddress {
    std::string host;
    unsigned short port = 0;
    bool ipv6 = false;
};
// The address of "HOST:PORT" (numeric, an IPv6 host in brackets); nullopt
// for anything else.
std::optional<ListenAddress> listenAddressOf(std::string_view text);

// A path as it may be logged: what follows "/answer/", and any other run of
// hex digits long enough to be a token, as "…"; anything unprintable as "?".
std::string loggedPath(std::string_view path);

// The pages served over HTTP (or HTTPS) by libmicrohttpd, on a thread of
// its own: each request read whole (within the limits), handed to the
// pages with the time and the client's address, and logged on one line:
// time, status, method, path (its token hidden), bytes sent.
//
// The client's address is the connection's, unless that is this machine's
// and the request carries X-Forwarded-For: then the last address there,
// the one the office's proxy added.
class HttpServer {
public:
    using Pages = std::function<PageResponse(const PageRequest&)>;

    HttpServer(Pages pages, Clock& clock, std::ostream& log, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Starts listening; false, said in why, when it cannot.
    bool start(const ListenAddress& address, const std::optional<TlsPair>& tls, std::string& why);
    // The port listened on, once started.
    unsigned short port() const;
    void stop();

    // One request, whole: what the libmicrohttpd handler hands on.
    PageResponse answer(PageRequest request, std::string_view forwardedFor);

private:
    struct Handler;

    // The local time, "2026-12-14 05:40:02".
    std::string now();
    void logLine(const std::string& time, std::string_view method, std::string_view path, int status,
        std::size_t bytes);
    // The server's own refusal (a body too large), logged.
    PageResponse refusal(std::string_view method, std::string_view path, int status);

    Pages m_pages;
    Clock& m_clock;
    std::ostream& m_log;
    HttpLimits m_limits;
    std::optional<TlsPair> m_tls;
    MHD_Daemon* m_daemon = nullptr;
};

} // namespace tav
