#pragma once

#include "QxLfoTempoSync.h"
#include "engine/QxFxEngineBase.h"

/** Base of the modulation units that run on one DSP core (chorus, flanger, phaser, comb,
    tremolo): it owns the core, prepares and resets it with the unit, and holds the set-up steps
    those units share: the tone filters' cutoffs, an LFO rate that can follow the host tempo, and
    the wet path faded out while the unit is off.

    Core: a juce::dsp::ProcessorBase with the setters the helpers a unit calls need (only those
    are compiled). The unit fills rateTable in its constructor when it has a free rate. */
template <typename Core>
class ModEngineBase : public QxFxEngineBase
{
public:
    using QxFxEngineBase::QxFxEngineBase;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override
    {
        QxFxEngineBase::prepare (newSpec);
        core.prepare (newSpec);
        reset();
    }

    void reset() override
    {
        core.reset();
        justReset = true;
    }

protected:
    /** Tone filters from two plain settings: high-pass 20..1000 Hz, low-pass 800..20000 Hz. */
    void setToneFilters (char highPassLetter, char lowPassLetter) noexcept
    {
        core.setHighPassHz (SharedTable::lookup (sharedTable->hz20To1000, value (highPassLetter)));
        core.setLowPassHz (SharedTable::lookup (sharedTable->hz800To20000, value (lowPassLetter)));
    }

    /** The core's LFO rate from a rate setting, a note value at the host tempo when the sync
        switch is on, else from rateTable; publishes the rate's modulation offset. offsetScale:
        how much of that offset moves the rate (see QxLfoTempoSync). */
    void setLfoRate (char rateLetter, char syncLetter, float offsetScale) noexcept
    {
        const bool synced = isOn (syncLetter);
        const auto& rate = settings.param (rateLetter);
        const float offset = modulationOffset (rate);
        publish (settings.modulationIndex (rateLetter), offset);
        auto& lfo = core.getLfo();
        core.setRateHz (synced ? tempoSync.syncedRateHz (rate, offset, offsetScale, lfo, master)
                               : tempoSync.freeRateHz (rate, offset, offsetScale, rateTable));
        lfo.sync = synced;
    }

    /** While the unit is off: the core's mixer glides to the dry signal. */
    void fadeOutWet() noexcept
    {
        core.setMix (0.0f);
        core.update();
    }

    Core core;
    juce::dsp::LookupTableTransform<float> rateTable;
    QxLfoTempoSync tempoSync;
};
