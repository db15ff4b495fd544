#include "QxStackBlur.h"

#include <array>

namespace
{
using namespace qx::stackblur;
constexpr int stackSize = 2 * radius + 1;
constexpr int maxLanes = 32;
constexpr int maxWidth = maxLanes * 4;

/** Runs the stack blur along `lanes` parallel lines at once. Line k's pixel i lies at
    base + k * laneStep + i * pixelStep; each pixel has `channels` bytes, and the lanes' bytes of
    one position are contiguous when laneStep equals the pixel size (the column pass), which
    keeps the work on whole cache lines. n is the number of pixels per line. */
template <int channels>
void blurLines (juce::uint8* base, int n, int pixelStep, int lanes, int laneStep)
{
    jassert (lanes >= 1 && lanes <= maxLanes);
    const int width = lanes * channels; // values handled per position
    std::array<juce::uint32, maxWidth> sum, sumIn, sumOut;
    std::array<juce::uint8, stackSize * maxWidth> stack;

    auto valueAt = [&] (int pixel, int lane, int channel) -> juce::uint8 {
        return base[(size_t) pixel * (size_t) pixelStep + (size_t) lane * (size_t) laneStep + (size_t) channel];
    };

    // Start: r + 1 copies of the first pixel with weights 1 .. r + 1, then the next r pixels
    // (the last one repeated past the end) with weights r .. 1.
    for (int lane = 0; lane < lanes; ++lane)
        for (int c = 0; c < channels; ++c)
        {
            const int v = lane * channels + c;
            juce::uint32 s = 0, in = 0, out = 0;
            const juce::uint8 first = valueAt (0, lane, c);
            for (int i = 0; i <= radius; ++i)
            {
                stack[(size_t) (i * width + v)] = first;
                s += first * (juce::uint32) (i + 1);
                out += first;
            }
            for (int i = 1; i <= radius; ++i)
            {
                const juce::uint8 p = valueAt (juce::jmin (i, n - 1), lane, c);
                stack[(size_t) ((i + radius) * width + v)] = p;
                s += p * (juce::uint32) (radius + 1 - i);
                in += p;
            }
            sum[(size_t) v] = s;
            sumIn[(size_t) v] = in;
            sumOut[(size_t) v] = out;
        }

    int stackPointer = radius;
    int readIndex = juce::jmin (radius, n - 1);

    for (int x = 0; x < n; ++x)
    {
        // The pixel r + 1 ahead is read before pixel x is overwritten (x < readIndex + 1).
        int oldest = stackPointer + stackSize - radius;
        if (oldest >= stackSize)
            oldest -= stackSize;
        if (readIndex < n - 1)
            ++readIndex;
        int next = stackPointer + 1;
        if (next >= stackSize)
            next = 0;

        auto* out = base + (size_t) x * (size_t) pixelStep;
        const auto* ahead = base + (size_t) readIndex * (size_t) pixelStep;
        auto* oldestRow = stack.data() + oldest * width;
        const auto* nextRow = stack.data() + next * width;

        for (int lane = 0; lane < lanes; ++lane)
        {
            auto* o = out + (size_t) lane * (size_t) laneStep;
            const auto* a = ahead + (size_t) lane * (size_t) laneStep;
            for (int c = 0; c < channels; ++c)
            {
                const int v = lane * channels + c;
                const juce::uint8 incoming = a[c];
                juce::uint32 s = sum[(size_t) v];
                o[c] = (juce::uint8) ((s * multiplier) >> shift);

                s -= sumOut[(size_t) v];
                juce::uint32 so = sumOut[(size_t) v] - oldestRow[v];
                oldestRow[v] = incoming;
                juce::uint32 si = sumIn[(size_t) v] + incoming;
                s += si;
                const juce::uint8 middle = nextRow[v];
                so += middle;
                si -= middle;

                sum[(size_t) v] = s;
                sumIn[(size_t) v] = si;
                sumOut[(size_t) v] = so;
            }
        }
        stackPointer = next;
    }
}

template <int channels>
void blurImage (juce::Image::BitmapData& data)
{
    const int w = data.width, h = data.height;
    auto* base = data.data;

    // Rows, one at a time (their pixels are contiguous already).
    for (int y = 0; y < h; ++y)
        blurLines<channels> (base + (size_t) y * (size_t) data.lineStride, w, data.pixelStride, 1, 0);

    // Columns, in batches of neighbouring columns so that each step reads whole cache lines.
    for (int x = 0; x < w; x += maxLanes)
        blurLines<channels> (base + (size_t) x * (size_t) data.pixelStride, h, data.lineStride, juce::jmin (maxLanes, w - x),
                             data.pixelStride);
}
} // namespace

namespace qx
{
void stackBlur (juce::Image& image)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    switch (data.pixelFormat)
    {
        case juce::Image::ARGB:
            jassert (data.pixelStride == 4);
            blurImage<4> (data);
            break;
        case juce::Image::RGB:
            blurImage<3> (data);
            break;
        case juce::Image::SingleChannel:
            blurImage<1> (data);
            break;
        case juce::Image::UnknownFormat:
        default:
            break;
    }
}
} // namespace qx
