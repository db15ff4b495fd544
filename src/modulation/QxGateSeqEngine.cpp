/*
 * The step clock advances once per block and reports whether a step change falls inside it. On a
 * change the play order picks a grid step, a random draw decides whether an enabled step opens,
 * and the block is split between the old gate and the new one. currentStep and gateOpen carry the
 * gate into the next block.
 */
#include "QxGateSeqEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxVec.h"

QxGateSeqEngine::QxGateSeqEngine (int sourceId, juce::ValueTree& root, MasterData& md) : QxSequencedSource (sourceId, root, md) {}

void QxGateSeqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    const int maxBlock = juce::jmax (1, (int) newSpec.maximumBlockSize);
    seq.prepare (newSpec.sampleRate, maxBlock);
    prepareSliders();
    prepareBlk (maxBlock, 1);
    reset();
}

void QxGateSeqEngine::reset()
{
    currentStep = -1;
    gateOpen = false;
    seq.reset();
    resetSliders();
    outputBlock.clear();
}

void QxGateSeqEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples(), seq.getCapacity());
    if (n < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    if (! data.power)
    {
        qx::vec::clear (out, n);
        // With -1 the held gate reads as closed after switching on again, whatever gateOpen still
        // says.
        currentStep = -1;
        publishValue (id, 0.0f);
        return;
    }

    const bool synced = data.sync;
    seq.setTempo (master.bpm);
    seq.setRateHz (0.0625f * stepRateHz (data.rate.base + publishedOffset (data.rate, 0)));

    // A synced, unmodulated rate is realigned to the host position at every block while the host
    // plays; otherwise this happens only while the first block is pending.
    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    // The value the gate held before this block: closed until the first step has started.
    const float held = (currentStep >= 0 && gateOpen) ? 1.0f : 0.0f;
    const auto advance = seq.advance (n);
    if (advance.changeAt < 0)
    {
        qx::vec::fill (out, held, n);
    }
    else
    {
        const int size = juce::jlimit (GateSeqData::minSize, GateSeqData::maxSize, data.size.load());
        // Positions run from 0 to size inclusive, hence size + 1 of them.
        const int position = seq.acceptStep (advance.endStep, size + 1);
        random.setSeedRandomly();
        currentStep = GateSeqDirShapeHelper::gridStep (data.playOrder, position);

        const float p = juce::jlimit (0.0f, 1.0f, data.probability.base + publishedOffset (data.probability, 1));
        // At p = 0.25 a draw of 0.2 passes and 0.25 does not; p = 0 never passes, and p = 1 passes
        // without a draw.
        const bool passes = p >= 1.0f || juce::jmin (random.nextFloat(), 0.9999999f) < p;
        gateOpen = passes && data.stepOn[(size_t) juce::jlimit (0, GateSeqData::numSteps - 1, currentStep)];

        // The new gate starts one sample before the change; the samples before it hold the old one.
        const int from = juce::jmax (advance.changeAt, 1) - 1;
        // A change at sample 10 leaves samples 0..8 on the old gate and starts the new one at 9; a
        // change at 0 starts at 0.
        qx::vec::fill (out, held, from);
        qx::vec::fill (out + from, gateOpen ? 1.0f : 0.0f, n - from);
    }

    publishValue (id, out[publishIndex (n)]);
}

void QxGateSeqEngine::updateDispSig()
{
    publishDisplay (50, (float) currentStep);
}
