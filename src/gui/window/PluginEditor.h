#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "EditorDragContainer.h"
#include "Plugin_MainPanel.h"
#include "core/QxFileDialogs.h"
#include "core/QxMainMenuHandler.h"
#include "core/QxPresetOperations.h"
#include "gui/lookandfeel/QxCLAF_Base.h"
#include "gui/widgets/BlurComp.h"
#include "gui/widgets/QxBgComp.h"
#include "gui/widgets/QxMessageWindow.h"
#include "modulation/ModSrcHandler.h"

class AudioPluginAudioProcessor;
class LevTracker;
class MasterData;

/** The editor window: a thin shell that owns the background, the blur layer, the message window
    and, one second after it opens, the main panel that holds the whole interface. The interface
    is always laid out at the base size 1276 x 836 and drawn through a scale transform; the
    window keeps that aspect ratio. The shell makes the shared base look the default one, groups
    edits into undo steps, remembers the window size, loads dropped preset files and hands the
    shared Values down to the panels, which find the editor among their ancestors. It is the
    container of the panels' drags, whose images and fades on the desktop end with it (see
    qx::EditorDragContainer), so that a host may unload the plug-in at any moment after.

    Message thread only: the host creates, shows and deletes it there, and the processor reaches
    it only from its own message-thread timers. */
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public QxMainMenuHandler,
                                        public qx::EditorDragContainer,
                                        public juce::FileDragAndDropTarget,
                                        public juce::MultiTimer
{
    // First, so that every part of the editor is built and destroyed while the shared base look
    // is the framework's default.
    QxCLAF_Base::DefaultScope defaultLook;

public:
    AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& processor, MasterData& masterData, juce::ValueTree& stateTree,
                                     juce::UndoManager& undoManager, juce::Value refresh, juce::Value dragState, juce::Value rackList,
                                     juce::Value presetName, const LevTracker& in, const LevTracker& out);
    ~AudioPluginAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Loads the first dropped file when its extension is exactly the preset extension; every
        other drop is ignored. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback (int timerID) override;

    /** Command 1000 rebuilds the interface's dynamic content from the state tree (nothing before
        the main panel exists); command 1004 starts the 300 ms timer that keeps Undo and Redo
        enabled as the undo manager allows. Other ids are ignored. */
    void handleCommandMessage (int commandId) override;

    /** The action of a menu item: the main menu's ids (100000000 + n), the menu bar's save ids
        and the preset menu's ids (1 to 99999999, one per preset file). Ids of 0 or less and
        unknown ids do nothing. */
    void menuItemSelected (int id) override;

    /** The main menu the menu bar's Menu button opens. */
    static juce::PopupMenu createMainMenu();

    /** Shows the main menu against a button (asynchronously); its choice reaches menuItemSelected. */
    void openMainMenu (juce::Button& button);

    /** The About window's text: a credit line, a blank line, then the trademark notices. */
    static juce::String aboutText();

    /** The unit ids of a modulation rack-order text ("MOD:" and ids), each positive id once, in
        the order of its first appearance; junk tokens and repeats are skipped. */
    static std::vector<int> modRackIds (const juce::String& orderText);

    /** Lays the layers out for the window's size: the base size scaled by width / 1276. */
    void resizePanel();

    /** Sets the drag indicator to the source id of a hovered drag handle ("MA" removed), or to
        "-1" when the handle is left or has no description. */
    void handleModAssignIndicator (juce::String sourceDescription, bool active);

    /** Takes a snapshot of the whole editor and blurs it into blurImage. */
    void createBlurImg();

    // Preset commands, through the preset operations.
    void savePreset (int mode);
    void loadMyPreset (int id);
    void loadPresetWithFile (juce::File file);
    void presetArrow (int direction);
    void openPresetFolderNotFoundWndw();

    /** Shows a message window over the blurred interface (replacing any open one): 700 x 280
        base units centred in the editor, scaled about its centre by the window scale factor, the
        blur layer under it 100 ms later. The About window adds a drop shadow. */
    void showMessageWindow (const juce::String& text, const juce::String& secondText, bool withShadow);

    /** Deletes the message window and uncovers the interface (the window's click calls it). */
    void closeMessageWindow();

    /** Replaces the dialogs the preset commands open (tests give scripted ones). */
    void setDialogs (std::unique_ptr<QxFileDialogs> newDialogs);

    /** The main panel once it has been built, else nullptr. */
    Plugin_MainPanel* getMainPanel() const noexcept { return mainPanel.get(); }

    /** The size the editor opens at for a stored scale factor: int(1276 s) x int(836 s) with s
        held to 0.4 .. 4 (an unusable stored value opens at the default scale). */
    static juce::Point<int> openingSize (float storedScale);

    enum TimerIds
    {
        undoGroupTimer = 0,
        saveSizeTimer = 1,
        refreshPanelsTimer = 2,
        clearHistoryTimer = 3,
        startupCommandTimer = 4,
        undoButtonsTimer = 7,
        resizableTimer = 9,
        showBlurTimer = 12
    };

    /** Delay after opening before the main panel is built. */
    static constexpr int mainPanelDelayMs = 1000;

    /** Whether a mouse button is held anywhere (tests replace it); while it is, edits join the
        current undo step. */
    std::function<bool()> isMouseButtonHeld;

    /** Opens a folder or a web page with the desktop's handler, given as one argument (tests
        give their own); qx::openWithSystem by default. */
    std::function<bool (const juce::String&)> launcher;

    /** Main-menu item ids. */
    enum MenuIds
    {
        overwritePresetId = 100000001,
        saveAsNewPresetId = 100000002,
        setPresetFolderId = 100000006,
        openPresetFolderId = 100000007,
        visitHomeId = 100000008,
        manualPageId = 100000009,
        bugReportId = 100000010,
        aboutId = 100000013,
        resetWindowSizeId = 100000014,
        firstResizeId = 100000019, // 50 %, then a step of 10 % per id
        lastResizeId = 100000034,  // 200 %
        firstMainMenuId = 100000000
    };

    /** The window scale a resize item stands for: 0.5 + 0.1 per step, in single precision. */
    static float scaleOfResizeItem (int id) noexcept;

    static constexpr int undoButtonsIntervalMs = 300;

    juce::SharedResourcePointer<QxCLAF_Base> lookAndFeel;
    juce::SharedResourcePointer<ModSrcHandler> modSrcNames;
    QxBgComp background;
    std::unique_ptr<Plugin_MainPanel> mainPanel;
    std::unique_ptr<QxMessageWindow> messageWindow;
    juce::Value refreshValue, dragIndicatorValue, dragStateValue, rackListValue, presetNameValue;
    const int baseWidth = 1276, baseHeight = 836;
    float curScale = 1.0f;
    const float aspectRatio = 1276.0f / 836.0f;
    MasterData& masterData;
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;
    const LevTracker& levIn;
    const LevTracker& levOut;
    juce::Image blurImage;
    BlurComp blurLayer;
    AudioPluginAudioProcessor& processor;
    std::unique_ptr<juce::DropShadower> dropShadow;

private:
    void buildMainPanel();
    void rebuildFromState();
    void refreshPanelsFromState();
    void updateUndoRedoButtons();
    void openPresetFolder();
    void resizeToScale (float scale);

    std::unique_ptr<QxFileDialogs> dialogs;
    std::unique_ptr<QxPresetOperations> presetOperations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
