#pragma once
// A place sounds are played from. play_one_shot starts a clip once, over whatever is
// playing already; a null clip, or a source that is switched off, plays nothing.
#include <memory>

#include "platform/core/component.h"

namespace tl {

class AudioClip;

class AudioSource : public ComponentT<AudioSource> {
public:
    // At `volume` of the clip's own (0 plays silently, but still plays).
    void play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume = 1);
};

}  // namespace tl
