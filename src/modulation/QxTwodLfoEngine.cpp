/*
 * Moves a point round a closed figure and publishes its two coordinates as separate modulation
 * values. The two output channels serve as work space: the clock writes phases into the X channel,
 * the shape ramp writes deformations into the Y channel, and pointsOf replaces both in place by
 * the figure's points. Size and the final halving follow. Within a block the tempo must be set
 * before the rate, since a synced rate depends on it, and the host alignment must come before the
 * clock runs.
 */
#include "QxTwodLfoEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxSinCos.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

QxTwodLfoEngine::QxTwodLfoEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), yOutputId (sourceId + 1000)
{
    shapeRamp.setCurrentAndTargetValue (0.0f);
}

void QxTwodLfoEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

void QxTwodLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
    clock.prepare (newSpec.sampleRate);
    const double rate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    // About 512 samples at 8000 Hz and above. Below that the ramp keeps to 64 ms instead, so 4000
    // Hz gives 256 samples.
    shapeRamp.reset ((int) std::floor (512.0 / juce::jmax (rate, 8000.0) * rate));
    shapeRamp.setCurrentAndTargetValue (shapeRamp.getTargetValue());
    prepareBlk ((int) newSpec.maximumBlockSize, 2);
    reset();
}

void QxTwodLfoEngine::reset()
{
    resetSliders();
    // Shape restarts at 0, so after a reset the figure deforms from its plain form over one ramp.
    shapeRamp.setCurrentAndTargetValue (0.0f);
    clock.reset();
    outputBlock.clear();
}

float QxTwodLfoEngine::rateHz (float x) const noexcept
{
    return lfoRateHz (x, data.sync, clock.getTempo());
}

// On the first block this replaces the modulated rate that process has just set, so that the
// free-running start phase follows from the base rate. The next block sets the modulated rate
// again.
void QxTwodLfoEngine::updatePhasorRateWithoutMod (bool synced) noexcept
{
    const float base = data.rate.base;
    clock.setRateHz (synced ? CalcUtils::getSyncedRateHz2 (base, clock.getTempo()) : lfoRateCurveHz (base));
}

void QxTwodLfoEngine::syncToHost (float ppq, bool)
{
    const bool synced = data.sync;
    if (firstBlockPending)
        updatePhasorRateWithoutMod (synced);
    // The pending flag must still be set here, since a free-running clock is aligned on the first
    // block only. Synced at one cycle per beat, with the increment settled, position 5.25 gives
    // phase 0.25.
    clock.alignToHost (ppq, synced, firstBlockPending);
    firstBlockPending = false;
}

float QxTwodLfoEngine::shapeScale (int figure) noexcept
{
    switch (figure)
    {
        case 1: return 3.14f;
        case 4: return twoPi;
        case 6: return 0.5f * pi;
        // Serves figures 2, 3 and 5, and any number outside 1..6.
        default: return pi;
    }
}

namespace
{
/** Figure F's point at phase p with deformation b (the sine and cosine evaluated inline). */
template <int F>
inline void pointOf (float p, float b, float& x, float& y) noexcept
{
    const float a = twoPi * p;
    if constexpr (F == 1)
    {
        // The deformation shifts X alone; Y passes through two cycles per turn whatever the shape.
        x = qx::sin (a + b);
        y = qx::sin (2.0f * a);
    }
    else if constexpr (F == 2)
    {
        const float c = qx::cos (a + b), s = qx::sin (a - b);
        // Cubing keeps the sign and pulls values towards 0, which gives the undeformed figure four
        // cusps on the axes: at a = pi / 4 both coordinates are about 0.35.
        x = c * c * c;
        y = s * s * s;
    }
    else if constexpr (F == 3)
    {
        // The single-precision factors the figure is drawn with, not 2/3, 1/3 and 2.
        float s2, c2;
        qx::sinCos (2.0000031f * a, s2, c2);
        // The weights add up to 1, which holds the point within -1..1.
        x = 0.666667f * qx::cos (a + b) + 0.333333f * c2;
        y = 0.666667f * qx::sin (a - b) - 0.333333f * s2;
    }
    else if constexpr (F == 4)
    {
        // The radius runs from 1 down to -0.4; the stretch where it is negative draws the inner
        // loop.
        const float r = 0.7f * qx::cos (a) + 0.3f;
        x = qx::cos (a + b) * r;
        y = qx::sin (a - b) * r;
    }
    else if constexpr (F == 6)
    {
        float s4, c4;
        qx::sinCos (4.0f * a, s4, c4);
        x = 0.8f * qx::cos (a + b) - 0.2f * c4;
        y = 0.8f * qx::sin (a - b) - 0.2f * s4;
    }
    else
    {
        x = qx::cos (a + b);
        y = qx::sin (a - b);
    }
}

/** Replaces the phases in xs and the deformations in ys by figure F's points. */
template <int F>
void pointsOf (float* xs, float* ys, int n) noexcept
{
    // The figure is a template argument, so it is chosen once per block and the loop contains no
    // switch.
    for (int i = 0; i < n; ++i)
    {
        float x, y;
        pointOf<F> (xs[i], ys[i], x, y);
        xs[i] = x;
        ys[i] = y;
    }
}
} // namespace

