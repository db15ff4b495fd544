#pragma once

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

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
    shared Values down to the panels, which find the editor among their ancestors.

    Message thread only: the host creates, shows and deletes it there, and the processor reaches
    it only from its own message-thread timers. */
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public QxMainMenuHandler,
                                        public juce::DragAndDropContainer,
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

    std::unique_ptr<QxFileDialogs> dialogs;
    std::unique_ptr<QxPresetOperations> presetOperations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
