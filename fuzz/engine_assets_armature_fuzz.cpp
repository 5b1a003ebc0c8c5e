// Any bytes as an armature file: the reader must refuse or accept without a
// crash, a hang or unbounded memory; an accepted armature is played on a
// node for a few steps of every movement.
#include "engine/assets/armature_data.h"
#include "engine/assets/file_utils.h"
#include "engine/core/log.h"
#include "engine/scene/armature_node.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        // No pictures: every picture an armature names is missing.
        engine::files().setAssetRoot("/nonexistent-tovel-fuzz-root");
        return true;
    }();
    (void)ready;

    std::string error;
    auto armature = engine::ArmatureData::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!armature) return 0;
    auto node = engine::ArmatureNode::createWithData(armature.get());
    for (const auto& m : armature->movements()) {
        node->play(m.name);
        for (int i = 0; i < 8; ++i) node->update(0.3f);
    }
    return 0;
}
