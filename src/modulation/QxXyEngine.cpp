/*
 * Turns the two positions of an XY pad into two modulation values. process maps each modulated
 * position v to 2v - 1 and makes it the target of that axis's ramp; render writes the ramp into
 * the axis's output channel at half height, and one sample of each is published. The display path
 * maps the ramps back to positions.
 */
#include "QxXyEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

QxXyEngine::QxXyEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), yId (sourceId + 1000)
{
    xRamp.setCurrentAndTargetValue (0.5f);
    yRamp.setCurrentAndTargetValue (0.5f);
}

void QxXyEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

void QxXyEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    const double rate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    // About 512 samples from 8000 Hz upwards; lower rates keep to 64 ms, so 4000 Hz gives 256.
    const int glide = (int) std::floor (512.0 / juce::jmax (rate, 8000.0) * rate);
    for (auto* ramp : { &xRamp, &yRamp })
    {
        ramp->reset (glide);
        ramp->setCurrentAndTargetValue (0.5f);
    }
    prepareSliders();
    prepareBlk ((int) newSpec.maximumBlockSize, 2);
    reset();
}

void QxXyEngine::reset()
{
    // Ends a glide at once by jumping to its target; the position itself is kept.
    xRamp.setCurrentAndTargetValue (xRamp.getTargetValue());
    yRamp.setCurrentAndTargetValue (yRamp.getTargetValue());
    resetSliders();
    outputBlock.clear();
}

void QxXyEngine::render (Ramp& ramp, float* out, int n) noexcept
{
    if (ramp.isSmoothing())
        for (int i = 0; i < n; ++i)
            out[i] = ramp.getNextValue();
    else
        qx::vec::fill (out, ramp.getTargetValue(), n);
    // Brings -1..1 down to -0.5..0.5: position 0.75 is 0.5 on the ramp and 0.25 here.
    qx::vec::scale (out, 0.5f, n);
}

void QxXyEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = beginTwoOutputBlock (ctx, yId, data.power);
    if (n == 0)
        return;
    float* xOut = outputBlock.getChannelPointer (0);
    float* yOut = outputBlock.getChannelPointer (1);

    publishDisplay (52, data.x.base);
    qx::setTargetIfChanged (xRamp, 2.0f * evalParam (data.x, 0) - 1.0f);
    publishDisplay (53, data.y.base);
    qx::setTargetIfChanged (yRamp, 2.0f * evalParam (data.y, 1) - 1.0f);

    render (xRamp, xOut, n);
    render (yRamp, yOut, n);

    publishValue (id, xOut[publishIndex (n)]);
    publishValue (yId, yOut[publishIndex (n)]);
}

void QxXyEngine::updateDispSig()
{
    // Undoes 2v - 1, so the display follows the gliding position: a ramp value of 0.5 shows as
    // 0.75.
    publishDisplay (50, xRamp.getCurrentValue() * 0.5f + 0.5f);
    publishDisplay (51, yRamp.getCurrentValue() * 0.5f + 0.5f);
}
