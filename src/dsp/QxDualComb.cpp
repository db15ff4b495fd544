/*
 * Renders the two delay-time glides for a chunk, fixes one loop gain and one diffusion value for
 * it, then runs the resonator sample by sample in place and blends in the dry signal. slotA and
 * slotB hold each channel's latest loop results until the next write into the delay lines, which
 * closes the loop. prepare has to come before process, as it sizes the time buffer and ends in
 * reset.
 */
#include "QxDualComb.h"

#include <cmath>

#include "QxChunkedProcess.h"

namespace
{
/** [4/4] Pade approximant of e^y. */
float padeExp (float y) noexcept
{
    const float y2 = y * y, y3 = y2 * y, y4 = y2 * y2;
    return (1680.0f + 840.0f * y + 180.0f * y2 + 20.0f * y3 + y4) / (1680.0f - 840.0f * y + 180.0f * y2 - 20.0f * y3 + y4);
}

// Indexed by range, then shortest and longest time. The right channel's ratio stretches the
// longest delay A to 0.33 s.
constexpr float rangeSeconds[2][2] = { { 0.001f, 0.035f }, { 0.001f, 0.3f } };
constexpr float rightRatioA = 1.1f, rightRatioB = 0.9f;
} // namespace

QxDualComb::QxDualComb()
{
    outputGain.setGainLinear (1.0f);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    // The smoother's base rate: 1 Hz at a nominal 44.1 kHz, whatever the actual rate.
    const double t = std::tan (juce::MathConstants<double>::pi / 44100.0);
    baseCoefficient = 2.0 * t / (1.0 + t);
}

float QxDualComb::timeForPosition (float position, int range) noexcept
{
    const auto& r = rangeSeconds[range != 0 ? 1 : 0];
    const float x = juce::jlimit (0.0f, 1.0f, position);
    // The exponential runs from 1 to about 20, so subtracting 1 and dividing by 19 maps it to
    // 0..1. Position 0.5 gives (4.47 - 1) / 19 = 0.18, about 7.2 ms in the short range.
    return r[0] + (r[1] - r[0]) * (padeExp (x * std::log (20.0f)) - 1.0f) / 19.0f;
}

void QxDualComb::setTimePositions (float a, float b) noexcept
{
    positionA = juce::jlimit (0.0f, 1.0f, a);
    positionB = juce::jlimit (0.0f, 1.0f, b);
}

void QxDualComb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    maxBlock = (int) spec.maximumBlockSize;
    const auto channels = juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    timeBuffer.setSize (2, 2 * juce::jmax (1, maxBlock));
    const int steps = (int) std::floor (0.001 * spec.sampleRate);
    for (auto* r : { &feedback, &diffusion })
        qx::resizeRamp (*r, steps);
    for (auto& d : delays)
    {
        d.setSampleRate (juce::jmax (sampleRate, 1000.0f));
        d.makeDelayLineWithSec (FcractionalDelay<float>::maxSeconds);
    }
    outputGain.prepare ({ spec.sampleRate, spec.maximumBlockSize, channels });
    outputGain.setRampDurationSeconds (0.04);
    mixer.prepare ({ spec.sampleRate, spec.maximumBlockSize, channels });
    highPass.prepare (spec.sampleRate);
    lowPass.prepare (spec.sampleRate);
    // Replaces cutoffs set earlier, so the owner has to set its own again after prepare.
    highPass.setCutoffHz (120.0f);
    lowPass.setCutoffHz (13000.0f);
    for (auto& s : timeSmoother)
        s.fill (0.0f);
    reset();
}

void QxDualComb::reset()
{
    for (auto& d : delays)
        d.reset();
    diffusion.setCurrentAndTargetValue (diffusion.getTargetValue());
    // Drops the target as well: after the warm-up the loop gain stays at 0.3 until a new feedback
    // target is set.
    feedback.setCurrentAndTargetValue (0.0f);
    timeBuffer.clear();
    outputGain.reset();
    mixer.reset();
    highPass.reset();
    lowPass.reset();
    slotA.fill (0.0f);
    slotB.fill (0.0f);
    warmUp = warmUpSamples;
}

void QxDualComb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxDualComb::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const size_t channels = block.getNumChannels();
    mixer.pushDrySamples (block);

    // Per-sample delay times: the smoother speeds up with the distance still to go. It runs in
    // double precision: in single precision its slow final glide would stall up to a few samples
    // short of a long delay (the steps fall below the resolution of the time).
    const double targets[2] = { timeForPosition (positionA, rangeA), timeForPosition (positionB, rangeB) };
    for (size_t k = 0; k < 2; ++k)
    {
        auto* t = timeBuffer.getWritePointer ((int) k);
        double s1 = timeSmoother[k][0], s2 = timeSmoother[k][1];
        const double x = targets[k];
        for (int i = 0; i < n; ++i)
        {
            // A jump from rest starts at the base rate, then the gap between the two poles raises
            // g; a gap of 0.01 s adds 0.08. The cap at 1 keeps a step from overshooting.
            const double g = juce::jmin (baseCoefficient + 8.0 * std::abs (s1 - s2), 1.0);
            s1 += g * (x - s1);
            s2 += g * (s1 - s2);
            t[i] = (float) s2;
        }
        timeSmoother[k] = { s1, s2 };
    }

    // Read once per chunk, so the ramps advance by chunks, not by samples.
    const float s = diffusion.getNextValue();
    float loopGain = 0.0f;
    // Counted in whole chunks: with 1000 samples each, three chunks (3000 samples) pass at zero
    // gain while line A already records the input.
    if (warmUp > 0)
        warmUp -= n;
    else
        loopGain = 0.3f + 0.699f * std::pow (feedback.getNextValue(), 0.3f);

    const bool crossFed = stereoMode && channels == 2;
    const auto* timeA = timeBuffer.getReadPointer (0);
    const auto* timeB = timeBuffer.getReadPointer (1);
    float* x[2] = { block.getChannelPointer (0), block.getChannelPointer (channels > 1 ? 1 : 0) };
    auto& lineA = delays[0];
    auto& lineB = delays[1];
    for (int j = 0; j < n; ++j)
    {
        for (size_t ch = 0; ch < channels; ++ch)
        {
            const bool right = stereoMode && ch == 1;
            const float tA = right ? timeA[j] * rightRatioA : timeA[j];
            const float tB = right ? timeB[j] * rightRatioB : timeB[j];
            // Channel order matters when cross-fed: channel 0 takes what channel 1 stored on the
            // previous sample, channel 1 what channel 0 stored on this one.
            const size_t src = crossFed ? 1 - ch : ch;
            const float in = x[ch][j];
            const float yA = lineA.readThenWrite (ch, tA, slotA[src]);
            const float zA = lowPass.processSample (ch, highPass.processSample (ch, std::tanh (yA * loopGain)));
            const float yB = lineB.readThenWrite (ch, tB, slotB[src]);
            // Allpass around delay B: with s = 0.5, zA = 1 and yB = 0, v is 1 and u is 0.5.
            const float v = zA - s * yB;
            slotB[ch] = v;
            const float u = s * v + yB;
            slotA[ch] = in + u;
            x[ch][j] = 0.3f * (in + u) + u;
        }
    }

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    mixer.mixWetSamples (block);
    lineA.flushTinyStates();
    lineB.flushTinyStates();
    highPass.flushTinyStates();
    lowPass.flushTinyStates();
}
