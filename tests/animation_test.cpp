// GIF animations: one palette for all frames, each later frame only what changed.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/render/animation.h"

namespace {

// A grey 40 x 30 picture with a red 4 x 4 square at (x, y).
render::Image frame_with_square(int x, int y) {
    render::Image image(40, 30);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i)
            image.at(i, j) = (i >= x && i < x + 4 && j >= y && j < y + 4) ? 0xFFE01010u : 0xFF606870u;
    return image;
}

TEST(AnimationTest, WritesEveryFrameWithOnePaletteAndOnlyWhatChanged) {
    const std::string path = std::filesystem::temp_directory_path() / "animation_test.gif";
    render::Animation animation;
    animation.add_frame(frame_with_square(2, 2));
    animation.add_frame(frame_with_square(10, 5));
    animation.add_frame(frame_with_square(10, 5));
    std::vector<std::size_t> progress;
    std::string error;
    ASSERT_TRUE(animation.write_gif(path, 10, error, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        progress.push_back(done);
    })) << error;
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));

    int gif_error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &gif_error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    ASSERT_NE(gif->SColorMap, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gif->SavedImages[k].ImageDesc.ColorMap, nullptr) << "one palette";

    const GifImageDesc& first = gif->SavedImages[0].ImageDesc;
    EXPECT_EQ(std::make_tuple(first.Left, first.Top, first.Width, first.Height), std::make_tuple(0, 0, 40, 30));
    // The square left (2,2)-(5,5) and arrived at (10,5)-(13,8).
    const GifImageDesc& second = gif->SavedImages[1].ImageDesc;
    EXPECT_EQ(std::make_tuple(second.Left, second.Top, second.Width, second.Height), std::make_tuple(2, 2, 12, 7));
    const GifImageDesc& third = gif->SavedImages[2].ImageDesc;
    EXPECT_EQ(third.Width * third.Height, 1) << "an unchanged frame stores one clear pixel";

    // The square's colour survives the palette.
    const GifByteType red_index = gif->SavedImages[1].RasterBits[(5 - 2) * 12 + (10 - 2)];
    const GifColorType red = gif->SColorMap->Colors[red_index];
    EXPECT_NEAR(red.Red, 0xE0, 4);
    EXPECT_NEAR(red.Green, 0x10, 4);
    GraphicsControlBlock control;
    DGifSavedExtensionToGCB(gif, 1, &control);
    EXPECT_EQ(control.DelayTime, 10);
    EXPECT_EQ(control.TransparentColor, 255);
    EXPECT_EQ(gif->SavedImages[1].RasterBits[11], 255) << "the unchanged corner (13,2) of the box is clear";
    DGifCloseFile(gif, &gif_error);
}

}  // namespace
