#include "platform/gpu/driver.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace tl {

namespace {
constexpr unsigned kRenderThreads = 4;
constexpr long kOneThreadPixels = 1'200'000;

bool software(std::string_view renderer) {
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}
}  // namespace

DriverPolicy DriverPolicy::choose(const DriverFacts& facts) {
    DriverPolicy p;
    // Only X11's GLX has been seen to tell or keep the back buffer; elsewhere it is unknown.
    if (!facts.window || facts.video != "x11") return p;
    // The software renderer's GLX says "undefined" and counts no age, but its swap copies
    // the back buffer to the window and leaves it as it was.
    p.back_buffer = facts.buffer_age ? BackBuffer::Counted : software(facts.renderer) ? BackBuffer::Kept : BackBuffer::Unknown;
    if (p.back_buffer != BackBuffer::Unknown)
        p.partial = facts.copy_sub_buffer ? PartialPresent::CopyPart : PartialPresent::Swap;
    return p;
}

int render_threads(unsigned cores, long window_pixels) {
    if (window_pixels > 0 && window_pixels <= kOneThreadPixels) return 0;
    return static_cast<int>(cores == 0 ? kRenderThreads : std::min(cores, kRenderThreads));
}

void ask_for_render_threads(long window_pixels) {
    const int threads = render_threads(std::thread::hardware_concurrency(), window_pixels);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace tl
