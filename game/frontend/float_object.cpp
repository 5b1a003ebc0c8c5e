/*
 * Moves a widget up and down by adding a signed speed to an offset and turning the sign outside
 * the range -5 to 5.
 */
#include "game/frontend/float_object.h"

#include "engine/core/state_archive.h"
#include "engine/gui/widget.h"

FloatObject::FloatObject(engine::Widget* widget, float speed) : widget_(widget), speed_(speed) {
    if (widget) {
        basex_ = widget->position().x;
        basey_ = widget->position().y;
    }
}

void FloatObject::step() {
    offset_ += speed_;
    // The turn acts from the next step: at speed 2 the offsets run 2, 4, 6, 4.
    if (offset_ > 5 || offset_ < -5) speed_ = -speed_;
    if (widget_) widget_->setPosition(basex_ + extraOffset_, basey_ + offset_);
}

void FloatObject::visitState(engine::StateArchive& a) {
    engine::Ref::visitState(a);
    a.field("widget_", widget_);
    a.field("speed_", speed_);
    a.field("offset_", offset_);
    a.field("extraOffset_", extraOffset_);
    a.field("basex_", basex_);
    a.field("basey_", basey_);
}
