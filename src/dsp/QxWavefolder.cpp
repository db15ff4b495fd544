#include "QxWavefolder.h"

#include <cmath>

#include "QxFloat4.h"
#include "platform/QxMath.h"

namespace
{
using qx::Float4;

/** The fold's curve without the wrap, u |u| - 2u, in every lane (the same operations). */
inline Float4 curve4 (Float4 u) noexcept
{
    const Float4 zero = Float4::zero(), two = Float4::broadcast (2.0f);
    return u * Float4::select (u < zero, zero - u, u) - two * u;
}

/** QxWavefolder::fold3 of four inputs within -2..2. There no fold wraps: rounded, u |u| - 2u
    stays within -1..1 for every float u in -2..2 (u^2 >= 2u - 1, and 2u - 1 is a float there,
    so the rounded square is too; the curve is odd), so each doubled fold stays within -2..2. */
inline Float4 fold3Within (Float4 u) noexcept
{
    const Float4 two = Float4::broadcast (2.0f);
    return curve4 (two * curve4 (two * curve4 (u)));
}
} // namespace

QxWavefolder::QxWavefolder()
{
    driveCurve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
    for (auto& d : drive)
        d.setCurrentAndTargetValue (0.0f);
}

void QxWavefolder::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    path.prepare (spec.numChannels, spec.maximumBlockSize);
    for (auto& d : drive)
    {
        const float target = d.getTargetValue();
        d.reset ((int) std::floor (0.05f * sampleRate));
        d.setCurrentAndTargetValue (target);
    }
    reset();
}

void QxWavefolder::reset()
{
    path.reset();
    for (auto& d : drive)
        d.setCurrentAndTargetValue (d.getTargetValue());
}

void QxWavefolder::setFoldAmount (float amount) noexcept
{
    for (auto& d : drive)
        qx::setTargetIfChanged (d, amount);
}

void QxWavefolder::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    path.process (context, [this] (juce::dsp::AudioBlock<float>& up) noexcept
    {
        jassert (up.getNumChannels() <= drive.size());
        const size_t n = up.getNumSamples();
        const size_t channels = juce::jmin (up.getNumChannels(), drive.size());
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = up.getChannelPointer (ch);
            auto& ramp = drive[ch];
            // The amount moves once per group of four samples, then once per sample for the rest.
            // The groups go a run at a time: their amounts first; where every scaled sample of
            // the run lies within -2..2 (no fold wraps), each group folds in the lanes of one
            // vector, otherwise sample by sample.
            constexpr size_t runGroups = 64;
            const size_t groups = n / 4;
            for (size_t first = 0; first < groups; first += runGroups)
            {
                const size_t count = juce::jmin (runGroups, groups - first);
                float g[runGroups];
                for (size_t k = 0; k < count; ++k)
                    g[k] = -inputScale * ramp.getNextValue();
                float* y = x + 4 * first;
                const Float4 zero = Float4::zero(), one = Float4::broadcast (1.0f), two = Float4::broadcast (2.0f);
                Float4 outside = zero;
                for (size_t k = 0; k < count; ++k)
                {
                    const Float4 u = Float4::broadcast (g[k]) * Float4::load (y + 4 * k);
                    const Float4 magnitude = Float4::select (u < zero, zero - u, u);
                    outside = Float4::select (magnitude <= two, outside, one); // NaN too
                }
                if (outside[0] + outside[1] + outside[2] + outside[3] == 0.0f)
                    for (size_t k = 0; k < count; ++k)
                        fold3Within (Float4::broadcast (g[k]) * Float4::load (y + 4 * k)).store (y + 4 * k);
                else
                    for (size_t k = 0; k < count; ++k)
                        for (size_t j = 4 * k; j < 4 * k + 4; ++j)
                            y[j] = fold3 (g[k] * y[j]);
            }
            for (size_t i = 4 * groups; i < n; ++i)
                x[i] = fold3 (-inputScale * ramp.getNextValue() * x[i]);
        }
    });
}
