#pragma once

#include "QxModEngineBase.h"
#include "QxSourceClock.h"
#include "WaveTables.h"
#include "core/LfoData.h"

/** LFO source (type 10): a phasor at a free rate (0.01..20 Hz) or a note value of the host tempo
    reads two of the 40 wave shapes at two phase offsets and cross-fades them by the morph amount;
    the result is scaled by the level. Output 0..1, or -0.5..0.5 when bipolar.

    Display keys (id x 100 +): 0..2 the modulation offsets of rate, morph and level, 50 the
    phase, 51 the last output (0..1), 52 whether it is bipolar. */
class QxLfoEngine : public QxModEngineBase
{
public:
    QxLfoEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;
    void syncToHost (float ppq, bool force) override;
    void setParamVal (const juce::String& name, float value) override;

    /** Sets the target increment from the rate's base value alone (synced or free, unheld). */
    void updatePhasorRateWithoutMod (bool unused = false) noexcept;

    const LfoData& getData() const noexcept { return data; }

private:
    float rateHz (float x) const noexcept;

    juce::SharedResourcePointer<WaveTables> waveTables;
    float displayValue = 0.0f;
    QxSourceClock clock;
    LfoData data;
};
