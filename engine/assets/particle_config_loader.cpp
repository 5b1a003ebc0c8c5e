/*
 * Builds a particle configuration from a plist dictionary, replacing missing or unusable numbers
 * with defaults instead of rejecting the file. loadParticleConfig parses the asset and hands it to
 * particleConfigFromPlist, which reads each key through number or colour and then resolves and
 * fetches the texture. Only a value that is not a dictionary, or has no maxParticles, makes the
 * conversion fail.
 */
#include "engine/assets/particle_config_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kMaxParticles = 10000; // a file cannot make us allocate more

// Finite and within a range any effect could use; else the fallback.
float number(const PlistValue& d, const char* key, float fallback) {
    const PlistValue* v = d.find(key);
    if (!v) return fallback;
    double x = v->asDouble(fallback);
    // Text such as "nan" or "inf" parses as a double, so the finite test is needed as well as the
    // range.
    if (!std::isfinite(x) || std::fabs(x) > 1e7) return fallback;
    return static_cast<float>(x);
}

ColorF colour(const PlistValue& d, const std::string& prefix, ColorF fallback) {
    // Joins prefix and channel into one key, such as "startColorRed", and limits the result to
    // 0..1. Variances pass through the same limit.
    auto channel = [&](const char* name, float f) { return std::clamp(number(d, (prefix + name).c_str(), f), 0.0f, 1.0f); };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

} // namespace

std::optional<ParticleConfig> particleConfigFromPlist(const PlistValue& d, const std::string& plistName) {
    const char* name = plistName.empty() ? "plist" : plistName.c_str();
    if (!d.isDict() || !d.has("maxParticles")) {
        log::warn("particles: %s: not a particle dictionary (no maxParticles)", name);
        return std::nullopt;
    }
    ParticleConfig c;
    // The key is known to exist, so 100 applies only when its value cannot be read as a number. A
    // value of 50000 becomes 10000 and a negative one becomes 0.
    c.maxParticles = static_cast<int>(std::clamp<int64_t>(d["maxParticles"].asInt(100), 0, kMaxParticles));
    c.duration = number(d, "duration", -1);
    // All negative durations are folded into the single value -1, which is also the default;
    // endSize below is treated the same way.
    if (c.duration < 0) c.duration = -1;
    c.life = std::max(0.0f, number(d, "particleLifespan", 1));
    c.lifeVariance = number(d, "particleLifespanVariance", 0);
    c.angle = number(d, "angle", 90);
    c.angleVariance = number(d, "angleVariance", 0);
    c.speed = number(d, "speed", 0);
    c.speedVariance = number(d, "speedVariance", 0);
    c.gravity = Vec2(number(d, "gravityx", 0), number(d, "gravityy", 0));
    c.radialAccel = number(d, "radialAcceleration", 0);
    c.radialAccelVariance = number(d, "radialAccelVariance", 0);
    c.tangentialAccel = number(d, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = number(d, "tangentialAccelVariance", 0);
    c.startColor = colour(d, "startColor", {1, 1, 1, 1});
    c.startColorVariance = colour(d, "startColorVariance", {0, 0, 0, 0});
    c.endColor = colour(d, "finishColor", {1, 1, 1, 1});
    c.endColorVariance = colour(d, "finishColorVariance", {0, 0, 0, 0});
    c.startSize = std::max(0.0f, number(d, "startParticleSize", 10));
    c.startSizeVariance = number(d, "startParticleSizeVariance", 0);
    c.endSize = number(d, "finishParticleSize", -1);
    if (c.endSize < 0) c.endSize = -1;
    // Editors write this one key with a capital letter; accept both spellings.
    c.endSizeVariance = number(d, "finishParticleSizeVariance", number(d, "FinishParticleSizeVariance", 0));
    c.startSpin = number(d, "rotationStart", 0);
    c.startSpinVariance = number(d, "rotationStartVariance", 0);
    c.endSpin = number(d, "rotationEnd", 0);
    c.endSpinVariance = number(d, "rotationEndVariance", 0);
    c.sourcePositionVariance = Vec2(number(d, "sourcePositionVariancex", 0), number(d, "sourcePositionVariancey", 0));
    // A missing key reads as 771, which is not 1, so the effect is then not additive.
    c.additive = d["blendFuncDestination"].asInt(771) == 1;
    // Set only when the key is present, so otherwise the configuration keeps its own default rate.
    if (d.has("emissionRate")) c.emissionRate = std::max(0.0f, number(d, "emissionRate", 0));
    if (d["emitterType"].asInt(0) != 0)
        log::warn("particles: %s: radius emitters are not supported; read as gravity emitter", name);
    std::string texture = d["textureFileName"].asString();
    if (!texture.empty()) {
        std::string resolved = path::resolveRelative(plistName, texture);
        // A refused texture name has already been logged; the configuration is still returned,
        // with no texture set.
        if (!resolved.empty()) {
            c.texturePath = resolved;
            c.texture = textures().get(resolved); // logs when missing; the effect then draws nothing
        }
    }
    return c;
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& plist) {
    PlistValue root = loadPlist(plist);
    if (!root) return std::nullopt;
    return particleConfigFromPlist(root, plist);
}

} // namespace engine
