/*
 * Turns the parameter profile tables into the host's parameter layout and builds the parameter
 * tree on top of it, with the class's undo manager behind the tree. The undo flags are copies of
 * the history's state at the last updateUndoRedoValues call, so call that again after the history
 * changes.
 */
#include "QxParamBase.h"

#include <algorithm>

QxZELMAR_PrmProf QxParamBase::makeProfiles()
{
    QxZELMAR_PrmProf p;
    p.makeMyParamProfiles();
    return p;
}

juce::AudioProcessorValueTreeState::ParameterLayout QxParamBase::makeLayout (const QxZELMAR_PrmProf& p)
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");
    for (int i = 0; i < QxZELMAR_PrmProf::numParams; ++i)
    {
        const auto idx = (size_t) i;
        // Both flags come from searching the profile's index lists, so a parameter missing from
        // both lists is continuous and automatable.
        const bool discrete = std::find (p.discreteIndices.begin(), p.discreteIndices.end(), i) != p.discreteIndices.end();
        const bool automatable = std::find (p.nonAutomatableIndices.begin(), p.nonAutomatableIndices.end(), i) == p.nonAutomatableIndices.end();
        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (p.paramTextFuncs[idx])
                              .withLabel (p.paramLabels[idx])
                              .withDiscrete (discrete)
                              .withAutomatable (automatable);
        group->addChild (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID (p.paramIds[idx], 1), p.paramNames[idx], p.paramRanges[idx], p.paramDefaults[idx], attributes));
    }
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

// Initialisation follows the member order in the class: paramProfiles and undoManager must stay
// declared before apvts, which uses both.
QxParamBase::QxParamBase (const juce::String& stateType, juce::AudioProcessor& processor)
    : paramProfiles (makeProfiles()),
      apvts (processor, &undoManager, juce::Identifier (stateType), makeLayout (paramProfiles))
{
    // Drops whatever setting up the tree may have recorded, so undo starts from an empty history.
    undoManager.clearUndoHistory();
    random.setSeedRandomly();
}

QxParamBase::~QxParamBase() = default;

void QxParamBase::updateUndoRedoValues()
{
    canUndoValue = undoManager.canUndo();
    canRedoValue = undoManager.canRedo();
}
