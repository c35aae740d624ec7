#pragma once
// Skips for what a machine may lack (drawing, a window, generated sounds, fonts): a plain
// skip on a developer's machine, a failure in CI (CI=true), where the machine is set up for
// every test and a skip would hide a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace tl::test {

// Whether this is a CI run (CI=true), where the machine is set up for every test.
inline bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace tl::test

#define TL_SKIP_UNLESS_CI(why)                                                     \
    do {                                                                           \
        if (::tl::test::in_ci()) {                                                 \
            FAIL() << why << " (and CI=true: every test must run here)";           \
        } else {                                                                   \
            GTEST_SKIP() << why;                                                   \
        }                                                                          \
    } while (false)
