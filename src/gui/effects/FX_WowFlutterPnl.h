#pragma once

#include "ModPanelFrame.h"
#include "WowFlutterDispPanel.h"
#include "gui/rack/FxPanelTable.h"

/** The panel of the wow and flutter unit (type 23, "WOW FLUTTER", 148 wide): the wow/flutter
    display in a framed box over "Wow Spd", "Wow Dep" above "Fltr Spd", "Fltr Dep" ("c" to "f").
    The display's curve follows Wow Dep, Fltr Spd and Fltr Dep (not the wow speed) and undo and
    redo; its dot rides the unit's live wow phase. While the unit is off the display is hidden.
    Message thread only. */
class FX_WowFlutterPnl : public ModPanelFrame,
                         public WowFlutterDispOwner
{
public:
    FX_WowFlutterPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_WowFlutterPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                   MasterData& md, AudioBufferQueue<float>* scopeQueue);

    void layoutContent (juce::Rectangle<int> content) override;
    void undoRedoTrigged() override;

    Shape wowFlutterShape() const override;

    WowFlutterDispPanel display;
    juce::Rectangle<float> displayArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_WowFlutterPnl)
};
