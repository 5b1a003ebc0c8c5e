// ArmatureNode: a sprite that plays the movements of armature data
// (engine/assets/armature_cache.h). Each frame shows one picture of the
// armature's list, whole, for the movement's delay; a looping movement
// starts again after its last frame, another stops on it. Drawn as any
// sprite, so every backend draws it.
#pragma once

#include <string>

#include "engine/assets/armature_data.h"
#include "engine/scene/sprite.h"

namespace engine {

class ArmatureNode : public Sprite {
public:
    void visitState(StateArchive& a) override;
    // The armature of that file or name from armatures(); without it one log
    // line and an empty node (draws nothing, plays nothing).
    static RefPtr<ArmatureNode> create(const std::string& fileOrName);
    static RefPtr<ArmatureNode> createWithData(ArmatureData* data);

    const char* kind() const override { return "ArmatureNode"; }
    std::string describe() const override;

    // Starts the movement from its first frame; false (one log line) when
    // the armature has none of that name.
    bool play(const std::string& movement);
    void stop();
    bool isPlaying() const { return playing_ != nullptr && !finished_; }
    const std::string& movementName() const;
    int currentFrame() const { return frame_; } // index into the movement's frames

    ArmatureData* data() const { return data_.get(); }
    void update(float dt) override;

private:
    void show(int frame);

    RefPtr<ArmatureData> data_;
    const ArmatureMovement* playing_ = nullptr;
    int frame_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
};

} // namespace engine
