#pragma once

#include <cmath>
#include <utility>

#include "QxModEngineBase.h"
#include "QxSequencerClock.h"

/** What the step and the gate sequencer share: the sequence clock, its rate (a free rate of
    0.01..64 steps per second, or one step per note value of the host tempo), its alignment to the
    host position and the restart after a loop jump. Data is the source's settings record; it needs
    `sync`, `rate` and `setParamVal`. */
template <typename Data>
class QxSequencedSource : public QxModEngineBase
{
public:
    void setParamVal (const juce::String& name, float value) override { data.setParamVal (name, value); }

    void syncToHost (float ppq, bool) override
    {
        const bool synced = data.sync;
        if (loopBackPending || firstBlockPending)
            updatePhasorRateWithoutMod (synced);
        const double beats = std::abs ((double) ppq);
        if (std::isfinite (beats))
        {
            if (synced)
            {
                const double cycles = beats * seq.getLastIncrement() * seq.getSamplesPerBeat();
                seq.setPhase (cycles);
            }
            else if (firstBlockPending && ppq >= 0.0f)
            {
                const double cycles = beats * seq.getTargetIncrement() * seq.getSamplesPerBeat();
                seq.setPhase (cycles);
            }
        }
        firstBlockPending = false;
        loopBackPending = false;
    }

    void loopBackToStart() override
    {
        currentStep = -1;
        loopBackPending = true;
        seq.restart();
    }

    /** Sets the target increment from the rate's base value alone (a note value when synced). */
    void updatePhasorRateWithoutMod (bool synced) noexcept
    {
        const float base = data.rate.base;
        const float rate = synced ? CalcUtils::getSyncedRateHz2 (base, seq.getTempo())
                                  : SharedTable::lookup (sharedTable->rateTo64, base);
        seq.setRateHz (rate * 0.0625f); // 16 steps per cycle
    }

    const Data& getData() const noexcept { return data; }
    int getCurrentStep() const noexcept { return currentStep; }

protected:
    /** dataArgs construct the settings record. */
    template <typename... DataArgs>
    QxSequencedSource (int sourceId, juce::ValueTree& root, MasterData& md, DataArgs&&... dataArgs)
        : QxModEngineBase (sourceId, root, md), data (std::forward<DataArgs> (dataArgs)...)
    {
    }

    /** Steps per second of the rate value x (synced: a note value; free: the step-rate curve held
        to 0.01..64). */
    float stepRateHz (float x) const noexcept
    {
        if (data.sync)
            return CalcUtils::getSyncedRateHz2 (juce::jlimit (0.0f, 1.0f, x), seq.getTempo());
        return juce::jlimit (0.01f, 64.0f, SharedTable::lookup (sharedTable->rateTo64, clampParam (x)));
    }

    int currentStep = 0;
    QxSequencerClock seq;
    Data data;
};
