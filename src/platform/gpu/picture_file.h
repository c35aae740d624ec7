#pragma once
// The game's own picture file (<path>.pixels), written by the art tools and read by
// Texture2D. A 16-byte header: "TLPX", then width, height and flags as little-endian
// 32-bit numbers. Then the RGBA rows, top-down, in bands of kBandRows rows (the last band
// may hold fewer): with kCompressed, each band is its length in bytes (32-bit) followed by
// the band's pixels as one LZ4 block; without it, the band's pixels as they are. A band
// unpacks on its own, so a reader holds one band at a time, and LZ4 unpacks at memory
// speed while the file is a third of the pixels' size.
#include <cstdint>

namespace tl::picture_file {

inline constexpr char kMagic[4] = {'T', 'L', 'P', 'X'};
inline constexpr uint32_t kHeaderBytes = 16;
inline constexpr uint32_t kOpaque = 1;      // every pixel is opaque
inline constexpr uint32_t kCompressed = 2;  // bands of LZ4 blocks
inline constexpr int kBandRows = 64;
inline constexpr uint32_t kLargestSide = 8192;

}  // namespace tl::picture_file
