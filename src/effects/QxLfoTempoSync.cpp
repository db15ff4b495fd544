/*
 * Works out the LFO rate for the coming block, from the tempo or from a rate table, and stores it
 * in lastRateHz. The next synced block needs that stored rate to compute the phase the LFO should
 * have reached at the host position.
 */
#include "QxLfoTempoSync.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxStereoPhasor.h"
#include "engine/CalcUtils.h"

float QxLfoTempoSync::alignedPhase (double ppq, float rateHz, float bpm) noexcept
{
    // At 120 bpm a 2 Hz rate makes 60 x 2 / 120 = 1 cycle per beat, so ppq 3.25 gives phase 0.25.
    const double cyclesPerBeat = 60.0 * (double) rateHz / (double) juce::jmax (bpm, 10.0f);
    const double cycles = std::abs (ppq) * cyclesPerBeat;
    const double phase = cycles - std::floor (cycles);
    return std::isfinite (phase) ? (float) phase : 0.0f;
}

float QxLfoTempoSync::syncedRateHz (const MyParam<float>& rateParam, float offset, float offsetScale, QxStereoPhasor& lfo,
                                    const MasterData& master) noexcept
{
    const float tempo = master.bpm;
    const float beatsPerMinute = juce::jmax (tempo, 10.0f);
    lfo.setTempo (beatsPerMinute);

    float v;
    if (rateParam.modulated)
    {
        v = juce::jlimit (0.0f, 1.0f, rateParam.base + offsetScale * offset);
    }
    else
    {
        // samples per beat x the present increment = cycles per beat of the rate in force.
        if (master.isPlaying && lfo.sync)
            lfo.setPhase (alignedPhase ((double) master.ppqPos.load(), lastRateHz, beatsPerMinute));
        v = juce::jlimit (0.0f, 1.0f, rateParam.base.load());
    }
    lastRateHz = CalcUtils::getSyncedRateHz2 (v, tempo);
    return lastRateHz;
}

float QxLfoTempoSync::freeRateHz (const MyParam<float>& rateParam, float offset, float offsetScale,
                                  const juce::dsp::LookupTableTransform<float>& rateTable) noexcept
{
    const float u = juce::jlimit (0.0f, 1.0f, rateParam.base + offsetScale * offset);
    // The offset enters a second time here, unscaled: base 0.5, offset 0.1 and scale 1 give u =
    // 0.6 and w = 0.7.
    const float w = juce::jlimit (0.00001f, 1.0f, u + offset);
    lastRateHz = rateTable.processSample (w);
    return lastRateHz;
}
