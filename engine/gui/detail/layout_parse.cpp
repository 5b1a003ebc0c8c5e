// Layout JSON -> LayoutDesc. Every rule of LAYOUT_FORMAT.md is checked here;
// the first fault ends the parse with a message naming where it is
// ("root.children[2].size: ..."). Faults travel as a local exception that
// never leaves this file.
#include <json/json.h>

#include <cmath>
#include <memory>
#include <set>
#include <unordered_set>

#include "engine/gui/detail/layout_desc.h"

namespace engine::detail {

namespace {

// Carries a finished message from any depth of the parse up to parseLayoutDesc. It does not derive
// from std::exception, so the two catch clauses there stay distinct and a fault of the format is
// not reported as invalid JSON.
struct Fault {
    std::string message;
};

// Walks one document and builds its description, recursing through widgets and then animations.
// Use a new object for each document: the widget count and the set of names grow during the parse
// and are never reset.
class Parser {
public:
    LayoutDesc document(const Json::Value& doc);

private:
    // Being noreturn, it lets a check stand as a plain guard before the code that relies on it. An
    // empty path, used for faults of the document as a whole, leaves out the "path: " prefix.
    [[noreturn]] void fail(const std::string& path, const std::string& what) {
        throw Fault{path.empty() ? what : path + ": " + what};
    }

    // ---- typed values ---------------------------------------------------------
    double number(const Json::Value& v, const std::string& path, double lo = -kMaxCoordinate,
                  double hi = kMaxCoordinate) {
        // true and false are refused explicitly, so they cannot pass as 1 and 0.
        if (!v.isNumeric() || v.isBool()) fail(path, "must be a number");
        double d = v.asDouble();
        // NaN compares false with both bounds, so the range test alone would let it through.
        if (!std::isfinite(d) || d < lo || d > hi) fail(path, "number out of range");
        return d;
    }
    int integer(const Json::Value& v, const std::string& path, int lo, int hi) {
        // isInt tests the value and not the spelling: 3.0 passes, 3.5 and anything outside the
        // range of int do not. That makes asInt below lossless.
        if (!v.isInt() || v.isBool()) fail(path, "must be an integer");
        int i = v.asInt();
        if (i < lo || i > hi) fail(path, "integer out of range");
        return i;
    }
    bool boolean(const Json::Value& v, const std::string& path) {
        if (!v.isBool()) fail(path, "must be true or false");
        return v.asBool();
    }
    std::string string(const Json::Value& v, const std::string& path) {
        if (!v.isString()) fail(path, "must be a string");
        std::string s = v.asString();
        // The limit counts bytes, not characters.
        if (s.size() > kMaxString) fail(path, "string too long");
        return s;
    }
    // [a, b] of numbers.
    Vec2 pair(const Json::Value& v, const std::string& path, double lo = -kMaxCoordinate,
              double hi = kMaxCoordinate) {
        if (!v.isArray() || v.size() != 2) fail(path, "must be an array of two numbers");
        // Both bounds apply to each element, and the check is made on the double before it is
        // narrowed to float. A fault names the element, as in "root.position[1]".
        return {static_cast<float>(number(v[0u], path + "[0]", lo, hi)),
                static_cast<float>(number(v[1u], path + "[1]", lo, hi))};
    }
    Size size(const Json::Value& v, const std::string& path) {
        // A size may be zero but not negative; a caller that needs more than zero has to test for
        // it.
        Vec2 p = pair(v, path, 0, kMaxCoordinate);
        return {p.x, p.y};
    }
    // A single number scales both axes alike, so 2 gives the same result as [2, 2]. Negative
    // factors are accepted.
    Vec2 scale(const Json::Value& v, const std::string& path) {
        if (v.isArray()) return pair(v, path);
        auto s = static_cast<float>(number(v, path));
        return {s, s};
    }
    Color3 color3(const Json::Value& v, const std::string& path) {
        if (!v.isArray() || v.size() != 3) fail(path, "must be [r, g, b]");
        // The range check comes before the cast, so the narrowing to a byte cannot wrap: 256 is a
        // fault, not 0. The braces below evaluate left to right, so the first bad channel is the
        // one reported.
        auto c = [&](unsigned i) {
            return static_cast<uint8_t>(integer(v[i], path + "[" + std::to_string(i) + "]", 0, 255));
        };
        return {c(0), c(1), c(2)};
    }
    Color4 color4(const Json::Value& v, const std::string& path) {
        if (!v.isArray() || v.size() != 4) fail(path, "must be [r, g, b, a]");
        auto c = [&](unsigned i) {
            return static_cast<uint8_t>(integer(v[i], path + "[" + std::to_string(i) + "]", 0, 255));
        };
        return {c(0), c(1), c(2), c(3)};
    }
    // Hands back its own argument, so a check can be used inside an expression. The reference
    // stays valid only as long as the caller's document.
    const Json::Value& object(const Json::Value& v, const std::string& path) {
        if (!v.isObject()) fail(path, "must be an object");
        return v;
    }
    const Json::Value& array(const Json::Value& v, const std::string& path) {
        if (!v.isArray()) fail(path, "must be an array");
        return v;
    }

