/*
 * Builds sprites from textures and teaches Resources to load them by path. The loader finds the
 * pixel file, wraps its whole texture as a sprite and then lets an optional JSON file beside it
 * set the border and pixels per unit. A missing or unreadable picture gives null and a log line.
 */
#include "platform/ui/sprite.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/gpu/texture.h"
#include "platform/io/resources.h"

namespace tl {

Vec4 Sprite::uv_of(const Rect& p) const {
    const float tw = static_cast<float>(texture ? texture->width() : 1);
    const float th = static_cast<float>(texture ? texture->height() : 1);
    return {(rect.x + p.x) / tw, (rect.y + p.y) / th, (rect.x + p.x + p.w) / tw, (rect.y + p.y + p.h) / th};
}

std::shared_ptr<Sprite> Sprite::from_texture(std::shared_ptr<Texture2D> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size must be read before the next line moves the texture away. The texture must not be
    // null.
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::white() { return from_texture(Texture2D::white(), "White"); }

namespace {
void read_side_file(const std::filesystem::path& file, Sprite& sprite) {
    std::ifstream in(file);
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        if (j.contains("border")) {
            const auto& b = j.at("border");
            sprite.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
        }
        if (j.contains("pixelsPerUnit")) sprite.pixels_per_unit = j.at("pixelsPerUnit").get<float>();
    } catch (const std::exception& e) {
        log(file.string() + ": not a sprite description (" + e.what() + ")");
        // The border may already be stored when a bad pixelsPerUnit throws, so both go back to
        // their defaults and no half-read description remains.
        sprite.border = {0, 0, 0, 0};
        sprite.pixels_per_unit = 100;
    }
}
}  // namespace

void install_sprite_loader(Resources& resources) {
    resources.set_loader<Sprite>([](Resources& r, const std::string& path) -> std::shared_ptr<Sprite> {
        const auto file = r.find_file(path, {".pixels"});
        if (!file) {
            log(path + ": no such picture in " + r.asset_dir().string());
            return nullptr;
        }
        std::string error;
        auto texture = Texture2D::load_pixels(*file, error);
        if (!texture) {
            log(error);
            return nullptr;
        }
        auto sprite = Sprite::from_texture(std::move(texture), path);
        std::filesystem::path side = *file;
        side.replace_extension(".json");
        std::error_code ec;
        // With an error code the test does not throw; a failed lookup counts as having no side
        // file.
        if (std::filesystem::is_regular_file(side, ec)) read_side_file(side, *sprite);
        return sprite;
    });
}

}  // namespace tl
