#include "DattoroTank.h"

#include <cmath>

DattoroTank::DattoroTank()
{
    lfoShape.initialise ([] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128);
    allpassA2.setGain (0.51f);
    allpassB2.setGain (0.51f);
    allpassA1.setGain (0.7f);
    allpassB1.setGain (0.7f);
}

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const float fs = (float) spec.sampleRate;
    lfoBuffer.setSize (2, juce::jmax (1, (int) spec.maximumBlockSize));
    lfoBuffer.clear();
    lfoRate = juce::jmax (fs, 1000.0f);
    lfoA.prepare (lfoRate, 0.005f);
    lfoB.prepare (lfoRate, 0.005f);
    lfoA.setIncrementNow (1.08f / lfoRate);
    lfoB.setIncrementNow (0.73f / lfoRate);

    const juce::dsp::ProcessSpec mono { spec.sampleRate, spec.maximumBlockSize, 1 };
    allpassA1.setDelayTime (683.0f / fs);
    allpassA2.setDelayTime (1801.0f / fs);
    allpassB1.setDelayTime (929.0f / fs);
    allpassB2.setDelayTime (2657.0f / fs);
    for (auto* ap : { &allpassA2, &allpassB2 })
    {
        ap->setSampleRate (fs);
        ap->makeDelayLine();
        ap->prepare (mono);
    }
    for (auto* ap : { &allpassA1, &allpassB1 })
    {
        ap->prepare (mono); // takes the rate (and its 0.1 Hz LFO) when it changed
        ap->makeDelayLine();
    }

    delayA1.configure (4451, { 4451, 353, 3623, 1987 });
    delayB1.configure (4217, { 4217, 263, 2971, 2111 });
    delayA2.configure (3719, { 3719.0f, 1063.0f, 2671.0f, 0.0f }, { 111.57f, 111.57f, 111.57f, 111.57f });
    delayB2.configure (3163, { 3163.0f, 127.0f, 1997.0f, 0.0f }, { 94.89f, 94.89f, 94.89f, 94.89f });

    // The longest run every stage can take at once: no stage may read within a run what the
    // run writes (the wandering allpasses check their own delays).
    runLength = juce::jmin (juce::jmin (maxRun, allpassA2.getLength(), allpassB2.getLength()),
                            juce::jmin (delayA1.shortestTap(), delayB1.shortestTap()),
                            (int) std::floor (juce::jmin (delayA2.shortestTap0(), delayB2.shortestTap0())) - 1);
    runLength = juce::jmin (runLength, delayA2.writeRoom(), delayB2.writeRoom());
    runLength = juce::jmax (1, runLength);

    dampingFilter.prepare (spec.sampleRate);
    dampingFilter.setCutoffHz (juce::jmin (0.5f * fs, 6500.0f));

    auto resize = [] (Ramp& r, int steps)
    {
        const float target = r.getTargetValue();
        r.reset (steps);
        r.setCurrentAndTargetValue (target);
    };
    resize (decay, (int) std::floor (0.0007f * fs));
    resize (damping, (int) std::floor (0.0004f * fs));
    resize (modRate, (int) std::floor (0.0005f * fs));
    resize (modDepth, (int) std::floor (0.005f * fs));
    reset();
}

