/*
 * Turns the shared settings into one block's delay times, filter cutoffs, feedback, gain and mix,
 * and runs the plain feedback loops several samples at a time where the delays allow it.
 * preProcess comes first: it keeps the dry signal and fills the shared delay-time block, which
 * beginDelayLoop then smooths in place for the loops to read. finishBlock scales the wet result
 * and blends the dry signal back in. A reset reaches the next block through justReset and
 * snapDelayTime, and fbState carries the feedback from block to block.
 */
#include "DlEngineBase.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxMath.h"

namespace
{
/** Note values from a 1/128 note to a whole note, in seconds at one beat per minute. */
constexpr float noteLengths[8] = { 1.875f, 3.75f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f };
} // namespace

DlEngineBase::DlEngineBase (int id, juce::ValueTree& root, MasterData& data, QxSettingsTable table)
    : QxFxEngineBase (id, root, data, table)
{
    delayTimeSmoother.setType (QxOnePoleTpt::Type::lowpass);
    fbHighpass.setType (QxOnePoleTpt::Type::highpass);
    fbLowpass.setType (QxOnePoleTpt::Type::lowpass);
    // These cutoffs hold only until prepareGlobalStuff sets 0.6, 20 and 12000 Hz.
    for (auto* f : { &delayTimeSmoother, &fbHighpass, &fbLowpass })
        f->setCutoffFrequency (1000.0f);
    mixer.setMixingRule (5); // square root, 3 dB
    mixer.setWetMixProportion (0.3f);
    mixer.update();
    wetGain.setRampDurationSeconds (gainRampSeconds);
}

float DlEngineBase::tempoBpm() const noexcept
{
    // Callers divide by this value, so an unusable host tempo has to be replaced here.
    return qx::sanitiseBpm ((double) master.bpm.load());
}

void DlEngineBase::updateMaxDelay() noexcept
{
    // At 120 beats per minute this gives 4.5 s; at 30 the quotient is 18 s and is held at 12 s.
    maxDelaySec = juce::jlimit (1.5f, longestDelaySec, 540.0f / tempoBpm());
    const double n = std::nearbyint (std::max ((double) maxDelaySec * spec.sampleRate, 2048.0));
    // Stays 16 samples below the rounded length and within the line: 4.5 s at 48 kHz gives 215984
    // samples.
    maxDelaySamples = juce::jmin ((float) (n - 16.0), (float) delayLine.getMaximumDelayInSamples());
}

void DlEngineBase::prepareGlobalStuff (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const double fs = spec.sampleRate;

    // Sized once for the longest delay at this rate; a prepare at the same rate keeps the line.
    const int lineMax = (int) std::nearbyint (std::max ((double) longestDelaySec * fs, 2048.0)) + 128;
    if (delayLine.getMaximumDelayInSamples() != lineMax)
        delayLine.setMaximumDelayInSamples (lineMax);
    // Must follow the sizing of the line, whose maximum caps the result.
    updateMaxDelay();

    reverser.prepare (fs);
    ducker.prepare (spec);
    ducker.setAttackTimeMs (1.0f);

    delayTimeSmoother.prepare (fs);
    delayTimeSmoother.setCutoffFrequency (0.6f);
    fbHighpass.prepare (fs);
    fbLowpass.prepare (fs);

    mixer.prepare (spec);
    fbHighpass.setCutoffFrequency (20.0f);
    fbLowpass.setCutoffFrequency (12000.0f);
    mixer.setWetMixProportion (0.3f);
    mixer.update();

    wetGain.prepare (spec);
    wetGain.reset();

    const int steps = (int) std::floor (fs * shortRampSeconds);
    for (auto* r : { &feedbackRamp, &hpRamp, &lpRamp })
    {
        r->reset (steps);
        r->setCurrentAndTargetValue (r->getTargetValue());
    }
}

