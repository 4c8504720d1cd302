// Golden images: a rendered picture compared with its reference <module>/golden/<name>.png,
// within a tolerance. On a mismatch the actual picture and a diff go to the build folder and
// the failure names them. UPDATE_GOLDEN=1 in the environment writes the references instead.
// golden.md says what the references depend on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/render/image.h"

struct GoldenTolerance {
    int noise = 2;                     // a channel difference up to this is no change
    int max_changed_pixels = 8;        // pixels with a larger difference
    int max_channel_difference = 48;   // the largest difference of any channel
};

::testing::AssertionResult matches_golden_in(const std::string& reference_dir, const std::string& output_dir,
                                             const render::Image& actual, const std::string& name,
                                             const GoldenTolerance& tolerance);

// In a module's tests, whose build gives the module's golden/ folder and an output folder.
#if defined(GOLDEN_DIR) && defined(GOLDEN_OUTPUT_DIR)
inline ::testing::AssertionResult matches_golden(const render::Image& actual, const std::string& name,
                                                 const GoldenTolerance& tolerance = {}) {
    return matches_golden_in(GOLDEN_DIR, GOLDEN_OUTPUT_DIR, actual, name, tolerance);
}
#endif
