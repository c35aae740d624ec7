/*
 * Runs a player's training drills: it spawns balls, animates their routes and hands their
 * experience to the card. A Start method resets the drill state; animation events then reach the
 * Ultimate methods, which launch further waves or a single juggling touch. For a wave, BallSpawn
 * appends the balls, chained tween callbacks carry each one to its target and beyond, and
 * RemoveBall ends it. MakeTired sets isTired, which stops new launches but lets travelling balls
 * land, while CancelTraining discards those too. The callbacks hold references and check them
 * first, since the model or the ball may be gone by then.
 */
#include "training/midfielder_behaviour.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "platform/core/service.h"
#include "training/ball.h"
#include "training/game_field.h"

namespace {

// Places in the model's own space: shots and passes roll in from beside the player to
// the spot in front of his feet; shots at the keeper start a few steps in front of him.
const tl::Vec3 kSideSpawn{2, 0, 0};
const tl::Vec3 kKickSpot{0, 0, 0.2f};
const tl::Vec3 kFrontSpawn{0, 0, 3};
// A rolling ball turns over; a struck one spins about the vertical.
const tl::Vec3 kRolling{0, 0, -179};
const tl::Vec3 kStruck{0, 180, 0};
constexpr float kWaveStagger = 0.2f;  // the k-th ball of a wave goes k times this later
constexpr float kConeLift = 0.15f;    // a pass arrives at the cone's tip, not its foot

tl::Random& rng() { return tl::engine().random(); }

// Uniform integer from min to max, both included.
int between(int min, int max) { return rng().range(min, max + 1); }

template <class T>
const T& pick(const std::vector<T>& list) {
    // The range leaves out its upper bound, so 4 entries give indices 0 to 3. The list must not be
    // empty: at() would have no element to return.
    return list.at(static_cast<size_t>(rng().range(0, static_cast<int>(list.size()))));
}

tl::Tween spin_randomly(tl::Object& o, float duration) {
    const float x = rng().range(-180.0f, 180.0f);
    const float y = rng().range(-180.0f, 180.0f);
    const float z = rng().range(-180.0f, 180.0f);
    return tl::rotate_to(o, tl::Vec3(x, y, z), duration);
}

// The balls of the wave just spawned: the last `count` of the list, in spawn order.
std::vector<tl::Ref<Ball>> newest(const std::vector<tl::Ref<Ball>>& balls, int count) {
    // The count must not exceed the list's size. Callers pass endIdx - startIdx straight after
    // BallSpawn, which is the number just appended: 2 and 5 give the last 3 balls.
    return {balls.end() - count, balls.end()};
}

// Stops what a ball is doing and takes it off the field.
void discard(Ball& ball) {
    // The tweens go first, so that none is left driving an object that is being destroyed.
    tl::kill_tweens(ball.object());
    tl::engine().destroy(ball.object());
}

}  // namespace

void MidfielderBehaviour::on_create() {
    anim = object().get_component<tl::Animator>();
    if (object().child_count() > 8) skinMat = object().child(8)->get_component<tl::MeshRenderer>();
    if (skinMat) startColor = skinMat->material().color;
    // The juggling ball is the second child of the model's root. Without one, ballObj and ball
    // stay null, and PlayAnim, CancelTraining and MakeTired test for that.
    if (object().parent() && object().parent()->child_count() > 1) {
        ballObj = object().parent()->child(1);
        ball = ballObj->get_component<Ball>();
    }
}

// The names must match the events set in the animation clips letter for letter; an unknown name is
// ignored.
void MidfielderBehaviour::on_animation_event(const std::string& name) {
    if (name == "UltimateShootBall") UltimateShootBall();
    else if (name == "UltimatePassBall") UltimatePassBall();
    else if (name == "UltimateBounceBall") UltimateBounceBall();
    else if (name == "UltimateSaveBall") UltimateSaveBall();
    else if (name == "SpawnUnsaveableBalls") SpawnUnsaveableBalls();
    else if (name == "ReturnBack") ReturnBack();
}

