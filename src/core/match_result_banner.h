#pragma once
// How the match ended, told on the way back to the squad: the banner comes up on the
// covered frame of the match's last transition with the score, rides the scene load, and
// on the squad screen counts in the coins the win brings; a moment later it goes. It only
// shows: the score and the reward are booked where they always were, and nothing of the
// banner is saved.
//
// Children of the banner's object (scene data): 0 the card; under it 0 the band with
// 0 its caption and 1 the result, and 1 the coin row with 0 the coin and 1 the amount,
// and 2 the line shown when no coins come.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MatchResultBanner : public tl::ComponentT<MatchResultBanner> {
public:
    static thread_local tl::Ref<MatchResultBanner> instance;
    // Seconds the banner stays on the squad screen once the coins are in.
    static constexpr float kShownOnSquad = 1.6f;
    // Seconds it waits for the squad screen before it goes anyway.
    static constexpr float kLongest = 5;
    // Seconds of its coming up, of the count of the coins, and of its going.
    static constexpr float kPop = 0.3f, kCount = 0.6f, kGo = 0.3f;

    static constexpr tl::Color kWinColor = tl::Color::rgb(0x2BC46B);
    static constexpr tl::Color kLoseColor = tl::Color::rgb(0xF0473E);

    // "YOU WIN 3 – 1" or "RIVAL WINS 1 – 3": the user's goals first, as on the score board.
    static std::string ResultText(int myScore, int enemyScore);

    void on_create() override;
    // The banner keeps its own time, unscaled, so that nothing stopping animations can
    // leave it on the screen.
    void update() override;

    // Comes up with the final score and stays through the scene load.
    void Show(int myScore, int enemyScore);
    // The squad screen has opened and paid `reward` coins (0 after a loss): counts them in,
    // then goes.
    void ShowCoins(int reward);

    bool shown() const { return age >= 0; }

private:
    void SetCoinText(int shownCoins);

    tl::Ref<tl::Object> card;
    tl::Ref<tl::Image> band;
    tl::Ref<tl::Text> resultText;
    tl::Ref<tl::Object> coinRow;
    tl::Ref<tl::Text> coinText;
    tl::Ref<tl::Object> noCoinsText;
    float age = -1;        // seconds since Show; below 0 while hidden
    float remaining = 0;   // seconds until it has gone
    float counted = 0;     // seconds of the coin count so far
    int coins = 0;
    bool counting = false;
};
