// A layout file as plain data, checked against the format's rules before any
// widget is made (so a bad file never half-builds). Internal to the GUI room;
// promises nothing. The format: engine/gui/LAYOUT_FORMAT.md.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"
#include "engine/gui/layout_animation.h"
#include "engine/gui/scroll_direction.h"
#include "engine/scene/color.h"

namespace engine::detail {

enum class WidgetKind { Panel, Button, Image, Text, Atlas, LoadingBar, Slider, Scroll, Pages };

struct WidgetDesc {
    WidgetKind kind = WidgetKind::Panel;
    std::string name;
    int tag = -1;
    int z = 0;
    Vec2 position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    int opacity = 255;
    Color3 color;
    bool visible = true, enabled = true, bright = true;
    std::optional<bool> touchable;

    // Pictures: `picture` (panel, image, atlas, loading bar, scroll, pages),
    // the button's three, the slider's three.
    std::string picture, normal, pressed, disabled, track, progress, thumb;
    std::optional<Color4> background;
    // Texts.
    std::string text, font, title;
    float fontSize = 20;
    Color3 titleColor;
    std::optional<Size> box;
    TextAlign align = TextAlign::Center;
    // Atlas.
    Size cell;
    char first = '0';
    // Loading bar and slider.
    std::optional<float> percent;
    bool rightToLeft = false;
    // Scroll and page views.
    std::optional<Size> inner;
    ScrollDirection direction = ScrollDirection::Vertical;
    bool bounce = false, clip = true;

    std::vector<WidgetDesc> children;
};

struct LayoutDesc {
    std::optional<Size> size;
    WidgetDesc root;
    std::vector<LayoutAnimation> animations;
};

// Limits of the format.
inline constexpr size_t kMaxLayoutBytes = 1 << 20;
inline constexpr int kMaxDepth = 32;
inline constexpr size_t kMaxWidgets = 4096;
inline constexpr size_t kMaxAnimations = 64;
inline constexpr size_t kMaxTracks = 256;
inline constexpr size_t kMaxKeys = 1024;
inline constexpr size_t kMaxString = 1024;
inline constexpr double kMaxCoordinate = 100000;
inline constexpr int kMaxFrame = 100000;
inline constexpr double kMaxFps = 240;

// The checked description, or nullopt with the problem in `error`.
std::optional<LayoutDesc> parseLayoutDesc(std::string_view json, std::string& error);

} // namespace engine::detail