void DlEngineBase::resetGlobalStuff() noexcept
{
    delayLine.reset();
    fbLowpass.reset();
    fbHighpass.reset();
    mixer.reset();
    fbState[0] = fbState[1] = 0.0f;
    ducker.reset();
    reverser.clear();
    // The delay-time block is shared scratch, filled by updateDelayTime in every block before it
    // is read: a reset (which may run on the message thread for a unit being built) leaves it.
    updateMaxDelay();
    // Read by updateDelayTime in the next block, then cleared by preProcess.
    justReset = true;
}

void DlEngineBase::updateDelayTime (int numSamples) noexcept
{
    using D = DelayDataBase;
    const float bpmInv = 1.0f / tempoBpm();

    // Base time: a note value of the tempo, or a free 30 ms .. 1 s (+-0.5 s of modulation).
    const auto& timeParam = settings.param (D::time);
    const float timeOffset = modulationOffset (timeParam);
    publish (0, timeOffset);
    float t;
    if (isOn (D::sync))
    {
        const float x = juce::jlimit (0.00001f, 0.999999f, timeParam.base + timeOffset);
        // Eight note values share the range, the first and last included: 0.3 gives 2.25, so index
        // 2, a 1/32 note of 7.5 / 120 = 0.0625 s at 120 beats per minute.
        const int i = juce::jlimit (0, 7, (int) (7.5f * x));
        const float mod = std::trunc (value (D::noteMod));
        // Truncation makes 1.9 still count as triplet; any whole value other than 1 or 2 is
        // straight.
        const float m = mod == 1.0f ? 0.666667f : (mod == 2.0f ? 1.5f : 1.0f);
        t = noteLengths[i] * m * bpmInv;
    }
    else
    {
        t = D::freeTimeSec (timeParam.base) + 0.5f * timeOffset;
        // The 30 ms floor applies to the free time alone, before the factor below. A synced 1/128
        // note at 120 beats per minute stays at about 16 ms.
        t = t < minDelaySec ? minDelaySec : juce::jmin (t, maxDelaySec);
    }

    // Time factor 0.667 .. 1.333, its modulation shaped by sign (o) |o|^2.3.
    const auto& ofsParam = settings.param (D::timeOfst);
    const float ofsOffset = modulationOffset (ofsParam);
    publish (1, ofsOffset);
    const float shaped = SharedTable::lookup (sharedTable->bipolarPow23, juce::jlimit (-0.999999f, 0.999999f, ofsOffset));
    const float u = juce::jlimit (0.00001f, 0.999999f, ofsParam.base + shaped);
    // An offset of 0.5 is shaped to about 0.2, so a centred control gives u = 0.7 and a factor of
    // about 1.135.
    const float factor = D::timeFactor (u);

    // Right/left ratio 0.67 .. 1.333; exactly 1 at the centre without modulation.
    const auto& lrParam = settings.param (D::lrOfst);
    const float lrOffset = modulationOffset (lrParam);
    publish (2, lrOffset);
    const float ratio = D::lrRatio (lrParam.base, lrOffset);

    delayTimeL = t * factor;
    // The ratio can push the right time past the limit: a dotted whole note at 120 beats per
    // minute is 3 s, the top factor makes it 4 s, and the top ratio would make it 5.33 s, which is
    // held at 4.5 s.
    delayTimeR = juce::jmin (ratio * delayTimeL, maxDelaySec);

    const auto fs = (float) spec.sampleRate;
    const int n = (int) juce::jmin ((size_t) juce::jmax (0, numSamples), workBlk3.getNumSamples());
    if (workBlk3.getNumChannels() >= 2)
    {
        juce::FloatVectorOperations::fill (delaySignal (0), fs * delayTimeL, n);
        juce::FloatVectorOperations::fill (delaySignal (1), fs * delayTimeR, n);
    }
    // Latched here because preProcess clears justReset before beginDelayLoop runs.
    snapDelayTime = justReset;
}

