/*
 * Maps static getters and setters onto integer keys in the preference store, and seeds missing
 * keys when the object is created. Setters store the value unchanged; limits apply on reading, and
 * only to some keys. The accessors use no member, so they work without a live GameManager as long
 * as the store service exists.
 */
#include "platform/core/service.h"
#include "core/game_manager.h"

#include <algorithm>

#include "platform/io/prefs.h"

thread_local tl::Ref<GameManager> GameManager::instance;

namespace {
int read(const char* key, int missing) { return tl::service<tl::Prefs>().get(key, missing); }
// The fallback is clamped as well as the stored value: with level's bounds, a stored 0 reads as 1
// and 200000 as 100000.
int read(const char* key, int missing, int lo, int hi) { return std::clamp(read(key, missing), lo, hi); }
void write(const char* key, int value) { tl::service<tl::Prefs>().set(key, value); }
}  // namespace

int GameManager::Level() { return read("level", 1, 1, kMaxLevel); }
void GameManager::Level(int value) { write("level", value); }
int GameManager::FirstStart() { return read("firstStart", 0, 0, 1000000); }
void GameManager::FirstStart(int value) { write("firstStart", value); }
int GameManager::MatchWon() { return read("matchWon", 0); }
void GameManager::MatchWon(int value) { write("matchWon", value); }
// Holds wins plus one: LevelManager::LoadData subtracts 1 to get the wins, so a fresh store gives
// 0 and the upper bound gives kMaxWins.
int GameManager::MatchWonCount() { return read("matchWonCount", 1, 1, kMaxWins + 1); }
void GameManager::MatchWonCount(int value) { write("matchWonCount", value); }
int GameManager::TotalCoin() { return read("totalCoin", 0, -kMaxCoins, kMaxCoins); }
void GameManager::TotalCoin(int value) { write("totalCoin", value); }
int GameManager::RandomLevel() { return read("randomLevel", 0); }
void GameManager::RandomLevel(int value) { write("randomLevel", value); }
int GameManager::PreviousLevel() { return read("previousLevel", 1); }
void GameManager::PreviousLevel(int value) { write("previousLevel", value); }
int GameManager::Vibration() { return read("vibration", 1); }
void GameManager::Vibration(int value) { write("vibration", value); }
int GameManager::Sound() { return read("soundLevel", 1); }
void GameManager::Sound(int value) { write("soundLevel", value); }

void GameManager::on_create() {
    // The first object outlives scene loads, so one created later finds instance taken and
    // destroys itself.
    if (instance && instance.get() != this) {
        tl::engine().destroy(object());
    } else {
        instance = this;
        tl::engine().dont_destroy_on_load(object());
    }
    // First-run defaults, in this order; keys that exist stay as they are.
    static const std::pair<const char*, int> kDefaults[] = {
        {"level", 1},     {"vibration", 1},  {"soundLevel", 1},    {"brickIndex", 0},
        {"matchWon", 0},  {"randomLevel", 0}, {"previousLevel", 0}, {"firstStart", 0},
    };
    auto& prefs = tl::service<tl::Prefs>();
    for (const auto& [key, value] : kDefaults)
        if (!prefs.has(key)) prefs.set(key, value);
}
