// Golden images: a rendered picture compared with its reference in tests/golden/, within a
// tolerance. On a mismatch the actual picture and a diff go to the build folder and the
// failure names them. UPDATE_GOLDEN=1 in the environment writes the references instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/render/image.h"

struct GoldenTolerance {
    int noise = 2;                     // a channel difference up to this is no change
    int max_changed_pixels = 8;        // pixels with a larger difference
    int max_channel_difference = 48;   // the largest difference of any channel
};

::testing::AssertionResult matches_golden(const render::Image& actual, const std::string& name,
                                          const GoldenTolerance& tolerance = {});
