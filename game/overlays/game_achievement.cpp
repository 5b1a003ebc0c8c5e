// The achievements overlay. Opening it fills every row from the family
// values in sGlobal, then moves the claimable rows to the top places of the
// list, in row order. A claim is stored at once: the money and the whole
// family's value (every row of the family gets the new value).
#include "game/overlays/game_achievement.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/loading_bar.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/store/achievements.h"
#include "game/store/writers.h"

namespace {

const char* const kLayout = "tovelachievement_1/tovelachievement_1.ExportJson";
// The disabled picture of a paid row, set both by fillRow and by claim, so a reward taken just now
// looks like one taken earlier.
const char* const kTaken = "tovelachievement_1/bt2.png";
const char* const kArrow = "tovelshop_1/arrow.png";
const char* const kBackground = "tovelworld_1/worldbk.png";
const char* const kBurst = "get.plist";

// A picture as a sprite frame when a loaded sheet has it, else as a file.
engine::RefPtr<engine::Sprite> spriteOf(const char* picture) {
    // Asking the cache first lets the same name work whether or not the picture was packed into a
    // loaded sheet.
    if (engine::spriteFrames().has(picture)) return engine::Sprite::createFromFrameName(picture);
    return engine::Sprite::create(picture);
}

// Fills a pattern such as "%sbt%d": "keys" and 270 give "keysbt270". snprintf cuts a longer result
// at 63 characters; the longest family in kRows has 16, so the names built here fit.
std::string widgetName(const char* format, const char* family, int row) {
    char name[64];
    std::snprintf(name, sizeof name, format, family, row);
    return name;
}

// A row's nine widgets, in one fixed order: the button, the bar, the
// percent label, then the decorations "_1" ... "_6". Missing ones are null.
constexpr int kRowWidgets = 9;
constexpr int kButton = 0, kBar = 1, kFirstDecoration = 3, kLastDecoration = 8;

// The result has nine entries even when widgets are missing, because moveClaimableRowsUp pairs
// widgets of different rows by index. Decoration "_1" lands at index 3 and "_6" at index 8.
std::vector<engine::Widget*> rowWidgets(engine::GuiLayer* gui, const AchievementRow& row) {
    std::string button = widgetName("%sbt%d", row.family, row.row);
    std::vector<engine::Widget*> w(kRowWidgets, nullptr);
    w[kButton] = engine::findWidgetIn(gui, button);
    w[kBar] = engine::findWidgetIn(gui, widgetName("%sprocess%d", row.family, row.row));
    w[2] = engine::findWidgetIn(gui, widgetName("%spercent%d", row.family, row.row));
    for (int d = 1; d <= 6; ++d) w[kFirstDecoration + d - 1] = engine::findWidgetIn(gui, button + "_" + std::to_string(d));
    return w;
}

} // namespace

// The second number only names the widgets; the fourth is the count that matters. The two can
// differ: "keys" row 270 is reached at 180 and "luremaidservants" row 50 at 20. The table's order
// also decides the order of claimable rows at the top.
const AchievementRow GameAchievement::kRows[kRowCount] = {
    {"hitclowns", 1, 4, 1, 10},          {"hitclowns", 50, 5, 50, 50},         {"hitclowns", 100, 6, 100, 100},
    {"dizzinessnum", 1, 9, 1, 10},       {"dizzinessnum", 50, 10, 50, 50},     {"dizzinessnum", 100, 11, 100, 100},
    {"luremaidservants", 1, 16, 1, 100}, {"luremaidservants", 50, 17, 20, 50}, {"hidebeds", 1, 18, 1, 10},
    {"hidebeds", 200, 19, 200, 200},     {"keys", 1, 20, 1, 10},               {"keys", 50, 21, 50, 50},
    {"keys", 100, 22, 100, 100},         {"keys", 270, 23, 180, 270},          {"passnum", 1, 24, 1, 10},
    {"jointwonum", 1, 25, 1, 500},       {"jointhreenum", 1, 26, 1, 500},      {"ruinnum", 1, 32, 1, 400},
    {"ruinnum", 50, 33, 50, 10000},      {"passwithouttools", 50, 37, 50, 500}, {"successwithall", 1, 40, 1, 8880},
    {"findthing", 1, 41, 1, 100},        {"findthing", 10, 42, 10, 100},       {"findthing", 25, 43, 25, 100},
    {"accshoe", 1, 44, 1, 60},           {"accshoe", 50, 45, 50, 3000},        {"accshoe", 100, 46, 100, 6000},
    {"hidebody", 1, 47, 1, 100},         {"hidebody", 50, 48, 50, 5000},       {"adsorb", 1, 53, 1, 200},
    {"adsorb", 50, 54, 50, 10000},
};

