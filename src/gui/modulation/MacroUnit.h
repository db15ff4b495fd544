#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/lookandfeel/QxCLAF_Knob2_flat.h"
#include "gui/lookandfeel/QxCLAF_McrLabel.h"
#include "gui/widgets/DdItem.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** One of the eight macros of the routing strip (source ids 20100 to 20107): a knob bound to the
    host parameter "A_a".."A_h" (so the host automates it), the macro's name above it, editable
    by a single click and stored undoably in "D_a".."D_h" of the state tree, and a drag handle
    ("MA" + id) that assigns the macro to parameters.

    A macro that no assign slot holds is inactive: its knob is disabled and its header and name
    are dimmed (x 1/1.7). All macros start inactive until the macro panel's first check. Message
    thread only. */
class MacroUnit : public QxGuiBase,
                  private juce::ValueTree::Listener
{
public:
    MacroUnit (int unitId, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, MasterData& masterData,
               juce::UndoManager& undoManager);
    ~MacroUnit() override;

    void resized() override;

    /** Enables the knob only when active and dims the header and name when not. */
    void setActiveState (bool active);
    bool isActive() const noexcept { return active; }

    /** The macro's index 0..7, its parameter id ("A_a"...), name property ("D_a"...) and default
        name ("Macro 1"...). */
    static int indexOf (int unitId) noexcept { return juce::jlimit (0, 7, unitId - 20100); }
    static juce::String parameterId (int unitId) { return "A_" + juce::String::charToString ((juce::juce_wchar) ('a' + indexOf (unitId))); }
    static juce::Identifier nameProperty (int unitId)
    {
        return juce::Identifier ("D_" + juce::String::charToString ((juce::juce_wchar) ('a' + indexOf (unitId))));
    }
    static juce::String defaultName (int unitId) { return "Macro " + juce::String (unitId - 20099); }

    /** The header colour: theme colour 25 times 1/1.8; dimmed by 1/1.7 when inactive. */
    static juce::Colour scaled (juce::Colour c, float f) noexcept;
    static constexpr float inactiveFactor = 0.5882353f;
    static constexpr juce::uint32 bodyFill = 0x0fffffff, labelColourValue = 0xffdddddd;

    juce::SharedResourcePointer<QxCLAF_McrLabel> labelLook;
    juce::SharedResourcePointer<QxCLAF_Knob2_flat> knobLook;

    const int unitId;

    juce::Label nameLabel;
    juce::Slider knob;
    DdItem dragHandle;
    QxStaticPath body, header;

    juce::Colour headerColour;
    const juce::Colour labelColour { labelColourValue };

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void showName();
    void nameEdited();

    MasterData& masterData;
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroUnit)
};
