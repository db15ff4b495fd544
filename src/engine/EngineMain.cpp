#include "EngineMain.h"

#include "core/MasterData.h"

EngineMain::EngineMain (juce::ValueTree& tree, MasterData& data) : masterTree (tree), masterData (data) {}

EngineMain::~EngineMain() = default;

void EngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    engineSpec = spec;
    delay.prepare (spec);
    reset();
}

void EngineMain::reset()
{
    delay.reset();
    masterData.zeroCcVals();
    masterData.lastNote = 0;
    masterData.lastVelo = 0.0f;
}

void EngineMain::setStandInLatency (int samples) noexcept
{
    standInLatency = juce::jlimit (0, maxStandInLatency, samples);
    masterData.checkLatency.raise();
}

void EngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    juce::ignoreUnused (position);
    fadeRequested.lower();
    const int latency = standInLatency;
    if (latency == 0)
        return;
    delay.setDelay ((float) latency);
    auto block = ctx.getOutputBlock();
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) engineSpec.numChannels);
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            delay.pushSample ((int) ch, x[i]);
            x[i] = delay.popSample ((int) ch);
        }
    }
}

int EngineMain::getLatency() noexcept { return standInLatency; }
