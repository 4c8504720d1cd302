// GIF animations: one palette for all frames, each later frame only what changed.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "host/render/animation.h"

namespace {

// A grey 40 x 30 picture with a red 4 x 4 square at (x, y).
render::Image frame_with_square(int x, int y) {
    render::Image image(40, 30);
    // The bounds are half-open, so the square covers columns x to x + 3 and rows y to y + 3.
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i)
            image.at(i, j) = (i >= x && i < x + 4 && j >= y && j < y + 4) ? 0xFFE01010u : 0xFF606870u;
    return image;
}

// The second frame moves the square and the third repeats the second, so one file exercises both a
// changed and an unchanged frame.
TEST(AnimationTest, WritesEveryFrameWithOnePaletteAndOnlyWhatChanged) {
    const std::string path = std::filesystem::temp_directory_path() / "animation_test.gif";
    render::Animation animation;
    animation.add_frame(frame_with_square(2, 2));
    animation.add_frame(frame_with_square(10, 5));
    animation.add_frame(frame_with_square(10, 5));
    std::vector<std::size_t> progress;
    std::string error;
    // The callback collects each `done` value, so the check below proves the calls come once per
    // frame, in order, and end at the total.
    ASSERT_TRUE(animation.write_gif(path, 10, error, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        progress.push_back(done);
    })) << error;
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));

    int gif_error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &gif_error);
    ASSERT_NE(gif, nullptr);
    // Opening reads only the file's header. The slurp fills `SavedImages` and `ImageCount`, so it
    // must come before the checks on frames.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    ASSERT_NE(gif->SColorMap, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gif->SavedImages[k].ImageDesc.ColorMap, nullptr) << "one palette";

    const GifImageDesc& first = gif->SavedImages[0].ImageDesc;
    EXPECT_EQ(std::make_tuple(first.Left, first.Top, first.Width, first.Height), std::make_tuple(0, 0, 40, 30));
    // The square left (2,2)-(5,5) and arrived at (10,5)-(13,8).
    const GifImageDesc& second = gif->SavedImages[1].ImageDesc;
    // The box is the union of both squares: columns 2 to 13 make 12, rows 2 to 8 make 7.
    EXPECT_EQ(std::make_tuple(second.Left, second.Top, second.Width, second.Height), std::make_tuple(2, 2, 12, 7));
    const GifImageDesc& third = gif->SavedImages[2].ImageDesc;
    EXPECT_EQ(third.Width * third.Height, 1) << "an unchanged frame stores one clear pixel";

    // The square's colour survives the palette.
    const GifByteType red_index = gif->SavedImages[1].RasterBits[(5 - 2) * 12 + (10 - 2)];
    // Raster bytes run row by row in the box's own coordinates: (5 - 2) * 12 + (10 - 2) = 44 is
    // canvas pixel (10,5), the moved square's top left corner.
    const GifColorType red = gif->SColorMap->Colors[red_index];
    EXPECT_NEAR(red.Red, 0xE0, 4);
    EXPECT_NEAR(red.Green, 0x10, 4);
    GraphicsControlBlock control;
    DGifSavedExtensionToGCB(gif, 1, &control);
    // GIF delays count hundredths of a second, so the 10 passed to `write_gif` is a tenth of a
    // second.
    EXPECT_EQ(control.DelayTime, 10);
    EXPECT_EQ(control.TransparentColor, 255);
    // Byte 11 is the last column of the box's first row, grey in both frames: the old square ends
    // at column 5 and the new one starts at row 5.
    EXPECT_EQ(gif->SavedImages[1].RasterBits[11], 255) << "the unchanged corner (13,2) of the box is clear";
    // Closing frees the saved images, so `first`, `second` and `third` dangle from here on.
    DGifCloseFile(gif, &gif_error);
}

// A 64 x 48 frame of 3072 colours, a sweep of every hue and brightness, moved one column a frame.
render::Image sweep_frame(int shift) {
    render::Image image(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The shift wraps at 64, so every frame holds the same 3072 colours in other places.
            // Red (at most 252) and green (at most 235) fit their bytes and identify the pixel's
            // colour; blue can reach 582 and needs the mask.
            const int i = (x + shift) % 64;
            image.at(x, y) = 0xFF000000u | std::uint32_t(i * 4) << 16 | std::uint32_t(y * 5) << 8 | std::uint32_t((i * 7 + y * 3) & 0xFF);
        }
    return image;
}

// More colours than a palette holds: what the file shows, frame by frame, is as near the frames
// as the error it reports, and that error is small.
TEST(AnimationTest, ReportsTheColourErrorTheFileShows) {
    const std::string path = std::filesystem::temp_directory_path() / "animation_error_test.gif";
    render::Animation animation;
    std::vector<render::Image> frames;
    // The repeated 2 puts an unchanged frame in the middle; every other step changes all the
    // pixels.
    for (int shift : {0, 1, 2, 2, 5}) {
        frames.push_back(sweep_frame(shift));
        animation.add_frame(frames.back());
    }
    std::string error;
    ASSERT_TRUE(animation.write_gif(path, 10, error)) << error;

    int gif_error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &gif_error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 5);
    // This canvas outlives each frame, because a transparent pixel means that the colour already
    // shown there stays.
    std::vector<GifColorType> shown(64 * 48);
    double distance = 0;
    for (int k = 0; k < 5; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        GraphicsControlBlock control;
        DGifSavedExtensionToGCB(gif, k, &control);
        for (int y = 0; y < image.ImageDesc.Height; ++y)
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                if (index != control.TransparentColor)
                    shown[(y + image.ImageDesc.Top) * 64 + x + image.ImageDesc.Left] = gif->SColorMap->Colors[index];
            }
        // The whole canvas is compared, not just the frame's box, so pixels carried over from
        // earlier frames count too.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t truth = frames[std::size_t(k)].at(x, y);
                const GifColorType c = shown[std::size_t(y) * 64 + x];
                // The channels become double before the subtraction; in unsigned arithmetic a
                // negative difference would wrap to a huge value.
                const double dr = c.Red - double(truth >> 16 & 0xFF), dg = c.Green - double(truth >> 8 & 0xFF),
                             db = c.Blue - double(truth & 0xFF);
                distance += std::sqrt(dr * dr + dg * dg + db * db);
            }
    }
    DGifCloseFile(gif, &gif_error);
    const double mean = distance / (5 * 64 * 48);
    EXPECT_NEAR(animation.mean_colour_error(), mean, 1e-3);
    EXPECT_GT(mean, 0) << "3072 colours cannot all be in the palette";
    EXPECT_LT(mean, 12) << "within a few levels of the frames";
}

// A frame like the one before keeps nothing but its place; a changed one keeps its box.
TEST(AnimationTest, KeepsOnlyWhatChangedBetweenFrames) {
    render::Animation animation;
    animation.add_frame(sweep_frame(0));
    const std::size_t first = animation.kept_bytes();
    for (int n = 0; n < 50; ++n) animation.add_frame(sweep_frame(0));
    // Equality is exact: fifty repeats must add nothing to the count.
    EXPECT_EQ(animation.kept_bytes(), first);
    render::Image moved = sweep_frame(0);
    moved.at(10, 10) = 0xFFFFFFFF;
    animation.add_frame(moved);
    EXPECT_GT(animation.kept_bytes(), first);
    // Sixteen bytes leave room for a few pixels at most, whereas keeping the whole frame again
    // would take thousands.
    EXPECT_LT(animation.kept_bytes(), first + 16) << "one pixel's box";
}

}  // namespace
