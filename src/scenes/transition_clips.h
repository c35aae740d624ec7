#pragma once
// The full-screen transition of both scenes: a football that rolls in and grows until it
// covers the screen, and shrinks away again. Its controller has the four triggers the
// scene changes fire, and marked frames at the covered moment.
namespace tl {
class Object;
}

// Builds the transition object (with TransitionUI and its controller) as the last child
// of the screen's root.
tl::Object& build_transition(tl::Object& root, bool match_scene);