// The order matters. A pending reset runs before the delay time is derived, so that the snap takes
// effect in this same block. The ducker and the mixer take the input before the reverser rewrites
// the block, so both work from the unreversed signal.
void DlEngineBase::preProcess (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    using D = DelayDataBase;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    const bool on = isOn (D::power);

    if (on && resetRequested)
    {
        // The virtual reset is called rather than resetGlobalStuff, so the concrete unit's
        // override runs.
        reset();
        resetRequested = false;
    }

    // Ducking by the unit's own input: computed before the block is touched.
    const float sens = value (D::duckSens);
    duckingOn = sens > 0.0f;
    if (duckingOn)
    {
        ducker.setSensitivity (10.0f * ducker.sensitivityCurve (sens));
        const float r = juce::jlimit (0.0f, 1.0f, value (D::duckRelease));
        // An exponential curve from 20.1 ms at 0 to 1500 ms at 1; the middle setting gives about
        // 142 ms, which leaves most of the travel to short releases.
        ducker.setReleaseTimeMs ((std::exp (r * std::log (124.0f)) - 1.0f) / 123.0f * 1479.9f + 20.1f);
        ducker.pushSourceSamples (juce::dsp::AudioBlock<const float> (block));
    }

    updateDelayTime (n);

    if (on)
    {
        feedbackRamp.setTargetValue (evalParam (D::feedback));
        hpRamp.setTargetValue (evalParam (D::hpFreq));
        lpRamp.setTargetValue (evalParam (D::lpFreq));
        const float hp = juce::jlimit (0.00001f, 0.999999f, hpRamp.getNextValue());
        fbHighpass.setCutoffFrequency (SharedTable::lookup (sharedTable->hz20To1200, hp));
        const float lp = lpRamp.getNextValue();
        fbLowpass.setCutoffFrequency (SharedTable::lookup (sharedTable->hz500To20000, lp));

        const float wet = SharedTable::lookup (sharedTable->pow18, evalParam (D::mix));
        mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, wet));
        mixer.update();

        const float g = evalParam (D::gain);
        wetGain.setGainDecibels (24.0f * g - 12.0f);
    }
    else
    {
        // Set in every block with the power off, so the first block after it returns starts from a
        // reset.
        resetRequested = true;
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    justReset = false;
    pingPongOn = isOn (D::pingPong);
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));
    runReverser (block);
}

void DlEngineBase::runReverser (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! isOn (DelayDataBase::reverse))
    {
        // Clears once when reverse is switched off, so that switching it on again does not replay
        // old input, and later blocks skip the work.
        if (reverser.isActive())
            reverser.clear();
        return;
    }
    reverser.process (block);
}

float DlEngineBase::beginDelayLoop (int numSamples) noexcept
{
    const float fb = feedbackRamp.getNextValue();
    const int n = (int) juce::jmin ((size_t) juce::jmax (0, numSamples), workBlk3.getNumSamples());
    // After a reset there is no earlier delay time to glide from, so the smoother's state is set
    // directly and the filled block is left unfiltered.
    if (snapDelayTime)
    {
        // Both channels start from the left time; the right one then glides to its own.
        const float target = (float) spec.sampleRate * delayTimeL;
        delayTimeSmoother.setState (0, target);
        delayTimeSmoother.setState (1, target);
    }
    else
    {
        // The time signals hold one value each (filled per block): once the smoother has
        // reached it, filtering would leave them as they are.
        for (int ch = 0; ch < 2; ++ch)
            if (n > 0 && ! delayTimeSmoother.skipSettled (ch, delaySignal (ch)[0], n))
                delayTimeSmoother.process (ch, delaySignal (ch), n);
    }
    return fb;
}

// Gain and ducking come before the mix, so they act on the wet signal alone. The ducking gains
// were computed by preProcess from this block's input, and duckingOn keeps both halves in
// agreement.
void DlEngineBase::finishBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    wetGain.process (context);
    if (duckingOn)
    {
        const float* g = ducker.getGains();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), g, n);
    }
    else
    {
        ducker.reset();
    }
    mixer.mixWetSamples (block);
    fbHighpass.snapToZero();
    fbLowpass.snapToZero();
}

