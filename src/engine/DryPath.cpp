#include "DryPath.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxVec.h"

DryProc::DryProc (MasterData& data) : masterData (data)
{
    cutoffCurve.initialise ([] (float v) { return std::exp (v * 6.907755f + 2.9957323f); }, 0.0f, 1.0f, 256);
    alignMixer.setWetMixProportion (1.0f);
    alignMixer.setMixingRule (0);
    alignMixer.update();
}

DryProc::~DryProc() = default;

void DryProc::prepare (const juce::dsp::ProcessSpec& spec)
{
    drySpec = spec;
    splitter.prepare (spec);
    alignMixer.prepare (spec);
    alignMixer.allocateOwnStorage (2, spec.maximumBlockSize);
}

void DryProc::reset()
{
    splitter.reset();
    alignMixer.reset();
}

float DryProc::cutoffHz (float v) const noexcept
{
    return cutoffCurve.processSample (v == v ? v : 0.0f);
}

void DryProc::alignDryCopy (juce::dsp::AudioBlock<float> d) noexcept
{
    const auto n = d.getNumSamples();
    alignMixer.setWetMixProportion (masterData.masterPower ? 1.0f : 0.0f);
    alignMixer.update();
    alignMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (d));

    auto high = masterData.workBlks[7].getSubBlock (0, n);
    auto mid = masterData.workBlks[8].getSubBlock (0, n);
    auto low = masterData.workBlks[9].getSubBlock (0, n);
    const auto numChannels = juce::jmin (d.getNumChannels(), high.getNumChannels());
    const int samples = (int) n;

    switch (masterData.bandMode.load())
    {
        case 2:
        {
            juce::dsp::ProcessContextReplacing<float> ctx (d);
            splitter.process (ctx, low, mid, high, cutoffHz (masterData.xover1), cutoffHz (masterData.xover2), samples);
            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                qx::vec::add (d.getChannelPointer (ch), high.getChannelPointer (ch), mid.getChannelPointer (ch), samples);
                qx::vec::add (d.getChannelPointer (ch), low.getChannelPointer (ch), samples);
                qx::vec::scale (d.getChannelPointer (ch), bandSumScale, samples);
            }
            break;
        }
        case 1:
        {
            splitter.getHiSplit().processBlock (d, low, high, cutoffHz (masterData.split2), samples);
            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                qx::vec::add (d.getChannelPointer (ch), high.getChannelPointer (ch), low.getChannelPointer (ch), samples);
                qx::vec::scale (d.getChannelPointer (ch), bandSumScale, samples);
            }
            break;
        }
        default:
            break;
    }

    alignMixer.mixWetSamples (d);
}
