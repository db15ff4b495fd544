/*
 * Each block is copied into a work buffer, optionally filtered, turned into a running RMS and then
 * shaped by either a rise/fall follower or a triggered envelope; one sample of the result is
 * published as the source's value. Filter, detector, follower and envelope state carry over from
 * block to block, and reset clears them without touching the settings. prepare has to size the
 * buffers before process runs, since process handles no more samples than they hold. The filter
 * works with what updateParameters set one block earlier, while gain, times and threshold act on
 * the current block.
 */
#include "QxEnvfEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxPade.h"
#include "platform/QxVec.h"

QxEnvfEngine::QxEnvfEngine (int sourceId, juce::ValueTree& root, MasterData& md) : QxModEngineBase (sourceId, root, md) {}

void QxEnvfEngine::setParamVal (const juce::String& name, float value) { data.setParamVal (name, value); }

// x = 0.5 gives about 663 Hz, the geometric middle of 20 Hz and 22 kHz.
float QxEnvfEngine::cutoffHzFor (float x) noexcept
{
    // 20 x 1100^x: e^(ln 1100 x + ln 20).
    return std::exp (7.003065f * x + 2.9957323f);
}

void QxEnvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    const double rate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    sideChainBlock = master.workBlks[0];
    filter.prepare (rate);
    // The cutoff in Hz is kept across a rate change and applied again, because its upper limit
    // depends on the rate.
    filter.setCutoffHz (filter.getCutoffHz());
    capacity = juce::jmax (1, (int) newSpec.maximumBlockSize);
    workMemory.allocate ((size_t) capacity, true);
    followerMemory.allocate ((size_t) capacity, true);
    prepareSliders();
    followerRate = (float) rate;
    envelope.sampleRate = rate;
    // A time constant of 1000 samples at every rate: a = 1 - e^(-1/1000).
    const double b = juce::jmax (rate, 8000.0);
    meanSquareCoef = (float) (1.0 - std::exp (-1.0 / ((1000.0 / b) * b)));
    prepareBlk (capacity, 1);
    // Comes last: it clears the buffers allocated above and puts detector, follower and envelope
    // at rest.
    reset();
}

void QxEnvfEngine::reset()
{
    // Before the first prepare there is no work buffer to clear.
    if (workMemory != nullptr)
        qx::vec::clear (workMemory.get(), capacity);
    followerState = 0.0f;
    envelope.value = 0.0f;
    envelope.state = QxAHDR2::idle;
    meanSquare = 0.0f;
    filter.reset();
    resetSliders();
    outputBlock.clear();
}

void QxEnvfEngine::readInput (const juce::dsp::AudioBlock<const float>& input, float* work, int n) noexcept
{
    if (data.sideChain)
    {
        // A side-chain block with no channel or fewer than n samples counts as silence, so nothing
        // is read past its end.
        if (sideChainBlock.getNumChannels() >= 1 && (int) sideChainBlock.getNumSamples() >= n)
            qx::vec::copy (work, sideChainBlock.getChannelPointer (0), n);
        else
            qx::vec::clear (work, n);
    }
    else if (input.getNumChannels() >= 1)
    {
        qx::vec::copy (work, input.getChannelPointer (0), n);
        // Two channels of 0.5 each sum to 1 and come out as 0.707. With one channel, or more than
        // two, the first is used alone and unscaled.
        if (input.getNumChannels() == 2)
        {
            qx::vec::add (work, input.getChannelPointer (1), n);
            qx::vec::scale (work, 0.707f, n);
        }
    }
    else
    {
        qx::vec::clear (work, n);
    }
    // Finite but absurd levels would overflow the squares of the detector.
    qx::vec::clip (work, -maxInputLevel, maxInputLevel, n);
}

void QxEnvfEngine::updateParameters() noexcept
{
    // Copied once per block, so the branch in process and the display value follow the same mode
    // until the next block, even if the setting changes in between.
    dynamicMode = data.dynamic;

    filterType = juce::jlimit (0, EnvfData::maxFilterType, data.filterType.load());
    filterGain = 1.0f;
    switch (filterType)
    {
        case 1: filter.setWeights (1.0f, 0.0f, 0.0f); break;
        case 2:
            filter.setWeights (0.0f, 1.0f, 0.0f);
            filterGain = 2.2f;
            break;
        case 3: filter.setWeights (0.0f, 0.0f, 1.0f); break;
        default: break; // off: the weights stay as they were
    }

    const float x = juce::jlimit (0.0f, paramHi, data.freq.base + publishedOffset (data.freq, 1));
    filter.setCutoffHz (cutoffHzFor (x)); // serves from the next block on
}

void QxEnvfEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const auto& input = ctx.getInputBlock();
    // A block longer than prepare announced is handled only up to the size of the buffers.
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples(), capacity);
    if (n < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    // While off, the detector, filter and follower states stay as they are and no offsets are
    // published; switching on again continues from those states.
    if (! data.power)
    {
        qx::vec::clear (out, n);
        publishValue (id, 0.0f);
        return;
    }

    float* work = workMemory.get();
    readInput (input, work, n);

    // The filter runs with the type, coefficients and gain the previous block set.
    if (data.filterType >= 1)
    {
        filter.process (work, n);
        if (filterGain != 1.0f)
            qx::vec::scale (work, filterGain, n);
    }

    const float gainOffset = publishedOffset (data.inGain, 0);
    updateParameters();
    const float riseOffset = publishedOffset (data.rise, 2);
    const float fallOffset = publishedOffset (data.fall, 3);
    threshold = clampParam (data.threshold.base + publishedOffset (data.threshold, 4));
    envelope.ratio = envelopeRatio;

    // Mean square over about 1000 samples; each sample becomes the running RMS.
    float m = meanSquare;
    const float a = meanSquareCoef;
    for (int i = 0; i < n; ++i)
    {
        // A constant 0.5 after silence brings m to 0.25 x 0.632 = 0.158 after 1000 samples, which
        // reads as an RMS of about 0.398.
        m = (1.0f - a) * m + a * work[i] * work[i];
        work[i] = std::sqrt (m);
    }
    // A NaN or infinity would stay in the recursion for good, and a fading tail would sink into
    // denormal numbers; both restart from 0.
    meanSquare = (std::abs (m) <= 1.0e-8f || ! std::isfinite (m)) ? 0.0f : m;

    // A value of 0.5 means 0 dB, a gain of 1; 0.75 means +12 dB, a gain of about 3.98.
    const float gainDb = 48.0f * clampParam (data.inGain.base + gainOffset) - 24.0f;
    const float gain = std::pow (10.0f, gainDb / 20.0f);
    const float rise = clampParam (data.rise.base + riseOffset);
    const float fall = clampParam (data.fall.base + fallOffset);

    if (! dynamicMode)
    {
        const float riseSeconds = SharedTable::lookup (sharedTable->timeTo05, rise);
        const float fallSeconds = SharedTable::lookup (sharedTable->timeTo1B, fall);
        // e^-1.0023935: after the set time the follower has covered 63.3 % of a step.
        attackCoef = qx::pade::exp (-1.0023935f / juce::jmax (riseSeconds * followerRate, 1.0f));
        // 10 ms at 48 kHz are 480 samples and give a coefficient of about 0.9979. Times under one
        // sample count as one, so the divisor never reaches 0.
        releaseCoef = qx::pade::exp (-1.0023935f / juce::jmax (fallSeconds * followerRate, 1.0f));

        float* level = followerMemory.get();
        if (gain != 1.0f)
            qx::vec::scale (level, work, gain, n);
        else
            qx::vec::copy (level, work, n);
        qx::vec::abs (level, level, n);

        float y = followerState;
        for (int i = 0; i < n; ++i)
        {
            const float x = level[i];
            // The distance to the input shrinks by the coefficient at each sample: from y = 0.2
            // towards x = 1 with 0.9, y becomes -0.8 x 0.9 + 1 = 0.28.
            y = (y - x) * (x > y ? attackCoef : releaseCoef) + x;
            out[i] = y;
        }
        followerState = (std::abs (y) <= 1.0e-8f || ! std::isfinite (y)) ? 0.0f : y;
    }
    else
    {
        // In this mode the rise value sets both attack and release, each through its own table,
        // and the fall value sets the hold. The rates are recalculated once all of these fields
        // are in place.
        envelope.attack = SharedTable::lookup (sharedTable->timeTo1A, rise);
        envelope.decay = 0.0f;
        envelope.endLevel = 1.0f;
        envelope.release = SharedTable::lookup (sharedTable->timeTo1C, rise);
        envelope.hold = qx::pade::exp20Curve (fall);
        envelope.recalculateRates();

        qx::vec::scale (work, gain, n);
        // work holds the RMS by now, so the threshold is compared with the smoothed level after
        // the gain, not with raw sample peaks.
        float peak = work[0];
        for (int i = 1; i < n; ++i)
            peak = juce::jmax (peak, work[i]);
        // Once per block, before its samples: a block that reaches the threshold (re)starts the
        // envelope from where it stands.
        if (peak >= threshold)
            envelope.trigger();
        for (int i = 0; i < n; ++i)
            out[i] = envelope.nextValue();
    }

    publishValue (id, out[publishIndex (n)]);
}

void QxEnvfEngine::updateDispSig()
{
    // The follower can exceed 1 when the gained level does, so the display value is limited here
    // while the published one is not.
    const float value = dynamicMode ? envelope.value : followerState;
    publishDisplay (50, juce::jlimit (0.0f, paramHi, value));
}
