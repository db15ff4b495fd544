/*
 * Renders a sequence of steps as one modulation block. The sequencer clock writes a phase per
 * sample and reports where in the block the step changes; the generator turns those phases into
 * the current step's shape. On a change, process splits the block so that the old step is rendered
 * before startStep sets the generator up for the new one. Steps joined by ties form a run that
 * starts the generator once, and currentStep and runEnded carry that run from block to block. The
 * result is smoothed, scaled by level and published.
 */
#include "QxStepSeqEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxVec.h"

QxStepSeqEngine::QxStepSeqEngine (int sourceId, juce::ValueTree& root, MasterData& md)
    : QxSequencedSource (sourceId, root, md, md.modSrcData)
{
}

void QxStepSeqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxModEngineBase::prepare (newSpec);
    const int maxBlock = juce::jmax (1, (int) newSpec.maximumBlockSize);
    seq.prepare (newSpec.sampleRate, maxBlock);
    prepareSliders();
    generator.prepare (newSpec.sampleRate);
    outputSmoother.sampleRate = (float) newSpec.sampleRate;
    prepareBlk (maxBlock, 1);
    reset();
}

void QxStepSeqEngine::reset()
{
    currentStep = -1;
    seq.reset();
    outputSmoother.state = 0.0f;
    resetSliders();
    outputBlock.clear();
}

// Tie t joins step t + 1 to step t. With ties 3 and 4 set and 5 clear, a start at 3 gives 2; a
// clear first tie gives 0.
int QxStepSeqEngine::tiesFrom (int from) const noexcept
{
    int count = 0;
    for (int t = juce::jmax (0, from); t <= StepSeqData::numSteps - 2 && data.ties[(size_t) t]; ++t)
        ++count;
    return count;
}

void QxStepSeqEngine::startStep (int s, float gate, int tiedCount) noexcept
{
    // A step value is 0..1 on the panel; one from a state is held there too.
    const float value = juce::jlimit (0.0f, 1.0f, data.stepValues[(size_t) s].load());
    // One clock cycle spans 16 steps: 8 steps per second run the clock at 0.5 Hz, and the factor
    // leads back to 8. The target increment is read, not the gliding one.
    const float stepsPerSecond = seq.getTargetIncrement() * seq.getPhasorRate() * 16.0f;
    generator.prepareNewStep (data.bipolar, stepsPerSecond, data.stepShapes[(size_t) s], value, gate, jitterOffset, tiedCount);
}

void QxStepSeqEngine::process (const juce::dsp::ProcessContextReplacing<float>& ctx)
{
    const int n = juce::jmin ((int) ctx.getOutputBlock().getNumSamples(), (int) outputBlock.getNumSamples(), seq.getCapacity());
    if (n < 1)
        return;
    float* out = outputBlock.getChannelPointer (0);

    if (! data.power)
    {
        qx::vec::clear (out, n);
        publishValue (id, 0.0f);
        return;
    }

    publishFlag (id, data.bipolar ? 1 : 0);
    const bool synced = data.sync;
    seq.setTempo (master.bpm);
    seq.setRateHz (0.0625f * stepRateHz (data.rate.base + publishedOffset (data.rate, 0)));

    const float jitter = evalParam (data.jitter, 1);
    // Squaring gives finer control at small settings: jitter 0.5 yields offsets within 0.125
    // either way. The draw is made per block but takes effect only when a step starts.
    jitterOffset = jitter > 1.0e-6f ? jitter * jitter * (juce::jmin (random.nextFloat(), 0.9999999f) - 0.5f) : 0.0f;
    const float gate = evalParam (data.gate, 2);
    setLevelTarget (data.level.base + publishedOffset (data.level, 3));

    if ((synced && ! data.rate.modulated && master.isPlaying) || firstBlockPending)
        syncToHost (master.ppqPos, false);

    float* phase = seq.getPhases();
    const auto advance = seq.advance (n);
    if (advance.changeAt < 0)
    {
        generator.process (phase, out, n);
    }
    else
    {
        // Last is held to at least first, so the loop is one step or longer: first 4 with last 2
        // loops step 4 alone.
        const int first = juce::jlimit (0, StepSeqData::numSteps - 1, data.firstStep.load());
        const int last = juce::jlimit (first, StepSeqData::numSteps - 1, data.lastStep.load());
        const int s = seq.acceptStep (advance.endStep, last - first + 1) + first;

        bool starts = true;
        if (s > 0 && data.ties[(size_t) (s - 1)])
        {
            if (! runEnded && currentStep != -1)
            {
                starts = false; // the run goes on
            }
            else
            {
                // Entering a run in its middle: it is reported from its first step.
                int f = s - 1;
                // With ties 2 and 3 set, entering at step 4 walks back to step 2.
                while (f >= 1 && data.ties[(size_t) (f - 1)])
                    --f;
                currentStep = f;
            }
            // The run ends at the step whose following tie is clear; the next accepted step then
            // starts afresh.
            runEnded = s == StepSeqData::numSteps - 1 || ! data.ties[(size_t) s];
        }
        else
        {
            // An untied step may head a run, so runEnded is cleared to let a tied successor
            // continue it.
            currentStep = s;
            runEnded = false;
        }
        // The loop jumps away after its last step, so a run reaching past it is cut here.
        if (s == last)
            runEnded = true;

        if (starts)
        {
            // The step before runs on up to the sample before the change, where the new one begins.
            const int from = juce::jmax (advance.changeAt, 1) - 1;
            if (from > 0)
                generator.process (phase, out, from);
            // The ties are counted from the run's first step, even when the run is entered in its
            // middle.
            startStep (s, gate, tiesFrom (currentStep));
            generator.process (phase + from, out + from, n - from);
            publishDisplay (50, (float) currentStep);
        }
        else
        {
            generator.process (phase, out, n);
        }
    }

    if (outputSmoother.a > 0.0f)
    {
        float y = outputSmoother.state;
        const float a = outputSmoother.a, b = outputSmoother.b;
        for (int i = 0; i < n; ++i)
            out[i] = y = out[i] * b + y * a;
        // Tiny remainders become 0, which keeps the recursion from decaying into denormal numbers.
        outputSmoother.state = std::abs (y) <= 1.0e-8f ? 0.0f : y;
    }

    applyLevel (out, n);
    publishValue (id, out[publishIndex (n)]);
}
