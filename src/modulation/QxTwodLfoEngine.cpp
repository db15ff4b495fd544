#include "QxTwodLfoEngine.h"

#include <cmath>

#include "core/MasterData.h"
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
    shapeRamp.reset ((int) std::floor (512.0 / juce::jmax (rate, 8000.0) * rate));
    shapeRamp.setCurrentAndTargetValue (shapeRamp.getTargetValue());
    prepareBlk ((int) newSpec.maximumBlockSize, 2);
    reset();
}

void QxTwodLfoEngine::reset()
{
    resetSliders();
    shapeRamp.setCurrentAndTargetValue (0.0f);
    clock.reset();
    outputBlock.clear();
}

float QxTwodLfoEngine::rateHz (float x) const noexcept
{
    return lfoRateHz (x, data.sync, clock.getTempo());
}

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
        default: return pi;
    }
}

void QxTwodLfoEngine::figurePoint (int figure, float p, float b, float& x, float& y) noexcept
{
    const float a = twoPi * p;
    switch (figure)
    {
        case 1:
            x = std::sin (a + b);
            y = std::sin (2.0f * a);
            break;
        case 2:
        {
            const float c = std::cos (a + b), s = std::sin (a - b);
            x = c * c * c;
            y = s * s * s;
            break;
        }
        case 3:
            // The single-precision factors the figure is drawn with, not 2/3, 1/3 and 2.
            x = 0.666667f * std::cos (a + b) + 0.333333f * std::cos (2.0000031f * a);
            y = 0.666667f * std::sin (a - b) - 0.333333f * std::sin (2.0000031f * a);
            break;
        case 4:
        {
            const float r = 0.7f * std::cos (a) + 0.3f;
            x = std::cos (a + b) * r;
            y = std::sin (a - b) * r;
            break;
        }
        case 6:
            x = 0.8f * std::cos (a + b) - 0.2f * std::cos (4.0f * a);
            y = 0.8f * std::sin (a - b) - 0.2f * std::sin (4.0f * a);
            break;
        default:
            x = std::cos (a + b);
            y = std::sin (a - b);
            break;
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

    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    clock.process (xOut, n);

    // Figures above 6 cannot come from the record; 0 plays figure 1.
    const int figure = juce::jlimit (1, TwodLfoData::maxFigure, data.figure.load());
    const float k = shapeScale (figure);
    if (shapeRamp.isSmoothing())
        for (int i = 0; i < n; ++i)
            yOut[i] = k * shapeRamp.getNextValue();
    else
        qx::vec::fill (yOut, k * shapeRamp.getTargetValue(), n);

    for (int i = 0; i < n; ++i)
        figurePoint (figure, xOut[i], yOut[i], xOut[i], yOut[i]);

    const float size = clampParam (data.size.base + sizeOffset);
    qx::vec::scale (xOut, size, n);
    qx::vec::scale (yOut, size, n);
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
