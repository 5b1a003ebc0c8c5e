/*
 * Plays frame lists by swapping the texture of a sprite. play() picks a movement and schedules
 * updates, update() turns elapsed time into a frame number, and show() puts that frame's picture
 * on the sprite. playing_ points into the data held by data_, so that reference must last as long
 * as the pointer is used.
 */
#include "engine/scene/armature_node.h"
#include "engine/core/state_archive.h"

#include "engine/assets/armature_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

RefPtr<ArmatureNode> ArmatureNode::create(const std::string& fileOrName) {
    ArmatureData* data = armatures().find(fileOrName);
    if (!data) log::warn("armature: %s is not loaded", fileOrName.c_str());
    return createWithData(data);
}

RefPtr<ArmatureNode> ArmatureNode::createWithData(ArmatureData* data) {
    auto node = make<ArmatureNode>();
    node->data_ = data;
    if (data) {
        node->setAnchorPoint(data->anchor());
        node->setContentSize(data->size());
        node->playing_ = &data->movements().front();
        // show() reads both data_ and playing_, so they have to be set before this call.
        node->show(0);
        node->finished_ = true; // shows the first frame until play()
    }
    return node;
}

std::string ArmatureNode::describe() const {
    std::string d = Sprite::describe();
    if (data_) d += " armature=" + data_->name() + " movement=" + movementName() + " frame=" + std::to_string(frame_);
    return d;
}

bool ArmatureNode::play(const std::string& movement) {
    const ArmatureMovement* m = data_ ? data_->movement(movement) : nullptr;
    if (!m) {
        log::warn("armature %s: no movement \"%s\"", data_ ? data_->name().c_str() : "(none)", movement.c_str());
        return false;
    }
    playing_ = m;
    finished_ = false;
    elapsed_ = 0;
    show(0);
    scheduleUpdate();
    return true;
}

void ArmatureNode::stop() {
    // playing_ and the frame stay as they are, so movementName() still answers and the picture
    // remains.
    finished_ = true;
    unscheduleUpdate();
}

const std::string& ArmatureNode::movementName() const {
    static const std::string none;
    return playing_ ? playing_->name : none;
}

void ArmatureNode::update(float dt) {
    if (!playing_ || finished_) return;
    elapsed_ += dt;
    int next = frame_;
    // Whole frames passed; a long frame (a stalled tick) skips ahead.
    while (elapsed_ + 1e-6f >= playing_->delay) {
        // Subtracting keeps the remainder for the next tick: with a delay of 0.1 and a step of
        // 0.25, two frames pass and 0.05 is left. The small tolerance in the test lets a sum that
        // rounding left just short count as a full delay.
        elapsed_ -= playing_->delay;
        ++next;
        if (next >= static_cast<int>(playing_->frames.size())) {
            if (!playing_->loop) {
                finished_ = true;
                // With 3 frames, next has reached 3 here and goes back to 2, the last one.
                next = static_cast<int>(playing_->frames.size()) - 1;
                break;
            }
            next = 0;
        }
    }
    if (next != frame_) show(next);
}

void ArmatureNode::show(int frame) {
    frame_ = frame;
    const std::string& picture = data_->pictures()[playing_->frames[frame]];
    RefPtr<Texture> t = textures().get(picture);
    // Without a texture the previous picture stays on the sprite, though frame_ has already moved
    // on.
    if (!t) return;
    setTexture(t.get());
    setTextureRect(Rect({0, 0}, t->size()));
}

void ArmatureNode::visitState(StateArchive& a) {
    Sprite::visitState(a);
    a.field("data", data_);
    a.field("playing", playing_); // a movement of data_: kept as its address
    a.field("frame", frame_);
    a.field("elapsed", elapsed_);
    a.field("finished", finished_);
}

} // namespace engine