// Layer 1 holds the right-leg touches, 2 the left-leg ones and 3 the headers, as
// UltimateBounceBall uses them; layer 0 keeps the whole-body state and is not weighted here.
void MidfielderBehaviour::SetLimbWeights(float weight) {
    for (int layer = 1; layer <= 3; ++layer) anim->set_layer_weight(layer, weight);
}

void MidfielderBehaviour::PlayAnim(const std::string& animName) {
    // An inactive model ignores the call altogether, so its limb weights and juggling ball also
    // stay as they were.
    if (!object().active_in_hierarchy()) return;
    anim->play(animName, 0, 0.0f);
    SetLimbWeights(0);
    if (ballObj) ballObj->set_active(false);
}

void MidfielderBehaviour::CancelTraining() {
    if (sweatFx) sweatFx->stop();
    object().set_local_position(tl::Vec3(0));
    PlayAnim("CardIdle");
    // Stopping the movement tweens keeps them from pulling the keeper or the juggling ball away
    // from the places set in this method.
    ball1movement.kill();
    tireTween.kill();
    transTween.kill();
    keeperWait.kill();
    minBallSpawn = maxBallSpawn = 1;
    ballSpawnType = 0;
    if (ball) {
        ball->ChangeBallType(0);
        ball->currentPos = 0;
        ball->jumpOfset = 0;
        ball->targetPos = 0;
    }
    startIdx = endIdx = 0;
    if (ballObj) {
        ballObj->set_local_position({0, 0, 1});
        ballObj->set_active(false);
    }
    // Balls in flight are discarded as well, with their tweens, so none of them can still pay
    // experience to the card.
    for (const auto& b : instantiatedBalls)
        if (b) discard(*b);
    instantiatedBalls.clear();
}

void MidfielderBehaviour::MakeTired(PositionEnum playPos) {
    // The Ultimate methods and SpawnUnsaveableBalls return early on this flag, so animation events
    // that still arrive during the rest launch nothing.
    isTired = true;
    ballSpawnType = 0;
    minBallSpawn = maxBallSpawn = 1;
    anim->play("Tired", 0, 0.0f);
    tireTween.kill();
    tl::Ref<MidfielderBehaviour> self = this;
    tireTween = tl::animate(1.0f, 0.0f, 0.5f, [self](float w) {
                    if (self) self->SetLimbWeights(w);
                }).bind(object());
    // Balls still waiting for their kick go; those in flight finish their routes. The
    // wave bookkeeping is left as it is: no wave comes until the drill starts again.
    const std::vector<tl::Ref<Ball>> balls = instantiatedBalls;
    // The loop walks a copy, because erasing from instantiatedBalls while iterating over it would
    // invalidate the iterators.
    for (const auto& b : balls) {
        if (!b || b->isTravelling) continue;
        instantiatedBalls.erase(std::find(instantiatedBalls.begin(), instantiatedBalls.end(), b));
        discard(*b);
    }
    if (playPos == PositionEnum::GK) {
        // keeperWait also holds the delayed crouch of KeeperReaction; killing it keeps that crouch
        // from breaking into the tired state.
        keeperWait.kill();
        keeperWait = tl::delay(4.5f, [self] {
            if (!self) return;
            MidfielderBehaviour& m = *self;
            const float x = m.object().local_position().x;
            // Dives and hops aim for x = -1 or 1, so a keeper who has not returned passes this
            // test; after a jump up or a crouch he is near 0.
            if (std::abs(x) > 0.3f) {
                // After a dive to the left or right, walk back across the goal.
                m.anim->play(x < 0 ? "GK Walk Right" : "GK Walk Left", 0, 0.0f);
            } else {
                m.ReturnBack();
            }
            tl::move_local_to(m.object(), tl::Vec3(0), 0.5f);
        }).bind(object());
    } else if (playPos == PositionEnum::Def && ballObj) {
        // The juggling ball drops to the grass.
        ball->ChangeBallType(ballSpawnType);
        // The last juggling hop must stop first, or it would pull against the drop to the ground.
        ball1movement.kill();
        const float x = rng().range(-1.0f, 1.0f);
        const float z = rng().range(0.0f, 1.0f);
        tl::jump_local_to(*ballObj, {x, 0, z}, 1.0f, 1, 0.5f);
        RotateBallRandom();
    }
}

