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

    const int samples = (int) n;

    // The bands of the engine sum to the allpasses of their crossovers: the dry copy passes
    // those alone, gliding with the engine's cutoffs, and takes the same scale.
    const int bandMode = masterData.bandMode.load();
    switch (bandMode)
    {
        case 2:
            splitter.processAllpasses (d, cutoffHz (masterData.xover1), cutoffHz (masterData.xover2), samples, bandSumScale);
            break;
        case 1:
            splitter.getHiSplit().processAllpass (d, cutoffHz (masterData.split2), samples, bandSumScale);
            break;
        default:
            break;
    }
    alignMixer.mixWetSamples (d);
}
