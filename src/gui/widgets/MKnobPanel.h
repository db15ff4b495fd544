#pragma once

#include "KnobBase.h"
#include "ModSlotsPanelBase.h"
#include "SharedFuncs.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/lookandfeel/QxCLAF_Knob.h"
#include "gui/widgets/QxPathLayers.h"

/** The control of a modulatable continuous parameter: a knob with its name under it, the live
    modulation ring, and the three assign knobs of the parameter's slots.

    Idle, the knob takes the width between two thin side marks. While a slot holds a source, or a
    modulation source is being dragged anywhere in the editor, the assign knobs take a narrow
    column at the right. While a slot holds a source and the panel is enabled, a 60 ms poll reads
    the parameter's live offset from MasterData (the source engines' map on a modulation-source
    panel, the effect engines' map on an effect-unit panel) and draws the ring.

    The panel binds the editor's refresh and drag-state Values one second after it is built,
    finding the editor among its ancestors, or later as soon as it is placed inside one; outside
    an editor it binds nothing. Message thread only. */
class MKnobPanel : public ModSlotsPanelBase
{
public:
    MKnobPanel (MasterData& masterData, juce::UndoManager& undoManager, juce::String name, int unused);
    ~MKnobPanel() override;

    /** Binds the knob to the property letter + "0" (default and range given), and slot i's assign
        knob to the letter + (2i + 1) (source) and letter + (2i + 2) (depth). sourcePanel: true on
        a modulation-source panel, false on an effect-unit panel. */
    void setAttaches (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String letter, float defaultValue,
                      juce::NormalisableRange<double> range, bool sourcePanel);

    void enablementChanged() override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback() override;
    void parentHierarchyChanged() override;

    // The shared looks come first, so that they outlive the widgets that draw with them.
    juce::SharedResourcePointer<QxCLAF_Knob> knobLook;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;
    juce::SharedResourcePointer<SharedTable> sharedTable;
    QxCLAF_Base::DefaultScope defaultLook;

    QxStaticPath sideMarks;
    KnobBase knob;

    juce::String paramName;
    bool isSourcePanel = true;

    // dispKey: unit id x 100 + the parameter's position among the unit's modulatable parameters;
    // the owning panel sets it after setAttaches.

    static constexpr int pollIntervalMs = 60;
    static constexpr int knobRefreshDelayMs = 350;
    static constexpr int enableDelayMs = 400;
    static constexpr int assignColumnWidth = 20;

    /** Colour of the side marks: theme colour 5 with red, green and blue times 2/3. */
    juce::Colour sideMarkColour() const;

private:
    void tryToBind();
    void updatePoll();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MKnobPanel)
};
