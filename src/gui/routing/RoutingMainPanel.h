#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "AnalyzMainPanel.h"
#include "BandSelnPanel.h"
#include "MeterPanel.h"
#include "gui/editors/Shaper_AdvancedPanel.h"
#include "gui/editors/StepSeq_AdvancedPanel.h"
#include "gui/modulation/MacroPanel.h"

class LevTracker;
class MasterData;

/** The routing strip between the menu bar and the modulation section: from left to right the
    band display with its routing diagram, the analyser with the crossover handles and the macro
    panel under it, and the master block of meters and gain controls. It also hosts the two
    editor windows of the modulation rack (the step-sequence editor and the curve editor): an
    open one covers the left part of the strip, whose three panels hide meanwhile; the master
    block stays. It draws nothing itself. Message thread only. */
class RoutingMainPanel : public QxGuiBase
{
public:
    RoutingMainPanel (juce::AudioProcessorValueTreeState& apvts, MasterData& masterData, juce::ValueTree& stateTree,
                      juce::UndoManager& undoManager, const LevTracker& in, const LevTracker& out);
    ~RoutingMainPanel() override;

    void resized() override;

    /** Opens the step-sequence editor of a unit 50 ms later, unless one is open by then, the
        panel is gone or not inside the editor, or the requesting panel is gone. */
    void openStepSeqAdvPanel (int unitId, juce::Component& requester);

    /** The same for the curve editor of a shaper unit. */
    void openShaperAdvPanel (int unitId, juce::Component& requester);

    /** Removes and deletes the open editor of that kind (if any); 100 ms later the covered
        panels show again when no editor of either kind is open. */
    void closeStepSeqAdvPanel();
    void closeShaperAdvPanel();

    StepSeq_AdvancedPanel* getStepSeqAdvPanel() const noexcept { return stepSeqPanel.get(); }
    Shaper_AdvancedPanel* getShaperAdvPanel() const noexcept { return shaperPanel.get(); }

    /** Where an editor window is placed, as last laid out. */
    juce::Rectangle<int> getOverlayArea() const noexcept { return overlayArea; }

    BandSelnPanel bandSelnPanel;
    AnalyzMainPanel analyzPanel;
    MeterPanel meterPanel;
    MacroPanel macros;

    static constexpr int openDelayMs = 50;
    static constexpr int reshowDelayMs = 100;
    static constexpr int bandSelnWidth = 242;
    static constexpr int analyserGap = 20;
    static constexpr int macroRowHeight = 68;

private:
    void setCoveredSectionsVisible (bool shouldBeVisible);
    void scheduleReshow();

    template <typename Editor>
    void openOverlay (std::unique_ptr<Editor>& slot, int unitId, juce::Component& requester);

    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<StepSeq_AdvancedPanel> stepSeqPanel;
    std::unique_ptr<Shaper_AdvancedPanel> shaperPanel;
    juce::ValueTree stateTree;
    juce::UndoManager* undoManager;
    MasterData* masterData;
    juce::Rectangle<int> overlayArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingMainPanel)
};