int DlEngineBase::shortestRun (const float* const* d, int numChannels, int n, int maxRun) const noexcept
{
    // The held delay grows with the delay asked for, so the shortest one is the held delay of the
    // smallest request; a request that is not a number holds at 0.
    float lowest = maxDelaySamples;
    int notANumber = 0;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const float v = d[ch][i];
            lowest = v < lowest ? v : lowest;
            // A comparison with a value that is not a number is false, so the minimum above would
            // pass over it; the value differing from itself reveals it.
            notANumber |= v != v ? 1 : 0;
        }
    const float held = notANumber != 0 ? 0.0f : delayLine.heldDelay (lowest);
    // The cast drops the fraction: a held delay of 37.6 gives runs of 37, and one of 480 gives the
    // full maxRun.
    return (int) juce::jmin ((float) maxRun, held);
}

bool DlEngineBase::runPlainDelayLoopAhead (float* const* x, const float* const* d, int numChannels, int n, float fb) noexcept
{
    // Supplies only the filter step. With one channel the second pointer is left untouched and
    // channel 0's filter states are used.
    return runDelayLoopAhead (x, d, numChannels, n, fb, [this, numChannels] (float* y0, float* y1, int len) noexcept
                              {
                                  if (numChannels == 2)
                                      QxOnePoleTpt::cascadeStereo (fbHighpass, fbLowpass, y0, y1, len);
                                  else
                                      for (int k = 0; k < len; ++k)
                                          y0[k] = fbLowpass.processSample (0, fbHighpass.processSample (0, y0[k]));
                              });
}

bool DlEngineBase::runPlainPingPongAhead (float* left, float* right, const float* dL, const float* dR, int n, float fb) noexcept
{
    constexpr int maxRun = 64;
    const float* const both[2] = { dL, dR };
    const int run = shortestRun (both, 2, n, maxRun);
    // Nothing has been changed yet, so the caller can still run its sample loop.
    if (run < 2)
        return false;

    float yL[maxRun], yR[maxRun], sat[maxRun];
    float fromRight = fbState[1];
    // The last run may be shorter: 150 samples in runs of 64 are taken as 64, 64 and 22.
    for (int start = 0; start < n; start += run)
    {
        const int len = juce::jmin (run, n - start);
        // Both lines are read before either is pushed. No delay is shorter than the run, so these
        // reads do not need the samples this run is about to push, including the left output fed
        // to the right line.
        readRunAheadOf (0, dL + start, yL, len);
        readRunAheadOf (1, dR + start, yR, len);
        QxOnePoleTpt::cascadeStereo (fbHighpass, fbLowpass, yL, yR, len);
        for (int k = 0; k < len; ++k)
            sat[k] = qx::pade::tanh (fb * yR[k]);
        float* l = left + start;
        float* r = right + start;
        float pushed[maxRun];
        // The left line receives the right feedback of the sample before, so the first sample of a
        // run takes the value carried over from the previous run or block.
        pushed[0] = (l[0] + r[0]) * 0.707f + fromRight;
        for (int k = 1; k < len; ++k)
            pushed[k] = (l[k] + r[k]) * 0.707f + sat[k - 1];
        delayLine.pushRun (0, pushed, len);
        delayLine.pushRun (1, yL, len);
        fromRight = sat[len - 1];
        // Keeps the unsaturated left output, as the ping-pong sample loop does, so either loop can
        // take over at the next block.
        fbState[0] = yL[len - 1];
        // The block is processed in place, so the input is overwritten only after pushed has been
        // built from it.
        std::copy (yL, yL + len, l);
        std::copy (yR, yR + len, r);
    }
    fbState[1] = fromRight;
    return true;
}
