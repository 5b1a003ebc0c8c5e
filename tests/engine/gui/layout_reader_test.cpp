/*
 * Tests that turn layout JSON into widget trees, both from files through GuiLayer and from strings
 * through parseLayout. A good layout is checked by looking widgets up by name and comparing
 * parents, sizes and properties. A bad one must yield an empty result and a single log line, so
 * nearly every check pairs the returned value with what a log capture collected. The captures are
 * opened before the call under test, because the line counts depend on that order.
 */
#include "engine/gui/layout_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/gui/atlas_label.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/gui/loading_bar.h"
#include "engine/gui/page_view.h"
#include "engine/gui/panel.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_label.h"
#include "gui_test_support.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture: each test starts with empty picture caches, and the relative
// paths below resolve against the fixtures folder.
class LayoutReaderTest : public guitest::GuiTest {};

TEST_F(LayoutReaderTest, FindsWidgetsByNameAnywhereInANestedLayout) {
    log::Capture logs;
    auto gui = GuiLayer::createFromLayout("layouts/nested.json");
    ASSERT_TRUE(gui);
    // The message indexes the first line, which is fine although the list is normally empty: gtest
    // evaluates the streamed part only when the expectation fails.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];

    // Inside a page of the page view, three levels down.
    auto* door1 = gui->widget<Button>("door1");
    ASSERT_NE(door1, nullptr);
    // The lookup above found a hidden button, so a search by name must not skip invisible widgets.
    EXPECT_FALSE(door1->isVisible());
    auto* pages = gui->widget<PageView>("worlds");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pageCount(), 2u);
    // Pages count from 0, so this is the second of the two. The button has to hang directly under
    // the page for the comparison to hold.
    EXPECT_EQ(door1->parent(), pages->page(1));
    EXPECT_EQ(pages->page(1)->contentSize(), Size(650, 500)); // pages take the view's size

    // Inside the scroll view's inner container, four levels down.
    auto* list = gui->widget<ScrollView>("list");
    auto* row = gui->widget<Panel>("row1");
    ASSERT_TRUE(list && row);
    EXPECT_EQ(row->parent(), list->innerContainer());
    EXPECT_EQ(list->innerContainerSize(), Size(300, 600));
    // With y pointing up, offset 0 shows the bottom of the content. Showing the top takes view
    // height minus content height, so -400 with content 600 high means a view 200 high.
    EXPECT_EQ(list->contentOffset(), Vec2(0, -400)); // the content's top-left shows first
    auto* label = gui->widget<TextLabel>("label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->color(), Color3(255, 200, 0));
    EXPECT_EQ(label->parent(), row);

    // Properties of the file, defaults of the kinds.
    auto* start = gui->widget<Button>("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->tag(), 7);
    EXPECT_EQ(start->position(), Vec2(200, 300));
    EXPECT_EQ(start->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(start->contentSize(), Size(100, 40)); // the normal picture's
    EXPECT_EQ(start->pressedPicture(), "pictures/button_down.png");
    EXPECT_TRUE(start->isTouchEnabled());
    auto* score = gui->widget<AtlasLabel>("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->string(), "120");
    // The label's width follows its text: three characters across 72 come to 24 each.
    EXPECT_EQ(score->contentSize(), Size(72, 32));
    EXPECT_EQ(gui->widget<Panel>("root")->contentSize(), Size(960, 640)); // the document's size
    EXPECT_FLOAT_EQ(gui->widget<LoadingBar>("progress")->percent(), 30);
    EXPECT_EQ(gui->widget<Slider>("volume")->percent(), 50);
    EXPECT_FALSE(gui->widget<ImageView>("logo")->isTouchEnabled());
    EXPECT_TRUE(gui->hasAnimation("pulse"));

    // Two widgets share a name: the search is depth-first, so the one inside
    // "menu" (an earlier sibling's subtree) comes before the later root child.
    EXPECT_EQ(gui->widget("twin")->tag(), 1);
    // Still the capture opened before loading, so this also shows that none of the successful
    // lookups above logged anything.
    EXPECT_TRUE(logs.lines().empty());

    // Missing names and kinds other than asked give one line and null.
    EXPECT_EQ(gui->widget("nope"), nullptr);
    // "start" exists, as the Button found earlier, so the null here comes from the kind and not
    // from the name.
    EXPECT_EQ(gui->widget<Slider>("start"), nullptr);
    EXPECT_EQ(logs.count("gui: "), 2);
    EXPECT_EQ(findWidgetIn(gui.get(), "nope"), nullptr); // the silent probe
    // The count is cumulative. Staying at 2 is what shows that findWidgetIn logged nothing for the
    // missing name.
    EXPECT_EQ(logs.count("gui: "), 2);
}

// Every fault gives exactly one log line naming the source, and no widget.
TEST_F(LayoutReaderTest, MalformedLayoutsGiveOneLineAndNothing) {
    // Wraps one innermost panel in the given number of panels, so deep(1) is a panel holding a
    // panel and deep(40) nests 41. Every bracket is closed, so the text stays valid JSON and can
    // be turned down only for its depth.
    auto deep = [](int levels) {
        std::string s = R"({"layout":1,"root":)";
        for (int i = 0; i < levels; ++i) s += R"({"kind":"panel","children":[)";
        s += R"({"kind":"panel"})";
        for (int i = 0; i < levels; ++i) s += "]}";
        return s + "}";
    };
    // Puts the given number of panels side by side under one root, so many(4000) holds 4001
    // widgets at a nesting of only two. That keeps the count limit apart from the depth limit.
    auto many = [](int widgets) {
        std::string s = R"({"layout":1,"root":{"kind":"panel","children":[)";
        for (int i = 0; i < widgets; ++i) s += std::string(i ? "," : "") + R"({"kind":"panel"})";
        return s + "]}}";
    };
    // A valid document whose only widget is named "a". The animation cases cut off its final brace
    // and append an "animations" list with a new one. Tracks can then name "a" when the widget
    // must exist, or "b" when it must not.
    const std::string ok = R"({"layout":1,"root":{"kind":"panel","name":"a"}})";
    struct Case {
        const char* what;
        std::string text;
        // Text the log line has to contain, so a case that is rejected for some other reason still
        // fails.
        const char* says;
    } cases[] = {
        {"not JSON", "{\"layout\": 1, ", "not valid JSON"},
        {"trailing text", ok + " x", "not valid JSON"},
        {"duplicate key", R"({"layout":1,"layout":1,"root":{"kind":"panel"}})", "not valid JSON"},
        {"no version", R"({"root":{"kind":"panel"}})", "version"},
        {"other version", R"({"layout":2,"root":{"kind":"panel"}})", "version"},
        {"no root", R"({"layout":1})", "root"},
        {"root not object", R"({"layout":1,"root":[]})", "root"},
        {"no kind", R"({"layout":1,"root":{"name":"a"}})", "kind"},
        {"unknown kind", R"({"layout":1,"root":{"kind":"wheel"}})", "wheel"},
        {"unknown key", R"({"layout":1,"root":{"kind":"panel","postion":[1,2]}})", "postion"},
        {"key of another kind", R"({"layout":1,"root":{"kind":"image","normal":"a.png"}})", "normal"},
        {"wrong type", R"({"layout":1,"root":{"kind":"panel","visible":"yes"}})", "visible"},
        {"short pair", R"({"layout":1,"root":{"kind":"panel","position":[1]}})", "position"},
        {"out of range", R"({"layout":1,"root":{"kind":"panel","position":[1e9,0]}})", "range"},
        {"negative size", R"({"layout":1,"root":{"kind":"panel","size":[-1,5]}})", "range"},
        {"opacity", R"({"layout":1,"root":{"kind":"panel","opacity":300}})", "opacity"},
        {"tag not integer", R"({"layout":1,"root":{"kind":"panel","tag":1.5}})", "tag"},
        {"long string", R"({"layout":1,"root":{"kind":"panel","name":")" + std::string(2000, 'x') + "\"}}", "long"},
        {"atlas without cell", R"({"layout":1,"root":{"kind":"atlas","text":"1"}})", "cell"},
        {"page not a panel", R"({"layout":1,"root":{"kind":"pages","children":[{"kind":"button"}]}})", "page"},
        {"bad direction", R"({"layout":1,"root":{"kind":"scroll","direction":"up"}})", "direction"},
        {"too deep", deep(40), "deep"},
        {"far too deep", std::string(100000, '['), "not valid JSON"},
        {"too many widgets", many(5000), "too many"},
        {"track of no widget",
         ok.substr(0, ok.size() - 1) + R"(,"animations":[{"name":"x","tracks":[{"widget":"b","keys":[]}]}]})", "\"b\""},
        {"duplicate animation",
         ok.substr(0, ok.size() - 1) + R"(,"animations":[{"name":"x"},{"name":"x"}]})", "duplicate"},
        {"frames not increasing",
         ok.substr(0, ok.size() - 1) +
             R"(,"animations":[{"name":"x","tracks":[{"widget":"a","keys":[{"frame":5},{"frame":5}]}]}]})",
         "increase"},
        {"fps zero", ok.substr(0, ok.size() - 1) + R"(,"animations":[{"name":"x","fps":0}]})", "fps"},
        {"empty", "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        log::Capture logs;
        Layout l = parseLayout(c.text, "case.json");
        EXPECT_FALSE(l) << c.what;
        auto lines = logs.lines();
        // An assertion and not an expectation, since the next line indexes the first entry. It
        // ends the whole test, so later cases do not run after a wrong count.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        const std::string& line = lines[0];
        // rfind with start position 0 matches only at the beginning, which makes this a prefix
        // test. The name in it is the second argument given to parseLayout.
        EXPECT_EQ(line.rfind("layout: case.json: ", 0), 0u) << c.what << ": " << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
    }
    // The same limits leave room for what they allow.
    log::Capture logs;
    // Together with the refused deep(40) and many(5000), these two bracket the limits: 31 nested
    // panels and 4001 widgets must pass, 41 and 5001 must not.
    EXPECT_TRUE(parseLayout(deep(30), "deep.json"));
    EXPECT_TRUE(parseLayout(many(4000), "many.json"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(LayoutReaderTest, FilesThatCannotBeReadGiveOneLineAndNoLayer) {
    struct Case {
        const char* file;
        // "refused" is expected for paths that lead out of the asset root, by a parent step or by
        // being absolute; "missing" is for a path inside it with no file.
        const char* says;
    } cases[] = {
        {"layouts/none.json", "missing"},
        {"../outside.json", "refused"},
        {"/etc/passwd", "refused"},
        {"layouts/broken.json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        log::Capture logs;
        EXPECT_FALSE(GuiLayer::createFromLayout(c.file)) << c.file;
        // The second attempt goes through a layer that already exists. A failed addLayout must
        // return null and leave that layer without children.
        auto gui = GuiLayer::create();
        EXPECT_EQ(gui->addLayout(c.file), nullptr);
        EXPECT_EQ(gui->childCount(), 0u);
        auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 2u) << c.file; // one per attempt
        EXPECT_NE(lines[0].find(std::string("layout: ") + c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

// A missing picture is an asset problem, not a layout fault: the layout
// loads, the widget draws nothing, and only the picture is reported.
TEST_F(LayoutReaderTest, PicturesComeFromFramesOrFilesAndMayBeMissing) {
    auto tex = textures().get("pictures/icon.png");
    ASSERT_TRUE(tex);
    // Registered before parsing so that the button can find the frame by name. The untrimmed size
    // 24 x 12 differs from the 20 x 10 rectangle on purpose of the check below, which could not
    // otherwise tell which of the two the button took.
    spriteFrames().addSpriteFrame(make<SpriteFrame>(tex, Rect(0, 0, 20, 10), false, Vec2{}, Size(24, 12)),
                                  "framed.png");
    log::Capture logs;
    Layout l = parseLayout(R"({"layout":1,"root":{"kind":"panel","children":[
        {"kind":"button","name":"b","normal":"framed.png"},
        {"kind":"image","name":"i","picture":"pictures/icon.png","size":[64,64]},
        {"kind":"image","name":"gone","picture":"pictures/gone.png"}]}})",
                           "pictures.json");
    ASSERT_TRUE(l);
    // One line for three pictures: the frame name and the file path both resolved, and the missing
    // one was reported once.
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("pictures/gone.png"));
    auto* b = dynamic_cast<Button*>(l.root->findWidget("b"));
    auto* i = dynamic_cast<ImageView*>(l.root->findWidget("i"));
    auto* gone = dynamic_cast<ImageView*>(l.root->findWidget("gone"));
    // dynamic_cast passes null through, so this catches a widget that was not found as well as one
    // of the wrong kind.
    ASSERT_TRUE(b && i && gone);
    EXPECT_EQ(b->contentSize(), Size(24, 12));  // the frame's untrimmed size
    EXPECT_EQ(i->contentSize(), Size(64, 64));  // a given size wins
    i->setPicture("framed.png");
    EXPECT_EQ(i->contentSize(), Size(64, 64));  // and is kept
    EXPECT_EQ(gone->contentSize(), Size(0, 0));
    // The widget does not keep the name of a picture that failed to load.
    EXPECT_EQ(gone->picture(), "");
}

} // namespace
