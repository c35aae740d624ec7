#pragma once
// The sound output under the Audio service: SDL2_mixer on the desktop (mixer_sdl.cpp),
// Web Audio in the browser (mixer_web.cpp). Main thread only.
#include <memory>
#include <string>

namespace tl::mixer {

// A clip's samples as the output keeps them.
struct Chunk;

// Opens the output; null, with `error`, when there is none. Chunks are loaded and played
// while it is held.
std::shared_ptr<void> open(std::string& error);
// A WAV file's length in seconds (without an open output); false, with `error`, when the
// file is not a sound the game can play.
bool wav_length(const std::string& file, float& seconds, std::string& error);
// The file's samples for playing, and their length; null, with `error`, when the output
// cannot take them.
Chunk* load(const std::string& file, float& seconds, std::string& error);
void free(Chunk* chunk);
// Starts the chunk on a free channel at `volume` (0 to 1); clips overlap.
void play(Chunk* chunk, float volume);

}  // namespace tl::mixer
