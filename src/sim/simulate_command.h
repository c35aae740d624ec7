#pragma once
// `touchline simulate`: the difficulty table of the match, measured by bots playing the
// real tap duel headless (see simulation.h).
#include <span>
#include <string>
#include <string_view>

// Runs the command on the arguments after "simulate"; returns the exit code (0 done,
// 1 failed, 2 bad arguments).
int run_simulate_command(std::span<const std::string_view> args);

std::string simulate_usage();