    WidgetDesc widget(const Json::Value& v, const std::string& path, int depth);
    void widgetKey(WidgetDesc& w, const std::string& key, const Json::Value& v, const std::string& path, int depth);
    LayoutAnimation animation(const Json::Value& v, const std::string& path);
    LayoutTrack track(const Json::Value& v, const std::string& path);
    LayoutKey keyFrame(const Json::Value& v, const std::string& path);

    // Widgets met so far in the whole tree, not in one branch.
    size_t widgets_ = 0;
    // Non-empty names of the parsed widgets. widget() fills it and track() looks names up in it,
    // so the tree has to be complete before the first animation is read.
    std::unordered_set<std::string> names_;
};

// Keys that start with an underscore are skipped at every level with their values unchecked, so
// they can hold notes. An empty key is not ignored and ends up as an unknown key.
bool ignoredKey(const std::string& key) { return !key.empty() && key[0] == '_'; }

struct KindName {
    const char* name;
    WidgetKind kind;
};
// Names are matched exactly, case included. A new kind needs a row here and also a case in
// kindHasKey.
constexpr KindName kKinds[] = {
    {"panel", WidgetKind::Panel},   {"button", WidgetKind::Button},         {"image", WidgetKind::Image},
    {"text", WidgetKind::Text},     {"atlas", WidgetKind::Atlas},           {"loadingbar", WidgetKind::LoadingBar},
    {"slider", WidgetKind::Slider}, {"scroll", WidgetKind::Scroll},         {"pages", WidgetKind::Pages},
};

// The keys each kind adds to the common ones.
bool kindHasKey(WidgetKind k, const std::string& key) {
    using K = WidgetKind;
    static const std::set<std::string> panel{"picture", "background"};
    static const std::set<std::string> button{"normal", "pressed", "disabled", "title", "font", "fontSize", "titleColor"};
    static const std::set<std::string> image{"picture"};
    static const std::set<std::string> text{"text", "font", "fontSize", "box", "align"};
    static const std::set<std::string> atlas{"text", "picture", "cell", "first"};
    static const std::set<std::string> bar{"picture", "percent", "direction"};
    static const std::set<std::string> slider{"track", "progress", "thumb", "percent"};
    static const std::set<std::string> scroll{"inner", "direction", "bounce", "clip", "picture", "background"};
    static const std::set<std::string> pages{"clip", "picture", "background"};
    // Stays null unless a case below sets it, and is dereferenced right after the switch, so the
    // switch must cover every kind that kKinds can produce.
    const std::set<std::string>* keys = nullptr;
    switch (k) {
    case K::Panel: keys = &panel; break;
    case K::Button: keys = &button; break;
    case K::Image: keys = &image; break;
    case K::Text: keys = &text; break;
    case K::Atlas: keys = &atlas; break;
    case K::LoadingBar: keys = &bar; break;
    case K::Slider: keys = &slider; break;
    case K::Scroll: keys = &scroll; break;
    case K::Pages: keys = &pages; break;
    }
    return keys->count(key) != 0;
}

LayoutDesc Parser::document(const Json::Value& doc) {
    object(doc, "");
    LayoutDesc d;
    // Tested first because indexing a missing member yields a null value, which would be reported
    // as "must be an integer" instead of as missing.
    if (!doc.isMember("layout")) fail("", "no \"layout\" version");
    if (integer(doc["layout"], "layout", 0, 1000) != 1) fail("layout", "unknown version (expected 1)");
    if (!doc.isMember("root")) fail("", "no \"root\" widget");
    // The library iterates an object in key order, so "animations" comes before "root" here
    // wherever they stand in the file. That is why the walk only accepts the key and leaves the
    // reading for later.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string key = it.name();
        const Json::Value& v = *it;
        if (ignoredKey(key) || key == "layout") continue;
        if (key == "size") d.size = size(v, key);
        else if (key == "root") d.root = widget(v, key, 1);
        else if (key == "animations") {
            // Checked after the tree: tracks name its widgets.
        } else fail("", "unknown key \"" + key + "\"");
    }
    if (doc.isMember("animations")) {
        const Json::Value& list = array(doc["animations"], "animations");
        if (list.size() > kMaxAnimations) fail("animations", "too many animations");
        // Names have to be unique within a layout because the layer stores animations by name,
        // where a later one would replace an earlier one. The empty name counts too, so it can be
        // used once.
        std::set<std::string> seen;
        for (unsigned i = 0; i < list.size(); ++i) {
            std::string path = "animations[" + std::to_string(i) + "]";
            LayoutAnimation a = animation(list[i], path);
            if (!seen.insert(a.name).second) fail(path, "duplicate animation name \"" + a.name + "\"");
            d.animations.push_back(std::move(a));
        }
    }
    return d;
}

// Checks one widget and, through widgetKey, everything below it. The kind is settled first, then
// the keys are applied one by one, and last come the rules that need the finished widget.
WidgetDesc Parser::widget(const Json::Value& v, const std::string& path, int depth) {
    object(v, path);
    // The root has depth 1, so exactly kMaxDepth levels are accepted. Testing before the children
    // are read also bounds the recursion of widget() and widgetKey().
    if (depth > kMaxDepth) fail(path, "widgets nested too deep");
    // Counts this widget before its children, so an oversized tree is refused at the first widget
    // past the limit instead of after it has been built.
    if (++widgets_ > kMaxWidgets) fail(path, "too many widgets");
    WidgetDesc w;
    if (!v.isMember("kind")) fail(path, "no \"kind\"");
    // Read ahead of the walk because widgetKey judges the other keys by w.kind, and keys such as
    // "cell" or "box" come before "kind" in iteration order.
    std::string kind = string(v["kind"], path + ".kind");
    bool known = false;
    for (const auto& k : kKinds)
        if (kind == k.name) {
            w.kind = k.kind;
            known = true;
        }
    if (!known) fail(path + ".kind", "unknown kind \"" + kind + "\"");
    // A loading bar without "percent" is full. This has to precede the walk, or it would overwrite
    // a value given in the layout.
    if (w.kind == WidgetKind::LoadingBar) w.percent = 100;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = it.name();
        if (ignoredKey(key) || key == "kind") continue;
        widgetKey(w, key, *it, path + "." + key, depth);
    }
    // Checked after the walk so that a missing "cell" can be noticed as well as a bad one. [0, 8]
    // is a valid size on its own and is refused only here.
    if (w.kind == WidgetKind::Atlas && !(w.cell.width > 0 && w.cell.height > 0))
        fail(path, "an atlas needs a \"cell\" size above 0");
    // The kind of a child is known only once it has been parsed, so a fault inside a page is
    // reported before the page's own wrong kind.
    if (w.kind == WidgetKind::Pages)
        for (size_t i = 0; i < w.children.size(); ++i)
            if (w.children[i].kind != WidgetKind::Panel)
                fail(path + ".children[" + std::to_string(i) + "]", "a page must be a panel");
    // Unnamed widgets are left out, so a track cannot refer to one by an empty name. Two widgets
    // may share a name: the set absorbs the second without a fault.
    if (!w.name.empty()) names_.insert(w.name);
    return w;
}

