// Armature data: a frame-set animation of one figure. The figure has a list
// of pictures and named movements, each a sequence of those pictures with a
// delay per frame and a loop flag. Files are JSON (ARMATURE_FORMAT.md).
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

struct ArmatureMovement {
    std::string name;
    std::vector<int> frames; // indexes into ArmatureData::pictures()
    float delay = 0.1f;      // seconds per frame
    bool loop = true;
};

class ArmatureData : public Ref {
public:
    // Parses the text of an armature file; null and *error set when it is
    // malformed (the message names the field). `file` only labels messages.
    static RefPtr<ArmatureData> parse(const std::string& text, const std::string& file, std::string* error);

    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    Vec2 anchor() const { return anchor_; }
    const std::vector<std::string>& pictures() const { return pictures_; }
    const std::vector<ArmatureMovement>& movements() const { return movements_; }
    // The movement of that name, or null.
    const ArmatureMovement* movement(const std::string& name) const;

private:
    std::string name_;
    Size size_;
    Vec2 anchor_{0.5f, 0.5f};
    std::vector<std::string> pictures_;
    std::vector<ArmatureMovement> movements_;
};

} // namespace engine
