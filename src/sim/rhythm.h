#pragma once
// How a simulated player works the screen in the match: presses to kick off each point,
// then holds for a while and lets go for a while, again and again, never quite to the
// same beat (each hold and each breath is drawn within 20 % of the rhythm's length).
#include <optional>
#include <string>
#include <vector>

struct Rhythm {
    std::string name;
    float hold = 0;        // seconds of each hold; 0: only the kick-off tap
    float rest = 0;        // seconds of each breath between holds
    bool presses = true;   // false: never touches the screen
    bool endless = false;  // holds without ever letting go

    // "hold 1.5 s, let go 1 s", in a designer's words.
    std::string describe() const;
};

// The rhythms the simulator knows by name, the steady one first.
const std::vector<Rhythm>& named_rhythms();
// Twenty casual players: every hold of 0.75, 1.33, 1.92 and 2.5 s with every breath of
// 0.5, 0.75, 1, 1.25 and 1.5 s ("casual" on the command line). The difficulty targets
// are shares of this crowd's matches.
const std::vector<Rhythm>& casual_rhythms();
// A name from named_rhythms(), or "H/R" (hold H seconds, let go R seconds); none when
// the text is neither.
std::optional<Rhythm> rhythm_named(const std::string& text);

// How much a hold or a breath strays from the rhythm, either way, as a fraction.
inline constexpr float kRhythmJitter = 0.2f;
// Seconds a player takes to kick off once a point waits for him.
inline constexpr float kKickOffSlowest = 0.8f;
inline constexpr float kKickOffQuickest = 0.3f;
