// Triangle: the invisible triangle frame of a level (RoleType 42), made once
// by the loader. It shows the small triangle of each piece that reaches the
// inner door and, with the third, opens the door and leaves (its small
// triangles vanish one frame later).
#pragma once

#include "engine/scene/sprite.h"
#include "game/actors/origin.h"

class Triangle : public Origin {
public:
    explicit Triangle(GameScene* scene);
    const char* kind() const override { return "Triangle"; }
    void visitState(engine::StateArchive& a) override;

    int logic(float dt) override;
    // A piece of that kind (RoleType 39..41) arrived at the door.
    void addTriangle(int kind);

    engine::RefPtr<engine::Sprite> smallone, smalltwo, smallthree;
};
