// The process set-up of every headless command: the services of the shared
// options with the deterministic clock and generator, and a data directory
// of its own (a fresh temporary one, removed at the end, unless --data-dir
// names one) so that a replay never depends on saved progress. The end of
// the session shuts the application down (progress written, database
// closed) and resets the director.
#pragma once

#include <memory>

#include "app/host/host_options.h"
#include "app/host/host_setup.h"

namespace headless {

class Session {
public:
    explicit Session(host::HostOptions& opts);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::unique_ptr<host::TempDir> temp_;
};

} // namespace headless
