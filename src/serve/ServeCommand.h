#pragma once

#include "batch/BatchCommands.h"

#include <functional>
#include <ostream>
#include <string>

namespace tav {

struct ServeOptions {
    // "HOST:PORT", numeric; port 0 takes any free one.
    std::string listen = "127.0.0.1:8470";
};

// Waits until the server is to stop: by default, for SIGTERM or SIGINT.
using UntilStopped = std::function<void()>;
void untilSignalled();

// Whether a private key file is kept as one should be: mode 0600 or 0640.
bool privateMode(unsigned mode);

// `tavolin serve`: the pages invited people answer on, over the invitations
// kept with the histories the settings name; HTTPS with ServeCertificate=
// and ServeKey=, else plain HTTP (behind the office's proxy). Says on out
// where it listens, then logs each request there until stopped: 0. Refuses
// to start, saying why on err, with 1: an address that is none, invitations
// that cannot be opened, a certificate without its key (or the other way
// round), either unreadable, or a key others may read.
int runServe(const ServeOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err,
    const UntilStopped& untilStopped = untilSignalled);

} // namespace tav
