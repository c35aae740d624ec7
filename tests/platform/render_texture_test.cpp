// Pictures from the asset folder: the game's own form unpacks to the pixels of the PNG the
// art tools wrote beside it for people, a damaged file costs only itself, and a picture
// lets go of its CPU pixels once it is on the GPU.
#include <gtest/gtest.h>

#include <lz4.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/gpu/gl.h"
#include "platform/gpu/picture_file.h"
#include "platform/gpu/texture.h"
#include "platform/io/resources.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "support/ci.h"
#include "support/picture.h"

namespace tl {
namespace {

// Root of the asset folder, used both for walking the pictures and for turning an absolute path
// back into a relative one, so that the same relative path can be looked up elsewhere.
const std::filesystem::path kAssets = TOUCHLINE_DEFAULT_ASSET_DIR;

// Reads the flags word, stored little-endian in bytes 12 to 15 of the header. The buffer starts
// zeroed, so a missing or too short file gives zero bits instead of garbage. The top byte is
// widened to unsigned before its shift, because shifting it as an int could run into the sign bit.
uint32_t flags_of(const std::filesystem::path& file) {
    unsigned char head[16] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    return head[12] | head[13] << 8 | head[14] << 16 | static_cast<uint32_t>(head[15]) << 24;
}

TEST(Texture, GeneratedArtUnpacksToThePixelsOfItsPng) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".pixels") continue;
        SCOPED_TRACE(entry.path().string());
        // Swaps the root and the extension but keeps the folders between: UI/Coin.pixels under the
        // assets is compared with UI/Coin.png under the PNG folder.
        const auto png = (std::filesystem::path(TOUCHLINE_PNG_DIR) / entry.path().lexically_relative(kAssets))
                             .replace_extension(".png");
        std::string error;
        const auto packed = Texture2D::load_pixels(entry.path(), error);
        const test::Picture drawn = test::read_png(png);
        ASSERT_TRUE(packed) << error;
        ASSERT_FALSE(drawn.empty()) << png;
        EXPECT_TRUE(flags_of(entry.path()) & picture_file::kCompressed);
        ASSERT_EQ(packed->width(), drawn.width());
        ASSERT_EQ(packed->height(), drawn.height());
        const std::vector<uint8_t>& pixels = packed->pixels();
        // Differences are gathered into one flag, so a wrong picture reports one failure and not
        // one for each pixel. The opaque flag survives only if every alpha in the PNG is 255, and
        // is then held against what the texture says of itself.
        bool same = true, opaque = true;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const uint8_t* want = drawn.px(x, y);
                // Four bytes a pixel, rows one after another: in a picture 128 wide, pixel (3, 2)
                // starts at (2 * 128 + 3) * 4 = 1036.
                same = same && std::equal(want, want + 4, pixels.begin() + (y * drawn.width() + x) * 4);
                opaque = opaque && want[3] == 255;
            }
        EXPECT_TRUE(same);
        EXPECT_EQ(packed->opaque(), opaque);
        ++checked;
    }
    // Without this count an empty or wrongly set asset folder would run the loop zero times and
    // pass.
    EXPECT_GT(checked, 20) << "the art tools wrote no pictures";
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and an empty
// log text. Files have to be put in the folder before a Runtime is pointed at it.
class DamagedArt : public ::testing::Test {
protected:
    TempDir dir;
    // The parent folders are made first because copy_file does not create them. It also throws if
    // the target already exists, so a file can be copied to a given place only once per test.
    void copy(const std::string& from, const std::string& to) {
        std::filesystem::create_directories((dir / to).parent_path());
        std::filesystem::copy_file(kAssets / from, dir / to);
    }
    // Takes the path without its extension. The Runtime ends with this call, so its log lines are
    // copied into the fixture first; the returned sprite can outlive it.
    std::shared_ptr<Sprite> load(const std::string& path) {
        RuntimeOptions o;
        o.asset_dir = dir.path();
        Runtime rt(o);
        auto sprite = rt.get<Resources>().get<Sprite>(path);
        for (const std::string& line : rt.engine().log().lines()) logged += line + "\n";
        return sprite;
    }
    std::string logged;
};

TEST_F(DamagedArt, ACutShortPictureIsNoPictureAndSaysSo) {
    copy("UI/Coin.pixels", "UI/Coin.pixels");
    // Only the tail is lost: the header stays whole, so the refusal has to come from the picture's
    // data being shorter than promised.
    std::filesystem::resize_file(dir / "UI/Coin.pixels", std::filesystem::file_size(dir / "UI/Coin.pixels") - 5);
    EXPECT_FALSE(load("UI/Coin"));
    EXPECT_NE(logged.find("Coin.pixels: the picture is cut short"), std::string::npos) << logged;
}

