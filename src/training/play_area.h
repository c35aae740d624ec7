#pragma once
// A start area: pressing it puts the game into its running state, shows the running
// half of the top strip and takes the area away.
#include "platform/core/component.h"

class PlayArea : public tl::ComponentT<PlayArea> {
public:
    static thread_local tl::Ref<PlayArea> instance;
    void on_create() override { instance = this; }
    void GameStart();
};