// Applies one key to w, whose kind must already be set. Common keys are taken first; the rest must
// pass kindHasKey before their branch is reached. A new key for a kind therefore needs both an
// entry in that kind's set and a branch here, otherwise it is refused as unknown.
void Parser::widgetKey(WidgetDesc& w, const std::string& key, const Json::Value& v, const std::string& path,
                       int depth) {
    using K = WidgetKind;
    // Common keys.
    if (key == "name") w.name = string(v, path);
    else if (key == "tag") w.tag = integer(v, path, INT32_MIN, INT32_MAX);
    else if (key == "z") w.z = integer(v, path, INT32_MIN, INT32_MAX);
    else if (key == "position") w.position = pair(v, path);
    else if (key == "anchor") w.anchor = pair(v, path);
    else if (key == "size") w.size = size(v, path);
    else if (key == "scale") w.scale = scale(v, path);
    else if (key == "rotation") w.rotation = static_cast<float>(number(v, path));
    else if (key == "opacity") w.opacity = integer(v, path, 0, 255);
    else if (key == "color") w.color = color3(v, path);
    else if (key == "visible") w.visible = boolean(v, path);
    else if (key == "enabled") w.enabled = boolean(v, path);
    else if (key == "bright") w.bright = boolean(v, path);
    else if (key == "touchable") w.touchable = boolean(v, path);
    else if (key == "children") {
        // path already ends in the key, so the third child of the root is reported as
        // "root.children[2]".
        const Json::Value& list = array(v, path);
        for (unsigned i = 0; i < list.size(); ++i)
            w.children.push_back(widget(list[i], path + "[" + std::to_string(i) + "]", depth + 1));
    } else if (!kindHasKey(w.kind, key)) {
        fail(path, "unknown key for this kind");
    }
    // Keys of a kind.
    else if (key == "picture") w.picture = string(v, path);
    else if (key == "normal") w.normal = string(v, path);
    else if (key == "pressed") w.pressed = string(v, path);
    else if (key == "disabled") w.disabled = string(v, path);
    else if (key == "track") w.track = string(v, path);
    else if (key == "progress") w.progress = string(v, path);
    else if (key == "thumb") w.thumb = string(v, path);
    else if (key == "background") w.background = color4(v, path);
    else if (key == "text") w.text = string(v, path);
    else if (key == "font") w.font = string(v, path);
    else if (key == "title") w.title = string(v, path);
    else if (key == "fontSize") {
        w.fontSize = static_cast<float>(number(v, path, 0, 1000));
        // The lower bound of number() includes 0, so zero is refused here. The test is made on the
        // float, which also catches a tiny value such as 1e-50 that becomes 0 when narrowed.
        if (!(w.fontSize > 0)) fail(path, "must be above 0");
    } else if (key == "titleColor") w.titleColor = color3(v, path);
    else if (key == "box") w.box = size(v, path);
    else if (key == "align") {
        std::string a = string(v, path);
        if (a == "left") w.align = TextAlign::Left;
        else if (a == "center") w.align = TextAlign::Center;
        else if (a == "right") w.align = TextAlign::Right;
        else fail(path, "must be left, center or right");
    } else if (key == "cell") w.cell = size(v, path);
    else if (key == "first") {
        std::string f = string(v, path);
        // Counts bytes, so a character that takes several bytes in UTF-8, such as an accented
        // letter, is refused.
        if (f.size() != 1) fail(path, "must be one character");
        w.first = f[0];
    } else if (key == "percent") {
        // Values outside 0 to 100 are clamped instead of refused: 130 becomes 100 and -5 becomes
        // 0. Only numbers beyond the coordinate limit are faults.
        double p = number(v, path);
        w.percent = static_cast<float>(p < 0 ? 0 : p > 100 ? 100 : p);
    } else if (key == "direction" && w.kind == K::LoadingBar) {
        // "direction" has two meanings. A loading bar stores it as a fill side in rightToLeft, so
        // this test on the kind must stay ahead of the general branch.
        std::string d = string(v, path);
        if (d == "leftToRight") w.rightToLeft = false;
        else if (d == "rightToLeft") w.rightToLeft = true;
        else fail(path, "must be leftToRight or rightToLeft");
    } else if (key == "direction") {
        // kindHasKey lets "direction" through for loading bars and scroll views only, so what
        // arrives here is a scroll view.
        std::string d = string(v, path);
        if (d == "vertical") w.direction = ScrollDirection::Vertical;
        else if (d == "horizontal") w.direction = ScrollDirection::Horizontal;
        else if (d == "both") w.direction = ScrollDirection::Both;
        else fail(path, "must be vertical, horizontal or both");
    } else if (key == "inner") w.inner = size(v, path);
    else if (key == "bounce") w.bounce = boolean(v, path);
    else if (key == "clip") w.clip = boolean(v, path);
    else fail(path, "unknown key for this kind");
}

