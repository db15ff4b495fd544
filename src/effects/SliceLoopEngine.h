#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxOnePassDryWetMixer.h"
#include "dsp/QxOnePoleTpt.h"
#include "dsp/QxSmoothPhasor.h"
#include "engine/QxFxEngineBase.h"

/** The engine of the Reverse and Repeat units. While the trigger is held (its value, base plus
    modulation, at 0.5 or more) the unit records a slice of its input, free (5 ms .. 1 s) or a note
    value of the tempo, and as soon as the slice is complete loops it for as long as the trigger
    stays held: forwards (Repeat) or backwards (Reverse), each pass shaped by a smooth window, at a
    quarter to four times the recorded speed. The loop passes a low-pass, a high-pass, a pan and a
    level stage; a 0.01 s cross-fade puts it in place of the dry signal and, after the release,
    the dry signal back. A final mix blends the result with the input.

    Switching the power off only turns the output to the input; nothing is reset when it returns.
    The capture buffer holds 5 s, the longest slice at any tempo, so a tempo change never needs
    new storage. */
class SliceLoopEngine : public QxFxEngineBase
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { triggerMixer.setDryStorage (block); }

    static constexpr char sync = 'b', time = 'c', speed = 'd', level = 'e', mix = 'f', pan = 'g', highpassSetting = 'h',
                          lowpassSetting = 'i', trigger = 'j';

    /** One capture slot: records a slice and loops it. */
    struct Slot
    {
        QxSmoothPhasor phasor;
        juce::HeapBlock<char> phaseMemory, captureMemory;
        juce::dsp::AudioBlock<float> phases;  // 1 channel x maximum block size
        juce::dsp::AudioBlock<float> capture; // 2 channels x (5 s + 512) samples
        bool armed = false, playing = false;
        float rate = 0.0f;  // passes per second at speed 1: 1 / slice seconds
        int length = 0;     // slice length L in samples
        int remaining = 0;  // samples still to record
        int writePos = 0;   // next index to write (forwards recording)
        int startOffset = 0;
    };

    /** The longest slice at the present tempo: three 4/4 bars within 2 .. 5 s. */
    float getCaptureLimitSeconds() const noexcept { return captureLimit; }
    bool isLooping() const noexcept { return slot.playing; }

protected:
    /** backwards: true for Reverse (the slice is recorded from its end, so it plays backwards). */
    SliceLoopEngine (int unitId, juce::ValueTree& root, MasterData& data, bool backwards);

private:
    void arm (float timeControl) noexcept;
    void capture (juce::dsp::AudioBlock<float> block) noexcept;
    void play (juce::dsp::AudioBlock<float> block) noexcept;
    float tempoBpm() const noexcept;
    static float limitForTempo (float bpm) noexcept;

    const bool backwards;
    juce::dsp::Panner<float> panner;
    QxGain levelGain;
    QxDryWetMixer<float> triggerMixer { 512 };
    QxOnePassDryWetMixer outputMixer;
    bool triggerHeld = false;
    float sampleRate = 44100.0f;
    float captureLimit = 5.0f;
    float tempoAtAllocation = 0.0f;
    std::array<float, 128> fadeIn {};
    juce::dsp::LookupTableTransform<float> timeCurve, window;
    Slot slot;
    QxOnePoleTpt lowpass, highpass;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> lowpassSmoother { 0.0f }, highpassSmoother { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (SliceLoopEngine)
};
