#pragma once

#include "GateSeqDirShapeHelper.h"
#include "QxSequencedSource.h"
#include "core/GateSeqData.h"

/** Gate sequencer source (type 18): 16 on/off steps on a 4 x 4 grid played in one of eleven
    orders over positions 0..size at a free rate (0.01..64 steps per second) or one step per note
    value of the host tempo. At each step an enabled step opens with the set probability; the
    output is 1 while the step's gate is open, else 0 (unipolar, no level, no smoothing).

    Display keys (id x 100 +): 0 the rate's modulation offset, 1 the probability's (written at
    each step change), 50 the grid step being played (-1 before the first and while off). */
class QxGateSeqEngine : public QxSequencedSource<GateSeqData>
{
public:
    QxGateSeqEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void updateDispSig() override;

    bool isGateOpen() const noexcept { return gateOpen; }

private:
    bool gateOpen = false;
    juce::Random random;
};