// Reads one animation; its tracks are resolved against the names of the finished tree. Only "name"
// is required: without "tracks" the animation is accepted with none, and other missing keys keep
// the defaults of LayoutAnimation.
LayoutAnimation Parser::animation(const Json::Value& v, const std::string& path) {
    object(v, path);
    LayoutAnimation a;
    if (!v.isMember("name")) fail(path, "no \"name\"");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = it.name();
        const Json::Value& x = *it;
        std::string p = path + "." + key;
        if (ignoredKey(key)) continue;
        if (key == "name") a.name = string(x, p);
        else if (key == "fps") {
            a.fps = static_cast<float>(number(x, p, 0, kMaxFps));
            // Zero passes the range check above and is refused here, as is a rate too small to
            // survive the narrowing to float.
            if (!(a.fps > 0)) fail(p, "must be above 0");
        } else if (key == "loop") a.loop = boolean(x, p);
        else if (key == "tracks") {
            const Json::Value& list = array(x, p);
            if (list.size() > kMaxTracks) fail(p, "too many tracks");
            for (unsigned i = 0; i < list.size(); ++i) a.tracks.push_back(track(list[i], p + "[" + std::to_string(i) + "]"));
        } else fail(p, "unknown key");
    }
    return a;
}

LayoutTrack Parser::track(const Json::Value& v, const std::string& path) {
    object(v, path);
    LayoutTrack t;
    if (!v.isMember("widget")) fail(path, "no \"widget\"");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = it.name();
        const Json::Value& x = *it;
        std::string p = path + "." + key;
        if (ignoredKey(key)) continue;
        if (key == "widget") {
            t.widget = string(x, p);
            // The lookup relies on document() having parsed the root already. A misspelt widget is
            // thus a load error instead of a track that silently does nothing.
            if (!names_.count(t.widget)) fail(p, "no widget named \"" + t.widget + "\" in the layout");
        } else if (key == "keys") {
            const Json::Value& list = array(x, p);
            if (list.size() > kMaxKeys) fail(p, "too many keys");
            for (unsigned i = 0; i < list.size(); ++i) {
                std::string kp = p + "[" + std::to_string(i) + "]";
                LayoutKey k = keyFrame(list[i], kp);
                // Frames must be strictly increasing and are never sorted: 0, 10, 10 fails at
                // keys[2]. The first key has no predecessor, so a track may start later than frame
                // 0.
                if (!t.keys.empty() && k.frame <= t.keys.back().frame) fail(kp, "frames must increase");
                t.keys.push_back(k);
            }
        } else fail(p, "unknown key");
    }
    return t;
}