int GameAchievement::getAorder(const char* family, int threshold) {
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::getAorder(family, threshold);
}

int GameAchievement::percentOf(int value, int threshold) {
    if (threshold <= 0) return 0;
    // The mask drops the reward-taken flags that share the integer with the count; left in, they
    // would make a paid family's count look enormous.
    float counter = static_cast<float>(value & kAchievementCounterMask);
    // The cast rounds down, so 100 is not shown early: 199 of 200 gives 99. A count of 120 against
    // 50 gives 240, which the next line caps at 100.
    int p = static_cast<int>(counter / static_cast<float>(threshold) * 100.0f);
    return p > 100 ? 100 : p;
}

const AchievementRow* GameAchievement::rowOfTier(int tier) {
    for (const AchievementRow& r : kRows)
        if (r.tier == tier) return &r;
    return nullptr;
}

int* GameAchievement::counterOfTier(int tier) {
    // Tiers are numbered from 1 and the array from 0, so tier 1 reads entry 0. The check also
    // turns away the close button's tag, 0.
    if (tier < 1 || tier > kAchievementTierCount) return nullptr;
    return achievementCounterFor(kAchievementTiers[tier - 1].name().c_str());
}

// Needs no open overlay, since it reads only the table and the counters. It applies the same
// isCanWin test as pressButton, and a row whose family has no counter is left out.
int GameAchievement::ClaimableCount() {
    int n = 0;
    for (const AchievementRow& r : kRows)
        if (const int* v = counterOfTier(r.tier); v && isCanWin(*v, r.family, r.threshold)) ++n;
    return n;
}

GameAchievement* GameAchievement::ShowAchievement(engine::Node* layer, std::function<void()> onClosed) {
    if (!layer) return nullptr;
    // A second tap on the opening button while it shows opens nothing more.
    for (const auto& child : layer->children())
        if (dynamic_cast<GameAchievement*>(child.get())) return nullptr;
    // The local reference ends with this function; from then on the layer's child list keeps the
    // overlay alive, and the returned pointer is only borrowed.
    auto overlay = engine::make<GameAchievement>();
    if (!overlay->init(layer, std::move(onClosed))) return nullptr;
    layer->addChild(overlay, 1000);
    return overlay.get();
}

GameAchievement::GameAchievement() = default;

bool GameAchievement::init(engine::Node*, std::function<void()> onClosed) {
    // Stored before anything can return early, so the callback also runs when an overlay without
    // its layout is closed.
    onClosed_ = std::move(onClosed);
    // 1.
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    addBackdrop(this, {0, 0, 0, 150});
    // close() makes the matching call with sGlobal::cursceneid.
    ChangeScene(7);
    auto background = spriteOf(kBackground);
    background->setPosition(480, 320);
    addChild(background);
    // 2. Without the layout the overlay still opens and closes (pressButton).
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    // Lower numbers are asked first: at -131 the widgets get a touch before the overlay itself,
    // which claims whatever reaches it at -129 (onEnter). The other way round no button would
    // react.
    gui_->setTouchPriority(-131);
    addChild(gui, 3);
    // On this return the scroll view, slider, arrow and burst stay null, which update() and
    // claim() check for.
    if (!gui_->addLayout(kLayout)) return true;
    scroll_ = dynamic_cast<engine::ScrollView*>(engine::findWidgetIn(gui_, "achievementscroll"));
    // Both heights are read once, here. Without a scroll view they stay 0, and scrollProgress()
    // stays at -1.
    if (scroll_) {
        viewHeight_ = scroll_->contentSize().height;
        innerHeight_ = scroll_->innerContainerSize().height;
    }
    slider_ = dynamic_cast<engine::Slider*>(engine::findWidgetIn(gui_, "process"));
    if (engine::Widget* close = gui_->widget("close")) {
        close->setTag(kClose);
        close->setTouchEnabled(true);
        close->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
    }
    if (auto* label = dynamic_cast<engine::TextLabel*>(engine::findWidgetIn(gui_, "accshoebt1_2")))
        label->setText("急速飞鼠");
    // 3.
    auto arrow = spriteOf(kArrow);
    arrow_ = arrow.get();
    arrow_->setPosition(865, 353);
    // Hidden until update() finds the list at one of its ends; a list that fits its view never
    // shows it.
    arrow_->setVisible(false);
    arrow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.7f, 0.5f), engine::ScaleTo::create(0.7f, 1.0f)})));
    gui_->addChild(arrow, 100);
    // 4.
    if (scroll_) {
        // Made once and stopped at once, then restarted by each claim. It sits in the scrolled
        // container so that it moves with the rows.
        auto burst = engine::ParticleSystem::create(kBurst);
        burst_ = burst.get();
        burst_->stopSystem();
        scroll_->innerContainer()->addChild(burst, 10);
    }
    // 5-6.
    for (const AchievementRow& row : kRows) fillRow(row);
    moveClaimableRowsUp();
    return true;
}

