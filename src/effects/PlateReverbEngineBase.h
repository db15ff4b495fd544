#pragma once

#include "dsp/DattoroDiffuser.h"
#include "dsp/DattoroTank.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxReverbDucker.h"
#include "dsp/QxTptOnePole.h"
#include "engine/QxFxEngineBase.h"

/** The plate reverb shared by the Reverb, Modverb and Tremverb units: high-pass and low-pass tone
    filters, the input diffuser with pre-delay, the decay tank and an output gain on the wet path;
    a dry/wet mixer (square-root law) and a ducker that lowers the tail while the input is loud.

    Common settings: "a" power; "b" pre-delay 0..0.5 s; "c" high damping; "d" decay; "e"
    high-pass 20..1300 Hz; "f" low-pass 300..20000 Hz (both held below 0.49 x the sample rate and
    gliding one step per block); "g" mix (wet proportion mix^2.1); and three plain values whose
    letters the unit chooses: duck amount, duck release 20.1..1500 ms and output gain
    -12..+12 dB.

    Switching the unit off only silences the wet path; the reverb keeps running, so its tail is
    heard again at once when the unit comes back on (it is not reset). */
class PlateReverbEngineBase : public QxFxEngineBase
{
public:
    /** Letters of the unit's duck amount, duck release and output gain. */
    struct PlainLetters
    {
        char duck, release, gain;
    };

    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

protected:
    PlateReverbEngineBase (int unitId, juce::ValueTree& root, MasterData& data, QxSettingsTable table, PlainLetters letters, bool exactMixCurve);

    /** Everything but the final reset (the unit prepares its own extras, then calls reset()). */
    void prepareReverb (const juce::dsp::ProcessSpec& spec);
    /** Snaps the tone positions, clears filters, diffuser, tank and mixer, resets the ducker. */
    void resetReverb() noexcept;

    /** Power: false while off (the mixer's wet proportion then goes to 0). */
    bool reverbPowerOn() noexcept;
    /** Pre-delay, damping, decay, tone filters, mix and output gain for this block. */
    void evaluateReverbSettings() noexcept;
    /** Feeds the ducker (when ducking) and the mixer's dry store with the input. */
    void pushInput (juce::dsp::AudioBlock<float> block) noexcept;
    /** High-pass, low-pass and diffuser, in place. */
    void runFiltersAndDiffuser (juce::dsp::AudioBlock<float> block) noexcept;
    /** Tank and output gain, in place. */
    void runTankAndGain (juce::dsp::AudioBlock<float> block) noexcept;
    /** Applies the ducking gain (or clears the ducker once ducking stops) and mixes dry and wet. */
    void duckAndMix (juce::dsp::AudioBlock<float> block) noexcept;

    QxTptOnePole highPass { QxTptOnePole::Type::highpass }, lowPass { QxTptOnePole::Type::lowpass };
    DattoroDiffuser diffuser;
    DattoroTank tank;
    QxGain outputGain;
    QxDryWetMixer<float> mixer { 512 };

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    PlainLetters plain;
    bool exactMix;
    bool duckingActive = false;
    QxReverbDucker ducker;
    Ramp highPassPosition { 0.1f }, lowPassPosition { 0.99f };
    float maxCutoffHz = 20000.0f;
    float lastPreDelay = -1.0f;
};