// Only "frame" is required. A property the key leaves out keeps the default of LayoutKey.
LayoutKey Parser::keyFrame(const Json::Value& v, const std::string& path) {
    object(v, path);
    LayoutKey k;
    if (!v.isMember("frame")) fail(path, "no \"frame\"");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = it.name();
        const Json::Value& x = *it;
        std::string p = path + "." + key;
        if (ignoredKey(key)) continue;
        if (key == "frame") k.frame = integer(x, p, 0, kMaxFrame);
        else if (key == "position") k.position = pair(x, p);
        else if (key == "scale") k.scale = scale(x, p);
        else if (key == "rotation") k.rotation = static_cast<float>(number(x, p));
        else if (key == "opacity") k.opacity = integer(x, p, 0, 255);
        else if (key == "visible") k.visible = boolean(x, p);
        else fail(p, "unknown key");
    }
    return k;
}

// The reader's report ("* Line 3, Column 7\n  Missing ',' ...") on one short line.
std::string oneLine(const std::string& report) {
    std::string out;
    for (char c : report) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        // Drops only the leading marker; the space after it goes too, since out is still empty.
        // Later asterisks are kept.
        if (c == '*' && out.empty()) continue;
        out += c;
        if (out.size() >= 200) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

// Sets error only on failure; on success it keeps whatever the caller had in it.
std::optional<LayoutDesc> parseLayoutDesc(std::string_view json, std::string& error) {
    if (json.size() > kMaxLayoutBytes) {
        error = "file too large";
        return std::nullopt;
    }
    Json::CharReaderBuilder builder;
    // Has to run before stackLimit is set below, because strict mode writes a stackLimit of its
    // own. It also refuses comments, repeated keys and text after the root value.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Well past the widget depth limit (two levels per widget), so that the
    // parser's own message names a layout that is too deep; far deeper input
    // is refused by the reader itself.
    builder["stackLimit"] = 4 * kMaxDepth + 32;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value doc;
    std::string errs;
    // Covers the reader as well as the Parser: a syntax error makes parse() return false, but
    // nesting beyond stackLimit is thrown as an exception and is handled by the second catch.
    try {
        if (!reader->parse(json.data(), json.data() + json.size(), &doc, &errs)) {
            error = "not valid JSON: " + oneLine(errs);
            return std::nullopt;
        }
        Parser parser;
        return parser.document(doc);
    } catch (const Fault& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

} // namespace engine::detail
