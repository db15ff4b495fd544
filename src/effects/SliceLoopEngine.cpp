/*
 * Replaces the input with a looped slice of itself while a trigger is held. A rising trigger arms
 * the slot, capture() records the input until the slice is full, and play() then reads the slice
 * through a phase ramp, an interpolator and a window. All of it happens in one block buffer: the
 * input is copied to both mixers and recorded before the buffer is cleared and refilled with the
 * loop. The trigger mixer then cross-fades loop and dry signal, and the output mixer applies the
 * mix setting.
 */
#include "SliceLoopEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxPade.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting rows[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { SliceLoopEngine::sync, SettingKind::toggle, 0.0f },
    { SliceLoopEngine::time, SettingKind::modulatable, 0.4f, 0, 0.00001f, 0.999999f }, // slice duration
    { SliceLoopEngine::speed, SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },         // 0.25..4 x
    { SliceLoopEngine::level, SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },         // gain 0..2
    { SliceLoopEngine::mix, SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },
    { SliceLoopEngine::pan, SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },
    { SliceLoopEngine::highpassSetting, SettingKind::value, 0.0f },                    // 20..5000 Hz
    { SliceLoopEngine::lowpassSetting, SettingKind::value, 1.0f },                     // 50..20000 Hz
    { SliceLoopEngine::trigger, SettingKind::trigger, 0.0f, 0, 0.0f, 1.0f }            // held at 0.5 or more
};

/** Synced slice lengths, 1/128 note .. one 4/4 bar, in seconds at one beat per minute. */
constexpr float noteFactors[18] = { 1.875f, 2.49995995f, 3.75f, 4.99997997f, 7.5f, 9.99999619f, 15.0f, 19.999979f, 30.0f,
                                    39.999958f, 45.0f, 60.0f, 75.0f, 79.9999847f, 90.0f, 120.0f, 180.0f, 240.0f };

constexpr float longestCaptureSeconds = 5.0f;
} // namespace

SliceLoopEngine::SliceLoopEngine (int id, juce::ValueTree& root, MasterData& data, bool playsBackwards)
    : QxFxEngineBase (id, root, data, rows), backwards (playsBackwards)
{
    panner.setRule (juce::dsp::PannerRule::balanced);
    panner.setPan (0.0f);
    levelGain.setRampDurationSeconds (gainRampSeconds);
    levelGain.setGainLinear (1.0f);
    triggerMixer.setMixingRule (1); // balanced
    triggerMixer.setWetMixProportion (0.0f);
    triggerMixer.update();
    outputMixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    // The ramp runs from exactly 0 at index 0 to exactly 1 at index 127; capture() multiplies it
    // into the start of a finished slice.
    for (size_t i = 0; i < fadeIn.size(); ++i)
        fadeIn[i] = (float) i / 127.0f;
    timeCurve.initialise ([] (float x) { return qx::pade::exp20Curve (x) * 0.995f + 0.005f; }, 0.0f, 1.0f, 128);
    // A Hann window raised to 0.15: still 0 at both ends of the pass, which hides the loop seam,
    // but much flatter between them. At phase 0.1 the plain window is about 0.095 and this one
    // about 0.70.
    window.initialise ([] (float x) { return std::pow ((1.0f - std::cos (juce::MathConstants<float>::twoPi * x)) * 0.5f, 0.15f); },
                       0.0f, 1.0f, 256);
    lowpass.setType (QxOnePoleTpt::Type::lowpass);
    highpass.setType (QxOnePoleTpt::Type::highpass);
}

float SliceLoopEngine::tempoBpm() const noexcept { return qx::sanitiseBpm ((double) master.bpm.load()); }

// 720 / bpm is the length of twelve beats in seconds: 4 s at 180 bpm, while 120 bpm would give 6 s
// and is cut to 5 s.
float SliceLoopEngine::limitForTempo (float bpm) noexcept { return juce::jlimit (2.0f, longestCaptureSeconds, 720.0f / bpm); }

void SliceLoopEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    sampleRate = (float) spec.sampleRate;

    triggerMixer.prepare (spec);
    triggerMixer.setDryStorage (dryBlk);
    triggerMixer.setRampLengthSeconds ((double) 0.01f);
    triggerMixer.reset();
    triggerMixer.setWetMixProportion (0.0f);
    triggerMixer.update();
    outputMixer.prepare (spec);

    const auto blockSize = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    slot.phases = juce::dsp::AudioBlock<float> (slot.phaseMemory, 1, blockSize, 16);
    slot.phasor.prepare (spec.sampleRate);
    const auto captureSize = (size_t) (longestCaptureSeconds * sampleRate) + 512;
    // The size depends on the sample rate alone, so preparing again at the same rate reuses the
    // storage.
    if (slot.capture.getNumSamples() != captureSize)
        slot.capture = juce::dsp::AudioBlock<float> (slot.captureMemory, 2, captureSize, 16);
    slot.capture.clear();

    lowpass.prepare (spec.sampleRate);
    highpass.prepare (spec.sampleRate);
    levelGain.prepare (spec);
    panner.prepare (spec);
    // process() takes one smoother value per block, so these steps count blocks: 19 of them at 48
    // kHz.
    const int cutoffSteps = (int) std::floor (0.0004 * spec.sampleRate);
    lowpassSmoother.reset (cutoffSteps);
    highpassSmoother.reset (cutoffSteps);

    tempoAtAllocation = tempoBpm();
    captureLimit = limitForTempo (tempoAtAllocation);
    reset();
}

