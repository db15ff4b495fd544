#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qx
{
/** Blurs an image in place with a stack blur of radius 6: each row, then each column, with the
    triangular kernel 1, 2, ..., 7, ..., 2, 1 (weights summing to 49), edge pixels repeated past
    either end of a line, and the division by 49 done as a multiply by 335 and a shift by 14 bits,
    in integer arithmetic on every 8-bit channel of the pixel format (alpha included).

    Works in place through the image's pixel access and allocates nothing. Does nothing to an invalid image. Any thread, one image at a time. */
void stackBlur (juce::Image& image);

namespace stackblur
{
constexpr int radius = 6;
constexpr unsigned multiplier = 335;
constexpr unsigned shift = 14;
} // namespace stackblur
} // namespace qx
