#pragma once

#include <functional>

#include <array>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "RackPanelBg.h"
#include "TimeData.h"
#include "TitleBar.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;
class AudioPluginAudioProcessorEditor;

/** The frame every unit panel shares, effect and modulation units alike: a background with the
    body shape, the vertical title bar at the left (power and delete buttons, title, a source
    handle), the fold state (unit property "z", toggled by double-clicking the title bar), the
    panel menu ("Initialize", "Duplicate", "Delete This Device"), the unit-preset file operations
    the derived bases build on, and the drop-target side of dragging panels.

    A concrete panel calls resizedGlobalItems() first in its own resized() and lays its controls
    out inside contentArea. Everything is drawn by drawable children: the base has no paint().
    Message thread only. */
class RackPanelBase : public QxGuiBase,
                      public juce::DragAndDropTarget
{
public:
    RackPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~RackPanelBase() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override {}

    /** A right-button or ctrl press opens the panel menu at the pointer. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    /** Folds or unfolds the panel (through the fold button, so "z" changes with undo). */
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Commands 3000 and 3001 delete the unit (the delete button posts 3001). */
    void handleCommandMessage (int commandId) override;

    /** Answer 0 overwrites the current unit preset, 1 saves it under a new name. */
    void calloutBoxButtonIsClicked (int index) override;

    //==============================================================================
    /** Puts the unit's settings back to the panel's defaults (nothing here). */
    virtual void initialize() {}
    virtual void duplicate() {}

    /** Copies the properties of source that target also has into target, through the panel's
        undo manager (equal values change nothing). Other properties and all children stay. */
    virtual void syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& target);

    virtual void setAttaches (juce::AudioProcessorValueTreeState&) {}

    /** Binds the panel's controls to a unit tree (nothing here). */
    virtual void setAttaches (juce::ValueTree&) {}

    /** Binds the controls again after a state load. */
    virtual void presetChanged() { setAttaches (unitTree); }

    /** Width of the unfolded panel. */
    virtual int getPnlW() const { return pnlW; }
    virtual void minimizedButtonClicked() {}

    bool isInterestedInDragSource (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDropped (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    /** Whether a dragged item may be dropped here (never, in the base). */
    virtual bool canAcceptDragSrc (const SourceDetails&) { return false; }

    /** What a drop does (nothing, in the base). */
    virtual void unitPaelIsDropped (const SourceDetails&) {}

    /** The unit's name in a drag description (empty in the base). */
    virtual juce::String getDragSrcIdStr() { return {}; }

    virtual void ctrlSqTargetIsChanged() {}
    virtual void checkMacroAssignState (std::array<int, 8>&) {}

    /** Shows the panel menu at the pointer, inside the editor (nothing outside an editor). */
    virtual void openPanelMenu (juce::Component* target, const juce::MouseEvent& event);

    /** "Initialize", "Duplicate", "Delete This Device", drawn by the shared panel-menu look. */
    virtual juce::PopupMenu getMyPanelMenu (bool);

    /** The element a unit preset is saved as: "Preset" with every property of the unit under its
        own name and in order (so that the sequencers' per-step settings neither collide nor get
        lost), then "presetname". */
    virtual juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName);

    /** Loads entry n of presetPaths into the unit (nothing for an n outside the list, a missing
        file or one that does not parse). */
    virtual void presetLoadHandler (int n);

    /** Applies a preset: each of its properties that the unit has, except the protected ones
        (presetProtectedNames), without undo. */
    virtual void loadUnitStateFromVt (const juce::ValueTree& presetState);

    /** The unit-preset folder (none: the units keep theirs in the plug-in's preset folder). */
    virtual juce::String getPresetFolderPath() { return {}; }

    /** Opens an existing, absolute preset folder with the launcher; anything else opens nothing. */
    virtual void openPresetFolder();

    /** Lets the user choose a preset folder, stored in presetFolder. */
    virtual void setPresetFolderPath();

    /** Called when the power button is clicked (nothing here). */
    virtual void pwrStateChanged() {}
    virtual void createParamMap() {}

    /** Deletes the unit from its rack (nothing here). */
    virtual void deleteThisModule() {}

    //==============================================================================
    /** Set-ups of the title bar's power and delete buttons and of the fold button: visible child,
        text, icon name and scale for the icon look, toggling, tooltip and the four colours (on,
        off, text on, text off). */
    void initPowerButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4);
    void initDelButton (juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4);
    void initShowHideButton (juce::TextButton& button, juce::String text, juce::Colour c1, juce::Colour c2, juce::Colour c3,
                             juce::Colour c4);

    /** The set-up the three share: visible child of parent, text, "svgname" and "scale" (as a
        double) for the shared icon look, the look itself, toggling, tooltip and the colours
        buttonOnColourId, buttonColourId, textColourOnId and textColourOffId in that order. */
    static void setUpIconButton (juce::TextButton& button, juce::Component& parent, const juce::String& text, const juce::String& svgName,
                                 float scale, bool clickToggles, const juce::String& tooltip, juce::Colour c1, juce::Colour c2,
                                 juce::Colour c3, juce::Colour c4);

    /** Lays out what every unit panel shares: background, title bar, body shape and contentArea
        (kept while folded). */
    void resizedGlobalItems();

    /** True while the panel is folded (the fold button's state, which mirrors "z"). */
    bool isFolded() const { return foldButton.getToggleState(); }

    /** Applies a panel-menu choice (0 = dismissed). */
    void handlePanelMenuResult (int itemId);

    /** Options of the panel menu for an editor and a pointer position on the screen: at least a
        tenth of the editor wide, items a hundredth of its height, the editor as parent. */
    static juce::PopupMenu::Options panelMenuOptions (AudioPluginAudioProcessorEditor& editor, juce::Point<float> screenPosition);

    /** Mode 1000 overwrites the current unit preset, any other mode asks for a new file. */
    void savePreset (int mode);

    /** Writes the unit's preset element into a file chosen in the save dialog: nothing for a
        cancelled choice or a folder without write access; presetExt is appended unless the file
        already has it (in any letter case). Returns whether a file was written. */
    bool presetFileChosen (const juce::File& chosen);

    /** Writes the preset element to a file, replacing it only once the new text is complete, so a
        failed write leaves an existing file as it was. */
    bool writePresetFile (const juce::File& file);

    /** The unit's title, as the title bar shows it. */
    const juce::String& getTitle() const noexcept { return titleBar.title; }

    //==============================================================================
    juce::SharedResourcePointer<QxCLAF_SvgButton> svgButtonLaf;
    juce::SharedResourcePointer<QxCLAF_VerticalLabel> verticalLabelLaf;
    juce::SharedResourcePointer<QxCLAF_PopupMenu> popupMenuLaf;
    juce::SharedResourcePointer<TimeData> timeData;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Rectangle<int> contentArea;
    juce::Rectangle<float> titleRect;
    juce::Colour panelColour, bodyColour;
    juce::Path bodyShape;

    /** Constructed but neither shown nor shaped: derived panels add, fill and shape it. */
    QxStaticPath decoPath;

    TitleBar titleBar;
    RackPanelBg panelBg;
    juce::TextButton foldButton;

    const int unitId;
    bool isFxUnit = false;
    int pnlW = 0;
    bool dragHover = false;

    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::StringArray presetPaths;
    juce::String presetFolder, presetExt, curPresetPath;
    std::vector<juce::String> presetProtectedNames;

    /** Opens a folder with the desktop's handler (qx::openWithSystem; tests give their own). */
    std::function<bool (const juce::String&)> launcher;

    juce::ValueTree unitTree;
    juce::UndoManager& undoManager;
    MasterData& masterData;

    /** The unit property that holds the fold state. */
    static inline const juce::Identifier foldProperty { "z" };

    /** Panel-menu item ids. */
    enum MenuIds
    {
        overwritePresetId = 1000,
        saveNewPresetId = 1001,
        openPresetFolderId = 1002,
        setPresetFolderId = 1003,
        initializeId = 1004,
        deleteId = 1005,
        duplicateId = 1006,
        firstPresetId = 1010
    };

    /** Largest unit-preset file read (a unit's settings take a few kilobytes). */
    static constexpr juce::int64 maxPresetBytes = 1024 * 1024;

    /** Command the delete button posts to its panel. */
    static constexpr int deleteCommandId = 3001;

    static constexpr juce::uint32 menuBackground = 0xff252525, menuText = 0xffc5c5c5, menuHighlightedText = 0xff101010,
                                  menuHighlightedBackground = 0xffa5a5a5;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackPanelBase)
};
