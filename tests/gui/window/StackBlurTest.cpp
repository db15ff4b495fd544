/*
 * Compares qx::stackBlur byte for byte with a slow blur written straight from the kernel's
 * definition, then checks properties that need no reference. The parameterized test fills an image
 * with seeded noise, copies its bytes out, blurs the copy with naiveBlur and the image with
 * qx::stackBlur, and expects equal bytes. The other tests cover a uniform image, a single bright
 * pixel and an invalid image.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gui/window/QxStackBlur.h"

namespace
{
/** The triangular kernel applied by direct summation: for every pixel, the 13 neighbours along
    the line with weights 1..7..1 (edge pixels repeated), times 335, shifted by 14 bits. Rows
    first, then columns, on plain arrays of bytes. */
void naiveBlur (std::vector<juce::uint8>& px, int w, int h, int channels)
{
    // With radius 6 the weights add up to 49, and 49 x 335 = 16415 is slightly more than 2^14 =
    // 16384. That excess makes the truncating shift return a constant line unchanged: 255 gives
    // 255 x 16415 >> 14 = 255, not 254.
    const int r = qx::stackblur::radius;
    auto pass = [&] (int lines, int n, auto index) {
        std::vector<juce::uint8> line ((size_t) n);
        for (int l = 0; l < lines; ++l)
            for (int c = 0; c < channels; ++c)
            {
                // The line is copied before its pixels are overwritten; summing from px directly
                // would mix blurred neighbours into later sums.
                for (int i = 0; i < n; ++i)
                    line[(size_t) i] = px[index (l, i, c)];
                for (int i = 0; i < n; ++i)
                {
                    unsigned sum = 0;
                    for (int k = -r; k <= r; ++k)
                        sum += (unsigned) line[(size_t) juce::jlimit (0, n - 1, i + k)] * (unsigned) (r + 1 - std::abs (k));
                    px[index (l, i, c)] = (juce::uint8) ((sum * qx::stackblur::multiplier) >> qx::stackblur::shift);
                }
            }
    };
    pass (h, w, [&] (int y, int x, int c) { return (size_t) ((y * w + x) * channels + c); });
    // Here a line is a column, so the first argument of index is x and the second y. Both passes
    // truncate to bytes, so swapping them could change the low bits.
    pass (w, h, [&] (int x, int y, int c) { return (size_t) ((y * w + x) * channels + c); });
}

std::vector<juce::uint8> bytesOf (const juce::Image& image, int channels)
{
    std::vector<juce::uint8> out;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            for (int c = 0; c < channels; ++c)
                out.push_back (data.getPixelPointer (x, y)[c]);
    return out;
}

void fillRandom (juce::Image& image, juce::Random& random)
{
    // Writes pixelStride bytes per pixel, so colour bytes may exceed alpha; the blur has to treat
    // channels as independent bytes.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            for (int c = 0; c < data.pixelStride; ++c)
                data.getPixelPointer (x, y)[c] = (juce::uint8) random.nextInt (256);
}

struct BlurCase
{
    juce::Image::PixelFormat format;
    int channels, width, height;
};

class StackBlurMatchesReference : public ::testing::TestWithParam<BlurCase>
{
};

TEST_P (StackBlurMatchesReference, BitForBit)
{
    const auto& c = GetParam();
    juce::Random random (c.width * 1000 + c.height + c.channels);
    juce::Image image (c.format, c.width, c.height, false, juce::SoftwareImageType());
    fillRandom (image, random);

    auto expected = bytesOf (image, c.channels);
    naiveBlur (expected, c.width, c.height, c.channels);
    qx::stackBlur (image);
    EXPECT_EQ (bytesOf (image, c.channels), expected);
}

// The sizes under 13 make the kernel overhang both ends of a line at once; at 1 x 1 the 13 reads
// hit the same pixel.
INSTANTIATE_TEST_SUITE_P (QxStackBlur, StackBlurMatchesReference,
                          ::testing::Values (BlurCase { juce::Image::ARGB, 4, 1, 1 }, BlurCase { juce::Image::ARGB, 4, 1, 29 },
                                             BlurCase { juce::Image::ARGB, 4, 29, 1 }, BlurCase { juce::Image::ARGB, 4, 3, 5 },
                                             BlurCase { juce::Image::ARGB, 4, 13, 13 }, BlurCase { juce::Image::ARGB, 4, 70, 41 },
                                             BlurCase { juce::Image::ARGB, 4, 33, 100 }, BlurCase { juce::Image::RGB, 3, 37, 23 },
                                             BlurCase { juce::Image::SingleChannel, 1, 45, 31 }));

TEST (QxStackBlur, UniformGreyStaysUnchanged)
{
    juce::Image image (juce::Image::ARGB, 40, 30, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0x80808080));
    // Read back after clear, because ARGB pixels are stored premultiplied and the colour bytes are
    // not 0x80.
    const auto before = bytesOf (image, 4);
    qx::stackBlur (image);
    EXPECT_EQ (bytesOf (image, 4), before);
}

// A single white pixel on black spreads only within the 13 x 13 square around it, brightest in
// the middle and the same in every direction.
TEST (QxStackBlur, SinglePixelSpreadsOverTheKernelSquare)
{
    juce::Image image (juce::Image::SingleChannel, 41, 41, true, juce::SoftwareImageType());
    image.setPixelAt (20, 20, juce::Colours::white);
    qx::stackBlur (image);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    auto at = [&] (int x, int y) { return (int) *data.getPixelPointer (x, y); };
    const int centre = at (20, 20);
    EXPECT_GT (centre, 0);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
        {
            const bool inside = std::abs (x - 20) <= 6 && std::abs (y - 20) <= 6;
            if (! inside)
                EXPECT_EQ (at (x, y), 0) << x << "," << y;
            EXPECT_LE (at (x, y), centre);
            EXPECT_EQ (at (x, y), at (40 - x, y));
            EXPECT_EQ (at (x, y), at (y, x));
        }
    // Distance 5 is the last that survives truncation: the row pass leaves 36 at the centre
    // column, then weight 2 gives 36 x 2 x 335 >> 14 = 1, while weight 1 at distance 6 gives 0.
    EXPECT_GT (at (20, 15), 0);
}

TEST (QxStackBlur, InvalidImageIsLeftAlone)
{
    juce::Image none;
    qx::stackBlur (none);
    EXPECT_FALSE (none.isValid());
}
} // namespace
