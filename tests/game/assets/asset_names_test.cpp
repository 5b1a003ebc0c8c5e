// Every asset name the game's code asks for is in the built asset pack and
// listed in its manifest.
//
// The names are read from the sources under game/: string literals that name
// a file (pictures, sprite frames, sounds, plists, maps, layouts), and the
// animations formed by getAnimateFromType(KIND, "suffix"), by the guards'
// play("suffix") helpers and by animations().get("name") (KIND's prefix comes
// from the game's own animationPrefix; a guard's from the kind its file's
// constructor sets). A literal with %d or %s stands for the manifest names it
// matches. A suffix that reaches getAnimateFromType through a variable (the
// hero's idle loop) is not seen here; the asset builder checks that every
// name the manifest lists is made. The pack is loaded the way a level boot
// loads it: the sprite sheets, then the animation files, through the
// engine's caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/animation_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "game/actors/animations.h"

namespace fs = std::filesystem;

namespace {

enum class Want { File, PictureOrFrame, Animation };

struct Use {
    Want want;
    std::string name; // may hold %d / %s
    std::string where; // "file:line"
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source with comments blanked (newlines kept, so offsets keep their
// line), and its string literals with their offsets.
struct Lexed {
    std::string code;
    std::vector<std::pair<size_t, std::string>> literals;
};

Lexed lex(const std::string& src) {
    Lexed out;
    out.code = src;
    size_t i = 0, n = src.size();
    while (i < n) {
        char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') out.code[i++] = ' ';
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            while (i < n && !(src[i] == '*' && i + 1 < n && src[i + 1] == '/')) {
                if (src[i] != '\n') out.code[i] = ' ';
                ++i;
            }
            if (i < n) out.code[i] = out.code[i + 1] = ' ', i += 2;
        } else if (c == '"' || c == '\'') {
            size_t start = i++;
            std::string text;
            while (i < n && src[i] != c && src[i] != '\n') {
                if (src[i] == '\\' && i + 1 < n) text += src[i++];
                text += src[i++];
            }
            ++i;
            if (c == '"') out.literals.emplace_back(start, text);
        } else {
            ++i;
        }
    }
    return out;
}

int lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// RoleType names of origin.h ("kHero" -> 9).
std::map<std::string, int> roleTypes(const std::string& originHeader) {
    std::map<std::string, int> out;
    static const std::regex entry(R"(\b(k[A-Z]\w*)\s*=\s*(\d+))");
    for (std::sregex_iterator it(originHeader.begin(), originHeader.end(), entry), end; it != end; ++it)
        out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
}

// The kinds whose animations a file's unqualified `type` names: the kind its
// constructor sets, or for the shared guard behaviour the guards that run it.
std::vector<int> kindsOfFile(const fs::path& file, const std::string& code, const std::map<std::string, int>& types) {
    std::string stem = file.stem().string();
    if (stem == "e_enemy" || stem == "e_enemy_logic") return {types.at("kCook"), types.at("kButcher"), types.at("kScarecrow")};
    static const std::regex sets(R"(\btype\s*=\s*(k[A-Z]\w*)\s*;)");
    std::smatch m;
    if (std::regex_search(code, m, sets) && types.count(m[1])) return {types.at(m[1])};
    return {};
}

// The names a source file asks for.
std::vector<Use> namesIn(const fs::path& file, const std::string& src, const std::map<std::string, int>& types,
                         std::vector<std::string>& unknown) {
    std::vector<Use> uses;
    Lexed lx = lex(src);
    const std::string shown = file.is_absolute() ? file.lexically_relative(TOVEL_SOURCE_DIR).string() : file.string();
    auto where = [&](size_t at) { return shown + ":" + std::to_string(lineAt(src, at)); };

    static const std::regex fileName(R"(^[A-Za-z0-9_%][A-Za-z0-9_./%-]*\.(png|plist|mp3|wav|ogg|fnt|tmx|ExportJson|json|xml)$)");
    for (const auto& [at, text] : lx.literals) {
        std::smatch m;
        if (std::regex_match(text, m, fileName))
            uses.push_back({m[1] == "png" ? Want::PictureOrFrame : Want::File, text, where(at)});
    }

    // getAnimateFromType(KIND, ...): every literal among its arguments is a
    // suffix (a conditional may pick one of several).
    static const std::regex call(R"(\bgetAnimateFromType\s*\(\s*(\w+)\s*,)");
    for (std::sregex_iterator it(lx.code.begin(), lx.code.end(), call), end; it != end; ++it) {
        size_t open = static_cast<size_t>(it->position(0)) + it->str(0).find('(');
        size_t close = open;
        for (int depth = 0; close < lx.code.size(); ++close) {
            if (lx.code[close] == '(') ++depth;
            if (lx.code[close] == ')' && --depth == 0) break;
        }
        std::string kind = (*it)[1];
        std::vector<int> kinds;
        if (types.count(kind)) kinds = {types.at(kind)};
        else if (kind == "type") kinds = kindsOfFile(file, lx.code, types);
        for (const auto& [at, text] : lx.literals) {
            if (at <= open || at >= close) continue;
            if (kinds.empty()) unknown.push_back(where(at) + ": the kind of getAnimateFromType(" + kind + ", ...)");
            for (int k : kinds) uses.push_back({Want::Animation, std::string(animationPrefix(k)) + text, where(at)});
        }
    }

    // The guards' helpers play / playThen / playForever / hasAnimation("suffix"
    // ...), in the files of a kind (elsewhere a play() is something else).
    static const std::regex helper(R"(\b(play|playThen|playForever|hasAnimation)\s*\(\s*")");
    const std::vector<int> fileKinds = kindsOfFile(file, lx.code, types);
    for (std::sregex_iterator it(lx.code.begin(), lx.code.end(), helper), end; it != end && !fileKinds.empty(); ++it) {
        size_t quote = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
        for (const auto& [at, text] : lx.literals)
            if (at == quote)
                for (int k : fileKinds) uses.push_back({Want::Animation, std::string(animationPrefix(k)) + text, where(at)});
    }
    // The animation cache asked directly: animations().get("name").
    static const std::regex direct(R"(\banimations\(\)\s*\.\s*(get|has)\s*\(\s*")");
    for (std::sregex_iterator it(lx.code.begin(), lx.code.end(), direct), end; it != end; ++it) {
        size_t quote = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
        for (const auto& [at, text] : lx.literals)
            if (at == quote) uses.push_back({Want::Animation, text, where(at)});
    }
    return uses;
}

// The pack's expanded manifest: kind, name, pending.
struct Listed {
    std::string kind, name;
    bool pending;
};

std::vector<Listed> readManifest(const std::string& text) {
    std::vector<Listed> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::istringstream f(line);
        for (std::string p; std::getline(f, p, '\t');) parts.push_back(p);
        if (parts.size() >= 2) out.push_back({parts[0], parts[1], parts.size() > 2 && parts[2] == "pending"});
    }
    return out;
}

// A printf-style name as a pattern: %d digits, %s a word.
std::regex patternOf(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 1 < name.size()) {
            size_t j = i + 1;
            while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
            if (j < name.size() && (name[j] == 'd' || name[j] == 's')) {
                re += name[j] == 'd' ? "[0-9]+" : "[A-Za-z0-9_]+";
                i = j;
                continue;
            }
        }
        if (std::string(".[]()*+?^$|\\{}").find(c) != std::string::npos) re += '\\';
        re += c;
    }
    return std::regex(re);
}