TEST_F(DamagedArt, APictureWhosePixelsDoNotUnpackIsBlankAndSaysSo) {
    copy("UI/Coin.pixels", "UI/Coin.pixels");
    {
        // The first band's packed bytes overwritten, its length left as it was.
        std::fstream f(dir / "UI/Coin.pixels", std::ios::binary | std::ios::in | std::ios::out);
        // Skips the header and the four-byte length in front of the first band, so the junk lands
        // on packed data only. Opening the file for both reading and writing keeps the rest of it,
        // and the enclosing block closes it before the Runtime reads it.
        f.seekp(picture_file::kHeaderBytes + 4);
        const std::string junk(64, '\xff');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // The Runtime is built here instead of through load(), because the damage shows only when the
    // pixels are unpacked, and the log must still be there to read after that.
    RuntimeOptions o;
    o.asset_dir = dir.path();
    Runtime rt(o);
    const auto sprite = rt.get<Resources>().get<Sprite>("UI/Coin");
    ASSERT_TRUE(sprite) << "the header and the band lengths are whole";
    const std::vector<uint8_t>& pixels = sprite->texture->pixels();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(128 * 128 * 4));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0; })) << "blank, not half a coin";
    // Gathered after the call to pixels(), which is what makes the texture unpack the file.
    std::string said;
    for (const std::string& line : rt.engine().log().lines()) said += line + "\n";
    EXPECT_NE(said.find("Coin.pixels: the picture is damaged"), std::string::npos) << said;
}

TEST_F(DamagedArt, AForeignFileIsNoPicture) {
    std::filesystem::create_directories(dir / "UI");
    // The text is longer than the 16-byte header, so it is refused for its content and not for its
    // length. The temporary stream closes at the end of this statement, before the load.
    std::ofstream(dir / "UI/Coin.pixels", std::ios::binary) << "not a picture at all, and long enough to have a header";
    EXPECT_FALSE(load("UI/Coin"));
    EXPECT_NE(logged.find("Coin.pixels: not a picture of the game's own form"), std::string::npos) << logged;
}

