/*
 * Compares a rendered picture with its stored PNG, or stores it as the new reference when the
 * environment asks for that. The picture becomes RGBA bytes, the sizes are checked, and then each
 * pixel is judged by its largest channel difference. Two limits must both hold: how many pixels
 * differ by more than the noise, and how far any channel is off. The output folder is written to
 * when the comparison fails, and the failure message names the files.
 */
#include "golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// Makes the folder if needed and builds the file name: out, Pelorix and diff give
// out/Pelorix.diff.png. The actual picture and the diff of one image thus lie side by side.
std::string output_path(const std::string& dir, const std::string& name, const char* what) {
    std::filesystem::create_directories(dir);
    return dir + "/" + name + "." + what + ".png";
}

bool updating() {
    const char* flag = std::getenv("UPDATE_GOLDEN");
    // The value has to be exactly 1. An unset variable, an empty one or any other text leaves the
    // references as they are.
    return flag != nullptr && std::string_view(flag) == "1";
}

// The reference dimmed to grey, with every changed pixel in red.
render::Rgba diff_picture(const render::Rgba& reference, const render::Rgba& actual, int noise) {
    // Both pictures must have the same size, because the loop uses one index for both; the caller
    // has compared the sizes before. The copy sets the size of the result, and its bytes are then
    // overwritten pixel by pixel.
    render::Rgba diff{reference.width, reference.height, reference.bytes};
    for (std::size_t i = 0; i < diff.bytes.size(); i += 4) {
        int largest = 0;
        for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(reference.bytes[i + c] - actual.bytes[i + c]));
        const std::uint8_t* r = &reference.bytes[i];
        // Brightness weighted by alpha is squeezed into 64 to 127: opaque white gives 64 + 63 =
        // 127, black or fully transparent gives 64. The reference stays recognisable while the red
        // stands out.
        const auto grey = static_cast<std::uint8_t>(64 + (r[0] + r[1] + r[2]) * r[3] / (3 * 255 * 4));
        // The same noise limit as in the count of changed pixels, so the red pixels are the ones
        // that were counted.
        const bool changed = largest > noise;
        diff.bytes[i] = changed ? 255 : grey;
        diff.bytes[i + 1] = changed ? 0 : grey;
        diff.bytes[i + 2] = changed ? 0 : grey;
        // Opaque even where the reference is transparent, so that a change there can be seen.
        diff.bytes[i + 3] = 255;
    }
    return diff;
}

}  // namespace

::testing::AssertionResult matches_golden_in(const std::string& reference_dir, const std::string& output_dir,
                                             const render::Image& image, const std::string& name,
                                             const GoldenTolerance& tolerance) {
    const render::Rgba actual = render::to_rgba(image);
    const std::string reference_file = reference_dir + "/" + name + ".png";
    std::string error;
    // Comes before the reference is read, so a missing or different one does not matter: it is
    // written and the check succeeds without comparing.
    if (updating()) {
        std::filesystem::create_directories(reference_dir);
        if (!render::write_png(actual, reference_file, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "wrote " << reference_file;
    }
    const std::string actual_file = output_path(output_dir, name, "actual");
    render::Rgba reference;
    if (!render::read_png(reference_file, reference, error)) {
        // With no reference to compare with, the actual picture is still written, so it can be
        // looked at before it is accepted.
        render::write_png(actual, actual_file, error);
        return ::testing::AssertionFailure() << "golden " << name << ": no reference " << reference_file
                                             << " (UPDATE_GOLDEN=1 writes it); actual: " << actual_file;
    }
    // Has to come before the pixel loop, which walks the actual picture's bytes and reads the
    // reference at the same index.
    if (reference.width != actual.width || reference.height != actual.height) {
        render::write_png(actual, actual_file, error);
        return ::testing::AssertionFailure() << "golden " << name << ": " << actual.width << "x" << actual.height
                                             << " against the reference's " << reference.width << "x"
                                             << reference.height << "; actual: " << actual_file;
    }
    int changed = 0, largest = 0;
    for (std::size_t i = 0; i < actual.bytes.size(); i += 4) {
        int pixel = 0;
        for (int c = 0; c < 4; ++c) pixel = std::max(pixel, std::abs(reference.bytes[i + c] - actual.bytes[i + c]));
        largest = std::max(largest, pixel);
        // With the default noise of 2, a pixel off by 2 is not counted and one off by 3 is. The
        // largest difference is tracked for all pixels, counted or not.
        if (pixel > tolerance.noise) ++changed;
    }
    // With the default limits, eight pixels off by 48 pass. A ninth changed pixel fails, and so
    // does a single pixel off by 49.
    if (changed <= tolerance.max_changed_pixels && largest <= tolerance.max_channel_difference)
        return ::testing::AssertionSuccess();
    const std::string diff_file = output_path(output_dir, name, "diff");
    render::write_png(actual, actual_file, error);
    render::write_png(diff_picture(reference, actual, tolerance.noise), diff_file, error);
    return ::testing::AssertionFailure()
           << "golden " << name << ": " << changed << " pixels changed (allowed " << tolerance.max_changed_pixels
           << "), largest channel difference " << largest << " (allowed " << tolerance.max_channel_difference
           << ")\n  reference: " << reference_file << "\n  actual:    " << actual_file
           << "\n  diff:      " << diff_file;
}