// The pack as the game sees it after a level boot.
class Pack {
public:
    explicit Pack(const std::string& root) {
        engine::files().setAssetRoot(root);
        if (auto text = engine::files().readText("manifest.txt")) manifest = readManifest(*text);
        for (const Listed& l : manifest)
            if (l.kind == "sheet" && !l.pending) engine::spriteFrames().addSpriteSheet(l.name + ".plist", l.name + ".png");
        for (const Listed& l : manifest)
            if (l.kind == "animfile" && !l.pending) engine::animations().addAnimationFile(l.name);
    }
    ~Pack() {
        engine::animations().clear();
        engine::spriteFrames().clear();
    }

    bool resolves(Want want, const std::string& name) const {
        switch (want) {
        case Want::File: return engine::files().exists(name);
        case Want::PictureOrFrame: return engine::spriteFrames().has(name) || engine::files().exists(name);
        case Want::Animation: return engine::animations().has(name);
        }
        return false;
    }

    bool listed(const std::string& name) const {
        for (const Listed& l : manifest)
            if (l.name == name) return true;
        return false;
    }

    // "" when the use is satisfied, else what is wrong.
    std::string problem(const Use& u) const {
        if (u.name.find('%') == std::string::npos) {
            if (!resolves(u.want, u.name)) return "not in the pack";
            if (!listed(u.name)) return "in the pack but not listed in assets/manifest.txt";
            return "";
        }
        std::regex re = patternOf(u.name);
        int matches = 0;
        for (const Listed& l : manifest) {
            if (l.pending || !std::regex_match(l.name, re)) continue;
            ++matches;
            if (!resolves(u.want, l.name)) return "the listed name " + l.name + " is not in the pack";
        }
        return matches ? "" : "no name listed in assets/manifest.txt has this form";
    }

