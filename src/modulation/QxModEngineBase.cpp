/*
 * Common ground of the modulation sources: settings arrive from the value tree through
 * setParamVal, and results leave through tables in the master data that hold values, flags and
 * display numbers. A parameter's offset is summed from the published values of up to three other
 * sources, so sources can modulate one another. Derived classes call prepare, then prepareSliders,
 * which needs the stored sample rate, and prepareBlk if they render samples.
 */
#include "QxModEngineBase.h"

#include <cmath>

#include "core/MasterData.h"
#include "engine/QxTreeBinding.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

QxModEngineBase::QxModEngineBase (int sourceId, juce::ValueTree& root, MasterData& data)
    : id (sourceId), displayKeyBase (sourceId * 100), master (data)
{
    sharedInputBlock = master.workBlks[1];
    scratchBlock = master.workBlks[2];
    levelRamp.setCurrentAndTargetValue (0.0f);
    attachToTree (root);
}

QxModEngineBase::~QxModEngineBase()
{
    // The tree calls this object on property changes, so it is detached before the members are
    // destroyed.
    sourceTree.removeListener (this);
}

void QxModEngineBase::attachToTree (const juce::ValueTree& root)
{
    qx::bindToChild (sourceTree, *this, root, childTypeFor (id));
}

void QxModEngineBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // An AudioBlock only refers to memory held elsewhere, so the views are taken anew whenever the
    // engine is prepared.
    sharedInputBlock = master.workBlks[1];
    scratchBlock = master.workBlks[2];
}

void QxModEngineBase::prepareSliders()
{
    sharedInputBlock = master.workBlks[1];
    scratchBlock = master.workBlks[2];
    // 512 samples at 8 kHz and above; shorter below, so the glide never lasts more than 64 ms.
    const double rate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    // At 4 kHz this gives 512 / 8000 x 4000 = 256 samples.
    levelRamp.reset ((int) std::floor (512.0 / juce::jmax (rate, 8000.0) * rate));
    levelRamp.setCurrentAndTargetValue (0.0f);
}

void QxModEngineBase::resetSliders()
{
    // Ends a running glide by jumping to its target, so the level setting survives a reset.
    levelRamp.setCurrentAndTargetValue (levelRamp.getTargetValue());
}

void QxModEngineBase::prepareBlk (int numSamples, int numChannels)
{
    // At least one sample and one channel are allocated, so channel 0 exists even if a size of 0
    // is passed in.
    numSamples = juce::jmax (1, numSamples);
    numChannels = juce::jmax (1, numChannels);
    outputBlock = juce::dsp::AudioBlock<float> (outputMemory, (size_t) numChannels, (size_t) numSamples, 16);
    outputBlock.clear();
}

void QxModEngineBase::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    setParamVal (property.toString(), (float) (double) tree.getProperty (property));
}

void QxModEngineBase::loadUnitStateFromVt (const juce::ValueTree& tree)
{
    // Stored properties take the same route as live changes, so setParamVal applies the same
    // checks to both.
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        setParamVal (name.toString(), (float) (double) tree.getProperty (name));
    }
    loadChildStatesFromVt (tree);
}

float QxModEngineBase::modulationOffset (const MyParam<float>& p) const noexcept
{
    if (! p.modulated)
        return 0.0f;
    // Source numbers of 0 or below mean an empty slot. Depths 0.5 and -0.2 on values 0.8 and 0.5
    // add up to 0.4 - 0.1 = 0.3; the total is held to -1..1, and a non-finite sum counts as no
    // modulation.
    float sum = 0.0f;
    if (p.src1 > 0)
        sum += p.depth1 * master.modVals.get (p.src1);
    if (p.src2 > 0)
        sum += p.depth2 * master.modVals.get (p.src2);
    if (p.src3 > 0)
        sum += p.depth3 * master.modVals.get (p.src3);
    return std::isfinite (sum) ? juce::jlimit (-1.0f, 1.0f, sum) : 0.0f;
}

float QxModEngineBase::lfoRateHz (float x, bool synced, float tempo) const noexcept
{
    if (synced)
        return CalcUtils::getSyncedRateHz2 (juce::jlimit (0.0f, 1.0f, x), tempo);
    return juce::jlimit (0.01f, 20.0f, lfoRateCurveHz (clampParam (x)));
}

float QxModEngineBase::publishedOffset (const MyParam<float>& p, int k) noexcept
{
    // The offset is computed once and returned as published, so the display shows the one the
    // sound uses.
    const float offset = modulationOffset (p);
    publishDisplay (k, offset);
    return offset;
}

float QxModEngineBase::evalParam (const MyParam<float>& p, int k) noexcept
{
    return clampParam (p.base + publishedOffset (p, k));
}

void QxModEngineBase::setLevelTarget (float level) noexcept
{
    qx::setTargetIfChanged (levelRamp, clampParam (level));
}

void QxModEngineBase::applyLevel (float* x, int n) noexcept
{
    // While gliding, each call moves the ramp on by n samples, so applying the level to a second
    // buffer would continue the glide there rather than repeat it.
    if (levelRamp.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            x[i] *= levelRamp.getNextValue();
        return;
    }
    const float level = levelRamp.getTargetValue();
    if (level != 1.0f)
        juce::FloatVectorOperations::multiply (x, level, n);
}

void QxModEngineBase::publishDisplay (int subKey, float value) noexcept
{
    // Each source has 100 keys of its own: sub-key 50 of source 3 is 350.
    master.srcDispVals.set (displayKeyBase + subKey, value);
}

void QxModEngineBase::publishValue (int key, float value) noexcept
{
    master.modVals.set (key, value);
}

// Returns the number of samples the caller should render, or 0 when there is nothing left to do:
// the block is empty, two output channels are not prepared, or the source is off and its zeros are
// already written and published.
int QxModEngineBase::beginTwoOutputBlock (const juce::dsp::ProcessContextReplacing<float>& ctx, int secondId, bool power) noexcept
{
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples());
    if (n < 1 || outputBlock.getNumChannels() < 2)
        return 0;
    // Both outputs are flagged bipolar before the power is tested, so the flags are set while the
    // source is off too.
    publishFlag (id, 1);
    publishFlag (secondId, 1);
    if (power)
        return n;
    qx::vec::clear (outputBlock.getChannelPointer (0), n);
    qx::vec::clear (outputBlock.getChannelPointer (1), n);
    publishValue (id, 0.0f);
    publishValue (secondId, 0.0f);
    return 0;
}

void QxModEngineBase::publishFlag (int key, int flag) noexcept
{
    master.srcFlags.set (key, flag);
}
