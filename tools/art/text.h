#pragma once
// Letters for badges, numbers and labels: DejaVu Sans Bold (fonts-dejavu-core) turned into
// a distance field glyph by glyph, so text takes outlines and shadows like any other shape.
#include <memory>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

class Font {
public:
    // The bold face, loaded on first use; throws with the paths it tried when it is missing.
    static const Font& bold();

    // The text as one shape, its ink centred on `centre`, capitals `cap_height` pixels tall.
    // `room` is the widest outline or shadow that will be drawn around it; `tracking` adds
    // pixels between letters.
    Shape text(const std::string& s, Vec2 centre, float cap_height, float room = 8, float tracking = 0) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace art
