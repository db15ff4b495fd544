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

void DryProc::alignDryCopy (juce::dsp::AudioBlock<float> d, bool powered) noexcept
{
    auto job = beginAlign (d, powered);
    finishAlign (job);
}

BnadSplitter2::DryAllpasses DryProc::beginAlign (juce::dsp::AudioBlock<float> d, bool powered) noexcept
{
    alignMixer.setWetMixProportion (powered ? 1.0f : 0.0f);
    alignMixer.update();
    alignMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (d));

    // The bands of the engine sum to the allpasses of their crossovers: the dry copy passes
    // those alone, gliding with the engine's cutoffs, and takes the same scale. The settings are
    // read here, before the engine runs, whichever half then runs the allpasses.
    BnadSplitter2::DryAllpasses job;
    job.block = d;
    job.outputScale = bandSumScale;
    alignBandMode = masterData.bandMode.load();
    if (alignBandMode == 2)
    {
        job.splitter = &splitter;
        job.loHz = cutoffHz (masterData.xover1);
        job.hiHz = cutoffHz (masterData.xover2);
    }
    else if (alignBandMode == 1)
        alignSplitHz = cutoffHz (masterData.split2);
    return job;
}

void DryProc::finishAlign (BnadSplitter2::DryAllpasses& job) noexcept
{
    const int samples = (int) job.block.getNumSamples();
    if (! job.done)
    {
        if (alignBandMode == 2)
            splitter.processAllpasses (job.block, job.loHz, job.hiHz, samples, job.outputScale);
        else if (alignBandMode == 1)
            splitter.getHiSplit().processAllpass (job.block, alignSplitHz, samples, job.outputScale);
        job.done = true;
    }
    alignMixer.mixWetSamples (job.block);
}
