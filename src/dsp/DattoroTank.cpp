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
    for (int i = 0; i < n; ++i)
    {
        const float depth = modDepth.getNextValue();
        mA[i] = lfoShape.processSample (mA[i]) * depth;
        mB[i] = lfoShape.processSample (mB[i]) * depth;
    }

    const float g = decay.getNextValue();
    float* left = block.getChannelPointer (0);
    float* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    float fbA = feedbackIntoA, fbB = feedbackIntoB;
    for (int i = 0; i < n; ++i)
    {
        const float inL = left[i];
        const float inR = right != nullptr ? right[i] : inL;
        const float uA = allpassA1.processSample (inL + fbA);
        const float uB = allpassB1.processSample (inR + fbB);

        const float eA = delayA1.tap (0), a353 = delayA1.tap (1), a3623 = delayA1.tap (2), a1987 = delayA1.tap (3);
        delayA1.write (uA);
        const float eB = delayB1.tap (0), b263 = delayB1.tap (1), b2971 = delayB1.tap (2), b2111 = delayB1.tap (3);
        delayB1.write (uB);

        const float lA = dampingFilter.processSample (0, eA);
        const float lB = dampingFilter.processSample (1, eB);
        const float yA = allpassA2.processSample (lA * g);
        const float yB = allpassB2.processSample (lB * g);

        float tA0, tA1, tA2, tA3 = 0.0f, tB0, tB1, tB2, tB3 = 0.0f;
        delayA2.processSample (yA, tA0, tA1, tA2, tA3, mA[i]);
        delayB2.processSample (yB, tB0, tB1, tB2, tB3, mB[i]);

        fbB = tA0 * g;
        fbA = tB0 * g;
        left[i] = 0.6f * ((b263 + b2971 + tB2) - (a1987 + tA1));
        if (right != nullptr)
            right[i] = 0.6f * ((a353 + a3623 + tA2) - (b2111 + tB1));
    }
    feedbackIntoA = QxTptOnePole::flushed (fbA);
    feedbackIntoB = QxTptOnePole::flushed (fbB);
    dampingFilter.flushTinyStates();
}
