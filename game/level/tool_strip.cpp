// The running level's tool list and its strip: adding and spending tools,
// the cells the strip shows and what a tap on a cell does. Units picked up
// on the map are spent before the owned stock: while an entry's count is
// above the stock, using one leaves the stock alone; once they are equal,
// every use lowers the stock too, and the stock is stored at once.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/level/tool_table.h"
#include "game/level/tool_table_view.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"
#include "game/store/writers.h"

namespace {

// Tags of a cell's children.
constexpr int kCellBack = 200;
constexpr int kCellPicture = 110;
constexpr int kCellCountBack = 201;
constexpr int kCellCount = 111;
constexpr int kCellHeld = 112;
constexpr int kDimmed = 100;

// Scans the list in order and returns the first match. AddTool relies on it to raise an existing
// entry's count rather than push a second one for the same id.
ToolNode* entryWithId(GameScene& g, int id) {
    for (const auto& n : g.toolnodes)
        if (n->toolid == id) return n.get();
    return nullptr;
}

// An entry without a slot has cellindex -1, so a cell number from 0 up never finds it.
ToolNode* entryAtCell(GameScene& g, int cell) {
    for (const auto& n : g.toolnodes)
        if (n->cellindex == cell) return n.get();
    return nullptr;
}

bool heroControlsEnemy() {
    return person && person->controlled != 0;
}

void addCellChild(engine::TableViewCell* cell, const char* frame, engine::Vec2 at, float scale, int z, int tag) {
    auto sprite = engine::Sprite::createFromFrameName(frame);
    sprite->setPosition(at);
    sprite->setScale(scale);
    cell->addChild(sprite, z, tag);
}

} // namespace

// ---- the tool list ---------------------------------------------------------------

ToolNode* GameScene::AddTool(int id) {
    GameScene* g = pGame;
    if (!g) {
        engine::log::warn("level: AddTool(%d) without a running level", id);
        return nullptr;
    }
    if (!isToolId(id)) {
        engine::log::warn("level: AddTool(%d): no such tool", id);
        return nullptr;
    }
    ToolNode* entry = entryWithId(*g, id);
    if (entry) {
        setToolIndex(id);
        entry->count += 1;
    } else {
        auto made = engine::make<ToolNode>();
        made->toolid = id;
        made->cellindex = -1;
        // A stock of 0 gives an entry with count 0, which still joins the list but is neither
        // selected nor passed to setToolIndex.
        made->count = sGlobal::buytoolnumber[id] < 1 ? 0 : 1;
        if (id == kToolRemoveMagic && made->count > 0) g->selectedtool = made.get();
        if (made->count > 0) setToolIndex(id);
        g->toolnodes.push(made.get());
        entry = made.get();
    }
    // Slot 1 belongs to cell 8 and slot 9 to cell 0. With no slot the old cellindex stays, which
    // is -1 for a new entry.
    int slot = getToolTemIndex(id);
    if (slot > 0) entry->cellindex = 9 - slot;
    g->TopTableItem(nullptr);
    return entry;
}

// Spends one unit of the selected tool and ends the selection. If nothing is selected, or the
// selected entry is not in toolnodes, only the strip is redrawn.
void GameScene::RemoveTool() {
    ToolNode* entry = selectedtool;
    if (entry && toolnodes.contains(entry)) {
        selectedtool = nullptr;
        int id = entry->toolid;
        int& stock = sGlobal::buytoolnumber[id];
        // Compared before count drops. With count 3 and stock 2 the first use gives 2 and 2, the
        // second takes both to 1, and the third takes both to 0.
        if (entry->count == stock) {
            stock -= 1;
            updatetool(id);
        }
        entry->count -= 1;
        if (entry->count <= 0) {
            entry->count = 0;
            stock = 0;
            updatetool(id);
        }
    }
    TopTableItem(nullptr);
}

void GameScene::TopTableItem(engine::Node*) {
    if (!toolview) return;
    // The offset is read before the reload and put back without animation, so the strip keeps its
    // scroll place when a count changes.
    engine::Vec2 offset = toolview->contentOffset();
    toolview->reloadData();
    toolview->setContentOffset(offset, false);
}

// ---- the strip ----------------------------------------------------------------------

void createToolStrip(GameScene* scene) {
    // create reloads the strip before toolview is set, so the data source methods below must work
    // from their table argument and not from toolview.
    auto strip = ToolTableView::create(scene, scene);
    strip->setPosition(sGlobal::mapw / 2 - 170, 550);
    scene->toolview = strip.get();
    scene->addChild(strip, 30);
}

std::optional<engine::Vec2> toolCellPoint(GameScene& g, const ToolNode& n) {
    ToolTableView* strip = g.toolview;
    if (!strip || n.cellindex < 0 || static_cast<size_t>(n.cellindex) >= strip->numberOfCells()) return std::nullopt;
    engine::TableViewCell* cell = strip->cellAtIndex(static_cast<size_t>(n.cellindex));
    if (!cell || !cell->isVisible()) return std::nullopt;
    engine::Rect r = strip->cellRect(static_cast<size_t>(n.cellindex));
    // The rect lies in the scrolled content, so adding the offset gives the place in the view. A
    // 70 wide cell at x 0 with offset -100 starts at -100 and is refused; at offset 0 it spans 0
    // to 70 and passes.
    float left = r.origin.x + strip->contentOffset().x;
    if (left < 0 || left + r.size.width > strip->viewSize().width) return std::nullopt;
    return strip->container()->convertToWorldSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
}

