/*
 * Emits, moves and draws short-lived particles for one node. Setting a configuration repairs
 * unusable values and restarts emission; entering the running scene schedules update, which gives
 * birth to particles, ages and moves them, and finally may take the node out of its parent. Each
 * particle keeps its birth point and its offset from it separately, and draw maps their sum into
 * node space according to the position type. The particle list is shared by all these steps, while
 * the quad list is scratch space rebuilt by draw.
 */
#include "engine/scene/particle_system.h"
#include "engine/core/state_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/particle_config_loader.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// -1 .. 1; every particle draws the same number of values in the same order,
// so a seeded generator gives the same effect.
float spread() { return static_cast<float>(random().nextDouble() * 2.0 - 1.0); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

ColorF varied(ColorF base, ColorF var) {
    float r = spread(), g = spread(), b = spread(), a = spread();
    return {clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
            clamp01(base.a + var.a * a)};
}
} // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    auto p = make<ParticleSystem>();
    p->setConfig(config);
    return p;
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    auto p = make<ParticleSystem>();
    if (auto config = loadParticleConfig(plistPath)) {
        p->setConfig(*config);
    } else {
        // setConfig restarts emission, so stopSystem has to come after it for the system to end up
        // inactive.
        p->setConfig({});
        p->stopSystem();
    }
    return p;
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

