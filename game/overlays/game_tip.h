// GameTip: a picture tip over the running level, "tip/N.png", or the tip
// book: eight pictures turned with two arrows that wrap around (after page 8
// comes page 1, before page 1 page 8). The level is frozen while it shows.
//
// Page 108 is the move tip: it shows picture 8, and its close button turns
// to picture 1 (the walking tip) before a second close removes it.
//
// Touches: its menu (previous tag 1, next 2, close 3) at -1129, the overlay
// itself at -138 claiming every other touch. Main thread only.
#pragma once

#include <string>

#include "engine/scene/layer.h"
#include "game/overlays/level_freeze.h"

class GameScene;
namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class GameTip : public engine::Layer {
public:
    enum Button { kPrevious = 1, kNext = 2, kClose = 3 };
    static constexpr int kBookPages = 8;
    static constexpr int kMoveTip = 108;

    // id 0 opens the book on its last page; any other id shows that one
    // picture (id mod 100). Added to the level at order 101; null without a
    // level.
    static GameTip* ShowTip(GameScene* layer, int id);

    GameTip();
    const char* kind() const override { return "GameTip"; }
    void visitState(engine::StateArchive& a) override;
    bool init(GameScene* layer, int id);
    void onEnter() override;
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onBackKey() override {}

    void MenuClick(engine::MenuItem* item);
    void pressButton(int tag);

    int page() const { return page_; }
    bool isBook() const { return book_; }
    // "tip/N.png" of the picture showing.
    std::string pictureName() const;
    engine::Sprite* picture() const { return picture_; }

private:
    void showPage();
    void close();

    GameScene* layer_ = nullptr;
    LevelFreeze freeze_;
    engine::Sprite* picture_ = nullptr;
    engine::MenuItem* previous_ = nullptr;
    engine::MenuItem* next_ = nullptr;
    int page_ = 1;
    bool book_ = false;
    bool closed_ = false;
};