void DattoroTank::reset()
{
    feedbackIntoA = feedbackIntoB = 0.0f;
    for (auto* ap : { &allpassA2, &allpassB2 })
        ap->reset();
    for (auto* ap : { &allpassA1, &allpassB1 })
        ap->reset();
    delayA1.reset();
    delayB1.reset();
    delayA2.reset();
    delayB2.reset();
    dampingFilter.reset();
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());
    if (context.isBypassed || block.getNumChannels() == 0)
        return;
    const int n = juce::jmin ((int) block.getNumSamples(), lfoBuffer.getNumSamples());
    jassert (n == (int) block.getNumSamples());
    const float fs = (float) spec.sampleRate;

    if (damping.isSmoothing())
    {
        const float b = damping.getNextValue();
        dampingFilter.setCutoffHz (2000.0f + (juce::jmin (0.5f * fs, 14000.0f) - 2000.0f) * b);
    }

    const float r = modRate.getNextValue();
    lfoA.setIncrement (std::abs (r) / lfoRate);
    lfoB.setIncrement (std::abs (0.7f * r) / lfoRate);
    auto* mA = lfoBuffer.getWritePointer (0);
    auto* mB = lfoBuffer.getWritePointer (1);
    lfoA.process (mA, n);
    lfoB.process (mB, n);
    lfoShape.process (mA, n);
    lfoShape.process (mB, n);
    if (modDepth.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float depth = modDepth.getNextValue();
            mA[i] *= depth;
            mB[i] *= depth;
        }
    }
    else
    {
        const float depth = modDepth.getTargetValue(); // what every getNextValue returns now
        for (int i = 0; i < n; ++i)
        {
            mA[i] *= depth;
            mB[i] *= depth;
        }
    }

    const float g = decay.getNextValue();
    float* left = block.getChannelPointer (0);
    float* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    float fbA = feedbackIntoA, fbB = feedbackIntoB;
    float sA = dampingFilter.getState (0), sB = dampingFilter.getState (1);
    const QxTptOnePole::ShortStep G (dampingFilter.getCoefficient());

    // Every path from a branch's input back to itself or across to the other passes a delay
    // longer than a run, and so do the reads of the multi-tap delays and of the allpasses: each
    // stage can take a run of samples at a time, in the order a sample passes the stages, and
    // computes exactly what a loop over the samples computes.
    float uA[maxRun], uB[maxRun], eA[maxRun], eB[maxRun], a353[maxRun], a3623[maxRun], a1987[maxRun], b263[maxRun], b2971[maxRun], b2111[maxRun];
    float tA0[maxRun], tB0[maxRun], tA1[maxRun], tA2[maxRun], tB1[maxRun], tB2[maxRun], unused[maxRun];
    for (int start = 0; start < n; start += runLength)
    {
        const int run = juce::jmin (runLength, n - start);
        const float* inL = left + start;
        const float* inR = right != nullptr ? right + start : inL;
        const float* mAr = mA + start;
        const float* mBr = mB + start;

        // The feedback taps, read before this run's writes (they reach back further).
        delayA2.tap0Block (mAr, tA0, run);
        delayB2.tap0Block (mBr, tB0, run);
        uA[0] = inL[0] + fbA;
        uB[0] = inR[0] + fbB;
        for (int i = 1; i < run; ++i)
        {
            uA[i] = inL[i] + tB0[i - 1] * g;
            uB[i] = inR[i] + tA0[i - 1] * g;
        }
        fbA = tB0[run - 1] * g;
        fbB = tA0[run - 1] * g;

        // The first delays' taps reach back further than a run: read them before the run's
        // writes, then damp both branches (low-pass, then the decay gain) in the loop that
        // advances the wandering allpasses' LFOs, so that the damping recursions and the
        // phases overlap; the states stay in locals.
        delayA1.tapBlock (0, eA, run);
        delayA1.tapBlock (1, a353, run);
        delayA1.tapBlock (2, a3623, run);
        delayA1.tapBlock (3, a1987, run);
        delayB1.tapBlock (0, eB, run);
        delayB1.tapBlock (1, b263, run);
        delayB1.tapBlock (2, b2971, run);
        delayB1.tapBlock (3, b2111, run);
        ModulatedAPF_For_Reverb::processBlockPair (allpassA1, uA, allpassB1, uB, run, [&] (int i)
                                                   {
                                                       eA[i] = QxTptOnePole::shortStep (sA, G, eA[i]) * g;
                                                       eB[i] = QxTptOnePole::shortStep (sB, G, eB[i]) * g;
                                                   });
        delayA1.writeBlock (uA, run);
        delayB1.writeBlock (uB, run);

        allpassA2.processBlock (eA, run);
        allpassB2.processBlock (eB, run);

        float* outL = left + start;
        float* outR = right != nullptr ? right + start : nullptr;
        delayA2.writeAndTapBlock (eA, mAr, tA1, tA2, unused, run); // the fourth taps are off
        delayB2.writeAndTapBlock (eB, mBr, tB1, tB2, unused, run);
        for (int i = 0; i < run; ++i)
            outL[i] = 0.6f * ((b263[i] + b2971[i] + tB2[i]) - (a1987[i] + tA1[i]));
        if (outR != nullptr)
            for (int i = 0; i < run; ++i)
                outR[i] = 0.6f * ((a353[i] + a3623[i] + tA2[i]) - (b2111[i] + tB1[i]));
    }
    dampingFilter.setState (0, sA);
    dampingFilter.setState (1, sB);
    feedbackIntoA = QxTptOnePole::flushed (fbA);
    feedbackIntoB = QxTptOnePole::flushed (fbB);
    dampingFilter.flushTinyStates();
}
