/*
 * Turns TrueType outlines into signed distance fields, packs them into a shared atlas and hands
 * out glyphs measured at size 1. Font::glyph looks in its cache first, then among fields
 * rasterised ahead, and rasterises only when both miss; the atlas is filled at that point.
 * FontLibrary can load both faces on a worker thread, and the first request for a face collects
 * that result before trying the disk itself. The worker touches only the fonts it creates, so the
 * atlas and the glyph caches stay with the thread that asks for glyphs.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>

#include "platform/core/log.h"
#include "platform/gpu/texture.h"

namespace tl {

namespace {
// Fields are drawn at this many pixels per em, with this much room for the distance ramp.
constexpr float kFieldSize = 44.0f;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// Field values drop by 128 / 6, about 21.3, per pixel going outwards, so they run from 128 on the
// edge to 0 right at the limit of the padding.
constexpr float kDistanceScale = 128.0f / kPadding;
}  // namespace

struct Font::Face {
    stbtt_fontinfo info;
};

GlyphAtlas::GlyphAtlas()
    : texture_(Texture2D::from_pixels(kSize, kSize, std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize, 0),
                                      gl::PixelFormat::R8)) {
    // The block fills texels 1 to 5 both ways. The first shelf starts at x = 7 with height 5 to
    // match, which keeps glyphs off the block and leaves a blank column between.
    std::vector<uint8_t>& pixels = texture_->edit_pixels();
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x) pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = 255;
}

Vec4 GlyphAtlas::white_uv() const {
    // The middle of the block, far from its edges, so filtering never reaches the black.
    const float u = 3.5f / kSize, v = (kSize - 3.5f) / kSize;
    // Both corners are the same point, so a whole quad samples one spot of the block.
    return {u, v, u, v};
}

bool GlyphAtlas::add(int w, int h, const uint8_t* bitmap, Vec4& uv) {
    // Starts a new shelf when the bitmap and its one-texel gap don't fit in the rest of this one.
    // The shelf's height is that of its tallest bitmap so far, and the extra 1 keeps a blank row
    // between shelves, so filtering doesn't pick up a neighbour.
    if (shelf_x_ + w + 1 > kSize) {
        shelf_x_ = 1;
        shelf_y_ += shelf_h_ + 1;
        shelf_h_ = 0;
    }
    // The width test covers a bitmap too wide even for an empty shelf, which needs a blank texel
    // on both sides.
    if (shelf_y_ + h + 1 > kSize || w + 2 > kSize) return false;
    std::vector<uint8_t>& pixels = texture_->edit_rows(shelf_y_, h);
    for (int row = 0; row < h; ++row)
        std::copy_n(bitmap + static_cast<size_t>(row) * static_cast<size_t>(w), w,
                    pixels.data() + static_cast<size_t>(shelf_y_ + row) * kSize + static_cast<size_t>(shelf_x_));
    // Rows are stored top-down and uploaded flipped, so v runs up from the bottom row.
    const float s = static_cast<float>(kSize);
    // A bitmap 30 rows high on the shelf at y = 1 spans v from 993 / 1024 to 1023 / 1024.
    uv = {shelf_x_ / s, (kSize - shelf_y_ - h) / s, (shelf_x_ + w) / s, (kSize - shelf_y_) / s};
    shelf_x_ += w + 1;
    shelf_h_ = std::max(shelf_h_, h);
    return true;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& path, GlyphAtlas& atlas, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot read the font";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // Read in one go at its size: the face is kept for the run, and a vector grown byte by
    // byte would hold up to twice the file.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    font->data_.resize(ec ? 0 : static_cast<size_t>(size));
    // When the size can't be found the buffer is empty and reading zero bytes succeeds, so the
    // empty test is what catches that case.
    if (!in.read(reinterpret_cast<char*>(font->data_.data()), static_cast<std::streamsize>(font->data_.size())) ||
        font->data_.empty()) {
        error = path.string() + ": cannot read the font";
        return nullptr;
    }
    font->face_ = std::make_unique<Face>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    // stb_truetype keeps a pointer into data_ instead of copying it, so data_ must not be resized
    // or freed while face_ is in use.
    if (offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset)) {
        error = path.string() + ": not a TrueType font";
        return nullptr;
    }
    font->path_ = path;
    font->atlas_ = &atlas;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->face_->info, &ascent, &descent, &gap);
    const float em = stbtt_ScaleForMappingEmToPixels(&font->face_->info, 1.0f);
    font->ascent_ = ascent * em;
    font->descent_ = descent * em;
    font->line_gap_ = gap * em;
    font->field_scale_ = stbtt_ScaleForMappingEmToPixels(&font->face_->info, kFieldSize);
    return font;
}

Font::Field Font::rasterise(uint32_t codepoint) const {
    Field f;
    const stbtt_fontinfo& info = face_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // Index 0 means the face has no such glyph. A question mark stands in; if that is missing too,
    // index 0 stays and the face's own missing-glyph shape is used.
    if (index == 0 && codepoint != '?') index = stbtt_FindGlyphIndex(&info, '?');
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    f.advance = advance * field_scale_ / kFieldSize;
    unsigned char* field =
        stbtt_GetGlyphSDF(&info, field_scale_, index, kPadding, kOnEdge, kDistanceScale, &f.w, &f.h, &f.xoff, &f.yoff);
    // There is no field for a glyph without an outline, such as a space; pixels then stays empty
    // while the advance still counts.
    if (field) {
        f.pixels.assign(field, field + static_cast<size_t>(f.w) * static_cast<size_t>(f.h));
        stbtt_FreeSDF(field, nullptr);
    }
    return f;
}

void Font::rasterise_ahead(uint32_t first, uint32_t last) {
    for (uint32_t c = first; c <= last; ++c) ahead_.emplace(c, rasterise(c));
}

// The result is cached even when the glyph has no picture or the atlas is full, so neither is
// tried again. References stay valid as more glyphs are added, since unordered_map doesn't move
// its elements.
const Glyph& Font::glyph(uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Field f;
    if (auto it = ahead_.find(codepoint); it != ahead_.end()) {
        f = std::move(it->second);
        ahead_.erase(it);
    } else {
        f = rasterise(codepoint);
    }
    Glyph g;
    g.advance = f.advance;
    Vec4 uv;
    // yoff counts downwards from the baseline to the top row. With yoff = -36 and h = 42 the box
    // starts at -(-36 + 42) / 44, about 0.14 below the baseline.
    if (!f.pixels.empty() && atlas_->add(f.w, f.h, f.pixels.data(), uv)) {
        g.uv = uv;
        g.visible = true;
        // Field pixels to size-1 units; y grows up from the baseline.
        g.box = {f.xoff / kFieldSize, -(f.yoff + f.h) / kFieldSize, f.w / kFieldSize, f.h / kFieldSize};
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    const int k = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
    return k * field_scale_ / kFieldSize;
}

std::optional<std::filesystem::path> FontLibrary::find(const std::string& file_name,
                                                       const std::vector<std::filesystem::path>& roots) {
    // Roots are searched in the order given and the first match wins; a root that isn't a
    // directory is skipped.
    for (const auto& root : roots) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == file_name) return it->path();
        }
    }
    return std::nullopt;
}

FontLibrary::~FontLibrary() {
    // The worker holds the address of atlas_, so it has to finish before the members are
    // destroyed.
    if (prepared_.valid()) prepared_.wait();
}

FontLibrary::Opened FontLibrary::open_file(const char* file_name, GlyphAtlas& atlas) {
    Opened opened;
    const auto path = find(file_name, {"/usr/share/fonts", "/usr/local/share/fonts"});
    if (!path) {
        opened.error = std::string("no font file ") + file_name + " under /usr/share/fonts (install fonts-dejavu-core)";
        return opened;
    }
    opened.font = Font::load(*path, atlas, opened.error);
    return opened;
}

void FontLibrary::prepare() {
    // Does nothing once a load is pending or either face has been tried, so a face already handed
    // out isn't replaced.
    if (prepared_.valid() || tried_regular_ || tried_bold_) return;
    // The atlas is only named here; glyphs enter it on this thread, when first used.
    prepared_ = std::async(std::launch::async, [atlas = &atlas_] {
        std::pair<Opened, Opened> faces{open_file("DejaVuSans.ttf", *atlas), open_file("DejaVuSans-Bold.ttf", *atlas)};
        for (Opened* face : {&faces.first, &faces.second})
            if (face->font) face->font->rasterise_ahead(' ', '~');
        return faces;
    });
}

void FontLibrary::take_prepared() {
    if (!prepared_.valid()) return;
    // Blocks until the worker is done. get() also leaves the future invalid, so this body runs
    // once for each prepare().
    auto [regular, bold] = prepared_.get();
    // Marks both faces as tried even if one failed, so open() doesn't search the disk for it
    // again.
    tried_regular_ = tried_bold_ = true;
    regular_ = std::move(regular.font);
    bold_ = std::move(bold.font);
    for (const std::string& error : {regular.error, bold.error})
        if (!error.empty()) log(error);
}

Font* FontLibrary::open(const char* file_name, std::unique_ptr<Font>& slot, bool& tried) {
    take_prepared();
    // A face that failed earlier returns null here without another search or log line.
    if (slot || tried) return slot.get();
    tried = true;
    Opened opened = open_file(file_name, atlas_);
    if (!opened.error.empty()) log(opened.error);
    slot = std::move(opened.font);
    return slot.get();
}

Font* FontLibrary::regular() { return open("DejaVuSans.ttf", regular_, tried_regular_); }

Font* FontLibrary::bold() {
    Font* f = open("DejaVuSans-Bold.ttf", bold_, tried_bold_);
    // Falls back to the regular face, which may itself be null.
    return f ? f : regular();
}

}  // namespace tl