void QxTwodLfoEngine::figurePoint (int figure, float p, float b, float& x, float& y) noexcept
{
    switch (figure)
    {
        case 1: pointOf<1> (p, b, x, y); break;
        case 2: pointOf<2> (p, b, x, y); break;
        case 3: pointOf<3> (p, b, x, y); break;
        case 4: pointOf<4> (p, b, x, y); break;
        case 6: pointOf<6> (p, b, x, y); break;
        default: pointOf<5> (p, b, x, y); break;
    }
}

void QxTwodLfoEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = beginTwoOutputBlock (ctx, yOutputId, data.power);
    if (n == 0)
        return;
    float* xOut = outputBlock.getChannelPointer (0);
    float* yOut = outputBlock.getChannelPointer (1);

    const bool synced = data.sync;
    clock.setSync (synced);
    clock.setTempo (master.bpm);
    clock.setRateHz (rateHz (data.rate.base + publishedOffset (data.rate, 0)));
    qx::setTargetIfChanged (shapeRamp, evalParam (data.shape, 1));
    const float sizeOffset = publishedOffset (data.size, 2);

    // While the host plays, a synced clock is placed anew in each block. A modulated rate is left
    // out because the phase is position times increment: at beat 100, a change from 1 to 1.005
    // cycles per beat would throw it half a cycle.
    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    clock.process (xOut, n);

    // Figures above 6 cannot come from the record; 0 plays figure 1.
    const int figure = juce::jlimit (1, TwodLfoData::maxFigure, data.figure.load());
    const float k = shapeScale (figure);
    // A ramp that ends within the block goes on returning its target, so the remaining samples are
    // right without a second loop.
    if (shapeRamp.isSmoothing())
        for (int i = 0; i < n; ++i)
            yOut[i] = k * shapeRamp.getNextValue();
    else
        qx::vec::fill (yOut, k * shapeRamp.getTargetValue(), n);

    switch (figure)
    {
        case 1: pointsOf<1> (xOut, yOut, n); break;
        case 2: pointsOf<2> (xOut, yOut, n); break;
        case 3: pointsOf<3> (xOut, yOut, n); break;
        case 4: pointsOf<4> (xOut, yOut, n); break;
        case 6: pointsOf<6> (xOut, yOut, n); break;
        default: pointsOf<5> (xOut, yOut, n); break;
    }

    // Size is not ramped: one clamped value applies to the whole block.
    const float size = clampParam (data.size.base + sizeOffset);
    qx::vec::scale (xOut, size, n);
    qx::vec::scale (yOut, size, n);
    // Taken before the halving, so the display spans -1..1: with size 0.8 a point at X = 1 shows
    // 0.8 and puts out 0.4.
    displayX = xOut[n - 1];
    displayY = yOut[n - 1];
    qx::vec::scale (xOut, 0.5f, n);
    qx::vec::scale (yOut, 0.5f, n);

    const int at = publishIndex (n);
    publishValue (id, xOut[at]);
    publishValue (yOutputId, yOut[at]);
}

void QxTwodLfoEngine::updateDispSig()
{
    publishDisplay (50, displayX);
    publishDisplay (51, displayY);
}
