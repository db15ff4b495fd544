#pragma once

#include "gui/lookandfeel/QxCLAF_MenuLabel.h"
#include "gui/lookandfeel/QxCLAF_PresetButton.h"
#include "gui/widgets/QxGuiBase.h"

class AudioPluginAudioProcessorEditor;

/** The menu bar along the top of the interface: from left to right the main-menu button, the
    current preset's name (a button that opens the preset menu), the previous and next arrows,
    Save and Save as, and at the right end Undo and Redo. The bar keeps no state of its own:
    every command goes to the editor found among its ancestors (nothing happens without one),
    and the name it shows follows the shared preset-name value that the main panel hands it.

    The editor enables Undo and Redo from its undo manager on a timer; an undo or redo here
    starts the editor's refresh of the panels 20 ms later. Message thread only. */
class MenuPanel : public QxGuiBase,
                  public juce::Value::Listener
{
public:
    MenuPanel();
    ~MenuPanel() override;

    /** Connects the bar to the shared preset-name value: the preset button follows it from now
        on, and shows a non-empty name at once. */
    void setPresetNameValue (juce::Value presetName);

    /** A non-empty change of the preset name reaches the preset button. */
    void valueChanged (juce::Value& value) override;

    /** The answer to the overwrite question: 0 saves over the current preset (menu id
        100000001), 1 saves as a new one (100000002); anything else does nothing. */
    void calloutBoxButtonIsClicked (int index) override;

    /** The Save button's action: asks "Overwrite" or "Save as new" in a menu at the mouse. */
    void openOverWritePresetWndw();

    /** The preset button's action: the preset menu of the preset folder (none without one). */
    void openPresetMenu();

    /** Undo or redo one step when the undo manager can, and in any case refresh the panels
        20 ms later through the editor. */
    void undoRedo (bool redo);

    void resized() override;

    /** The overwrite question: "Overwrite" (1000) and "Save as new" (1001). */
    static juce::PopupMenu createOverwriteMenu();

    /** Hands an overwrite-menu result to the bar, when it still exists (results below 1000 are
        a dismissed menu). */
    static void overwriteChosen (juce::Component::SafePointer<MenuPanel> bar, int result);

    /** The bar's text colours and the on colour of its plates. */
    static constexpr juce::uint32 plateOnColour = 0xffcccccc, textOffColour = 0xffc0c0c0, textOnColour = 0x00000000;

    juce::SharedResourcePointer<QxCLAF_PresetButton> presetButtonLook;
    juce::SharedResourcePointer<QxCLAF_MenuLabel> menuLabelLook;
    juce::RectangleList<int> cells;
    juce::Label presetNameLabel;
    juce::TextButton menuButton, presetButton, prevButton, nextButton, saveButton, saveAsButton;
    juce::TextButton undoButton, redoButton;

private:
    AudioPluginAudioProcessorEditor* findEditor() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
