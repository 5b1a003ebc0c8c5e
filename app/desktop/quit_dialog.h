// The desktop's exit dialog: where a phone shows its own dialog on the back
// key, Escape shows this one over whatever screen runs - "Quit Tovel?" with
// Quit and Stay. It takes every touch while it shows but pauses nothing:
// a level goes on behind it. Escape again, or Stay, closes it; Quit asks
// the host to end (quitAsked()). Main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace desktop {

class QuitDialog {
public:
    static constexpr const char* kNodeName = "quitdialog";

    // Registers the dialog as the game's exit dialog (game/shell/java.h).
    void install();
    // Shows the dialog on the running scene, or closes it when it shows.
    // True when there is a scene to show it on.
    bool toggle();
    bool showing() const;
    void close();
    bool quitAsked() const { return quit_; }
    // Presses a button of the dialog as a tap would: "quit" or "stay".
    void press(const char* button);

private:
    engine::RefPtr<engine::Node> node_;
    bool quit_ = false;
};

} // namespace desktop
