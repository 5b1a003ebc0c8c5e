#include "app/host/tap_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/director/director.h"
#include "engine/director/input_queue.h"
#include "engine/director/transition.h"
#include "game/frontend/screen_report.h"
#include "game/overlays/overlay_report.h"

namespace host {
namespace {

std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool parseFrame(std::string_view w, uint64_t& out) {
    if (w.empty() || w.size() > 12) return false;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || v < 1) return false;
    out = v;
    return true;
}

bool parseCoordinate(std::string_view w, float& out) {
    float v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A word from the file as it may be shown in an error line: printable ASCII
// stays, every other byte (control codes, terminal escapes, bytes of a binary
// file) and the quote and backslash become \xNN, and a long word is cut.
std::string shownWord(std::string_view w) {
    constexpr size_t kMostShown = 32;
    std::string out;
    for (size_t i = 0; i < w.size() && i < kMostShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(w[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (w.size() > kMostShown) out += "...";
    return out;
}

bool earlier(const TapEvent& a, const TapEvent& b) {
    return a.section != b.section ? a.section < b.section : a.frame < b.frame;
}

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

TapScript parseTapScript(std::string_view text) {
    TapScript script;
    // A file that is no tap script at all (a picture, a map) would otherwise
    // give a line of complaint per line of the file.
    constexpr size_t kMostErrors = 20;
    size_t unshown = 0;
    auto complain = [&](int line, const std::string& what) {
        if (script.errors.size() < kMostErrors)
            script.errors.push_back(lineError(line, what));
        else
            ++unshown;
    };
    int lineNo = 0, section = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = splitWords(line);
        if (words.empty()) continue;

        TapEvent e;
        e.line = lineNo;
        e.section = section;
        if (!parseFrame(words[0], e.frame)) {
            complain(lineNo, "frame \"" + shownWord(words[0]) + "\" is not a whole number from 1");
            continue;
        }
        if (words.size() == 2 && words[1] == "back") {
            e.kind = TapEvent::Kind::Back;
        } else if (words.size() >= 2 && words[1] == "press") {
            if (words.size() != 3) {
                complain(lineNo, "expected \"FRAME press NAME\"");
                continue;
            }
            e.kind = TapEvent::Kind::Press;
            e.name = std::string(words[2]);
            // A press comes after the lines before it; what follows counts
            // from the press.
            for (const TapEvent& before : script.events)
                if (before.section == section) e.frame = std::max(e.frame, before.frame + 1);
            ++section;
        } else if (words.size() >= 2 && words[1] == "cell") {
            if (words.size() != 3) {
                complain(lineNo, "expected \"FRAME cell TOOL\"");
                continue;
            }
            // A tap on the tool's strip cell, found as a tip's button is: it
            // lapses when the cell is not in view.
            e.kind = TapEvent::Kind::Tip;
            e.name = "cell:" + std::string(words[2]);
        } else if (words.size() >= 2 && words[1] == "tip") {
            if (words.size() != 3) {
                complain(lineNo, "expected \"FRAME tip NAME\"");
                continue;
            }
            e.kind = TapEvent::Kind::Tip;
            e.name = std::string(words[2]);
        } else if (words.size() == 3) {
            if (!parseCoordinate(words[1], e.x) || !parseCoordinate(words[2], e.y)) {
                complain(lineNo, "X and Y must be numbers");
                continue;
            }
        } else {
            complain(lineNo, "expected \"FRAME X Y\", \"FRAME back\", \"FRAME press NAME\" or \"FRAME tip NAME\"");
            continue;
        }
        script.events.push_back(e);
    }
    if (unshown > 0) script.errors.push_back("and " + std::to_string(unshown) + " more lines not understood");
    std::stable_sort(script.events.begin(), script.events.end(), earlier);
    return script;
}

TapScript loadTapScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TapScript script;
        script.errors.push_back("cannot read " + path);
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseTapScript(text.str());
}

std::string formatTapEvent(const TapEvent& e) {
    char buf[96];
    if (e.kind == TapEvent::Kind::Back)
        std::snprintf(buf, sizeof buf, "%llu back", static_cast<unsigned long long>(e.frame));
    else if (e.kind == TapEvent::Kind::Press)
        return std::to_string(e.frame) + " press " + e.name;
    else if (e.kind == TapEvent::Kind::Tip)
        return std::to_string(e.frame) + " tip " + e.name;
    else
        std::snprintf(buf, sizeof buf, "%llu %g %g", static_cast<unsigned long long>(e.frame), e.x, e.y);
    return buf;
}

namespace {

// The front-end screens and their overlays (the shop also over a level)
// first, then the level's overlays.
std::optional<engine::Vec2> buttonPoint(const std::string& name) {
    if (std::optional<engine::Vec2> p = screenButtonPoint(name)) return p;
    return overlayButtonPoint(name);
}

} // namespace

TapPlayer::TapPlayer(std::vector<TapEvent> events) : events_(std::move(events)), finder_(buttonPoint) {
    std::stable_sort(events_.begin(), events_.end(), earlier);
}

bool TapPlayer::settled() const {
    engine::Director& d = engine::director();
    return !d.nextScene() && !dynamic_cast<engine::Transition*>(d.runningScene());
}

const TapEvent* TapPlayer::waitingPress() const {
    if (next_ >= events_.size() || events_[next_].kind != TapEvent::Kind::Press) return nullptr;
    return &events_[next_];
}

void TapPlayer::beforeFrame(uint64_t frame, engine::InputQueue& input) {
    // A button whose tap comes up in this frame still shows until the frame
    // has run: tip lines look for theirs from the next frame on.
    const bool lifting = !up_.empty();
    for (const auto& [id, tap] : up_) input.touchEnded(id, tap.x, tap.y);
    up_.clear();
    int nextId = 0;
    // Tip lines: a tap on their button once it shows. A tip shows once in a
    // data folder's life; one it has seen never comes, and the line lapses.
    for (size_t i = 0; i < tips_.size() && !lifting;) {
        std::optional<engine::Vec2> at = finder_ ? finder_(tips_[i].second.name) : std::nullopt;
        if (at) {
            TapEvent tap = tips_[i].second;
            tap.x = at->x;
            tap.y = at->y;
            input.touchBegan(nextId, tap.x, tap.y);
            up_.emplace_back(nextId, tap);
            ++nextId;
        }
        if (at || frame >= tips_[i].first)
            tips_.erase(tips_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // After a press: its touch came up in the next frame, and the scene it
    // asked for must be showing before the next section's frames count.
    if (pressedAt_ != 0) {
        if (frame < pressedAt_ + 2 || !settled()) return;
        pressedAt_ = 0;
        ++section_;
        base_ = frame - 1;
    }
    while (next_ < events_.size() && events_[next_].section == section_ && base_ + events_[next_].frame <= frame) {
        const TapEvent& e = events_[next_];
        if (e.kind == TapEvent::Kind::Press) {
            std::optional<engine::Vec2> at = finder_ ? finder_(e.name) : std::nullopt;
            if (!at) return; // not showing yet: try again next frame
            ++next_;
            ++delivered_;
            TapEvent tap = e;
            tap.x = at->x;
            tap.y = at->y;
            input.touchBegan(nextId, tap.x, tap.y);
            up_.emplace_back(nextId, tap);
            pressedAt_ = frame;
            return;
        }
        ++next_;
        ++delivered_;
        if (e.kind == TapEvent::Kind::Back) {
            input.backKey();
            continue;
        }
        if (e.kind == TapEvent::Kind::Tip) {
            std::optional<engine::Vec2> at = finder_ && !lifting ? finder_(e.name) : std::nullopt;
            if (!at) {
                tips_.emplace_back(frame + kTipWait, e);
                continue;
            }
            TapEvent tap = e;
            tap.x = at->x;
            tap.y = at->y;
            input.touchBegan(nextId, tap.x, tap.y);
            up_.emplace_back(nextId, tap);
            ++nextId;
            continue;
        }
        input.touchBegan(nextId, e.x, e.y);
        up_.emplace_back(nextId, e);
        ++nextId;
    }
}

void TapPlayer::add(const TapEvent& e) {
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e, earlier);
    events_.insert(at, e);
}

uint64_t TapPlayer::lastFrame() const {
    uint64_t last = 0, base = 0;
    int section = 0;
    for (const TapEvent& e : events_) {
        if (e.section != section) {
            section = e.section;
            base = last; // the press before came up by then
        }
        last = std::max(last, base + (e.kind == TapEvent::Kind::Back ? e.frame : e.frame + 1));
    }
    return last;
}

TapRecorder::TapRecorder(const std::string& path, const std::string& header) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return;
    size_t start = 0;
    while (start <= header.size() && !header.empty()) {
        size_t nl = header.find('\n', start);
        std::string line = header.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::fprintf(file_, "# %s\n", line.c_str());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    std::fflush(file_);
}

TapRecorder::~TapRecorder() {
    if (file_) std::fclose(file_);
}

void TapRecorder::write(const TapEvent& e) {
    if (!file_) return;
    std::fprintf(file_, "%s\n", formatTapEvent(e).c_str());
    std::fflush(file_);
    ++written_;
}

} // namespace host
