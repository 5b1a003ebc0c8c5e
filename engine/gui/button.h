// A button: a normal, a pressed and a disabled picture, and an optional
// title. It shows the pressed picture while a touch that began on it is on
// it, and the disabled picture when it is disabled or dim (without a disabled
// picture: the normal one tinted grey). Touch enabled; anchor (0.5, 0.5);
// size = the normal picture's until set.
#pragma once

#include <string>

#include "engine/gui/detail/picture.h"
#include "engine/gui/widget.h"

namespace engine {

class Button : public Widget {
public:
    void visitState(StateArchive& a) override;
    enum class State { Normal, Pressed, Disabled };

    // "" leaves a picture out. Missing pictures give one log line each.
    static RefPtr<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                 const std::string& disabled = "");
    Button();
    const char* kind() const override { return "Button"; }
    std::string describe() const override;

    // Each "" removes that picture.
    void setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setNormalPicture(const std::string& picture);
    void setPressedPicture(const std::string& picture);
    void setDisabledPicture(const std::string& picture);
    const std::string& normalPicture() const { return normal_.name(); }
    const std::string& pressedPicture() const { return pressed_.name(); }
    const std::string& disabledPicture() const { return disabled_.name(); }

    void setTitle(const std::string& text) { title_ = text; }
    const std::string& title() const { return title_; }
    void setTitleFont(const std::string& font, float size);
    void setTitleColor(Color3 c) { titleColor_ = c; }

    // What the button shows now.
    State state() const;

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

private:
    detail::Picture normal_, pressed_, disabled_;
    std::string title_, titleFont_;
    float titleSize_ = 20;
    Color3 titleColor_;
};

} // namespace engine
