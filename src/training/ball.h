#pragma once
// A training ball. Its type (0 plain, 1 water, 2 gold) sets its look and how much
// experience it is worth; the model's own juggling ball also keeps where on the body it
// is. When a ball arrives, or the juggling ball is touched, it hands its experience to
// the trained card: that is where cards level up.
#include "platform/core/component.h"

class CardData;
class MidfielderBehaviour;

class Ball : public tl::ComponentT<Ball> {
public:
    // The juggling ball's place and next touch, as touch codes: 0 right foot, 1 head,
    // 2 left foot, 3 left knee, 4 right knee.
    int currentPos = 0;
    float jumpOfset = 0;  // extra jump power of the next touch
    int targetPos = 0;
    int expAmount = 1;
    bool isTravelling = false;  // on its way to its target: such a ball survives tiredness

    // Gives this ball's experience to the card; a full bar raises level and rating by
    // one, pays coins and carries the excess over. A card at its maximum level takes none.
    // The performer names the model that played the ball; it does not change the rule.
    void AddExpToCard(CardData& cardData, MidfielderBehaviour& mfBehaviour);
    // Material, effects and trail of the type; expAmount = type + 1.
    void ChangeBallType(int type);
};
