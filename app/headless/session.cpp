/*
 * Sets up a headless run's services and takes them down in order.
 */
#include "app/headless/session.h"

#include "engine/director/director.h"
#include "game/shell/app_entry.h"

namespace headless {

Session::Session(host::HostOptions& opts) {
    if (opts.dataDir.empty()) {
        temp_ = std::make_unique<host::TempDir>("tovel-headless");
        opts.dataDir = temp_->path();
    }
    host::configureServices(opts, host::ClockMode::Virtual);
}

// temp_ is destroyed after this body, so its folder still exists during endApplication.
Session::~Session() {
    endApplication();
    engine::director().reset();
    engine::director().setRenderer(nullptr);
}

} // namespace headless