void MidfielderBehaviour::RotateBallRandom() {
    if (!ballObj) return;
    rotateTween.kill();
    // The turn takes 0.5 s, the same time as one juggling hop, so the ball keeps turning until it
    // lands.
    rotateTween = tl::rotate_to(*ballObj, rng().rotation_uniform(), 0.5f).ease(tl::Ease::InOutSine);
}

void MidfielderBehaviour::ReturnBack() {
    const float x = object().local_position().x;
    transTween.kill();
    // The time in seconds equals the distance, capped at half a second: 0.2 away takes 0.2 s and 1
    // away takes 0.5 s.
    transTween = tl::move_local_to(object(), tl::Vec3(0), std::clamp(std::abs(x), 0.0f, 0.5f));
}

// ----- drill starts --------------------------------------------------------------------

void MidfielderBehaviour::StartDrill(const char* state, float limbWeight) {
    isTired = false;
    startIdx = endIdx = 0;
    // This drops only the list's references. A ball still in flight from before the rest finishes
    // through its own callbacks, which hold a reference of their own, and RemoveBall copes with a
    // ball that is not in the list.
    instantiatedBalls.clear();
    anim->play(state, 0, 0.0f);
    SetLimbWeights(limbWeight);
}

void MidfielderBehaviour::StartShoot() {
    StartDrill("ShootAnim", 0);
    // Spawning has to follow StartDrill, which clears the list and would otherwise forget the new
    // wave.
    SpawnBallsThenShoot();
}

void MidfielderBehaviour::StartPass() {
    StartDrill("PassAnim", 0);
    SpawnBallsThenPass();
}

// No ball is spawned here: the first shot comes with UltimateSaveBall or SpawnUnsaveableBalls.
void MidfielderBehaviour::StartSave() { StartDrill("GK Idle", 0); }

void MidfielderBehaviour::StartBallBounce() {
    isTired = false;
    startIdx = endIdx = 0;
    instantiatedBalls.clear();
    // Juggling plays two states at once, the idle body on layer 0 and the kick on layer 1, so the
    // limb weights must be 1 for the kick to show.
    anim->play("Midfield Idle", 0, 0.0f);
    anim->play("Kick Soccerball R", 1, 0.0f);
    if (ballObj) ballObj->set_active(true);
    SetLimbWeights(1);
}

// ----- waves ---------------------------------------------------------------------------

void MidfielderBehaviour::BallSpawn(const tl::Vec3& spawnPos, std::vector<tl::Ref<Ball>>& listToADD) {
    // The waves read only endIdx - startIdx, right after this call, so RemoveBall lowering endIdx
    // between waves does not change their size. With endIdx at 3 and a draw of 2, the new wave
    // runs from 3 to 5.
    startIdx = endIdx;
    const int n = between(minBallSpawn, maxBallSpawn);
    endIdx = startIdx + n;
    LevelManager& level = *LevelManager::instance;
    tl::Object& root = *object().parent();
    for (int i = 0; i < n; ++i) {
        // Type 0 takes the plain template, 1 the water ball and other values the gold one.
        // ChangeBallType is not called on the clone, so it is worth the expAmount its template
        // carries.
        ballToSpawn = ballSpawnType == 0 ? level.ballObj : ballSpawnType == 1 ? level.waterBallObj : level.goldBallObj;
        tl::Object& clone = tl::engine().instantiate(*ballToSpawn, object().position(), tl::Quat(1, 0, 0, 0), &root);
        // Set after parenting, so spawnPos counts from the model's root, the same space in which
        // the kicking spot is given.
        clone.set_local_position(spawnPos);
        // Each template needs a Ball component, because the wave methods use the stored reference
        // without testing it.
        listToADD.push_back(clone.get_component<Ball>());
    }
}

