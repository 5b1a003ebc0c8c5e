// The three triangle pieces of a level (TriangleOne, TriangleTwo,
// TriangleThree; RoleType 41, 40, 39). A piece bobs in its place with a glow
// under it; touched by the hero (`collected`) it flies to the inner door in
// half a second and is handed to the triangle frame (Triangle), which shows
// it at the door and opens the door with the third. Centre-anchored.
#pragma once

#include "engine/scene/sprite.h"
#include "game/actors/origin.h"

class TriangleFragment : public Origin {
public:
    // The piece's frame, kind, glow, lists; the bobbing step 0.09.
    TriangleFragment(GameScene* scene, int kind, const char* frame);
    const char* kind() const override { return "TriangleFragment"; }
    void visitState(engine::StateArchive& a) override;

    engine::Rect GetBound() override; // centred on x, y
    int logic(float dt) override;
    // Any code (the end of the flight): handed to the triangle frame, gone.
    void actionOver(engine::Node* node, int data) override;

    engine::RefPtr<engine::Sprite> glow;
    int collected = 0; // set by the hero on touching it
};

class TriangleOne : public TriangleFragment {
public:
    explicit TriangleOne(GameScene* scene) : TriangleFragment(scene, kTriangleOne, "triangle1.png") {}
    const char* kind() const override { return "TriangleOne"; }
};

class TriangleTwo : public TriangleFragment {
public:
    explicit TriangleTwo(GameScene* scene) : TriangleFragment(scene, kTriangleTwo, "triangle2.png") {}
    const char* kind() const override { return "TriangleTwo"; }
};

class TriangleThree : public TriangleFragment {
public:
    explicit TriangleThree(GameScene* scene) : TriangleFragment(scene, kTriangleThree, "triangle3.png") {}
    const char* kind() const override { return "TriangleThree"; }
};
