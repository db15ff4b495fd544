#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "QxZELMAR_PrmProf.h"

/** Base of the processor that carries the 29 host parameters (in one group "Global"), their
    parameter-tree state, the one undo manager of the plug-in, the state tree "mastertree", the
    can-undo and can-redo flags and the numbered timers. */
class QxParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    /** stateType: the parameter tree's type; processor: the processor that owns the parameters. */
    QxParamBase (const juce::String& stateType, juce::AudioProcessor& processor);
    ~QxParamBase() override;

    void timerCallback (int) override {}

    /** An empty hook kept for units that set up their own parameters. */
    virtual void initUnitParams (int, int) {}

    /** Sets canUndoValue / canRedoValue from the undo manager's history. */
    void updateUndoRedoValues();

    QxZELMAR_PrmProf paramProfiles;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    juce::ValueTree masterTree;
    juce::Value canUndoValue, canRedoValue;
    juce::Random random;
    const juce::String productId { "QXZELMARFREE" };

private:
    static QxZELMAR_PrmProf makeProfiles();
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const QxZELMAR_PrmProf& profiles);

    JUCE_DECLARE_NON_COPYABLE (QxParamBase)
};
