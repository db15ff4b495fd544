#include "ModEngineMain.h"

#include "core/MasterData.h"

ModEngineMain::ModEngineMain (juce::ValueTree& root, MasterData& data) : master (data) { juce::ignoreUnused (root); }

ModEngineMain::~ModEngineMain() = default;

void ModEngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    modSpec = spec;
    reset();
}

void ModEngineMain::reset() { master.blkSamples = 0; }

void ModEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept
{
    master.blkSamples = (int) ctx.getOutputBlock().getNumSamples();
    for (int i = 0; i < 8; ++i)
        master.modVals.set (firstMacroId + i, master.macroVals[(size_t) i]);
}
