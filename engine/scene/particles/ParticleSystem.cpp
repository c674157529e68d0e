/*
 * Emits, moves and draws a pool of particles. update() turns elapsed time into calls of
 * addParticle(), then ages and moves the live particles; draw() makes quads of them for a single
 * drawQuads() call. Live particles fill the first count_ slots of particles_, and quads_ has the
 * same length, so one index serves both. Rates of change per second are worked out at birth, which
 * leaves update() with mostly plain additions. stopSystem() ends emission only, and update() still
 * runs the particles left.
 */
#include "engine/scene/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// The dot's side in pixels: enough for a smooth rim when stretched to a large particle.
constexpr int kDotSide = 32;
constexpr const char* kDotTextureKey = "engine:particle-dot";

// A random number is drawn even when the variance is 0.
float varied(float value, float variance) {
    return value + variance * Random::shared().signedUnit();
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Clamping comes before the cast, which would wrap values outside 0 to 255. For 0.5, 127.5 rounds
// to 128.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(clamp01(value) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(int totalParticles) {
    return make<ParticleSystem>(totalParticles);
}

ParticleSystem::ParticleSystem(int totalParticles) {
    setTotalParticles(totalParticles);
}

bool ParticleSystem::init() {
    return true;
}

Texture* ParticleSystem::defaultTexture() {
    TextureCache& cache = TextureCache::shared();
    if (Texture* dot = cache.textureForKey(kDotTextureKey)) return dot;
    std::vector<std::uint8_t> pixels(kDotSide * kDotSide * 4);
    const float centre = (kDotSide - 1) / 2.0f;
    for (int y = 0; y < kDotSide; ++y) {
        for (int x = 0; x < kDotSide; ++x) {
            // At a corner d is about 1.37, so 1 - d * d is negative; without the clamp before the
            // squaring below, the corners would come out bright.
            const float d = std::hypot(x - centre, y - centre) / (kDotSide / 2.0f);
            // Full in the middle, falling smoothly to nothing at the rim.
            const float fall = clamp01(1 - d * d);
            const std::uint8_t alpha = toByte(fall * fall);
            std::uint8_t* pixel = &pixels[(y * kDotSide + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = alpha;  // premultiplied white
        }
    }
    Texture* dot = Texture::fromPixels(pixels.data(), kDotSide, kDotSide, "particle-dot");
    cache.addTexture(kDotTextureKey, dot);
    return dot;
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
}

// Negative totals become 0. Both vectors are resized together, and count_ is cut so that no loop
// runs past them: shrinking from 100 to 40 with 60 alive drops the last 20.
void ParticleSystem::setTotalParticles(int total) {
    totalParticles_ = std::max(0, total);
    particles_.resize(static_cast<std::size_t>(totalParticles_));
    quads_.resize(static_cast<std::size_t>(totalParticles_));
    count_ = std::min(count_, totalParticles_);
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // onEnter() can run again without cleanup() in between; the flag keeps update() from being
    // scheduled twice, and cleanup() clears it for a later entry.
    if (!updateScheduled_) {
        scheduleUpdate();
        updateScheduled_ = true;
    }
}

void ParticleSystem::cleanup() {
    Node::cleanup();
    updateScheduled_ = false;
}

// The space chosen here must match how draw() and particlePosition() read the origin back: world
// for Free, the parent's for Relative, the node's own for Grouped.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
        case PositionType::Free: return convertToWorldSpace(source_);
        case PositionType::Relative: return position() + source_;
        case PositionType::Grouped: return source_;
    }
    return source_;
}

