#pragma once
// The places of the training field and the stadium object.
#include <vector>

#include "platform/core/component.h"

class GameField : public tl::ComponentT<GameField> {
public:
    static thread_local tl::Ref<GameField> instance;
    // 0: one side of the field, 1: the centre where every model stands, 2: the other side.
    std::vector<tl::Ref<tl::Object>> spawnPositions;
    std::vector<tl::Ref<tl::Object>> fieldToGoPositions;  // the stadium's place per position
    std::vector<tl::Ref<tl::Object>> conePositions;
    std::vector<tl::Ref<tl::Object>> targetPositions;
    std::vector<tl::Ref<tl::Object>> goalieTargetPositions;
    tl::Ref<tl::Object> stadObj;

    void on_create() override { instance = this; }
};
