/*
 * Serves the answer pages over HTTP or HTTPS through libmicrohttpd, which runs its own thread and
 * calls Handler::access several times for each request: once to create an Upload, once for each
 * chunk of body, and once more when the body is complete. The Upload keeps the body between those
 * calls, and requestDone frees it when libmicrohttpd ends the request. A whole request goes to
 * answer, which settles the client's address, stamps the time, calls the pages and writes one log
 * line through loggedPath. start builds the daemon from a ListenAddress, and stop, which the
 * destructor also runs, shuts it down.
 */
#include "serve/HttpServer.h"

#include "platform/Clock.h"
#include "records/Invitations.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <microhttpd.h>
#include <netinet/in.h>

namespace tav {
namespace {

    bool hexDigit(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // This machine's own address: where the office's proxy runs.
    bool loopback(std::string_view address)
    {
        return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
    }

    std::string trimmed(std::string_view text)
    {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return {};
        return std::string(text.substr(first, text.find_last_not_of(" \t") + 1 - first));
    }

    std::string addressOf(const sockaddr* address)
    {
        char text[INET6_ADDRSTRLEN] = "";
        // A null address, or any family other than IPv4 and IPv6, leaves the buffer empty, so the
        // client becomes the empty string.
        if (address && address->sa_family == AF_INET)
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        else if (address && address->sa_family == AF_INET6)
            ::inet_ntop(
                AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
        return text;
    }

    // libmicrohttpd's messages, on the error stream.
    void logError(void*, const char* format, va_list arguments)
    {
        std::fputs("tavolin serve: ", stderr);
        std::vfprintf(stderr, format, arguments);
    }

    // The path is kept as it came: the pages take nothing but the exact form
    // of a link, so an escaped slash or dot is left for them to refuse.
    std::size_t leaveEscaped(void*, MHD_Connection*, char* text)
    {
        // Returning the full length tells libmicrohttpd that the text is unchanged, so no
        // percent-decoding takes place.
        return std::strlen(text);
    }

    // A request as it is read in.
    struct Upload {
        // The bytes collected so far across calls to access, moved out once the body is complete.
        std::string body;
        bool tooLarge = false;
        // Whether the refusal is on its way.
        bool refused = false;
        // Bytes dropped after the body went over the limit, counted so that a client that keeps
        // sending can be cut off.
        std::size_t discarded = 0;
    };

    void requestDone(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
    {
        // libmicrohttpd calls this when a request ends, including a connection that was cut off,
        // so the Upload that access allocates is freed here.
        delete static_cast<Upload*>(*state);
        *state = nullptr;
    }

} // namespace

std::optional<ListenAddress> listenAddressOf(std::string_view text)
{
    ListenAddress address;
    // The last colon splits host from port, so the colons inside an IPv6 host stay with the host:
    // "[::1]:8470" gives "[::1]" and "8470".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == text.size())
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    // Every character of the port must be a digit and the value at most 65535: "80x" stops
    // from_chars early and "70000" is too large, and both give nullopt.
    if (std::from_chars(port.data(), port.data() + port.size(), value).ptr != port.data() + port.size()
        || value > 65535)
        return std::nullopt;
    address.port = static_cast<unsigned short>(value);
    // Brackets are stripped only as a pair, and they mark the host as IPv6. An unbracketed
    // "::1:80" splits into "::1" and 80, is parsed as IPv4, and fails.
    if (host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
        address.ipv6 = true;
    }
    address.host = host;
    unsigned char bytes[sizeof(in6_addr)];
    // inet_pton proves the host is numeric, so a name such as "localhost" fails here. The parsed
    // bytes are thrown away.
    if (::inet_pton(address.ipv6 ? AF_INET6 : AF_INET, address.host.c_str(), bytes) != 1)
        return std::nullopt;
    return address;
}

std::string loggedPath(std::string_view path)
{
    constexpr std::string_view AnswerPath = "/answer/";
    constexpr std::size_t TokenLike = 16;
    constexpr std::size_t Longest = 200;
    // Everything after "/answer/" is dropped at once, so no token or part of one reaches the log.
    if (path.starts_with(AnswerPath))
        return std::string(AnswerPath) + "\u2026";
    std::string out;
    for (std::size_t i = 0; i < path.size() && out.size() < Longest;) {
        std::size_t run = 0;
        while (i + run < path.size() && hexDigit(path[i + run]))
            ++run;
        // A run of 16 or more hex digits, such as a 32-digit token in another path, becomes one
        // ellipsis. Shorter runs such as "2026" are copied as they are.
        if (run >= TokenLike) {
            out += "\u2026";
            i += run;
        } else if (run > 0) {
            out += path.substr(i, run);
            i += run;
        } else {
            const unsigned char c = static_cast<unsigned char>(path[i++]);
            // Anything outside printable ASCII becomes "?". That includes the space and each byte
            // of a UTF-8 character.
            out += c > 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
        }
    }
    return out;
}

// The glue between libmicrohttpd's callbacks and the server.
struct HttpServer::Handler {
    static void send(MHD_Connection* connection, const PageResponse& response, bool tls)
    {
        // MUST_COPY makes libmicrohttpd take its own copy of the body, so the reply does not
        // depend on response staying alive.
        MHD_Response* reply = MHD_create_response_from_buffer(
            response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
        if (!reply)
            return;
        for (const auto& [name, value] : response.headers)
            MHD_add_response_header(reply, name.c_str(), value.c_str());
        // Every HTTPS reply tells browsers to keep to HTTPS for this host for a year (31536000
        // seconds).
        if (tls)
            MHD_add_response_header(reply, "Strict-Transport-Security", "max-age=31536000");
        MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
        // Queuing keeps its own reference, so the reply can be released straight away.
        MHD_destroy_response(reply);
    }

    static MHD_Result access(void* self, MHD_Connection* connection, const char* url, const char* method,
        const char*, const char* data, std::size_t* dataSize, void** state)
    {
        HttpServer& server = *static_cast<HttpServer*>(self);
        const std::size_t limit = server.m_limits.body;
        const bool tls = server.m_tls.has_value();
        // The first call for a request only creates its Upload. libmicrohttpd then calls again
        // with each chunk of body, and once more with no data.
        if (!*state) {
            auto* upload = new Upload;
            *state = upload;
            // A body said to be too large is refused before it is read.
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
            std::size_t declared = 0;
            // A missing or unparsable Content-Length skips this check, and the chunk counting
            // below still enforces the limit.
            if (length && std::from_chars(length, length + std::strlen(length), declared).ec == std::errc {}
                && declared > limit) {
                // The 413 is queued at once, and the two flags stop later calls from keeping the
                // body or sending a second reply.
                send(connection, server.refusal(method, url, 413), tls);
                upload->tooLarge = true;
                upload->refused = true;
            }
            return MHD_YES;
        }
        auto* upload = static_cast<Upload*>(*state);
        if (*dataSize > 0) {
            // Once the running total would pass the limit, the body kept so far is dropped and
            // later chunks are only counted. Setting *dataSize to 0 marks each chunk as consumed.
            // With the default 64 KB limit, a client is cut off after more than 1 MB has been
            // discarded.
            if (upload->body.size() + *dataSize > limit) {
                upload->tooLarge = true;
                upload->body.clear();
            }
            if (upload->tooLarge)
                upload->discarded += *dataSize;
            else
                upload->body.append(data, *dataSize);
            *dataSize = 0;
            // Past what the refusal is worth waiting for, the connection goes.
            return upload->discarded > 16 * limit ? MHD_NO : MHD_YES;
        }
        // The last call for an oversized body sends the 413, unless the Content-Length check
        // already sent it.
        if (upload->tooLarge) {
            if (!upload->refused)
                send(connection, server.refusal(method, url, 413), tls);
            upload->refused = true;
            return MHD_YES;
        }

        PageRequest request {method, url};
        const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Type");
        request.contentType = type ? type : "";
        // The body is moved out, and requestDone later frees the emptied Upload.
        request.body = std::move(upload->body);
        const MHD_ConnectionInfo* info
            = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        request.client = info ? addressOf(info->client_addr) : "";
        const char* forwarded = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For");
        send(connection, server.answer(std::move(request), forwarded ? forwarded : ""), tls);
        return MHD_YES;
    }
};

HttpServer::HttpServer(Pages pages, Clock& clock, std::ostream& log, HttpLimits limits)
    : m_pages(std::move(pages))
    , m_clock(clock)
    , m_log(log)
    , m_limits(limits)
{
}

HttpServer::~HttpServer()
{
    // Shuts down the daemon, whose thread calls back into this object, before the members it uses
    // are destroyed.
    stop();
}

std::string HttpServer::now()
{
    return isoDate(m_clock.today()) + " " + m_clock.timeOfDay();
}

void HttpServer::logLine(
    const std::string& time, std::string_view method, std::string_view path, int status, std::size_t bytes)
{
    // The method and the path both pass through loggedPath, so unprintable bytes in either are
    // logged as "?".
    m_log << time << ' ' << status << ' ' << loggedPath(method) << ' ' << loggedPath(path) << ' ' << bytes
          << std::endl;
}

PageResponse HttpServer::refusal(std::string_view method, std::string_view path, int status)
{
    PageResponse response = AnswerPages::message(status, "This request is too large.");
    // A HEAD reply sends no body, so it is logged as 0 bytes.
    logLine(now(), method, path, status, method == "HEAD" ? 0 : response.body.size());
    return response;
}

PageResponse HttpServer::answer(PageRequest request, std::string_view forwardedFor)
{
    if (loopback(request.client) && !forwardedFor.empty()) {
        const std::size_t comma = forwardedFor.rfind(',');
        const std::string last
            = trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        if (!last.empty())
            request.client = last;
    }
    // The time is taken once, so the pages and the log line see the same moment.
    request.now = now();
    PageResponse response = m_pages(request);
    // Trouble goes only to stderr, never into the body sent back.
    if (!response.trouble.empty())
        std::fprintf(stderr, "tavolin serve: %s\n", response.trouble.c_str());
    logLine(request.now, request.method, request.path, response.status,
        request.method == "HEAD" ? 0 : response.body.size());
    return response;
}

bool HttpServer::start(const ListenAddress& address, const std::optional<TlsPair>& tls, std::string& why)
{
    // Any daemon already running is stopped first, so start may be called again.
    stop();
    m_tls = tls;
    sockaddr_in v4 {};
    sockaddr_in6 v6 {};
    const sockaddr* bound = nullptr;
    if (address.ipv6) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(address.port);
        ::inet_pton(AF_INET6, address.host.c_str(), &v6.sin6_addr);
        bound = reinterpret_cast<const sockaddr*>(&v6);
    } else {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(address.port);
        ::inet_pton(AF_INET, address.host.c_str(), &v4.sin_addr);
        bound = reinterpret_cast<const sockaddr*>(&v4);
    }
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    if (address.ipv6)
        flags |= MHD_USE_IPv6;
    if (m_tls) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
            why = "this libmicrohttpd speaks no HTTPS";
            return false;
        }
        flags |= MHD_USE_TLS;
    }
    // Options for HTTPS, or none: the list ends at the first MHD_OPTION_END.
    const MHD_OptionItem tlsOptions[] = {
        {MHD_OPTION_HTTPS_MEM_CERT, 0, m_tls ? const_cast<char*>(m_tls->certificate.c_str()) : nullptr},
        {MHD_OPTION_HTTPS_MEM_KEY, 0, m_tls ? const_cast<char*>(m_tls->key.c_str()) : nullptr},
        {MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>("NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2")},
        {MHD_OPTION_END, 0, nullptr},
    };
    // When there is no certificate the options array starts at its last item, so plain HTTP passes
    // only MHD_OPTION_END. HTTPS allows only TLS 1.2 and 1.3. Each connection may use at most 32
    // KB of buffer, and this server is handed to access as self.
    m_daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Handler::access, this,
        MHD_OPTION_EXTERNAL_LOGGER, &logError, nullptr, MHD_OPTION_SOCK_ADDR, bound,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(m_limits.idleSeconds),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(m_limits.connections),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(32 * 1024), MHD_OPTION_NOTIFY_COMPLETED,
        &requestDone, nullptr, MHD_OPTION_UNESCAPE_CALLBACK, &leaveEscaped, nullptr, MHD_OPTION_ARRAY,
        m_tls ? tlsOptions : tlsOptions + 3, MHD_OPTION_END);
    if (!m_daemon) {
        // libmicrohttpd gives no reason when it fails, so why names only what was asked. Its own
        // messages, if any, reach stderr through logError.
        why = m_tls ? "cannot listen on that address with that certificate and key"
                    : "cannot listen on that address";
        return false;
    }
    return true;
}

unsigned short HttpServer::port() const
{
    // The port is 0 before start and after stop. When port 0 was asked for, this reports the port
    // the system chose.
    if (!m_daemon)
        return 0;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
}

void HttpServer::stop()
{
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    // Clearing the pointer means that the destructor's call after an explicit stop does nothing.
    m_daemon = nullptr;
}

} // namespace tav
