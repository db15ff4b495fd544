/*
 * The clock writes a block of phases into the output buffer, which is then turned in place into
 * shape values, blended, centred if bipolar, scaled by the level and clipped. The scratch block
 * shared through the master data serves as a second phase buffer only while two shapes are being
 * mixed. Phase and level glide carry over between blocks, and one sample of each block is
 * published as the modulation value.
 */
#include "QxLfoEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

namespace
{
/** Adds a phase offset in cycles and wraps into 0..1 (offsets below 0 wrap the same way). */
void offsetPhases (float* x, float offset, int n) noexcept
{
    // Reduced to 0..1 first: -0.25 becomes 0.75, so a phase of 0.5 moves to 1.25 and wraps to
    // 0.25.
    offset -= std::floor (offset);
    for (int i = 0; i < n; ++i)
    {
        const float p = x[i] + offset;
        x[i] = p - std::floor (p);
    }
}

void readShape (const WaveTables::Table& table, float* x, int n) noexcept
{
    table.process (x, n);
}
} // namespace

QxLfoEngine::QxLfoEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), data (md.modSrcData)
{
}

void QxLfoEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

void QxLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
    clock.prepare (newSpec.sampleRate);
    prepareBlk ((int) newSpec.maximumBlockSize, 1);
}

void QxLfoEngine::reset()
{
    clock.reset();
    resetSliders();
    outputBlock.clear();
}

float QxLfoEngine::rateHz (float x) const noexcept
{
    return lfoRateHz (x, data.sync, clock.getTempo());
}

void QxLfoEngine::updatePhasorRateWithoutMod (bool) noexcept
{
    const float base = data.rate.base;
    clock.setRateHz (data.sync ? CalcUtils::getSyncedRateHz2 (base, clock.getTempo()) : lfoRateCurveHz (base));
}

void QxLfoEngine::syncToHost (float ppq, bool)
{
    // On the first block this replaces the rate that process has just set with the unmodulated
    // one, before the clock is aligned.
    if (firstBlockPending)
        updatePhasorRateWithoutMod();
    clock.alignToHost (ppq, data.sync, firstBlockPending);
    firstBlockPending = false;
}

void QxLfoEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    // The scratch block limits the length too, since the morph path writes n samples into it.
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples(),
                              (int) scratchBlock.getNumSamples());
    if (n < 1 || scratchBlock.getNumChannels() < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    if (! data.power)
    {
        qx::vec::clear (out, n);
        publishValue (id, 0.0f);
        return;
    }

    const bool synced = data.sync;
    // Sync and tempo go in before the rate, because rateHz reads the tempo back from the clock.
    clock.setSync (synced);
    clock.setTempo (master.bpm);
    const float rateOffset = publishedOffset (data.rate, 0);
    clock.setRateHz (rateHz (data.rate.base + rateOffset));
    const float morph = evalParam (data.morph, 1);
    setLevelTarget (data.level.base + publishedOffset (data.level, 2));

    // Realigning at every block is limited to a synced, unmodulated rate with the host playing; a
    // free or modulated rate is aligned on the first block only.
    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    clock.process (out, n);
    const float offset2 = data.phaseOffset2, offset1 = data.phaseOffset1;
    // Shape numbers start at 1; anything lower reads shape 1.
    const auto& shape1 = waveTables->shape (juce::jmax (1, data.shape1.load()));
    const auto& shape2 = waveTables->shape (juce::jmax (1, data.shape2.load()));
    // The morph blends the two shapes, (1 - morph) x shape 1 + morph x shape 2. At either end the
    // other shape is weighted by 0 and its (finite) table values add nothing: it is not read.
    if (morph == 0.0f || morph == 1.0f)
    {
        const float offset = morph == 0.0f ? offset1 : offset2;
        if (! qx::approxEqual (offset, 0.0f))
            offsetPhases (out, offset, n);
        readShape (morph == 0.0f ? shape1 : shape2, out, n);
    }
    else
    {
        float* phase2 = scratchBlock.getChannelPointer (0);
        // The phases have to be copied before out is offset or shaped, as both shapes start from
        // the same clock phase.
        qx::vec::copy (phase2, out, n);
        if (! qx::approxEqual (offset2, 0.0f))
            offsetPhases (phase2, offset2, n);
        if (! qx::approxEqual (offset1, 0.0f))
            offsetPhases (out, offset1, n);

        readShape (shape2, phase2, n);
        qx::vec::scale (phase2, morph, n);
        readShape (shape1, out, n);
        qx::vec::scale (out, 1.0f - morph, n);
        // With morph 0.25, a shape 1 value of 0.8 and a shape 2 value of 0.4 give 0.6 + 0.1 = 0.7.
        qx::vec::add (out, phase2, n);
    }

    const bool bipolar = data.bipolar;
    publishFlag (id, bipolar ? 1 : 0);
    // Centring comes before the level so that the level scales around 0: a shape value of 0.9 at
    // level 0.5 gives 0.4 x 0.5 = 0.2.
    if (bipolar)
        qx::vec::addScalar (out, -0.5f, n);

    applyLevel (out, n);

    if (bipolar)
        qx::vec::clip (out, -0.5f, 0.5f, n);
    else
        qx::vec::clip (out, 0.0f, 1.0f, n);
    // The display value lies in 0..1 in both modes: a bipolar -0.2 is shown as 0.3.
    displayValue = out[n - 1] + (bipolar ? 0.5f : 0.0f);

    publishValue (id, out[publishIndex (n)]);
}

void QxLfoEngine::updateDispSig()
{
    publishDisplay (50, clock.getPhase());
    publishDisplay (51, displayValue);
    publishDisplay (52, data.bipolar ? 1.0f : 0.0f);
}