std::optional<engine::Vec2> toolCellPoint(const std::string& toolName) {
    GameScene* g = GameScene::pGame;
    if (!g) return std::nullopt;
    for (const auto& n : g->toolnodes) {
        // The parameter hides the function of the same name, hence the leading ::. An unknown id
        // gives null, which must not reach the string comparison.
        const char* name = ::toolName(n->toolid);
        if (name && toolName == name) return toolCellPoint(*g, *n);
    }
    return std::nullopt;
}

bool toolStripTouchBegan(GameScene* scene, engine::Touch& touch) {
    return scene->toolview && scene->toolview->onTouchBegan(touch);
}

// Without a strip this answers the position createToolStrip would give it, so the two places must
// change together.
engine::Vec2 toolStripPosition(GameScene* scene) {
    if (scene && scene->toolview) return scene->toolview->position();
    return {sGlobal::mapw / 2 - 170, 550};
}

engine::Size GameScene::cellSize(engine::TableView*) {
    return {70, 70};
}

size_t GameScene::numberOfCells(engine::TableView*) {
    return toolnodes.size();
}

// Takes a used cell when the table has one, else builds the five children; then sets picture,
// count, visibility and opacity every time, since a used cell still shows its former entry.
engine::RefPtr<engine::TableViewCell> GameScene::cellAtIndex(engine::TableView* table, size_t index) {
    int i = static_cast<int>(index);
    ToolNode* entry = entryAtCell(*this, i);
    const char* picture = "toolbk.png";
    if (entry) {
        // While the hero controls an enemy, the spell book's cell shows the remove-magic picture;
        // the entry's toolid stays the same.
        picture = entry->toolid == kToolSpellBook && heroControlsEnemy() ? toolPicture(kToolRemoveMagic)
                                                                         : toolPicture(entry->toolid);
    }
    engine::RefPtr<engine::TableViewCell> cell = table->dequeueCell();
    if (!cell || !cell->getChildByTag(kCellCount)) {
        cell = engine::TableViewCell::create();
        addCellChild(cell.get(), "toolbk.png", {40, 40}, 0.9f, 1, kCellBack);
        addCellChild(cell.get(), picture, {40, 40}, 0.9f, 2, kCellPicture);
        addCellChild(cell.get(), "toolnumbk.png", {60, 18}, 0.7f, 3, kCellCountBack);
        auto count = engine::Label::create("", "", 30);
        count->setPosition(60, 18);
        count->setScale(0.7f);
        cell->addChild(count, 4, kCellCount);
        addCellChild(cell.get(), "equipment.png", {10, 65}, 0.7f, 5, kCellHeld);
    }
    if (auto* p = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kCellPicture))) p->setSpriteFrame(picture);
    if (auto* label = dynamic_cast<engine::Label*>(cell->getChildByTag(kCellCount)))
        label->setString(entry ? std::to_string(entry->count) : std::string());

    // A cell shows only where a slot holds a tool; a tool with nothing left
    // keeps its dimmed cell.
    int slot = 9 - i;
    // The range test comes first, so getToolIndex is asked only about slots 1 to 9: cell 9 gives
    // slot 0 and is hidden without a call.
    cell->setVisible(slot >= 1 && slot <= 9 && getToolIndex(slot) > 0);
    int opacity = entry && entry->count < 1 ? kDimmed : 255;
    for (int tag : {kCellBack, kCellPicture, kCellCountBack, kCellCount, kCellHeld})
        if (engine::Node* child = cell->getChildByTag(tag)) child->setOpacity(opacity);
    // The marker shows the held hammer or spell book.
    bool held = selectedtool && selectedtool->cellindex == i && !heroControlsEnemy() && entry &&
                (entry->toolid == kToolHammer || entry->toolid == kToolSpellBook);
    // No null test is needed: a cell that has the count label was built above with all five
    // children.
    cell->getChildByTag(kCellHeld)->setVisible(held);
    return cell;
}

void GameScene::cellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ToolNode* entry = cell ? entryAtCell(*this, static_cast<int>(cell->index())) : nullptr;
    if (!entry) {
        TopTableItem(nullptr);
        return;
    }
    // This reference keeps the entry alive through the switch even if an effect takes it out of
    // toolnodes.
    engine::RefPtr<ToolNode> keep(entry);
    bool some = entry->count > 0;
    switch (entry->toolid) {
    case kToolHammer:
        if (some) HammerEffect(entry);
        break;
    case kToolSpellBook:
        if (some) SpellBookEffect(entry);
        break;
    case kToolDizziness:
        // The sound comes before the test for units, so a tap on the empty tool is still heard but
        // has no effect.
        playEffect("music/zhujue_kongzhi2.mp3");
        if (some) DizzinessEnemy(entry);
        break;
    case kToolFrozen:
        if (some) FrozenEffect(entry);
        break;
    case kToolRuin:
        playEffect("music/huimie.mp3");
        if (some) RuinEffect(entry);
        break;
    case kToolEye:
        playEffect("music/yanjing.mp3");
        // The eye and remove-magic effects are called whatever the count, so they can receive an
        // entry whose count is 0.
        EyeEffect(entry);
        break;
    case kToolRemoveMagic:
        playEffect("music/huimie.mp3");
        RemoveMagicEffect(entry);
        break;
    case kToolShoe:
        if (some) ShoeEffect(entry);
        break;
    case kToolHideBody:
        if (some) HideEffect(entry);
        break;
    case kToolAdsorb:
        if (some)
            AdsorbEffect(entry);
        else
            showShopOverlay(this, kToolAdsorb);
        break;
    case kToolRevive:
        if (some) ReviveEffect(entry);
        break;
    default:
        break;
    }
    TopTableItem(nullptr);
}