void GameAchievement::fillRow(const AchievementRow& row) {
    auto* button = dynamic_cast<engine::Button*>(engine::findWidgetIn(gui_, widgetName("%sbt%d", row.family, row.row)));
    const int* counter = counterOfTier(row.tier);
    // A family without a counter shows 0% and its button stays dark.
    int value = counter ? *counter : 0;
    int p = percentOf(value, row.threshold);
    if (button) {
        // The tag is the tier number, not the row number; pressButton finds the row again from it.
        button->setTag(row.tier);
        // Each button starts dark and untouchable, and only a claimable tier switches it on below.
        // A row under 100% keeps the disabled picture it has from the layout.
        button->setBright(false);
        button->setTouchEnabled(false);
        button->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
        if (p >= 100) {
            if (isCanWin(value, row.family, row.threshold)) {
                button->setBright(true);
                button->setTouchEnabled(true);
            } else {
                // The count is reached but isCanWin refuses, so the row gets the picture of a
                // reward already taken.
                button->setDisabledPicture(kTaken);
            }
        }
    }
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(engine::findWidgetIn(gui_, widgetName("%sprocess%d", row.family, row.row))))
        bar->setPercent(static_cast<float>(p));
    if (auto* label = dynamic_cast<engine::TextLabel*>(engine::findWidgetIn(gui_, widgetName("%spercent%d", row.family, row.row))))
        label->setText(std::to_string(p) + "%");
}

// Every row takes the place of the row that held the next free top place
// when its button is bright, so the claimable rows end at the top in row
// order. The first row is visited too: when it is claimable it keeps the
// first place, and the next claimable row takes the second.
void GameAchievement::moveClaimableRowsUp() {
    // All positions are copied before any widget moves; reading them during the final loop would
    // pick up rows that were already moved.
    std::vector<std::vector<engine::Widget*>> rows;
    std::vector<std::vector<engine::Vec2>> places;
    for (const AchievementRow& row : kRows) {
        rows.push_back(rowWidgets(gui_, row));
        std::vector<engine::Vec2> place;
        for (engine::Widget* w : rows.back()) place.push_back(w ? w->position() : engine::Vec2{});
        places.push_back(std::move(place));
    }
    // placeOf maps a row to its place and rowAt a place to its row; each is kept the inverse of
    // the other. With rows 2 and 5 claimable, row 2 swaps with row 0 and row 5 with row 1, so the
    // places from the top hold rows 2, 5, 0, 3, 4, 1.
    std::vector<int> placeOf(kRowCount), rowAt(kRowCount);
    for (int i = 0; i < kRowCount; ++i) placeOf[i] = rowAt[i] = i;
    int nextTop = 0;
    for (int i = 0; i < kRowCount; ++i) {
        engine::Widget* button = rows[i][kButton];
        if (!button || !button->isBright()) continue;
        // The row now holding the next top place goes to the place row i leaves. When both are the
        // same row, the swap changes nothing.
        int other = rowAt[nextTop];
        std::swap(placeOf[i], placeOf[other]);
        rowAt[placeOf[i]] = i;
        rowAt[placeOf[other]] = other;
        ++nextTop;
    }
    // Aligned on the first row: buttons and their "_1" 10 to the left of the
    // first row's, bars and their "_6" at the first row's x.
    const std::vector<engine::Vec2>& first = places[0];
    for (int i = 0; i < kRowCount; ++i) {
        for (int j = 0; j < kRowWidgets; ++j) {
            engine::Widget* w = rows[i][j];
            if (!w) continue;
            float x = w->position().x;
            if (j == kButton || j == kFirstDecoration) x = first[j].x - 10;
            if (j == kBar || j == kLastDecoration) x = first[j].x;
            // Only the height comes from the new place; apart from the aligned columns, a widget
            // keeps its own x. Rows that did not change place pass through here too and get the
            // same alignment.
            w->setPosition(x, places[placeOf[i]][j].y);
        }
    }
}

