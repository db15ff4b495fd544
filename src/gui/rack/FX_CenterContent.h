#pragma once

#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "FX_UnitPanelBase.h"
#include "engine/FxTypes.h"
#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** Stand-in of a lane rack's content: it keeps one stand-in unit panel per unit id of the
    lane's rack-order string ("Z_c" + lane), side by side, and records the operations it is asked
    for. It writes nothing: adding a unit is only recorded. */
class FX_CenterContent : public QxGuiBase
{
public:
    FX_CenterContent (int lane, juce::Component& owner, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree,
                      juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_CenterContent() override;

    /** Called by an add slot with the chosen type and the slot's position (recorded only). */
    void addModule (qx::fx::FxId type, int position, bool flag);

    /** Brings the unit panels in line with the lane's rack-order string (recorded). */
    void recallModuleState();

    void resized() override;

    const int lane;
    std::vector<std::unique_ptr<FX_UnitPanelBase>> unitPanels;

    /** Gap between neighbouring unit panels. */
    static constexpr int unitGap = 5;

private:
    void rebuildFromOrder();

    juce::Component& owner;
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_CenterContent)
};