TEST(Texture, PicturesFromFilesLetGoOfTheirPixelsOnTheGpu) {
    Runtime rt(RuntimeOptions{});
    Renderer& renderer = rt.get<Renderer>();
    if (!renderer.ensure_context()) TL_SKIP_UNLESS_CI("this machine cannot draw offscreen");
    const auto sprite = rt.get<Resources>().get<Sprite>("UI/Coin");
    ASSERT_TRUE(sprite);
    Texture2D& picture = *sprite->texture;
    // The order of these checks matters: pixels() brings the CPU copy back, so it comes last,
    // after both checks that nothing is held.
    EXPECT_FALSE(picture.holds_pixels()) << "read only when first needed";
    EXPECT_NE(picture.gl_texture(), 0u);
    EXPECT_FALSE(picture.holds_pixels()) << "kept after the upload";
    EXPECT_EQ(picture.pixels().size(), static_cast<size_t>(picture.width() * picture.height() * 4))
        << "read again when asked for";

    // Pixels the game made itself have no file to come back from.
    const auto made = Texture2D::from_pixels(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    EXPECT_NE(made->gl_texture(), 0u);
    EXPECT_TRUE(made->holds_pixels());
}

// Rows changed after the upload reach the GPU, and only those rows are sent (the ones
// changed behind the texture's back, without telling it, stay as they were uploaded).
TEST(Texture, ChangedRowsReachTheGpuInTheirPlace) {
    Runtime rt(RuntimeOptions{});
    if (!rt.get<Renderer>().ensure_context()) TL_SKIP_UNLESS_CI("this machine cannot draw offscreen");
    constexpr int kW = 8, kH = 6;
    std::vector<uint8_t> start(kW * kH);
    // The start values run from 0 to 47, all different, and the edits use values above that, so a
    // row that is misplaced or not sent shows up.
    for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<uint8_t>(i);
    const auto t = Texture2D::from_pixels(kW, kH, start, gl::PixelFormat::R8);
    ASSERT_NE(t->gl_texture(), 0u);
    ASSERT_TRUE(t->pixels() == start) << "the game's own pixels stay top-down after the upload";
    std::vector<uint8_t> expected = start;
    // Repeats an announced edit in the expected picture; row 4 covers bytes 32 to 39.
    const auto mark = [&](int row, uint8_t v) {
        for (int x = 0; x < kW; ++x) expected[static_cast<size_t>(row * kW + x)] = v;
    };
    // Two edits before the next draw: rows 1 and 4 (and the rows between) go up.
    std::fill_n(t->edit_rows(1, 1).begin() + 1 * kW, kW, uint8_t{200});
    std::fill_n(t->edit_rows(4, 1).begin() + 4 * kW, kW, uint8_t{201});
    mark(1, 200);
    mark(4, 201);
    // Changed rows are sent from inside gl_texture(), so this call uploads the first two edits
    // before the next one is made.
    t->gl_texture();
    // Row 0 changed without telling: a partial upload of row 5 leaves it alone.
    std::vector<uint8_t>& quiet = t->edit_rows(5, 1);
    // Deliberately not marked in the expected picture: row 0 must still read 0 to 7 on the GPU,
    // and sending the whole buffer again would turn it into 99s.
    std::fill_n(quiet.begin(), kW, uint8_t{99});
    std::fill_n(quiet.begin() + 5 * kW, kW, uint8_t{202});
    mark(5, 202);
    const GLuint id = t->gl_texture();

    std::vector<uint8_t> gpu(kW * kH);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are read back without padding, so the buffer needs exactly width times height times
    // pixel size; the default alignment of 4 could pad rows of other widths and write past its
    // end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, gpu.data());
    // GL rows run bottom-up.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(gpu[static_cast<size_t>((kH - 1 - y) * kW + x)], expected[static_cast<size_t>(y * kW + x)])
                << "row " << y << ", column " << x;
}

// A picture of the game's form goes to the GPU straight from its file, in bands of rows:
// one taller than a band (and not a whole number of them), packed or stored as it is,
// arrives with every row in its place, and nothing of it stays in CPU memory.
TEST(Texture, APictureReadInBandsArrivesWhole) {
    Runtime rt(RuntimeOptions{});
    if (!rt.get<Renderer>().ensure_context()) TL_SKIP_UNLESS_CI("this machine cannot draw offscreen");
    TempDir dir;
    constexpr int kW = 3, kH = 150;
    std::vector<uint8_t> rows(static_cast<size_t>(kW) * kH * 4);
    // Each byte is its row number plus its channel, so every row differs from its neighbours: byte
    // 1789 is in row 149, channel 1, and holds 150. The largest value is 152, which still fits a
    // byte.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i / (kW * 4) + i % 4);
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "stored");
        const auto file = dir / "Tall.pixels";
        {
            std::ofstream out(file, std::ios::binary);
            // Width and height are little-endian words whose upper bytes can be zero because both
            // sizes are below 256. The flags word is 2 for packed bands and 0 for stored ones.
            const unsigned char head[16] = {'T', 'L', 'P', 'X', kW, 0, 0, 0, kH, 0, 0, 0, static_cast<unsigned char>(packed ? 2 : 0), 0, 0, 0};
            out.write(reinterpret_cast<const char*>(head), sizeof head);
            const size_t band = kW * 4 * picture_file::kBandRows;
            for (size_t at = 0; at < rows.size(); at += band) {
                // The last band holds only the rows that are left, so its size is cut to the
                // remaining bytes.
                const int bytes = static_cast<int>(std::min(band, rows.size() - at));
                const char* from = reinterpret_cast<const char*>(rows.data() + at);
                // Stored bands follow each other with no length in front; only packed ones carry
                // it, since their size cannot be worked out from the picture's.
                if (!packed) {
                    out.write(from, bytes);
                    continue;
                }
                // The bound is the worst case for this many bytes, so compression cannot fail for
                // lack of room, even if the data grows.
                std::vector<char> block(static_cast<size_t>(LZ4_compressBound(bytes)));
                const int size = LZ4_compress_default(from, block.data(), bytes, static_cast<int>(block.size()));
                // Two bytes of length are enough here: the whole picture is 3 * 150 * 4 = 1800
                // bytes, so no packed band comes near 65536.
                const unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8), 0, 0};
                out.write(reinterpret_cast<const char*>(length), 4);
                out.write(block.data(), size);
            }
        }
        std::string error;
        const auto t = Texture2D::load_pixels(file, error);
        ASSERT_TRUE(t) << error;
        const GLuint id = t->gl_texture();
        ASSERT_NE(id, 0u);
        EXPECT_FALSE(t->holds_pixels());

        std::vector<uint8_t> gpu(rows.size());
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, gpu.data());
        const size_t row = kW * 4;
        // Row 0 of the file is compared with row 149 of the texture, 12 bytes at a time, and the
        // test stops at the first row that differs.
        for (int y = 0; y < kH; ++y)  // GL rows run bottom-up
            ASSERT_TRUE(std::equal(rows.begin() + static_cast<std::ptrdiff_t>(y * row),
                                   rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                                   gpu.begin() + static_cast<std::ptrdiff_t>((kH - 1 - y) * row)))
                << "row " << y;
    }
}

}  // namespace
}  // namespace tl
