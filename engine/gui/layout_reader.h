// Reads GUI layout files (format: engine/gui/LAYOUT_FORMAT.md) into a widget
// tree and its named animations. A missing or malformed file gives one log
// line ("layout: <file>: <problem>") and an empty result; no widget is made
// from a malformed file. Pictures the layout names are looked up while the
// widgets are made: load the sprite sheets first. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/layout_animation.h"
#include "engine/gui/widget.h"

namespace engine {

struct Layout {
    RefPtr<Widget> root;
    std::vector<LayoutAnimation> animations;
    explicit operator bool() const { return root != nullptr; }
};

// A layout asset, found through the file utilities (engine/assets/file_utils.h).
Layout readLayout(const std::string& file);
// A layout from text; `source` names it in the log line.
Layout parseLayout(std::string_view json, const std::string& source);

} // namespace engine
