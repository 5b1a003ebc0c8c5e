// Tells the player, once per process, that progress cannot be saved and
// where it would go: a banner across the top of the window for a few
// seconds, and one line on stderr. It asks the store's save status
// (game/store/save_status.h) after every frame; the store's threads only
// record, so every node here is made and moved on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/scene/node.h"

namespace desktop {

class SaveWarning {
public:
    // The banner's node name, and how long it stays (frames).
    static constexpr const char* kBannerName = "savewarning";
    static constexpr uint64_t kShowFrames = 600;

    // `out` gets the one line (stderr by default).
    explicit SaveWarning(std::FILE* out = stderr) : out_(out) {}
    ~SaveWarning();

    // After each frame: shows the banner when the store first reports a
    // problem (on the running scene, following it across scene changes),
    // and takes it away after kShowFrames frames.
    void afterFrame();

    bool hasShown() const { return shown_; }
    // The banner while it is on screen, else null.
    engine::Node* banner() const { return banner_.get(); }

private:
    std::FILE* out_;
    bool shown_ = false;
    uint64_t framesLeft_ = 0;
    engine::RefPtr<engine::Node> banner_;
};

} // namespace desktop
