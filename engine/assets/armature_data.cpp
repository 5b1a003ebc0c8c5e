/*
 * Reads an armature JSON text into an ArmatureData, checking each field before it is used. parse
 * goes from the header to the picture list and then to the movements, since a movement's frame
 * numbers are checked against the pictures already read. The first bad field ends the parse with a
 * message and a null result, so a caller never gets a half-filled object. Movements are looked up
 * by name afterwards, and parse uses the same lookup to refuse duplicates.
 */
#include "engine/assets/armature_data.h"

#include <json/json.h>

#include <memory>

namespace engine {
namespace {

constexpr int kMaxPictures = 256;
constexpr int kMaxFrames = 4096;

// Returns false for convenience; parse ignores that and returns null itself. A null error pointer
// just loses the message.
bool fail(std::string* error, const std::string& file, const std::string& what) {
    if (error) *error = file + ": " + what;
    return false;
}

bool readPair(const Json::Value& v, float lo, float hi, float& a, float& b) {
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) return false;
    double x = v[0].asDouble(), y = v[1].asDouble();
    // Written as a negated "in range" test so that NaN is refused too. The check is done on the
    // doubles, before they are narrowed to float.
    if (!(x >= lo && x <= hi && y >= lo && y <= hi)) return false;
    // The outputs are written only when both numbers pass, so a failed call leaves them as they
    // were.
    a = static_cast<float>(x);
    b = static_cast<float>(y);
    return true;
}

} // namespace

RefPtr<ArmatureData> ArmatureData::parse(const std::string& text, const std::string& file, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Bounds the nesting depth, so a deeply nested text ends in an exception, caught below, rather
    // than in exhausting the call stack.
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value doc;
    std::string why;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &doc, &why);
    } catch (const std::exception& e) {
        // The reader throws past its nesting limit (stackLimit).
        why = e.what();
    }
    if (!parsed) {
        fail(error, file, "not JSON: " + why);
        return nullptr;
    }
    // isObject must come first: looking up a key in a JSON value of another kind is an error in
    // the library. The same order is used for each movement below.
    if (!doc.isObject() || !doc["armature"].isInt() || doc["armature"].asInt() != 1) {
        fail(error, file, "\"armature\" must be 1");
        return nullptr;
    }
    auto data = make<ArmatureData>();
    if (!doc["name"].isString() || doc["name"].asString().empty()) {
        fail(error, file, "\"name\" must be a text");
        return nullptr;
    }
    data->name_ = doc["name"].asString();
    if (!readPair(doc["size"], 1, 16384, data->size_.width, data->size_.height)) {
        fail(error, file, "\"size\" must be [width, height] of 1..16384");
        return nullptr;
    }
    // Optional: without the key the anchor stays at its default of 0.5, 0.5. A key that is present
    // but malformed fails the whole file.
    if (doc.isMember("anchor") && !readPair(doc["anchor"], 0, 1, data->anchor_.x, data->anchor_.y)) {
        fail(error, file, "\"anchor\" must be [x, y] of 0..1");
        return nullptr;
    }
    const Json::Value& pictures = doc["frames"];
    if (!pictures.isArray() || pictures.empty() || pictures.size() > kMaxPictures) {
        fail(error, file, "\"frames\" must list 1.." + std::to_string(kMaxPictures) + " pictures");
        return nullptr;
    }
    for (Json::ArrayIndex i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].isString() || pictures[i].asString().empty()) {
            fail(error, file, "frames[" + std::to_string(i) + "] must be a picture name");
            return nullptr;
        }
        data->pictures_.push_back(pictures[i].asString());
    }
    const Json::Value& movements = doc["movements"];
    if (!movements.isArray() || movements.empty()) {
        fail(error, file, "\"movements\" must list at least one movement");
        return nullptr;
    }
    for (Json::ArrayIndex m = 0; m < movements.size(); ++m) {
        const Json::Value& mv = movements[m];
        const std::string at = "movements[" + std::to_string(m) + "]";
        if (!mv.isObject() || !mv["name"].isString() || mv["name"].asString().empty()) {
            fail(error, file, at + " needs a \"name\"");
            return nullptr;
        }
        ArmatureMovement out;
        out.name = mv["name"].asString();
        const Json::Value& frames = mv["frames"];
        if (!frames.isArray() || frames.empty() || frames.size() > kMaxFrames) {
            fail(error, file, at + ".frames must list 1.." + std::to_string(kMaxFrames) + " frame numbers");
            return nullptr;
        }
        for (Json::ArrayIndex i = 0; i < frames.size(); ++i) {
            // Frame numbers count from 0, so with 3 pictures 0, 1 and 2 are accepted and 3 is
            // refused. Players can index pictures() without checking again.
            if (!frames[i].isInt() || frames[i].asInt() < 0 || frames[i].asInt() >= static_cast<int>(data->pictures_.size())) {
                fail(error, file, at + ".frames[" + std::to_string(i) + "] is not a number of \"frames\"");
                return nullptr;
            }
            out.frames.push_back(frames[i].asInt());
        }
        if (mv.isMember("delay")) {
            // A delay of 0 is refused, so each frame has a real duration. The negated form also
            // turns away NaN.
            if (!mv["delay"].isNumeric() || !(mv["delay"].asDouble() > 0 && mv["delay"].asDouble() <= 60)) {
                fail(error, file, at + ".delay must be seconds above 0 (at most 60)");
                return nullptr;
            }
            out.delay = static_cast<float>(mv["delay"].asDouble());
        }
        if (mv.isMember("loop")) {
            if (!mv["loop"].isBool()) {
                fail(error, file, at + ".loop must be true or false");
                return nullptr;
            }
            out.loop = mv["loop"].asBool();
        }
        // Checked before the push, so the movement cannot find itself. Without this a second one
        // of the same name could never be reached, as movement() returns the first match.
        if (data->movement(out.name)) {
            fail(error, file, at + ": a second movement \"" + out.name + "\"");
            return nullptr;
        }
        data->movements_.push_back(std::move(out));
    }
    return data;
}

const ArmatureMovement* ArmatureData::movement(const std::string& name) const {
    // The result points into this object's own list, so it is valid only while the ArmatureData is
    // alive.
    for (const auto& m : movements_)
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace engine
