/*
 * Holds the delay's LFO, ModItem, and the engine that drives it. Once per block the engine sets
 * shape, target, rate, depth and stereo offset, and renderPhases fills a two-channel phase buffer.
 * That buffer then modulates either the delay times before the delay loop runs or the level of the
 * block after it.
 */
#include "ModDlEngine.h"

#include <cmath>


namespace
{
constexpr QxSetting ownRows[] = {
    { ModDlEngine::lfoRate, SettingKind::modulatable, 0.0f, 0, 0.0f, 1.0f },                // 0.05..20 Hz or a note value
    { ModDlEngine::lfoDepth, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f },
    { ModDlEngine::lfoStereo, SettingKind::modulatable, 0.0f, 0, 0.000001f, 0.9999999f },   // 0..0.5 cycle
    { ModDlEngine::modTarget, SettingKind::choice, 0.0f, 2 },                               // "Time", "Amp"
    { ModDlEngine::lfoSync, SettingKind::toggle, 0.0f },                                    // kept; the delay's sync rules
    { ModDlEngine::lfoShape, SettingKind::choice, 0.0f, 2 }                                 // wave table 0 or 1
};
constexpr auto allRows = DelayDataBase::withRows (ownRows);
} // namespace

//==================================================================================================
DlEngineBase::ModItem::ModItem()
{
    // Both shapes take a phase of 0..1 and give 0 at the ends and 1 at the middle. This one is a
    // raised sine, 0.5 at phase 0.25; the next rises to a sharp peak and gives about 0.29 there.
    tables[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (x - 0.25f)); }, 0.0f, 1.0f, 128);
    tables[1].initialise ([] (float x) { return 1.0f - std::abs (std::sin (juce::MathConstants<float>::pi * (x + 0.5f))); }, 0.0f, 1.0f, 128);
}

void DlEngineBase::ModItem::prepare (double sampleRate, int maximumBlockSize)
{
    phasor.prepare (sampleRate);
    depthRamp.reset ((int) std::floor (0.05 * sampleRate));
    stereoRamp.reset ((int) std::floor (0.0001 * sampleRate));
    // The largest delay swing is 6 ms in samples, for example 288 at 48 kHz.
    maxDepth = (float) (0.006 * sampleRate);
    // This length is the limit for later calls: the render and apply methods shorten their count
    // to it.
    lfoBlock = juce::dsp::AudioBlock<float> (lfoMemory, 2, (size_t) juce::jmax (1, maximumBlockSize), 16);
    reset();
}

void DlEngineBase::ModItem::reset() noexcept
{
    // The phases restart and both ramps jump to their targets, so no old glide carries over.
    phasor.reset();
    for (auto* r : { &depthRamp, &stereoRamp })
        r->setCurrentAndTargetValue (r->getTargetValue());
}

void DlEngineBase::ModItem::setDepth (float depth) noexcept { depthRamp.setTargetValue (depth); }

void DlEngineBase::ModItem::setStereo (float stereo) noexcept
{
    stereoRamp.setTargetValue (stereo);
    // A setting of 1 offsets the channels by half a cycle. The ramp moves one step per call, so
    // per block: its 4 steps at 48 kHz take 4 blocks.
    phasor.setStereoOffset (0.5f * stereoRamp.getNextValue());
}

void DlEngineBase::ModItem::renderPhases (int n) noexcept
{
    // Must run once per block before addToDelay or applyToWet, which only read these phases.
    phasor.process (lfoBlock, juce::jmin (n, (int) lfoBlock.getNumSamples()));
}

void DlEngineBase::ModItem::addToDelay (float* left, float* right, int n) noexcept
{
    n = juce::jmin (n, (int) lfoBlock.getNumSamples());
    const auto* pL = lfoBlock.getChannelPointer (0);
    const auto* pR = lfoBlock.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        const float depth = depthRamp.getNextValue() * maxDepth;
        // The wave is never negative, so modulation only adds to the delay. At 48 kHz a depth of
        // 0.5 adds 0 to 144 samples.
        left[i] += wave (pL[i]) * depth;
        right[i] += wave (pR[i]) * depth;
    }
}

void DlEngineBase::ModItem::applyToWet (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = juce::jmin ((int) block.getNumSamples(), (int) lfoBlock.getNumSamples());
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    for (int i = 0; i < n; ++i)
    {
        // Taken once per sample, outside the channel loop, so both channels share one depth and
        // the ramp keeps its length.
        const float depth = depthRamp.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* y = block.getChannelPointer (ch);
            // The gain moves between 1 - depth and 1: at depth 0.5 it is 0.5 in the trough and 1
            // at the peak, so it never boosts.
            y[i] *= 1.0f - depth + depth * wave (lfoBlock.getChannelPointer (ch)[i]);
        }
    }
}

//==================================================================================================
ModDlEngine::ModDlEngine (int id, juce::ValueTree& root, MasterData& data)
    : DlEngineBase (id, root, data, DelayDataBase::tableOf (allRows))
{
}

void ModDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    lfo.prepare (newSpec.sampleRate, (int) newSpec.maximumBlockSize);
    mixer.setDryStorage (dryBlk);
    reset();
}

void ModDlEngine::reset()
{
    resetGlobalStuff();
    lfo.reset();
    justReset = true;
}

void ModDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();

    lfo.shape = choice (lfoShape);
    lfo.target = choice (modTarget);

    const float r = evalParam (lfoRate);
    float hz;
    if (isOn (DelayDataBase::sync))
    {
        // The tempo is held to at least 10 so that a zero or very low value cannot stall the LFO.
        hz = CalcUtils::getSyncedRateHz2 (r, juce::jmax (tempoBpm(), 10.0f));
    }
    else
    {
        hz = freeRateHz (r);
    }
    lfo.setRateHz (hz);
    lfo.setDepth (evalParam (lfoDepth));
    lfo.setStereo (evalParam (lfoStereo));

    preProcess (context);
    const float fb = beginDelayLoop (n);
    lfo.renderPhases (n);
    // The offsets must be in the delay signals before runDelayLoop uses them. Amplitude modulation
    // waits until after the loop, so it shapes the loop's output and not what is fed back inside
    // it.
    if (lfo.target == 0)
        lfo.addToDelay (delaySignal (0), delaySignal (1), n);
    PlainTaps taps;
    runDelayLoop (block, fb, taps);
    if (lfo.target == 1)
        lfo.applyToWet (block);
    finishBlock (context);
}
