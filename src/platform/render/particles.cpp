/*
 * Simulates short-lived particles on the CPU and holds the ready-made settings for several
 * effects. play() starts a cycle with a burst, and step() then moves and ages the particles,
 * removes the dead ones and emits new ones at the set rate. Bursts and rate both go through
 * emit(), which takes its place and direction from the object and its variation from the effect's
 * own random sequence.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/scene3d.h"

namespace tl {

ParticleSettings ParticleSystem::sweat_drops() {
    ParticleSettings s;
    s.rate = 10;
    s.lifetime = {0.5f, 0.8f};
    s.speed = {0.4f, 0.9f};
    s.size = {0.035f, 0.055f};
    s.end_size = 0.7f;
    s.start_color = Color(0.85f, 0.95f, 1.0f, 0.95f);
    s.end_color = Color(0.75f, 0.9f, 1.0f, 0);
    s.gravity = 0.6f;
    s.radius = 0.12f;
    s.spread = 70;
    s.look = ParticleLook::Drop;
    s.max_particles = 40;
    return s;
}

ParticleSettings ParticleSystem::water_spray() {
    ParticleSettings s;
    s.rate = 45;
    s.lifetime = {0.35f, 0.6f};
    s.speed = {0.3f, 0.9f};
    s.size = {0.04f, 0.09f};
    s.end_size = 1.6f;
    s.start_color = Color(0.6f, 0.85f, 1.0f, 0.85f);
    s.end_color = Color(0.85f, 0.95f, 1.0f, 0);
    s.gravity = 0.35f;
    s.drag = 1.5f;
    s.radius = 0.13f;
    s.spread = 180;
    s.look = ParticleLook::Soft;
    s.max_particles = 60;
    return s;
}

ParticleSettings ParticleSystem::gold_sparkles() {
    ParticleSettings s;
    s.rate = 28;
    s.lifetime = {0.5f, 0.9f};
    s.speed = {0.1f, 0.35f};
    s.size = {0.06f, 0.12f};
    s.end_size = 0.3f;
    s.start_color = Color(1.0f, 0.9f, 0.45f, 1.0f);
    s.end_color = Color(1.0f, 0.75f, 0.2f, 0);
    s.gravity = -0.05f;
    s.radius = 0.16f;
    s.spread = 180;
    s.look = ParticleLook::Star;
    s.twinkle = true;
    s.max_particles = 50;
    return s;
}

ParticleSettings ParticleSystem::dripping() {
    ParticleSettings s;
    s.rate = 9;
    s.lifetime = {0.6f, 0.9f};
    s.speed = {0.0f, 0.15f};
    s.size = {0.03f, 0.05f};
    s.end_size = 0.9f;
    s.start_color = Color(0.75f, 0.9f, 1.0f, 0.9f);
    s.end_color = Color(0.75f, 0.9f, 1.0f, 0.1f);
    s.gravity = 1.0f;
    s.radius = 0.2f;
    s.spread = 180;
    s.look = ParticleLook::Drop;
    s.max_particles = 30;
    return s;
}

void ParticleSystem::on_create() {
    if (auto* s = object().engine().find_system<Scene3D>()) {
        s->add(*this);
        // Each effect draws from its own sequence, so effects never disturb the game's
        // random draws and a run repeats exactly.
        random_.set_seed(s->next_effect_seed());
    }
}

void ParticleSystem::on_enable() {
    if (settings_.play_on_start) play();
}

// Unlike a plain stop(), disabling also drops the particles still out, so none reappear on
// enabling.
void ParticleSystem::on_disable() {
    playing_ = false;
    particles_.clear();
}

// Does nothing while already playing, so a repeated call neither restarts the cycle nor adds a
// second burst.
void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    cycle_time_ = 0;
    emit_debt_ = 0;
    emit(settings_.burst);
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) this->clear();
}

void ParticleSystem::emit(int count) {
    const Object& o = object();
    const Vec3 origin = o.position();
    const Quat rot = o.rotation();
    const float cos_spread = std::cos(glm::radians(std::clamp(settings_.spread, 0.0f, 180.0f)));
    // At max_particles the rest of the request is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.max_particles; ++i) {
        // A direction within `spread` degrees of the object's up axis, evenly over the cap.
        const float z = random_.range(cos_spread, 1.0f);
        const float a = random_.range(0.0f, 6.2831853f);
        // An evenly drawn height z gives equal areas of the sphere equal chances; drawing the
        // angle evenly instead would crowd directions near the axis. r is the circle's radius at
        // that height, and max guards the root against rounding below zero.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vec3 dir = rot * Vec3(r * std::cos(a), z, r * std::sin(a));
        Particle p;
        // The cube root spreads births evenly through the volume: half the radius holds an eighth
        // of it, and a draw of 0.125 gives 0.5. Without it they would bunch at the centre.
        p.position = origin + dir * (settings_.radius * std::cbrt(random_.range(0.0f, 1.0f)));
        p.velocity = dir * random_.range(settings_.speed.x, settings_.speed.y);
        p.life = random_.range(settings_.lifetime.x, settings_.lifetime.y);
        p.size = random_.range(settings_.size.x, settings_.size.y);
        p.phase = random_.range(0.0f, 6.2831853f);
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt, const Vec3& gravity) {
    if (dt <= 0) return;
    // Clamped so that a long step can stop a particle but not reverse it: drag 1.5 over a full
    // second would give -0.5.
    const float keep = std::clamp(1.0f - settings_.drag * dt, 0.0f, 1.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * (settings_.gravity * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Movement and deaths come before this test, so particles already out finish their lives after
    // a stop.
    if (!playing_) return;
    cycle_time_ += dt;
    if (cycle_time_ >= settings_.duration) {
        if (!settings_.looping) {
            playing_ = false;
            return;
        }
        // Subtracting keeps the overshoot, so cycles don't drift: with a duration of 1, a time of
        // 1.01 carries on from 0.01.
        cycle_time_ -= settings_.duration;
        emit(settings_.burst);
    }
    // Fractions are carried over: at rate 10 and steps of 0.016 s the debt grows by 0.16, reaches
    // 1.12 on the seventh step, emits one particle and keeps 0.12.
    emit_debt_ += settings_.rate * dt;
    const int n = static_cast<int>(emit_debt_);
    emit_debt_ -= static_cast<float>(n);
    emit(n);
}

}  // namespace tl
