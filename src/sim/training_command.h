#pragma once
// `touchline simulate --training`: the experience a minute of training earns, by position
// and by the way the screen is worked (see training_rates.h).
#include <span>
#include <string>
#include <string_view>

// Runs the command on the arguments after "simulate" (with "--training" among them);
// returns the exit code (0 done, 1 failed, 2 bad arguments).
int run_training_command(std::span<const std::string_view> args, int cores);

std::string training_usage();