std::string ParticleSystem::describe() const {
    // The longest text, with a 20-digit count, needs 38 bytes including the terminator, so it
    // fits.
    char buf[48];
    std::snprintf(buf, sizeof buf, "particles=%zu%s", particles_.size(), active_ ? " active" : "");
    return buf;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    // The limit is later converted to size_t, where a negative number would turn into a huge one.
    if (config_.maxParticles < 0) {
        log::warn("particles: maxParticles %d taken as 0", config_.maxParticles);
        config_.maxParticles = 0;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(config_.life >= 0)) config_.life = 0;
    if (!config_.texture && !config_.texturePath.empty()) config_.texture = textures().get(config_.texturePath);
    // emit is called only while the count is below the limit, so with this capacity push_back does
    // not need to reallocate during play.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    resetSystem();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// The base call comes first because it sets the running flag, without which scheduleUpdate would
// pause this target. Scheduling on each entry matters since removal with cleanup drops the update.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The emitter point is the node's own origin, expressed in the space the
// particles live in.
Vec2 ParticleSystem::emitterPosition() const {
    switch (positionType_) {
    case PositionType::Free: return nodeToWorldTransform().apply({0, 0});
    case PositionType::Relative: return nodeToParentTransform().apply({0, 0});
    case PositionType::Grouped: break;
    }
    return {0, 0};
}

// Makes one particle from 19 random draws. Adding, skipping or reordering a draw changes every
// later particle of a seeded run.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
    p.start = emitterPosition();
    ColorF start = varied(c.startColor, c.startColorVariance);
    ColorF end = varied(c.endColor, c.endColorVariance);
    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    float endSize = c.endSize;
    // Drawn even when the end size is negative and the value goes unused, to keep the number of
    // draws constant.
    float endSpread = spread();
    endSize = endSize < 0 ? startSize : std::max(0.0f, endSize + c.endSizeVariance * endSpread);
    float startSpin = c.startSpin + c.startSpinVariance * spread();
    float endSpin = c.endSpin + c.endSpinVariance * spread();
    float a = (c.angle + c.angleVariance * spread()) * kPi / 180.0f;
    float speed = c.speed + c.speedVariance * spread();
    p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    p.dir = {std::cos(a) * speed, std::sin(a) * speed};
    p.color = start;
    p.size = startSize;
    p.rotation = startSpin;
    // Turns total changes into rates per second: alpha going from 1 to 0 over 2 seconds gives
    // -0.5. A zero lifetime gets zero rates instead of a division by zero.
    float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};
    p.deltaSize = (endSize - startSize) * inv;
    p.deltaRotation = (endSpin - startSpin) * inv;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleConfig& c = config_;
    auto max = static_cast<size_t>(c.maxParticles);
    if (active_) {
        // An explicit rate wins; otherwise the limit is spread over one lifetime, so 100 particles
        // living 2 seconds give 50 per second. With zero life the limit itself serves as the rate.
        float rate = c.emissionRate > 0 ? c.emissionRate
                     : c.life > 0       ? static_cast<float>(c.maxParticles) / c.life
                                        : static_cast<float>(c.maxParticles);
        if (rate > 0) {
            float every = 1.0f / rate;
            // Time is not saved up while the system is full, so freed places do not cause a sudden
            // burst.
            if (particles_.size() < max) emitCounter_ += dt;
            // Leftover time carries into the next frame: at 100 per second, a frame of 0.035 s
            // emits three particles and keeps about 0.005 s.
            while (particles_.size() < max && emitCounter_ > every) {
                emit();
                emitCounter_ -= every;
            }
        }
        elapsed_ += dt;
        // Checked after emission, so the final frame still emits. A negative duration never ends
        // by itself.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }
    // Particles born in this same call are aged and moved by the full dt too. The index advances
    // only past survivors, because an erase moves the next particle into the current slot.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order of survivors is kept so drawing order stays stable.
            particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Vec2 radial;
        float len = p.pos.length();
        // pos is the offset from the birth point, so radial points away from there. At the exact
        // centre it is not computed, which avoids dividing by zero.
        if (len > 0) radial = p.pos * (1.0f / len);
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // Velocity is updated before position, so this frame's acceleration already affects this
        // frame's movement.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // This must stay the last statement, since removal can drop the final reference and destroy
    // the node.
    if (autoRemove_ && !active_ && particles_.empty() && parent()) removeFromParent(true);
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& world, float alpha) {
    if (particles_.empty()) return;
    // Particles are stored in world, parent or node space; bring them to
    // node space so one transform (world) draws them all.
    AffineTransform toNode = AffineTransform::identity();
    // Undoing the node's world transform here cancels its use below, so particles stay put when
    // the emitter moves. Their quads still take on the node's scale and rotation.
    if (positionType_ == PositionType::Free)
        toNode = world.inverse();
    else if (positionType_ == PositionType::Relative)
        toNode = parentToNodeTransform();
    const Texture* tex = config_.texture.get();
    Size ts = tex ? tex->size() : Size{1, 1};
    // Clearing keeps the capacity, so the buffer is reused from frame to frame.
    quads_.clear();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        Vec2 at = toNode.apply(p.start + p.pos);
        QuadCommand q;
        q.texture = tex;
        q.source = Rect({0, 0}, ts);
        // The square is centred on the origin, so the rotation applied below spins a particle
        // about its own middle.
        q.dest = Rect(-p.size / 2, -p.size / 2, p.size, p.size);
        q.transform = world * AffineTransform::translation(at.x, at.y);
        if (p.rotation != 0) q.transform = q.transform * AffineTransform::rotation(p.rotation);
        ColorF col = p.color;
        // The cascaded opacity scales only the alpha channel; the colour channels go through
        // unchanged.
        col.a *= alpha;
        q.color = col.to8();
        q.blend = config_.additive ? BlendMode::Additive : BlendMode::Normal;
        quads_.push_back(q);
    }
    if (!quads_.empty()) r.drawQuads(quads_.data(), quads_.size());
}

void ParticleSystem::visitState(StateArchive& a) {
    Node::visitState(a);
    a.field("config", config_);
    a.field("positionType", positionType_);
    a.field("particles", particles_);
    a.field("quads", quads_);
    a.field("emitCounter", emitCounter_);
    a.field("elapsed", elapsed_);
    a.field("active", active_);
    a.field("autoRemove", autoRemove_);
}

} // namespace engine
