#pragma once
// The data folder of the running game, for the files the game writes by name
// (records, analytics). A runtime without one keeps everything in memory.
#include <filesystem>
#include <string_view>

#include "platform/core/service.h"

namespace tl {

class DataFolder : public Service {
public:
    explicit DataFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }
    bool saves() const { return !dir_.empty(); }

private:
    std::filesystem::path dir_;
};

// The path of a file in the running game's data folder; empty when it has none.
std::filesystem::path data_path(std::string_view name);

}  // namespace tl