    std::vector<Listed> manifest;
};

std::vector<std::string> missing(const Pack& pack, const std::vector<Use>& uses) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Use& u : uses) {
        std::string p = pack.problem(u);
        if (!p.empty() && seen.insert(u.name).second) out.push_back(u.where + ": \"" + u.name + "\": " + p);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

class AssetNames : public ::testing::Test {
protected:
    void SetUp() override {
        types = roleTypes(readFile(fs::path(TOVEL_SOURCE_DIR) / "game/actors/origin.h"));
        ASSERT_GT(types.size(), 40u) << "the RoleType enumeration of game/actors/origin.h was not read";
    }
    std::map<std::string, int> types;
};

TEST_F(AssetNames, EveryNameTheGameAsksForIsInThePack) {
    Pack pack(TOVEL_ASSET_DIR);
    ASSERT_FALSE(pack.manifest.empty()) << "no manifest.txt in " << TOVEL_ASSET_DIR << " (is the pack built?)";

    std::vector<Use> uses;
    std::vector<std::string> unknown;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TOVEL_SOURCE_DIR) / "game")) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        auto found = namesIn(entry.path(), readFile(entry.path()), types, unknown);
        uses.insert(uses.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(unknown.empty()) << "animations whose kind this test cannot tell (teach kindsOfFile the file):\n"
                                 << joined(unknown);

    // The scan sees the names it must (a broken scan would pass vacuously).
    std::set<std::string> names;
    for (const Use& u : uses) names.insert(u.name);
    for (const char* expected : {"rolewait1.png", "music/zhujue_zoulu.wav", "roleclimb", "cookwalk", "butcherpatrol",
                                 "triangleeffect", "dizziness", "%d.tmx"})
        EXPECT_TRUE(names.count(expected)) << "the scan of game/ did not find \"" << expected << "\"";

    std::vector<std::string> bad = missing(pack, uses);
    EXPECT_TRUE(bad.empty()) << bad.size() << " asset names the code asks for do not resolve:\n" << joined(bad);
}

// The same check on a made-up source: every kind of name it asks for that
// the pack lacks is reported, and nothing it has.
TEST_F(AssetNames, NamesThePackLacksAreReported) {
    Pack pack(TOVEL_ASSET_DIR);
    ASSERT_FALSE(pack.manifest.empty());
    const std::string src = R"(
        // "commented.png" is not asked for
        void eCook::x() {
            type = kCook;
            setSpriteFrame("rolewait1.png");
            setSpriteFrame("nosuchframe.png");
            playEffect("music/nosuchsound.mp3");
            auto a = getAnimateFromType(kHero, ok ? "run" : "nosuchrun");
            play("nosuchpeep", 2, 1);
            load("nosuch%dmap.tmx");
            load("%d.tmx");
        })";
    std::vector<std::string> unknown;
    std::vector<Use> uses = namesIn("e_cook.cpp", src, types, unknown);
    EXPECT_TRUE(unknown.empty()) << joined(unknown);
    std::vector<std::string> bad = missing(pack, uses);
    std::string report = joined(bad);
    for (const char* name : {"\"nosuchframe.png\"", "\"music/nosuchsound.mp3\"", "\"rolenosuchrun\"", "\"cooknosuchpeep\"",
                             "\"nosuch%dmap.tmx\""})
        EXPECT_NE(report.find(name), std::string::npos) << name << " not reported:\n" << report;
    EXPECT_EQ(bad.size(), 5u) << report;
}

} // namespace
