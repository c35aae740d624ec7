#pragma once
// Fonts for text labels: TrueType faces found at run time under /usr/share/fonts (no
// fontconfig), rasterised on demand by stb_truetype into one shared atlas of signed
// distance fields. One field per glyph serves every font size crisply.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace tl {

class Texture2D;

// A glyph as laid out at a font size of 1 (multiply by the size).
struct Glyph {
    float advance = 0;
    Rect box;         // the field's quad relative to the pen on the baseline
    Vec4 uv{0, 0, 0, 0};
    bool visible = false;  // false for spaces and glyphs the face lacks a picture for
};

// Packs glyph fields into one single-channel texture, shelf by shelf. A small white block
// in its corner is where plain shapes sample, so they batch with text. The texture lives
// twice, on the CPU and in the driver; its size holds every printable ASCII and Latin-1
// glyph of both faces with room to spare (the game's own text needs under half of it).
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    GlyphAtlas();
    // The texture rectangle (one point) of the white block.
    Vec4 white_uv() const;
    // Copies a w × h bitmap (rows top-down) in; false when the atlas is full.
    bool add(int w, int h, const uint8_t* bitmap, Vec4& uv);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    int shelf_x_ = 7, shelf_y_ = 1, shelf_h_ = 5;
};

class Font {
public:
    // Null, with `error`, when the file is missing or not a TrueType font.
    static std::unique_ptr<Font> load(const std::filesystem::path& path, GlyphAtlas& atlas, std::string& error);
    ~Font();

    const Glyph& glyph(uint32_t codepoint);
    // Rasterises the fields of these glyphs now, ahead of their first use; they go into the
    // atlas when first asked for, in the order asked, as if rasterised then. Only reads the
    // face, so it may run on another thread while nothing else uses this font.
    void rasterise_ahead(uint32_t first, uint32_t last);
    float kerning(uint32_t left, uint32_t right) const;
    // Line metrics at size 1: ascent above the baseline, descent below (negative), gap.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float line_gap() const { return line_gap_; }
    const std::filesystem::path& path() const { return path_; }

private:
    Font() = default;
    struct Face;
    // A glyph's field and metrics, before it has a place in the atlas.
    struct Field {
        float advance = 0;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        std::vector<uint8_t> pixels;
    };
    Field rasterise(uint32_t codepoint) const;
    std::unique_ptr<Face> face_;
    std::unordered_map<uint32_t, Field> ahead_;
    std::filesystem::path path_;
    GlyphAtlas* atlas_ = nullptr;
    std::vector<uint8_t> data_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float ascent_ = 0.8f, descent_ = -0.2f, line_gap_ = 0;
    float field_scale_ = 1;  // font units to field pixels
};

// The regular and bold faces of the UI font (DejaVu Sans), loaded on first use.
class FontLibrary {
public:
    ~FontLibrary();
    // A face by file name ("DejaVuSans.ttf"), found under `roots` (default /usr/share/fonts).
    static std::optional<std::filesystem::path> find(const std::string& file_name,
                                                     const std::vector<std::filesystem::path>& roots);
    Font* regular();
    Font* bold();
    GlyphAtlas& atlas() { return atlas_; }
    // Finds and reads both faces and rasterises their printable ASCII glyphs on a thread of
    // its own, while the program starts up (opens its window); the first use of a face
    // waits for it. A start draws its first text some 40 ms sooner.
    void prepare();

private:
    struct Opened {
        std::unique_ptr<Font> font;
        std::string error;  // logged by the thread that takes it
    };
    static Opened open_file(const char* file_name, GlyphAtlas& atlas);
    Font* open(const char* file_name, std::unique_ptr<Font>& slot, bool& tried);
    void take_prepared();
    GlyphAtlas atlas_;
    std::unique_ptr<Font> regular_, bold_;
    bool tried_regular_ = false, tried_bold_ = false;
    std::future<std::pair<Opened, Opened>> prepared_;
};

}  // namespace tl
