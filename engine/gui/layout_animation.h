// Named key-framed animations of a layout's widgets (see LAYOUT_FORMAT.md).
// A GUI layer plays them by name; each track runs as an action on its widget,
// on the frame clock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

struct LayoutKey {
    int frame = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<int> opacity;
    std::optional<bool> visible;
};

struct LayoutTrack {
    std::string widget; // the animated widget's name
    std::vector<LayoutKey> keys; // frames strictly increasing
};

struct LayoutAnimation {
    std::string name;
    float fps = 60;
    bool loop = false;
    std::vector<LayoutTrack> tracks;

    // The last key frame of the longest track (0 without keys).
    int lastFrame() const;
    // lastFrame / fps, at least one frame.
    float duration() const;
};

// Sets the properties a track gives at a (fractional) frame on a node.
void applyTrack(const LayoutTrack& track, float frame, Node& node);

// An action that plays one track on its target over `duration` seconds
// (frame 0 is applied when it starts); looping ones repeat until stopped.
RefPtr<Action> makeTrackAction(const LayoutTrack& track, float fps, float duration, bool loop);

} // namespace engine
