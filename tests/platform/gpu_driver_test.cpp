// What the driver's facts make of a window's presentation, and of the software renderer's
// threads.
#include <gtest/gtest.h>

#include "platform/gpu/driver.h"

using namespace tl;

// Reading the rows together gives the order of choice. A false third fact gives Unknown and None
// whatever else is set. A true fourth fact gives Counted, even for a software renderer. Failing
// that, a software renderer on X11 gives Kept, while hardware or Wayland gives Unknown. The last
// fact only picks CopyPart over Swap once the back buffer is Kept or Counted; with Unknown it
// changes nothing.
TEST(DriverPolicy, TheFactsPickWhatASwapKeepsAndHowAPartIsShown) {
    constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
    constexpr const char* kHardware = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    struct Case {
        const char* what;
        DriverFacts facts;
        DriverPolicy policy;
    };
    const Case cases[] = {
        {"software renderer on X11, with part copies",
         {"x11", kSoftware, true, false, true}, {BackBuffer::Kept, PartialPresent::CopyPart}},
        {"software renderer on X11, without",
         {"x11", kSoftware, true, false, false}, {BackBuffer::Kept, PartialPresent::Swap}},
        {"the old software rasteriser", {"x11", "softpipe", true, false, false}, {BackBuffer::Kept, PartialPresent::Swap}},
        {"a driver that counts the buffer's age",
         {"x11", kHardware, true, true, false}, {BackBuffer::Counted, PartialPresent::Swap}},
        {"a counted age wins over the software guess",
         {"x11", kSoftware, true, true, true}, {BackBuffer::Counted, PartialPresent::CopyPart}},
        {"a driver that tells nothing", {"x11", kHardware, true, false, true}, {BackBuffer::Unknown, PartialPresent::None}},
        {"Wayland", {"wayland", kSoftware, true, false, false}, {BackBuffer::Unknown, PartialPresent::None}},
        {"offscreen", {"offscreen", kSoftware, false, false, false}, {BackBuffer::Unknown, PartialPresent::None}},
        {"a hidden surface on X11", {"x11", kSoftware, false, true, true}, {BackBuffer::Unknown, PartialPresent::None}},
    };
    // The policy is compared as a whole, so a row fails if either half differs.
    for (const Case& c : cases) EXPECT_EQ(DriverPolicy::choose(c.facts), c.policy) << c.what;
}

// The limit of 1,200,000 pixels is inclusive, so one pixel more moves from 0 threads to 4. Above
// it the result is the smaller of 4 and the core count: 2 cores give 2. Zero cores means unknown
// and does not lower the 4. Zero pixels counts as a large picture, not a small one.
TEST(DriverPolicy, TheSoftwareRendererShadesOnFewThreadsAndSmallWindowsOnNone) {
    struct Case {
        unsigned cores;
        long pixels;
        int threads;
    };
    const Case cases[] = {
        {15, 540 * 960, 0},    // the default window: the game's own thread
        {15, 1'200'000, 0},    // the largest window that shades alone
        {15, 1'200'001, 4},    // larger: four threads
        {15, 1080 * 1920, 4},
        {2, 1080 * 1920, 2},   // never more than the cores
        {0, 1080 * 1920, 4},   // the cores unknown
        {15, 0, 4},            // offscreen (screenshots)
        {1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render_threads(c.cores, c.pixels), c.threads) << c.cores << " cores, " << c.pixels << " pixels";
}