void MidfielderBehaviour::RemoveBall(const tl::Ref<Ball>& spent) {
    endIdx -= 1;
    auto it = std::find(instantiatedBalls.begin(), instantiatedBalls.end(), spent);
    // The caller must pass its own copy of the reference, as the callbacks do. A reference into
    // this list would name the next ball after the erase, and the wrong one would be destroyed.
    if (it != instantiatedBalls.end()) instantiatedBalls.erase(it);
    tl::engine().destroy(spent->object());
}

void MidfielderBehaviour::GiveExp(Ball& from) {
    // The card is looked up by savedIndex at the moment of payment, not when the ball was spawned.
    from.AddExpToCard(*LevelManager::instance->allCards->at(static_cast<size_t>(savedIndex)), *this);
}

void MidfielderBehaviour::UltimateShootBall() {
    if (isTired) return;
    anim->play("ShootAnim", 0, 0.0f);
    SpawnBallsThenShoot();
}

void MidfielderBehaviour::UltimatePassBall() {
    if (isTired) return;
    anim->play("PassAnim", 0, 0.0f);
    SpawnBallsThenPass();
}

// Each ball rolls to the kicking spot and is struck in an arc at one goal target, the
// same for the whole wave; it drops into the net, and goes.
void MidfielderBehaviour::SpawnBallsThenShoot() {
    BallSpawn(kSideSpawn, instantiatedBalls);
    const tl::Ref<tl::Object> target = pick(GameField::instance->targetPositions);
    const tl::Ref<MidfielderBehaviour> self = this;
    const std::vector<tl::Ref<Ball>> wave = newest(instantiatedBalls, endIdx - startIdx);
    for (size_t k = 0; k < wave.size(); ++k) {
        const tl::Ref<Ball> b = wave[k];
        tl::Object& o = b->object();
        tl::rotate_to(o, kRolling, 0.5f);
        // Ball k starts rolling after 0.2k s, is struck 0.5 s later and arrives 1 s after that:
        // the third ball (k = 2) is struck at 0.9 s, arrives at 1.9 s and is removed at 2.65 s.
        tl::move_local_to(o, kKickSpot, 0.5f)
            .ease(tl::Ease::Linear)
            .delay(kWaveStagger * static_cast<float>(k))
            .on_complete([self, b, target] {
                if (!self || !b || !target) return;
                tl::Object& o = b->object();
                // Set at the kick and not at the spawn, so that MakeTired removes balls still
                // rolling in but leaves struck ones to land.
                b->isTravelling = true;
                AudioManager::Play(AudioClipName::BallBounce);
                tl::rotate_to(o, kStruck, 1.0f).ease(tl::Ease::InOutSine);
                tl::jump_to(o, target->position(), 1.0f, 1, 1.0f).ease(tl::Ease::InOutSine).on_complete([self, b] {
                    if (!self || !b) return;
                    tl::Object& o = b->object();
                    AudioManager::Play(AudioClipName::BallFly);
                    // Payment comes on arrival, so a ball discarded on the way earns nothing.
                    self->GiveExp(*b);
                    spin_randomly(o, 0.75f);
                    const tl::Vec3 p = o.local_position();
                    const float a = rng().range(-0.2f, 0.2f);
                    const float c = rng().range(0.5f, 1.0f);
                    // The drop is measured from the point of impact: up to 0.2 sideways and 0.5 to
                    // 1 further along z, ending 0.1 above the root's ground level.
                    tl::jump_local_to(o, {p.x + a, 0.1f, p.z + c}, 0.1f, 1, 0.75f)
                        .ease(tl::Ease::InSine)
                        .on_complete([self, b] {
                            if (self && b) self->RemoveBall(b);
                        });
                });
            });
    }
}

