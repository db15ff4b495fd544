#pragma once

#include <juce_dsp/juce_dsp.h>

#include "core/MyParam.h"

class MasterData;
class QxStereoPhasor;

/** The rate of a modulation unit's LFO that can follow the host tempo (Flanger, BBP Flanger,
    Phaser, TrePan). Synced, the rate parameter picks one of 26 note values at the host tempo; while
    the rate is unmodulated and the transport plays, the LFO's phase is realigned every block to
    the host position, so loops and jumps in the host move the sweep with them. Free, the rate is
    read from the unit's rate table with the modulation offset counted once scaled and once more,
    as the units have always done.

    Audio thread only; one object per unit (it remembers the rate it last gave the LFO). */
class QxLfoTempoSync
{
public:
    /** Rate in Hz for this block. rateParam: the unit's rate parameter; offset: its modulation
        offset (-1..1, already published by the caller); offsetScale: how much of the offset enters
        the note value (1, or 0.8 in the BBP Flanger); lfo: the LFO to realign, whatever rate it runs
        at (the Phaser's runs at a quarter of the sample rate). The LFO's
        previous-sync flag (lfo.sync) tells whether sync was on in the previous block; the caller
        copies the sync switch into it afterwards. */
    float syncedRateHz (const MyParam<float>& rateParam, float offset, float offsetScale, QxStereoPhasor& lfo,
                        const MasterData& master) noexcept;

    /** Free rate: u = clamp (base + scale x offset, 0, 1), w = clamp (u + offset, 0.00001, 1), table (w). */
    float freeRateHz (const MyParam<float>& rateParam, float offset, float offsetScale, const juce::dsp::LookupTableTransform<float>& rateTable) noexcept;

    /** Remembers the rate given to the LFO (the free-rate helpers do it themselves). */
    void noteRate (float hz) noexcept { lastRateHz = hz; }

    /** LFO phase (0..1) that puts the LFO where it would be had it run at rateHz since beat 0:
        frac (|ppq| x 60 x rateHz / max (bpm, 10)). */
    static float alignedPhase (double ppq, float rateHz, float bpm) noexcept;

private:
    float lastRateHz = 1.0f;
};