// Takes the next free slot without a check, so the caller makes sure that count_ is below
// totalParticles_.
void ParticleSystem::addParticle(Vec2 origin) {
    Random& random = Random::shared();
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    p.timeLeft = std::max(0.0f, varied(life_, lifeVar_));
    // Guards the divisions below when the life is 0; such a particle is dropped in the same
    // update().
    const float lifeTime = std::max(p.timeLeft, 1e-6f);
    p.origin = origin;
    p.pos = {};
    p.start = {posVar_.x * random.signedUnit(), posVar_.y * random.signedUnit()};

    p.r = clamp01(varied(startColor_.r, startColorVar_.r));
    p.g = clamp01(varied(startColor_.g, startColorVar_.g));
    p.b = clamp01(varied(startColor_.b, startColorVar_.b));
    p.a = clamp01(varied(startColor_.a, startColorVar_.a));
    // Both ends are clamped, so the straight path between them stays within 0 to 1. Going from
    // alpha 1 to 0 in 2 seconds, da is -0.5.
    p.dr = (clamp01(varied(endColor_.r, endColorVar_.r)) - p.r) / lifeTime;
    p.dg = (clamp01(varied(endColor_.g, endColorVar_.g)) - p.g) / lifeTime;
    p.db = (clamp01(varied(endColor_.b, endColorVar_.b)) - p.b) / lifeTime;
    p.da = (clamp01(varied(endColor_.a, endColorVar_.a)) - p.a) / lifeTime;

    p.size = std::max(0.0f, varied(startSize_, startSizeVar_));
    p.deltaSize = endSize_ == kSameAsStart ? 0 : (std::max(0.0f, varied(endSize_, endSizeVar_)) - p.size) / lifeTime;
    p.spin = varied(startSpin_, startSpinVar_);
    p.deltaSpin = (varied(endSpin_, endSpinVar_) - p.spin) / lifeTime;

    const float angle = varied(angle_, angleVar_);
    if (mode_ == Mode::Gravity) {
        const float speed = varied(speed_, speedVar_);
        p.direction = Vec2(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * speed;
        p.radialAccel = varied(radialAccel_, radialAccelVar_);
        p.tangentialAccel = varied(tangentialAccel_, tangentialAccelVar_);
    } else {
        p.radius = varied(startRadius_, startRadiusVar_);
        const float end = endRadius_ == kSameAsStart ? p.radius : varied(endRadius_, endRadiusVar_);
        p.deltaRadius = (end - p.radius) / lifeTime;
        p.radiusAngle = angle;
        p.degreesPerSecond = varied(rotatePerSecond_, rotatePerSecondVar_);
        p.pos = Vec2(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * p.radius;
    }
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1 / emissionRate_;
        // Time is not gathered while the pool is full, so a long full spell does not end in a
        // burst.
        if (count_ < totalParticles_) emitCounter_ += dt;
        if (emitCounter_ > interval && count_ < totalParticles_) {
            const Vec2 origin = emissionOrigin();
            // With a rate of 10 and a dt of 0.25, two particles come out and 0.05 seconds carry
            // over to the next frame.
            while (count_ < totalParticles_ && emitCounter_ > interval) {
                addParticle(origin);
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that passes the end still emits. A negative
        // duration never ends by itself.
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }

    // Covers the particles just emitted too. The index moves on only past a survivor, because a
    // removal can put an unvisited particle into slot i.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // Order does not matter in an additive or soft cloud, so the last one fills the gap.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        if (mode_ == Mode::Gravity) {
            Vec2 radial;
            // pos counts from the particle's own start, so that is the centre of the radial push.
            // It is 0 at birth, where dividing by the length would give NaN.
            if (const float length = p.pos.length(); length > 0) radial = p.pos / length;
            const Vec2 tangential(-radial.y, radial.x);
            p.direction += (gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel) * dt;
            p.pos += p.direction * dt;
        } else {
            p.radiusAngle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            const float radians = p.radiusAngle * kRadiansPerDegree;
            p.pos = Vec2(std::cos(radians), std::sin(radians)) * p.radius;
        }
        p.r += p.dr * dt, p.g += p.dg * dt, p.b += p.db * dt, p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }

    if (!active_ && count_ == 0 && autoRemove_ && parent()) removeFromParent();
}

// Meant for indices below particleCount(); at() checks only against the pool size, so a higher one
// can read a dead slot.
Vec2 ParticleSystem::particlePosition(int index) const {
    const Particle& p = particles_.at(static_cast<std::size_t>(index));
    switch (positionType_) {
        case PositionType::Free: return convertToNodeSpace(p.origin) + p.start + p.pos;
        case PositionType::Relative: return p.origin - position() + p.start + p.pos;
        case PositionType::Grouped: return p.origin + p.start + p.pos;
    }
    return p.pos;
}

void ParticleSystem::draw(Renderer& renderer, const glm::mat4& transform) {
    if (count_ == 0) return;
    if (!texture_) texture_ = defaultTexture();
    if (!texture_) return;

    // Only the affine part matters for flat quads: two axes and the translation.
    const glm::vec3 ax(transform[0]), ay(transform[1]), t(transform[3]);
    const float opacity = displayedOpacity() / 255.0f;
    const Vec2 here = position();

    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const Vec2 offset = p.start + p.pos;
        glm::vec3 centre;
        switch (positionType_) {
            case PositionType::Free:
                // Emitted at a point of the world: only the emitter's scale and turn apply to how far it went.
                centre = glm::vec3(p.origin.x, p.origin.y, t.z) + ax * offset.x + ay * offset.y;
                break;
            case PositionType::Relative: {
                // Subtracting the current position cancels the emitter's move in the transform:
                // with origin x at 100 and the emitter now at 130, local x is -30 plus the offset.
                const Vec2 local = p.origin - here + offset;
                centre = t + ax * local.x + ay * local.y;
                break;
            }
            case PositionType::Grouped: {
                const Vec2 local = p.origin + offset;
                centre = t + ax * local.x + ay * local.y;
                break;
            }
        }
        const float half = p.size / 2;
        glm::vec3 right = ax * half, up = ay * half;
        if (p.spin != 0) {
            // Clockwise spin turns the quad's axes the other way from the maths convention.
            const float radians = -p.spin * kRadiansPerDegree, c = std::cos(radians), s = std::sin(radians);
            // Both are worked out from the old axes before either is replaced. For a spin of 90, c
            // is 0 and s is -1, so the quad's top points right.
            const glm::vec3 r = right * c + up * s, u = up * c - right * s;
            right = r, up = u;
        }
        const float alpha = clamp01(p.a) * opacity;
        // Colour is multiplied by alpha to suit the premultiplied blend: red 1 at alpha 0.5 gives
        // 128 for both r and a.
        const std::uint8_t a = toByte(alpha), r = toByte(p.r * alpha), g = toByte(p.g * alpha), b = toByte(p.b * alpha);
        const glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre - right + up,
                                      centre + right + up};
        // Texture rows run top first, so the top corners take v = 0.
        static constexpr float kU[4] = {0, 1, 0, 1}, kV[4] = {1, 1, 0, 0};
        Quad& quad = quads_[static_cast<std::size_t>(i)];
        for (int c = 0; c < 4; ++c)
            quad.corners[c] = {corners[c].x, corners[c].y, corners[c].z, r, g, b, a, kU[c], kV[c]};
    }
    renderer.drawQuads(texture_->id(), quads_.data(), static_cast<std::size_t>(count_), blend_);
}

}  // namespace engine