// As the shots, but struck along the grass to one cone per wave; the cone wobbles and
// the ball runs on past it.
void MidfielderBehaviour::SpawnBallsThenPass() {
    BallSpawn(kSideSpawn, instantiatedBalls);
    const tl::Ref<tl::Object> cone = pick(GameField::instance->conePositions);
    const tl::Ref<MidfielderBehaviour> self = this;
    const std::vector<tl::Ref<Ball>> wave = newest(instantiatedBalls, endIdx - startIdx);
    for (size_t k = 0; k < wave.size(); ++k) {
        const tl::Ref<Ball> b = wave[k];
        tl::Object& o = b->object();
        tl::rotate_to(o, kRolling, 0.5f);
        tl::move_local_to(o, kKickSpot, 0.5f)
            .ease(tl::Ease::Linear)
            .delay(kWaveStagger * static_cast<float>(k))
            .on_complete([self, b, cone] {
                if (!self || !b || !cone) return;
                tl::Object& o = b->object();
                b->isTravelling = true;
                AudioManager::Play(AudioClipName::BallBounce);
                tl::rotate_to(o, kStruck, 1.0f).ease(tl::Ease::InOutSine);
                const tl::Vec3 tip = cone->position() + tl::Vec3(0, kConeLift, 0);
                tl::move_to(o, tip, 1.0f).ease(tl::Ease::InOutSine).on_complete([self, b, cone] {
                    if (!self || !b) return;
                    tl::Object& o = b->object();
                    self->GiveExp(*b);
                    AudioManager::Play(AudioClipName::BallFly);
                    tl::rotate_to(o, kRolling, 1.5f);
                    const float x = rng().range(-2.0f, 2.0f);
                    const float z = rng().range(-3.0f, 0.0f);
                    // The end point is chosen in the root's own space, x from -2 to 2 and z from
                    // -3 to 0, whichever cone was hit.
                    tl::jump_local_to(o, {x, 0, z}, 1.0f, 1, 1.5f).on_complete([self, b] {
                        if (self && b) self->RemoveBall(b);
                    });
                    // The ball's removal is already arranged by now, so a missing cone costs only
                    // the wobble.
                    if (!cone) return;
                    tl::shake_rotation(*cone, 0.5f, 10.0f, 5, 0.0f, true).on_complete([cone] {
                        // Returning to a fixed angle, not to wherever the shake began, clears any
                        // tilt left when several balls of a wave shake the same cone.
                        if (cone) tl::rotate_to(*cone, tl::Vec3(-90, 0, 0), 0.5f);
                    });
                });
            });
    }
}

// ----- the goalkeeper ------------------------------------------------------------------

void MidfielderBehaviour::UltimateSaveBall() {
    if (isTired) return;
    // Each target is equally likely. Indices 0 to 5 get a move from KeeperReaction; a higher one
    // is a shot he leaves alone.
    SpawnBallsThenSave(rng().range(0, static_cast<int>(GameField::instance->goalieTargetPositions.size())));
}

void MidfielderBehaviour::KeeperReaction(int targetToGo) {
    tl::Object& keeper = object();
    switch (targetToGo) {
        case 0:
        case 1:
        case 2:
        case 3: {
            // Shots to his right (0, 1) or left (2, 3): a full dive or a short hop across.
            const bool right = targetToGo < 2;
            // Even targets are dives and odd ones hops: target 2 gives a dive to the left, to x =
            // 1 with a height of 0.6, while target 3 covers the same distance with a height of
            // only 0.05.
            const bool dive = targetToGo % 2 == 0;
            anim->play(right ? "GK Jump Right" : "GK Jump Left", 0, 0.0f);
            // An earlier jump or a walk back by ReturnBack uses the same tween; left running, it
            // would pull the keeper two ways at once.
            transTween.kill();
            const tl::Vec3 to(right ? -1.0f : 1.0f, 0, 0);
            transTween = tl::jump_local_to(keeper, to, dive ? 0.6f : 0.05f, 1, 1.0f);
            if (dive) transTween.delay(0.1f).ease(tl::Ease::InOutSine);
            break;
        }
        case 4:
            anim->play("GK Jump Up", 0, 0.0f);
            transTween.kill();
            // After the 0.75 s delay the jump lasts until 1.25 s, so its middle falls at 1 s, when
            // the first ball of the wave arrives.
            transTween = tl::jump_local_to(keeper, tl::Vec3(0), 0.3f, 1, 0.5f).delay(0.75f);
            break;
        case 5: {
            const tl::Ref<MidfielderBehaviour> self = this;
            keeperWait.kill();
            keeperWait = tl::delay(0.3f, [self] {
                             if (self) self->anim->play("GK Crouch", 0, 0.0f);
                         }).bind(keeper);
            break;
        }
        default: break;  // wide of the goal: he lets it go
    }
}

