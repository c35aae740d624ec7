#pragma once
// Particle effects: small camera-facing sprites born around the object, moving under
// their own speed, gravity and drag, growing or shrinking and fading over their life. An
// effect plays for its duration (again and again when looping) and, once stopped, lets
// the particles already out finish. Steps in game time, after every late update.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace tl {

enum class ParticleLook {
    Soft,  // a round, soft-edged blob (spray, mist)
    Drop,  // a drop stretched along its motion (sweat, drips)
    Star,  // a four-pointed glint (sparkles)
};

struct ParticleSettings {
    float duration = 1;      // seconds of one cycle
    bool looping = true;
    bool play_on_start = false;
    float rate = 20;         // particles per second while playing
    int burst = 0;           // particles at the start of each cycle
    Vec2 lifetime{0.6f, 1.0f};
    Vec2 speed{0.5f, 1.0f};
    Vec2 size{0.05f, 0.1f};  // world units across
    float end_size = 1;      // size at death, as a share of the size at birth
    Color start_color = Color::white();
    Color end_color = Color(1, 1, 1, 0);
    float gravity = 0;       // share of the world's pull (negative floats up)
    float drag = 0;
    float radius = 0.1f;     // particles are born within this distance of the object
    float spread = 180;      // degrees around the object's up axis that they fly into
    ParticleLook look = ParticleLook::Soft;
    bool twinkle = false;    // brightness flickers (gold)
    int max_particles = 100;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
    float size = 0.1f;
    float phase = 0;  // for twinkling
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    bool visual() const override { return true; }
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSettings& s) : settings_(s) {}

    // The effects the game uses.
    static ParticleSettings sweat_drops();
    static ParticleSettings water_spray();
    static ParticleSettings gold_sparkles();
    static ParticleSettings dripping();

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void play();
    // Stops emitting; with clear the particles out vanish too.
    void stop(bool clear = false);
    void clear() { particles_.clear(); changed_in_view(); }
    bool is_playing() const { return playing_; }
    // Playing, or particles still out.
    bool is_alive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of dt seconds of game time.
    void step(float dt, const Vec3& gravity);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    void emit(int count);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycle_time_ = 0;
    float emit_debt_ = 0;  // particles owed to the rate, carried between steps
    Random random_;
};

}  // namespace tl
