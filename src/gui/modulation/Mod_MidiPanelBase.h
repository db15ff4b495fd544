#pragma once

#include <vector>

#include "Mod_UnitPanelBase.h"
#include "engine/SharedTable.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_Numbox2.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MidiValPanel.h"

/** What the three MIDI source panels share: the value monitor at the top, the "Bi" switch and
    number boxes in rows of at most 23 px from the bottom up, the 89-px width, the colours of
    theme colour 27 and the power rule (off disables the monitor, the switch and the boxes).
    Each panel says which rows it has; the monitor takes what the rows leave. Message thread
    only. */
class Mod_MidiPanelBase : public Mod_UnitPanelBase,
                          public juce::Value::Listener
{
public:
    Mod_MidiPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                       const char* presetExtension);
    ~Mod_MidiPanelBase() override;

    void resized() override;
    int getPnlW() const override { return panelWidth; }

    /** On, unfolded and, where there is one, "Bi" off; the number boxes keep their values. */
    void initialize() override;

    /** The handle's description, the power and, where there is one, "Bi" ("b"). */
    void setAttaches (juce::ValueTree& tree) override;
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }
    void valueChanged (juce::Value&) override;

    static constexpr int panelWidth = 89;
    static constexpr int themeColour = 27;
    static constexpr int rowHeight = 23;

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::SharedResourcePointer<QxCLAF_Numbox2> numboxLaf;
    juce::SharedResourcePointer<SharedTable> sharedTable;

    MidiValPanel monitor;
    AniButton biBtn;

protected:
    /** Adds the "Bi" switch as the bottom row. */
    void addBiButton();

    /** Sets up a number box and adds it as the next row above the ones added before. */
    void addNumberBox (juce::Slider& box, const juce::String& name, const juce::String& tooltip);

private:
    /** The rows from the bottom up. */
    std::vector<juce::Component*> rows;
    bool hasBi = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MidiPanelBase)
};