// Shots at the goal target t: the keeper reacts once for every ball, and every ball is
// on its way from the start (there is no run-up).
void MidfielderBehaviour::SpawnBallsThenSave(int targetToGo) {
    BallSpawn(kFrontSpawn, instantiatedBalls);
    const tl::Ref<tl::Object> target = GameField::instance->goalieTargetPositions.at(static_cast<size_t>(targetToGo));
    const tl::Ref<MidfielderBehaviour> self = this;
    const std::vector<tl::Ref<Ball>> wave = newest(instantiatedBalls, endIdx - startIdx);
    for (size_t k = 0; k < wave.size(); ++k) {
        const tl::Ref<Ball> b = wave[k];
        // Without a run-up the ball counts as in flight straight away, so MakeTired lets even one
        // still waiting for its delay finish.
        b->isTravelling = true;
        KeeperReaction(targetToGo);
        tl::Object& o = b->object();
        const float delay = kWaveStagger * static_cast<float>(k);
        tl::rotate_to(o, kStruck, 1.0f).ease(tl::Ease::InOutSine).delay(delay);
        // Ball k arrives at 1 + 0.2k s, so the third ball lands at 1.4 s.
        tl::jump_to(o, target->position(), 1.0f, 1, 1.0f)
            .ease(tl::Ease::InOutSine)
            .delay(delay)
            .on_complete([self, b] {
                if (!self || !b) return;
                tl::Object& o = b->object();
                AudioManager::Play(AudioClipName::BallBounce);
                spin_randomly(o, 0.75f);
                self->GiveExp(*b);
                // Parried away, back out into the field.
                tl::rotate_to(o, kRolling, 1.5f);
                const float x = rng().range(-2.0f, 2.0f);
                // Shots start at z = 3, so an end point between 10 and 15 sends the ball back over
                // that spot and far beyond it.
                const float z = rng().range(10.0f, 15.0f);
                tl::jump_local_to(o, {x, 0, z}, 1.0f, 1, 1.5f).on_complete([self, b] {
                    if (self && b) self->RemoveBall(b);
                });
            });
    }
}

