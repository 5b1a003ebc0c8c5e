// ArmatureNode: which frame of its movement shows as time goes on.
#include "engine/scene/armature_node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three pictures and two movements. "flap" shows three frames of 0.5 s and gives no loop setting,
// which makes it loop; "once" turns looping off and has two frames of 0.25 s.
engine::RefPtr<engine::ArmatureData> bird() {
    std::string error;
    auto data = engine::ArmatureData::parse(
        R"({"armature": 1, "name": "bird", "size": [16, 16], "frames": ["a.png", "b.png", "c.png"],
            "movements": [{"name": "flap", "frames": [0, 1, 2], "delay": 0.5},
                          {"name": "once", "frames": [2, 1], "delay": 0.25, "loop": false}]})",
        "bird.json", &error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

TEST(ArmatureNode, LoopingMovementsStartAgainOthersStopOnTheirLastFrame) {
    const struct {
        const char* movement;
        float step;
        // Positions within the movement, not picture numbers: "once" starts at 0 although its
        // first picture is 2. With 0.25 s steps "flap" wraps on the sixth, at 1.5 s. With 1 s
        // steps it stands at 1.0, 2.0 and 3.0 s, which are frames 2, 1 and 0.
        std::vector<int> frames; // after each step
        bool playingAtEnd;
    } cases[] = {
        {"flap", 0.25f, {0, 1, 1, 2, 2, 0, 0, 1}, true},
        {"flap", 1.0f, {2, 1, 0}, true}, // a long tick skips whole frames
        {"once", 0.25f, {1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " step " + std::to_string(c.step));
        auto node = engine::ArmatureNode::createWithData(bird().get());
        EXPECT_FALSE(node->isPlaying());
        ASSERT_TRUE(node->play(c.movement));
        EXPECT_EQ(node->currentFrame(), 0);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            node->update(c.step);
            seen.push_back(node->currentFrame());
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(node->isPlaying(), c.playingAtEnd);
    }
}

TEST(ArmatureNode, AnUnknownMovementOrArmatureChangesNothing) {
    auto node = engine::ArmatureNode::createWithData(bird().get());
    ASSERT_TRUE(node->play("flap"));
    // Moves on to frame 1, so a failed play that restarted the movement would show as frame 0.
    node->update(0.5f);
    EXPECT_FALSE(node->play("swim"));
    EXPECT_EQ(node->movementName(), "flap");
    EXPECT_EQ(node->currentFrame(), 1);
    // Creation still gives a node when the armature is not loaded; it has no data, and play
    // returns false.
    auto none = engine::ArmatureNode::create("not-loaded.json");
    EXPECT_EQ(none->data(), nullptr);
    EXPECT_FALSE(none->play("flap"));
}

} // namespace
