// Any bytes as a layout file: the reader must refuse or accept without a
// crash, a hang or unbounded memory; an accepted layout is shown in a GUI
// layer, its animations played for a few frames and drawn headless.
#include "engine/assets/file_utils.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/layout_reader.h"
#include "engine/scene/scene.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        // No pictures: every picture a layout names is missing.
        engine::files().setAssetRoot("/nonexistent-tovel-fuzz-root");
        return true;
    }();
    (void)ready;

    engine::Layout layout =
        engine::parseLayout(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!layout) return 0;
    std::vector<std::string> names;
    for (const auto& a : layout.animations) names.push_back(a.name);

    engine::Director& d = engine::director();
    auto scene = engine::Scene::create();
    auto gui = engine::GuiLayer::create();
    gui->addLayout(std::move(layout));
    scene->addChild(gui);
    d.runWithScene(scene);
    for (const auto& n : names) gui->playAnimation(n);
    d.input().tap(480, 320);
    for (int i = 0; i < 3; ++i) d.tick();
    d.reset();
    return 0;
}
