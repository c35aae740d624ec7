#pragma once
// Resources found by path ("Sounds/BallBounce", "Other/On_Sprite", "Scriptables/LevelAsset"):
// generated pictures and sounds and the data assets in the asset folder, and object
// templates that scene code registers. Each type has a loader; a resource is loaded once,
// on first use, and shared after that. A path that names nothing gives null.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace tl {

// The folder of the generated pictures and sounds for the program at `executable`: the
// "assets" folder beside it (a build), else "../share/games/touchline" from it (an
// installed package); the one beside it when neither is there.
std::filesystem::path find_asset_dir(const std::filesystem::path& executable);
// The same for the running program, unless $TOUCHLINE_ASSET_DIR names another folder.
std::filesystem::path default_asset_dir();

class Resources : public Service {
public:
    explicit Resources(std::filesystem::path asset_dir) : asset_dir_(std::move(asset_dir)) {}

    const std::filesystem::path& asset_dir() const { return asset_dir_; }

    // The file for a resource path: asset_dir/path + the first extension that exists.
    std::optional<std::filesystem::path> find_file(const std::string& path,
                                                   std::initializer_list<const char*> extensions) const;

    template <class T>
    void set_loader(std::function<std::shared_ptr<T>(Resources&, const std::string& path)> loader) {
        loaders_[typeid(T)] = [loader](Resources& r, const std::string& p) -> std::shared_ptr<void> {
            return loader(r, p);
        };
    }
    template <class T>
    void add(const std::string& path, std::shared_ptr<T> resource) {
        cache_[{typeid(T), path}] = std::move(resource);
    }
    template <class T>
    std::shared_ptr<T> get(const std::string& path) {
        const Key key{typeid(T), path};
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<void> loaded;
        if (auto l = loaders_.find(typeid(T)); l != loaders_.end()) loaded = l->second(*this, path);
        cache_[key] = loaded;  // a miss is remembered too
        return std::static_pointer_cast<T>(loaded);
    }

    // Object templates (built once, cloned many times).
    void add_template(const std::string& path, Ref<Object> root) { templates_[path] = root; }
    Ref<Object> get_template(const std::string& path) const {
        auto it = templates_.find(path);
        return it == templates_.end() ? Ref<Object>() : it->second;
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::filesystem::path asset_dir_;
    std::map<Key, std::shared_ptr<void>> cache_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(Resources&, const std::string&)>> loaders_;
    std::map<std::string, Ref<Object>> templates_;
};

}  // namespace tl
