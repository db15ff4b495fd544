/*
 * Runs the plain delay on the base class's steps alone: preProcess, beginDelayLoop, runDelayLoop
 * and finishBlock, in that order, with PlainTaps passed to the loop; prepare and reset only
 * sequence inherited helpers and raise justReset.
 */
#include "SmpDlEngine.h"

SmpDlEngine::SmpDlEngine (int id, juce::ValueTree& root, MasterData& data)
    : DlEngineBase (id, root, data, DelayDataBase::rows)
{
}

void SmpDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void SmpDlEngine::reset()
{
    resetGlobalStuff();
    justReset = true;
}

void SmpDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    preProcess (context);
    const float fb = beginDelayLoop ((int) block.getNumSamples());
    PlainTaps taps;
    runDelayLoop (block, fb, taps);
    finishBlock (context);
}