// Shots the keeper does not go for, each at a target of its own; they drop into the net.
void MidfielderBehaviour::SpawnUnsaveableBalls() {
    if (isTired) return;
    BallSpawn(kFrontSpawn, instantiatedBalls);
    AudioManager::Play(AudioClipName::BallFly);
    const auto& targets = GameField::instance->goalieTargetPositions;
    const tl::Ref<MidfielderBehaviour> self = this;
    const std::vector<tl::Ref<Ball>> wave = newest(instantiatedBalls, endIdx - startIdx);
    for (size_t k = 0; k < wave.size(); ++k) {
        const tl::Ref<Ball> b = wave[k];
        b->isTravelling = true;
        const tl::Ref<tl::Object> target = pick(targets);
        tl::Object& o = b->object();
        const float delay = kWaveStagger * static_cast<float>(k);
        tl::rotate_to(o, kStruck, 1.0f).ease(tl::Ease::InOutSine).delay(delay);
        tl::jump_to(o, target->position(), 1.0f, 1, 1.0f)
            .ease(tl::Ease::InOutSine)
            .delay(delay)
            .on_complete([self, b] {
                if (!self || !b) return;
                tl::Object& o = b->object();
                // A shot he lets through pays the same way as one he goes for; only the keeper's
                // reaction is left out.
                self->GiveExp(*b);
                spin_randomly(o, 0.75f);
                const tl::Vec3 p = o.local_position();
                const float a = rng().range(-0.2f, 0.2f);
                // The sign is opposite to the drop in SpawnBallsThenShoot: these shots fly from z
                // = 3 towards the keeper, so further into the net means a smaller z.
                const float c = rng().range(-1.0f, -0.5f);
                tl::jump_local_to(o, {p.x + a, 0.1f, p.z + c}, 0.1f, 1, 0.75f)
                    .ease(tl::Ease::InSine)
                    .on_complete([self, b] {
                        if (self && b) self->RemoveBall(b);
                    });
            });
    }
}

// ----- juggling ------------------------------------------------------------------------

void MidfielderBehaviour::UltimateBounceBall() {
    if (isTired) return;
    AudioManager::Play(AudioClipName::BallBounce);
    // The ball and ballObj must both exist here; unlike the other methods, this one uses them
    // without a test.
    Ball& b = *ball;
    // The draw may repeat the present touch code, in which case the ball goes up and comes back to
    // the same limb.
    b.targetPos = rng().range(0, static_cast<int>(uzuvList.size()));
    // The touch pays with the ball it was; the ball then takes the look of the effort.
    GiveExp(b);
    b.ChangeBallType(ballSpawnType);
    b.jumpOfset = b.currentPos == 1 ? 0.7f : 0.0f;  // a ball off the head needs more lift
    const float r = rng().range(0.3f, 0.5f);
    ball1movement.kill();
    RotateBallRandom();

    // Knees are close to everything but the head: a short, fixed lift.
    static constexpr float kKneeLift = 0.5f;
    static constexpr float kKneeFrom[5] = {-0.2f, 0.0f, -0.2f, -0.35f, -0.35f};  // by current touch code
    auto knee_power = [&]() {
        // Off the head a knee touch gets r + 0.7, so 1.0 to 1.2. From a foot it gets 0.5 - 0.2 =
        // 0.3, and from a knee 0.5 - 0.35 = 0.15.
        if (b.currentPos == 1) return r + b.jumpOfset;
        b.jumpOfset = kKneeFrom[b.currentPos];
        return kKneeLift + b.jumpOfset;
    };

    // limb is an index into uzuvList, whose order differs from the touch codes: codes 0, 1 and 2
    // use anchors 1, 2 and 0, while 3 and 4 match.
    int limb = 0, layer = 0;
    float power = 0;
    const char* state = "";
    switch (b.targetPos) {
        case 0: limb = 1, power = r + b.jumpOfset, state = "Kick Soccerball R", layer = 1; break;
        case 1:
            b.jumpOfset = 0;
            // A header is lifted by 0.5 to 0.7 wherever the ball comes from, since the extra for
            // leaving the head is dropped.
            limb = 2, power = r + 0.2f, layer = 3;
            state = rng().range(0, 2) == 0 ? "Header L" : "Header R";
            break;
        case 2: limb = 0, power = r + b.jumpOfset, state = "Kick Soccerball L", layer = 2; break;
        case 3: limb = 3, power = knee_power(), state = "L Knee Kick", layer = 2; break;
        default: limb = 4, power = knee_power(), state = "R Knee Kick", layer = 1; break;
    }
    ball1movement = tl::jump_to(*ballObj, uzuvList.at(static_cast<size_t>(limb))->position(), power, 1, 0.5f);
    anim->play(state, layer, 0.0f);
    // Updated last, because the power above depends on where the ball came from; the next touch
    // then reads this as its starting place.
    b.currentPos = b.targetPos;
}
