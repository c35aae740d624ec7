/*
 * Turns a string into a single Shape whose distance function looks up per-glyph fields rasterized
 * by stb_truetype. The font file is located and parsed once, on the first request for the face,
 * and the parsed data is then shared by later calls. Building text walks a pen along a baseline at
 * y = 0, collecting glyph fields and ink bounds, then shifts every glyph so the ink lands on the
 * requested centre. The returned shape owns its glyph fields, so evaluating it no longer touches
 * the font.
 */
#include "text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace art {

namespace {

constexpr const char* kFaceFile = "DejaVuSans-Bold.ttf";
// Glyph fields are made at this multiple of the output size and sampled down.
constexpr float kOversample = 2;

std::filesystem::path find_face() {
    const std::filesystem::path roots[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts",
                                           "/usr/local/share/fonts"};
    // The direct path is tried before the recursive walk, so a standard install costs one lookup.
    // The error_code overloads make a missing or unreadable root end its own search instead of
    // throwing, and the next root gets its turn.
    for (const auto& root : roots) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(root / kFaceFile, ec)) return root / kFaceFile;
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == kFaceFile) return it->path();
        }
    }
    throw std::runtime_error(std::string("gen_art: cannot find ") + kFaceFile +
                             " under /usr/share/fonts (install fonts-dejavu-core)");
}

// One placed glyph: its distance field and where it sits in the picture.
struct Glyph {
    std::vector<float> dist;  // output pixels, negative inside
    int w = 0, h = 0;
    float x0 = 0, y0 = 0;  // picture position of the field's top-left
    float sample(Vec2 p) const {
        // Samples sit at the centres of half-pixel cells, hence the 0.5: with x0 = 10, p.x = 11.25
        // gives 1.25 * 2 - 0.5 = 2, exactly sample 2. Clamping to w - 2 and h - 2 keeps the right
        // and lower neighbours in range, which requires a field of at least 2 x 2.
        const float fx = (p.x - x0) * kOversample - 0.5f, fy = (p.y - y0) * kOversample - 0.5f;
        const int ix = std::clamp(static_cast<int>(std::floor(fx)), 0, w - 2);
        const int iy = std::clamp(static_cast<int>(std::floor(fy)), 0, h - 2);
        const float tx = clamp01(fx - ix), ty = clamp01(fy - iy);
        const float* row0 = &dist[static_cast<size_t>(iy) * w + ix];
        const float* row1 = row0 + w;
        const float top = row0[0] + (row0[1] - row0[0]) * tx;
        const float bottom = row1[0] + (row1[1] - row1[0]) * tx;
        return top + (bottom - top) * ty;
    }
    Box box() const { return {x0, y0, x0 + w / kOversample, y0 + h / kOversample}; }
};

}  // namespace