void SliceLoopEngine::reset()
{
    triggerMixer.reset();
    triggerMixer.setWetMixProportion (0.0f);
    triggerMixer.update();
    outputMixer.reset();

    panner.reset();
    levelGain.reset();
    panner.setPan (0.0f);

    // The capture buffer is not cleared here: nothing reads it before the next arming clears
    // the part a slice uses.
    slot.phasor.reset();
    slot.phases.clear();
    slot.armed = slot.playing = false;
    slot.remaining = 0;
    slot.startOffset = 0;

    lowpass.reset();
    highpass.reset();
    // Jumping to the targets ends any cutoff glide left over from before the reset.
    lowpassSmoother.setCurrentAndTargetValue (lowpassSmoother.getTargetValue());
    highpassSmoother.setCurrentAndTargetValue (highpassSmoother.getTargetValue());

    triggerHeld = false;

    const float bpm = tempoBpm();
    if (! qx::approxEqual (bpm, tempoAtAllocation))
    {
        tempoAtAllocation = bpm;
        captureLimit = limitForTempo (bpm);
    }
    justReset = true;
}

void SliceLoopEngine::arm (float timeControl) noexcept
{
    float seconds;
    // A synced control of 0.5 picks index (int) 8.75 = 8, factor 30, which at 120 bpm is 0.25 s.
    if (isOn (sync))
        seconds = noteFactors[juce::jlimit (0, 17, (int) (17.5f * timeControl))] / tempoBpm();
    else
        seconds = timeCurve.processSample (timeControl);
    seconds = juce::jlimit (0.005f, captureLimit, seconds);

    slot.armed = true;
    slot.playing = false;
    int length = (int) (sampleRate * seconds);
    if (length < 1025)
        length = 1024; // no slice is shorter than 1024 samples
    // Leaves room for the length + 2 samples cleared below and for index L, which the backwards
    // recording writes and play() reads.
    length = juce::jmin (length, (int) slot.capture.getNumSamples() - 2);
    slot.length = slot.remaining = length;
    slot.writePos = 0;

    // Only indices 0..L are ever read; clearing them is as good as clearing the buffer.
    for (size_t ch = 0; ch < slot.capture.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (slot.capture.getChannelPointer (ch), length + 2);

    slot.phasor.reset();
    slot.rate = 1.0f / seconds;
}

void SliceLoopEngine::capture (juce::dsp::AudioBlock<float> block) noexcept
{
    // Playback covers the whole block except in the one where the slice completes, which sets its
    // own offset further down.
    slot.startOffset = 0;
    if (! slot.armed)
        return;

    const int n = (int) block.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    int count = 0;
    if (slot.remaining > 0)
    {
        // The slice may end inside this block; only the samples it still needs are taken.
        count = juce::jmin (slot.remaining, n);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto* x = block.getChannelPointer (ch);
            auto* c = slot.capture.getChannelPointer (ch);
            // For L = 1024 and blocks of 512, the first block fills indices 1024 down to 513 and
            // the second 512 down to 1.
            if (backwards)
            {
                // The first recorded sample lands at index L, the last at 1; index 0 stays silent.
                for (int k = 0; k < count; ++k)
                    c[slot.remaining - k] = x[k];
            }
            else
            {
                // Forwards recording fills 0..L-1, so index L keeps the silence written by arm().
                juce::FloatVectorOperations::copy (c + slot.writePos, x, count);
            }
        }
        if (! backwards)
            slot.writePos += count;
        slot.remaining -= count;
    }

    if (! slot.playing && slot.remaining <= 0)
    {
        // The slice is complete: loop it from the sample after its last recorded one.
        slot.startOffset = count;
        // The fade acts on the first indices read in a pass, whichever direction was recorded. It
        // is applied once, as playing is set below and keeps this branch from running again for
        // the same slice.
        const int fadeLength = juce::jmin ((int) fadeIn.size(), slot.length + 1);
        for (size_t ch = 0; ch < slot.capture.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (slot.capture.getChannelPointer (ch), fadeIn.data(), fadeLength);
        slot.phasor.reset();
        // process() cleared the phases because nothing was playing yet, so the ramp for the rest
        // of this block is made here, starting where the recording stopped.
        slot.phasor.process (slot.phases.getChannelPointer (0) + count, n - count);
        slot.playing = true;
        // Starts the cross-fade from the dry signal to the loop.
        triggerMixer.setWetMixProportion (1.0f);
        triggerMixer.update();
    }
}

void SliceLoopEngine::play (juce::dsp::AudioBlock<float> block) noexcept
{
    if (! slot.playing)
        return;
    const int n = (int) block.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    const int length = slot.length;
    const auto* phases = slot.phases.getChannelPointer (0);
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* out = block.getChannelPointer (ch);
        const auto* c = slot.capture.getChannelPointer (ch);
        // Samples before the offset stay silent, as the block was cleared after the capture.
        for (int k = slot.startOffset; k < n; ++k)
        {
            const float phi = phases[k];
            // Linear interpolation between neighbouring samples: phase 0.25 with L = 1026 gives
            // 256.5, halfway between indices 256 and 257. At index L the neighbour wraps to 0.
            const float x = phi * (float) length;
            const int i0 = juce::jlimit (0, length, (int) x);
            const int i1 = i0 + 1 > length ? 0 : i0 + 1;
            const float s = c[i0] + (c[i1] - c[i0]) * (x - (float) i0);
            out[k] = window.processSample (phi) * s;
        }
    }
}

void SliceLoopEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Blocks never exceed the prepared size; a longer one is cut rather than overrun the phases.
    auto block = context.getOutputBlock().getSubBlock (0, juce::jmin (context.getOutputBlock().getNumSamples(), slot.phases.getNumSamples()));
    const int n = (int) block.getNumSamples();
    if (n <= 0)
        return;
    const juce::dsp::ProcessContextReplacing<float> blockContext (block);

    if (isOn ('a'))
    {
        triggerHeld = evalParam (trigger) >= 0.5f;
        const float timeControl = evalParam (time);
        // The slot stays armed until the release, so one hold of the trigger records one slice,
        // and later changes of the time setting wait for the next hold.
        if (triggerHeld && ! slot.armed)
            arm (timeControl);

        const float v = evalParam (speed);
        // Two straight lines that meet at speed 1: v = 0 gives 0.25, 0.25 gives 0.625, 0.5 gives
        // 1, 0.75 gives 2.5 and 1 gives 4.
        const float s = v < 0.5f ? 0.25f + 1.5f * v : (v == 0.5f ? 1.0f : 1.0f + 6.0f * (v - 0.5f));
        // Phase step per sample. A 0.25 s slice at speed 1 and 48 kHz has rate 4, so one pass
        // takes 12000 samples.
        slot.phasor.setIncrement (std::abs (slot.rate * s) / juce::jmax (sampleRate, 1000.0f));

        lowpassSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, value (lowpassSetting)));
        lowpass.setCutoffFrequency (SharedTable::lookup (sharedTable->hz50To20000, lowpassSmoother.getNextValue()));
        highpassSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, value (highpassSetting)));
        highpass.setCutoffFrequency (SharedTable::lookup (sharedTable->hz20To5000, highpassSmoother.getNextValue()));

        levelGain.setGainLinear (2.0f * evalParam (level));
        const float m = evalParam (mix);
        // The power curve gives finer control at low mix: 0.5 becomes a wet share of about 0.23.
        // The clamp keeps the share just off 0 and 1.
        outputMixer.setWetMixProportion (juce::jlimit (0.0000001f, 0.9999999f, std::pow (m, 2.1f)));
        panner.setPan (juce::jlimit (-1.0f, 1.0f, 2.0f * evalParam (pan) - 1.0f));
        justReset = false;
    }
    else
    {
        // Capture and loop run on unheard; the trigger keeps its last state.
        outputMixer.setWetMixProportion (0.0f);
    }

    // Both mixers need the untouched input, so they take their copies before the block is cleared
    // for the loop.
    triggerMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));
    outputMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));

    auto* phases = slot.phases.getChannelPointer (0);
    // This runs before capture(), which restarts the phasor and rewrites the tail of the phases if
    // the slice completes in this block.
    if (slot.playing)
        slot.phasor.process (phases, n);
    else
        juce::FloatVectorOperations::clear (phases, n);

    // The order is fixed: capture() reads the input from the block, the clear removes it, and
    // play() writes the loop into the same memory.
    capture (block);
    block.clear();
    play (block);

    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        lowpass.process ((int) ch, block.getChannelPointer (ch), n);
        highpass.process ((int) ch, block.getChannelPointer (ch), n);
    }
    lowpass.snapToZero();
    highpass.snapToZero();
    panner.process (blockContext);
    levelGain.process (blockContext);

    // The trigger mixer comes first, so the output mixer blends the input with the result of the
    // cross-fade and not with the bare loop.
    triggerMixer.mixWetSamples (block);
    outputMixer.mixWetSamples (block);

    // After the release the dry signal fades back in. Disarming at once lets the next hold record
    // a new slice and abandons one still being recorded, while playing stays set until the dry
    // gain has settled, so that the loop is still there to fade out.
    if (! triggerHeld)
    {
        triggerMixer.setWetMixProportion (0.0f);
        triggerMixer.update();
        slot.armed = false;
        if (! triggerMixer.isDryGainRamping())
            slot.playing = false;
    }
}