void GameAchievement::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    setTouchPriority(-129);
    // With the keypad on, the back key reaches onBackKey, which is empty, so it does not close the
    // overlay.
    setKeypadEnabled(true);
    scheduleUpdate();
}

void GameAchievement::update(float) {
    // Equal heights must leave here as well, since span would be 0 and is divided by below.
    if (!scroll_ || innerHeight_ <= viewHeight_) return;
    float span = viewHeight_ - innerHeight_;
    float y = scroll_->innerContainer()->position().y;
    // The container's y runs from span to 0. With a view of 400 and a content of 1000, span is
    // -600: y = -600 gives 0, -300 gives 50 and 0 gives 100.
    progress_ = static_cast<int>((y - span) / -span * 100.0f);
    if (arrow_) {
        // The ends have some tolerance: the arrow shows from 99 up and, since the progress is cut
        // to a whole number, for anything below 2 percent. In between it is hidden.
        if (progress_ >= 99) {
            arrow_->setVisible(true);
            arrow_->setPosition(858, 220);
            arrow_->setFlipY(true);
        } else if (progress_ <= 1) {
            arrow_->setVisible(true);
            arrow_->setPosition(858, 350);
            arrow_->setFlipY(false);
        } else {
            arrow_->setVisible(false);
        }
    }
    if (slider_) slider_->setPercent(progress_);
}

void GameAchievement::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    // The other phases of a touch are ignored, so one tap acts once. Close and claim buttons share
    // this handler and differ only by tag.
    if (type != engine::TouchEventType::Ended || !sender) return;
    pressButton(sender->tag());
}

void GameAchievement::pressButton(int tag) {
    // Once closing has begun, further presses do nothing, so onClosed_ runs once and nothing more
    // is paid.
    if (closed_) return;
    if (tag == kClose) {
        close();
        return;
    }
    const AchievementRow* row = rowOfTier(tag);
    const int* counter = row ? counterOfTier(tag) : nullptr;
    // The counter is tested again at the press instead of relying on the button's look, because
    // pressButton is public and can be called with any tag. A tier without a row stops at the
    // first test.
    if (!row || !counter || !isCanWin(*counter, row->family, row->threshold)) {
        engine::log::warn("achievements: tier %d cannot be claimed now, nothing paid", tag);
        return;
    }
    claim(*row);
}

// Expects a tier that pressButton has just found claimable: the counter is used without a null
// check and the reward is paid without another test. The row keeps its place until the overlay is
// next opened.
void GameAchievement::claim(const AchievementRow& row) {
    // 1.
    if (auto* button = dynamic_cast<engine::Button*>(engine::findWidgetIn(gui_, widgetName("%sbt%d", row.family, row.row)))) {
        button->setBright(false);
        button->setTouchEnabled(false);
        button->setDisabledPicture(kTaken);
        // 2.
        if (burst_) {
            burst_->setPosition(button->position());
            burst_->resetSystem();
        }
    }
    playEffect("music/lingqu.mp3");
    // 3.
    int* counter = counterOfTier(row.tier);
    // Both values change in memory before the two store calls; updatemoney() takes no amount, so
    // the reward has to be in sGlobal::money by then.
    sGlobal::money += row.reward;
    *counter = markRewardTaken(*counter, row.family, row.threshold);
    // 4.
    updatemoney();
    // Passes the whole value, count and flags together, as the family's rows share one counter.
    updateachievement(row.family, *counter);
}

void GameAchievement::close() {
    // Set before the callback runs, so a press arriving from inside it is ignored.
    closed_ = true;
    playEffect("music/qitaanniu.mp3");
    if (onClosed_) onClosed_();
    // The parent may hold the last reference; without this one the overlay could be destroyed
    // while its own method is still running.
    engine::RefPtr<GameAchievement> keep(this);
    removeFromParent(true);
    ChangeScene(sGlobal::cursceneid);
}

// Covers every member this class adds to Layer; a new member belongs here too, or the archive will
// not see it.
void GameAchievement::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("onClosed_", onClosed_);
    a.field("gui_", gui_);
    a.field("scroll_", scroll_);
    a.field("slider_", slider_);
    a.field("arrow_", arrow_);
    a.field("burst_", burst_);
    a.field("viewHeight_", viewHeight_);
    a.field("innerHeight_", innerHeight_);
    a.field("progress_", progress_);
    a.field("closed_", closed_);
}
