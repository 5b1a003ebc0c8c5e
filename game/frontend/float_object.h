// FloatObject: makes one title button bob up and down around the position
// it had when the button was set up. Main thread only.
#pragma once

#include "engine/core/ref.h"

namespace engine {
class Widget;
}

class FloatObject : public engine::Ref {
public:
    FloatObject(engine::Widget* widget, float speed);
    void visitState(engine::StateArchive& a) override;

    // One frame: offset += speed; past +5 or -5 the speed turns; the widget
    // goes to (base x + extra offset, base y + offset).
    void step();

    engine::Widget* widget() const { return widget_.get(); }
    float speed() const { return speed_; }
    float offset() const { return offset_; }
    float basex() const { return basex_; }
    float basey() const { return basey_; }

private:
    engine::RefPtr<engine::Widget> widget_;
    float speed_ = 0.1f;
    float offset_ = 0;
    float extraOffset_ = 0;
    float basex_ = 0, basey_ = 0;
};
