/*
 * Draws random control values from the wraps of a cyclic clock, one block at a time. The clock
 * first writes its phases into the output block, process looks there for the end of a cycle, and
 * the held or gliding value then overwrites them before shift, smoothing and level. The last
 * phase, the held value, the ramp and the holdoff carry over from block to block. prepare must
 * have sized the output block, since process renders no more samples than it holds.
 */
#include "QxRndEngine.h"

#include <climits>
#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

QxRndEngine::QxRndEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxModEngineBase (sourceId, root, md), data (md.modSrcData)
{
    valueRamp.setCurrentAndTargetValue (0.0f);
}

void QxRndEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

void QxRndEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    prepareSliders();
    clock.prepare (newSpec.sampleRate);
    smoother.sampleRate = (float) newSpec.sampleRate;
    valueRamp.reset ((int) std::floor (0.001 * newSpec.sampleRate));
    valueRamp.setCurrentAndTargetValue (valueRamp.getTargetValue());
    prepareBlk ((int) newSpec.maximumBlockSize, 1);
}

void QxRndEngine::reset()
{
    // The held value and the glide carry on; only the cycle restarts.
    displayPhase = displayValue = 0.0f;
    smoother.state = 0.0f;
    clock.reset();
    valueRamp.setCurrentAndTargetValue (valueRamp.getTargetValue());
    resetSliders();
    outputBlock.clear();
}

float QxRndEngine::rateHz (float x) const noexcept
{
    return lfoRateHz (x, data.sync, clock.getTempo());
}

void QxRndEngine::syncToHost (float ppq, bool)
{
    const float base = data.rate.base;
    clock.setRateHz (data.sync ? CalcUtils::getSyncedRateHz2 (base, clock.getTempo()) : lfoRateCurveHz (base));
    // Increment times samples per beat gives cycles per beat: at 2 cycles per beat, ppq 3.3 makes
    // 6.6 cycles and phase 0.6. Free running takes only the rate from here and keeps its phase.
    const double cycles = std::abs ((double) ppq) * clock.getLastIncrement() * clock.getSamplesPerBeat();
    if (data.sync && std::isfinite (cycles))
        clock.setPhase ((float) (cycles - std::floor (cycles)));
}

// The linear path advances valueRamp by one step per sample written, while the stepped path leaves
// the ramp alone.
void QxRndEngine::renderHold (float* out, int from, int n, bool linear) noexcept
{
    if (linear)
        for (int i = from; i < n; ++i)
            out[i] = valueRamp.getNextValue();
    else
        qx::vec::fill (out + from, heldValue, n - from);
}

void QxRndEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples());
    if (n < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    // Counted down also while off, and floored so that hours of blocks cannot overflow it.
    newValueHoldoff = juce::jmax (0, newValueHoldoff - n);

    if (! data.power)
    {
        qx::vec::clear (out, n);
        publishValue (id, 0.0f);
        return;
    }

    const bool synced = data.sync;
    clock.setSync (synced);
    clock.setTempo (master.bpm);
    clock.setRateHz (rateHz (data.rate.base + publishedOffset (data.rate, 0)));

    // Position times one increment gives the phase only if the rate has been constant since the
    // start, so a modulated rate runs on unaligned.
    if (synced && ! data.rate.modulated && master.isPlaying)
        syncToHost (master.ppqPos, false);

    clock.process (out, n);
    const float p = out[n - 1];
    const bool linear = data.linear;

    if (lastPhase > p && newValueHoldoff <= 0)
    {
        // The cycle ended inside this block: the new value starts at the sample after the wrap.
        int k = 0;
        // With lastPhase 0.98 and phases 0.99, 0.0, 0.01 the scan stops at k = 1. It must finish
        // before renderHold overwrites the phases.
        for (float previous = lastPhase; k < n - 1 && out[k] >= previous; ++k)
            previous = out[k];
        if (k > 0)
            renderHold (out, 0, n, linear);

        heldValue = random.nextFloat();
        // One cycle in samples: 2 Hz at 48000 Hz gives a glide of 24000. A zero increment makes
        // this infinite, and the length falls back to 0.
        const double cycleSamples = spec.sampleRate / ((double) clock.getTargetIncrement() * clock.getPhasorRate());
        const int glideLength = std::isfinite (cycleSamples) ? (int) juce::jlimit (0.0, (double) INT_MAX / 2, std::round (cycleSamples)) : 0;
        // The new glide starts from the last drawn value, even if the ramp had not reached it yet.
        const float previousTarget = valueRamp.getTargetValue();
        valueRamp.reset (glideLength);
        valueRamp.setCurrentAndTargetValue (previousTarget);
        qx::setTargetIfChanged (valueRamp, heldValue);

        renderHold (out, k, n, linear);
        // With blocks of 128 samples this counts 384, 256, 128, 0, so the fourth block after a
        // draw may draw again. A wrap before that is passed over.
        newValueHoldoff = holdoffSamples;
    }
    else
    {
        renderHold (out, 0, n, linear);
    }
    lastPhase = p;

    const bool bipolar = data.bipolar;
    publishFlag (id, bipolar ? 1 : 0);
    if (bipolar)
        qx::vec::addScalar (out, -0.5f, n);

    float a = 0.0f, b = 0.0f;
    const float s = evalParam (data.smooth, 1);
    if (s > 1.0e-5f)
    {
        const float t = SharedTable::lookup (sharedTable->smoothTime, s);
        if (t > 1.0e-6f)
        {
            // At 44100 Hz and 5 ms, b = exp (-6.2832 / 220.5) = 0.9719 and a = 0.0281; as they add
            // up to 1, a steady input passes unchanged.
            b = std::exp (-juce::MathConstants<float>::twoPi / (t * smoother.sampleRate));
            a = 1.0f - b;
        }
    }
    smoother.a = a;
    smoother.b = b;

    setLevelTarget (data.level.base + publishedOffset (data.level, 2));

    if (b > 0.0f)
    {
        float state = smoother.state;
        for (int i = 0; i < n; ++i)
            out[i] = state = a * out[i] + b * state;
        smoother.state = std::abs (state) <= 1.0e-8f ? 0.0f : state;
    }

    applyLevel (out, n);

    displayValue = out[n - 1] + (bipolar ? 0.5f : 0.0f) + 1.0e-7f * random.nextFloat();
    displayPhase = p;
    publishValue (id, out[publishIndex (n)]);
}

// While the power is off process returns before renewing these two, so the last rendered values
// are published again.
void QxRndEngine::updateDispSig()
{
    publishDisplay (50, displayPhase);
    publishDisplay (51, displayValue);
}
