#pragma once
// `touchline simulate --career`: whole careers played by bots, habit by habit (see
// career.h).
#include <span>
#include <string>
#include <string_view>

// Runs the command on the arguments after "simulate" (with "--career" among them);
// returns the exit code (0 done, 1 failed, 2 bad arguments). `cores`: the default number
// of workers.
int run_career_command(std::span<const std::string_view> args, int cores);

std::string career_usage();
