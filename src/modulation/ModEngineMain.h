#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

class MasterData;

/** The modulation host: renders every active modulation source once per block, ahead of the
    lanes, and publishes the eight macros. (Sources are added on top of this host.) */
class ModEngineMain
{
public:
    ModEngineMain (juce::ValueTree& root, MasterData& data);
    ~ModEngineMain();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** One block: publishes the macros under 20100..20107 and the block length. */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept;

    /** Restarts the sequencing sources after the host jumped back inside its loop. */
    void loopBackToStart() noexcept {}

    static constexpr int firstMacroId = 20100;

private:
    MasterData& master;
    juce::dsp::ProcessSpec modSpec { 44100.0, 512, 2 };
};
