// A particle emitter node. Particles are born at the node's position (plus a
// random offset within the source variance), fly with a speed and direction,
// feel gravity and radial / tangential acceleration, and change colour, size
// and spin from start to end values over their life. Random draws go through
// engine::random(), so a seeded run gives the same particles.
//
// The configuration comes from a particle plist (loaded by the assets room,
// engine/assets/particle_config_loader.h) or is built in code.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/backend/renderer.h"
#include "engine/scene/color.h"
#include "engine/scene/node.h"

namespace engine {

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1;         // seconds of emission; -1 = for ever
    float emissionRate = 0;      // per second; 0 = maxParticles / life
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    ColorF startColor, startColorVariance{0, 0, 0, 0};
    ColorF endColor, endColorVariance{0, 0, 0, 0};
    float startSize = 10, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; // endSize -1: keep the start size
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    Vec2 sourcePositionVariance;
    bool additive = false;       // additive blending (blendFuncDestination == 1)
    std::string texturePath;     // resolved through the texture cache
    RefPtr<Texture> texture;     // wins over texturePath when set

    void visitState(StateArchive& a) {
        a.field("maxParticles", maxParticles);
        a.field("duration", duration);
        a.field("emissionRate", emissionRate);
        a.field("life", life);
        a.field("lifeVariance", lifeVariance);
        a.field("angle", angle);
        a.field("angleVariance", angleVariance);
        a.field("speed", speed);
        a.field("speedVariance", speedVariance);
        a.field("gravity", gravity);
        a.field("radialAccel", radialAccel);
        a.field("radialAccelVariance", radialAccelVariance);
        a.field("tangentialAccel", tangentialAccel);
        a.field("tangentialAccelVariance", tangentialAccelVariance);
        a.field("startColor", startColor);
        a.field("startColorVariance", startColorVariance);
        a.field("endColor", endColor);
        a.field("endColorVariance", endColorVariance);
        a.field("startSize", startSize);
        a.field("startSizeVariance", startSizeVariance);
        a.field("endSize", endSize);
        a.field("endSizeVariance", endSizeVariance);
        a.field("startSpin", startSpin);
        a.field("startSpinVariance", startSpinVariance);
        a.field("endSpin", endSpin);
        a.field("endSpinVariance", endSpinVariance);
        a.field("sourcePositionVariance", sourcePositionVariance);
        a.field("additive", additive);
        a.field("texturePath", texturePath);
        a.field("texture", texture);
    }
};

class ParticleSystem : public Node {
public:
    void visitState(StateArchive& a) override;
    // Where live particles are kept: Free — in world space (they stay behind
    // when the emitter moves), Relative — in the parent's space, Grouped — in
    // the emitter's own space (they move with it).
    enum class PositionType { Free, Relative, Grouped };

    static RefPtr<ParticleSystem> create(const ParticleConfig& config);
    // Loads a particle plist; a missing or malformed file gives a log line and
    // an inactive system with the default configuration.
    static RefPtr<ParticleSystem> create(const std::string& plistPath);
    ParticleSystem();
    const char* kind() const override { return "ParticleSystem"; }
    std::string describe() const override;

    const ParticleConfig& config() const { return config_; }
    void setConfig(const ParticleConfig& config);

    // Emission restarts from zero: live particles are removed.
    void resetSystem();
    // Emission stops; live particles finish their lives.
    void stopSystem();
    // Emitting (a finite duration ends it).
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    // Removes the node from its parent once emission ended and no particle is left.
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

    struct Particle {
        Vec2 pos, start; // start: emitter position at birth (space per position type)
        Vec2 dir;
        float radialAccel, tangentialAccel;
        ColorF color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emit();
    Vec2 emitterPosition() const;

    ParticleConfig config_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    std::vector<QuadCommand> quads_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