struct Font::Impl {
    // Must stay alive and unmoved while info is in use, because stb_truetype keeps a pointer into
    // these bytes rather than copying them.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Defined here because unique_ptr can only delete Impl where its type is complete.
Font::~Font() = default;

const Font& Font::bold() {
    // A throw leaves the static uninitialized, so the next call tries the load again.
    static const std::unique_ptr<Font> font = [] {
        auto f = std::unique_ptr<Font>(new Font());
        f->impl_ = std::make_unique<Impl>();
        const auto path = find_face();
        std::ifstream in(path, std::ios::binary);
        f->impl_->data.assign(std::istreambuf_iterator<char>(in), {});
        if (f->impl_->data.empty() ||
            !stbtt_InitFont(&f->impl_->info, f->impl_->data.data(), stbtt_GetFontOffsetForIndex(f->impl_->data.data(), 0)))
            throw std::runtime_error("gen_art: cannot read the font " + path.string());
        return f;
    }();
    return *font;
}

Shape Font::text(const std::string& s, Vec2 centre, float cap_height, float room, float tracking) const {
    stbtt_fontinfo* info = &impl_->info;
    int hx0, hy0, hx1, hy1;
    stbtt_GetCodepointBox(info, 'H', &hx0, &hy0, &hx1, &hy1);
    // Font units to pixels, from the top of a capital H above the baseline: a height of 1500 units
    // and a cap_height of 30 give 0.02.
    const float scale = cap_height / static_cast<float>(hy1);
    const float pad = room + 2;

    std::vector<Glyph> glyphs;
    float pen = 0;
    float ink_x0 = 1e9f, ink_x1 = -1e9f, ink_y0 = 1e9f, ink_y1 = -1e9f;  // y up, pixels
    for (size_t i = 0; i < s.size(); ++i) {
        // Each byte is taken as one codepoint; the unsigned cast keeps values above 127 from
        // turning negative.
        const int cp = static_cast<unsigned char>(s[i]);
        int advance, lsb;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
        int bx0, by0, bx1, by1;
        if (stbtt_GetCodepointBox(info, cp, &bx0, &by0, &bx1, &by1)) {
            ink_x0 = std::min(ink_x0, pen + bx0 * scale);
            ink_x1 = std::max(ink_x1, pen + bx1 * scale);
            ink_y0 = std::min(ink_y0, by0 * scale);
            ink_y1 = std::max(ink_y1, by1 * scale);
            // Byte steps per field pixel, spreading the padding over the 127 steps below the edge
            // value of 128. With room 8, pad is 10 and the padding 20 field pixels, so pds is
            // 6.35; a byte of 1 decodes to 127 / 6.35 / 2 = 10 output pixels outside.
            const float pds = 127.0f / (pad * kOversample);
            int w, h, xoff, yoff;
            unsigned char* field = stbtt_GetCodepointSDF(info, scale * kOversample, cp, static_cast<int>(pad * kOversample),
                                                         128, pds, &w, &h, &xoff, &yoff);
            if (field && w >= 2 && h >= 2) {
                Glyph g;
                g.w = w;
                g.h = h;
                g.dist.resize(static_cast<size_t>(w) * h);
                for (size_t k = 0; k < g.dist.size(); ++k)
                    g.dist[k] = -(static_cast<float>(field[k]) - 128.0f) / pds / kOversample;
                // Picture position relative to the pen on the baseline (y down).
                g.x0 = pen + xoff / kOversample;
                g.y0 = yoff / kOversample;
                glyphs.push_back(std::move(g));
            }
            stbtt_FreeSDF(field, nullptr);
        }
        // Glyphs without an outline, such as a space, still move the pen. Tracking added after the
        // last letter does not upset the centring, which uses ink bounds rather than the pen.
        pen += advance * scale + tracking;
        if (i + 1 < s.size()) pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(s[i + 1])) * scale;
    }
    // Text without ink becomes a shape that is far away everywhere, with an empty box; this also
    // guards glyphs[0] below.
    if (glyphs.empty()) return {[](Vec2) { return 1e9f; }, Box{centre.x, centre.y, centre.x, centre.y}};

    // Centre the ink: baseline y = centre.y + (ink middle above the baseline).
    const Vec2 shift{centre.x - (ink_x0 + ink_x1) * 0.5f, centre.y + (ink_y0 + ink_y1) * 0.5f};
    // Must run before the loop, while the first glyph is still unshifted, or the shift would count
    // twice.
    Box box = glyphs[0].box().moved(shift);
    for (Glyph& g : glyphs) {
        g.x0 += shift.x;
        g.y0 += shift.y;
        box = box.united(g.box());
    }
    return {[glyphs = std::move(glyphs), pad](Vec2 p) {
                float d = 1e9f;
                for (const Glyph& g : glyphs) {
                    const Box b = g.box();
                    if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) {
                        d = std::min(d, g.sample(p));
                    } else {
                        // Beyond a field, the distance continues from about pad, the value near
                        // its border, plus the gap to the box. The minimum over all glyphs joins
                        // them, so overlapping padding never hides a neighbouring letter.
                        const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
                        const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
                        d = std::min(d, pad + std::sqrt(dx * dx + dy * dy));
                    }
                }
                return d;
            },
            box};
}

}  // namespace art
