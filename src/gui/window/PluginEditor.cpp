/*
 * Runs the plugin window: its size and scale, the delayed creation of the main panel, the undo
 * history, and the commands arriving from menus, dropped files and timers. The constructor shows
 * only a background; the panel follows later, so code that reaches into it first checks that it
 * exists. Work that must wait or repeat goes through timerCallback, where most timers stop
 * themselves after one run. Preset work is passed to presetOperations, which is built on the
 * current dialogs object and must be replaced together with it. After an undo or a state change,
 * the panels are brought back in line with the state tree and parameters.
 */
#include "PluginEditor.h"

#include <algorithm>
#include <cmath>

#include "QxStackBlur.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxLauncher.h"
#include "platform/QxMath.h"

namespace
{
constexpr float minOpeningScale = 0.4f, maxOpeningScale = 4.0f, defaultScale = 0.6f;
constexpr float minSizeFactor = 0.45f, maxSizeFactor = 4.0f;

// JUCE reports a source as dragging while one of its buttons is down, even if the pointer has not
// moved. The undo grouping timer uses this to keep a gesture in one piece.
bool anyMouseButtonHeld()
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            return true;
    return false;
}

/** The message windows' colours: border, text, then four unused ones. */
const juce::Colour messageColours[] = { juce::Colour (0xff505050), juce::Colour (0xffdddddd), juce::Colour (0xff000000),
                                        juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000) };
} // namespace

// The result is truncated to whole pixels. A factor of 0.6 gives 765 x 501, a stored 0.2 is raised
// to 0.4 and gives 510 x 334, and a NaN or infinite factor falls back to 0.6.
juce::Point<int> AudioPluginAudioProcessorEditor::openingSize (float storedScale)
{
    // The window is limited to 4 x the base size 10 ms after it opens; a larger stored factor
    // would only open a window too big to use for that moment.
    const float s = std::isfinite (storedScale) ? juce::jlimit (minOpeningScale, maxOpeningScale, storedScale) : defaultScale;
    return { (int) (1276.0f * s), (int) (836.0f * s) };
}

AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& p, MasterData& md, juce::ValueTree& tree,
                                                                  juce::UndoManager& um, juce::Value refresh, juce::Value dragState,
                                                                  juce::Value rackList, juce::Value presetName, const LevTracker& in,
                                                                  const LevTracker& out)
    : juce::AudioProcessorEditor (p),
      masterData (md),
      stateTree (tree),
      undoManager (um),
      levIn (in),
      levOut (out),
      processor (p)
{
    // Both are held as callable members rather than called directly, so they can be replaced. The
    // grouping timer accepts an empty isMouseButtonHeld, but launcher is called unchecked and must
    // stay set.
    isMouseButtonHeld = anyMouseButtonHeld;
    launcher = [] (const juce::String& target) { return qx::openWithSystem (target); };
    blurLayer.setVisible (false);

    // The menu windows paint their own background; toolbars and scroll bars in the house colours.
    auto& look = lookAndFeel.getObject();
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));
    look.setColour (juce::Toolbar::backgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::Toolbar::buttonMouseOverBackgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff505050));

    // These members share the sources of the values passed in, so a change made on either side is
    // seen on the other.
    refreshValue.referTo (refresh);
    dragStateValue.referTo (dragState);
    rackListValue.referTo (rackList);
    presetNameValue.referTo (presetName);
    dragIndicatorValue = "-1";

    // This also creates presetOperations, which the preset commands use without a null check, so
    // it has to happen in the constructor.
    setDialogs (std::make_unique<QxNativeFileDialogs>());

    const auto size = openingSize (processor.windowScale);
    // This already runs resized and resizePanel while mainPanel is still null, which is why the
    // layout loop there skips a missing layer.
    setSize (size.x, size.y);

    // The first timer keeps running for the life of the window. The other two fire once: one sets
    // the resize limits, the other starts the polling of the undo buttons.
    startTimer (undoGroupTimer, 200);
    startTimer (resizableTimer, 10);
    startTimer (startupCommandTimer, 1000);

    addAndMakeVisible (background);
    background.toBack();
    resizePanel();

    qx::delayed::call (*this, mainPanelDelayMs, [this] { buildMainPanel(); });
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    // Stopped before anything is destroyed, because the callbacks reach into the panel, the
    // message window and presetOperations. A timer added to timerCallback belongs in this list
    // too.
    for (int id : { undoGroupTimer, saveSizeTimer, refreshPanelsTimer, clearHistoryTimer, startupCommandTimer, undoButtonsTimer,
                    resizableTimer, showBlurTimer })
        stopTimer (id);
    // The shadow goes before the message window it is attached to, and presetOperations before the
    // dialogs object it was built on.
    dropShadow.reset();
    presetOperations.reset();
    if (auto* native = dynamic_cast<QxNativeFileDialogs*> (dialogs.get()))
        native->messageHandler = nullptr;
    messageWindow.reset();
    mainPanel.reset();
}

void AudioPluginAudioProcessorEditor::buildMainPanel()
{
    mainPanel = std::make_unique<Plugin_MainPanel> (processor.apvts, masterData, stateTree, undoManager, presetNameValue, levIn, levOut);
    addAndMakeVisible (*mainPanel);
    background.setFrontLayer (mainPanel.get());
    // The window already has its size, so no resize will come by itself; this call gives the new
    // panel its bounds and scale.
    resizePanel();
    // Building the panels may have left undo steps: clear them once they are done.
    startTimer (clearHistoryTimer, 10);
}

void AudioPluginAudioProcessorEditor::setDialogs (std::unique_ptr<QxFileDialogs> newDialogs)
{
    // Order matters: presetOperations was built on the old dialogs object, so it is destroyed
    // before that object is replaced and rebuilt at the end on the new one.
    presetOperations.reset();
    dialogs = std::move (newDialogs);
    if (auto* native = dynamic_cast<QxNativeFileDialogs*> (dialogs.get()))
    {
        // The handler can be called after the editor has gone, so it holds a weak pointer and then
        // does nothing. Other kinds of dialogs get no handler.
        native->messageHandler = [safeThis = juce::Component::SafePointer<AudioPluginAudioProcessorEditor> (this)] (
                                     const juce::String& text, const juce::String& secondText) {
            if (safeThis != nullptr)
                safeThis->showMessageWindow (text, secondText, false);
        };
    }
    presetOperations = std::make_unique<QxPresetOperations> (processor, *this, *dialogs);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background layer covers the window: the black shows only where it does not (all of it
    // before the first layout, a part of a pixel at the right and bottom edges after).
    if (background.isVisible() && background.getAlpha() >= 1.0f && background.isOpaque())
    {
        // The edges are rounded inwards, so only pixels covered completely are left out of the
        // fill. With a right edge at 500.4, x2 is 500 and pixel column 500 is still painted black.
        const auto covered = getLocalArea (&background, background.getLocalBounds().toFloat());
        const int x1 = (int) std::ceil (covered.getX()), y1 = (int) std::ceil (covered.getY());
        const int x2 = (int) std::floor (covered.getRight()), y2 = (int) std::floor (covered.getBottom());
        if (x2 > x1 && y2 > y1)
            g.excludeClipRegion ({ x1, y1, x2 - x1, y2 - y1 });
    }
    g.fillAll (juce::Colour (0xff000000));
}

void AudioPluginAudioProcessorEditor::resized()
{
    resizePanel();
}

void AudioPluginAudioProcessorEditor::resizePanel()
{
    int w = getWidth();
    const int h = getHeight();

    // A window taller than the monitor that shows it is shrunk to leave 32 px free. An editor
    // that is on no screen (no peer, or no display at all) has no monitor to fit.
    if (h > 0 && getPeer() != nullptr)
    {
        // The user area is compared, so space taken by a task bar or dock does not count as
        // available.
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        {
            const int monitorHeight = display->userArea.getHeight();
            if (h + 32 > monitorHeight && monitorHeight > 32)
            {
                // The factor equals (monitorHeight - 32) / h. For a 1600 x 1100 window on a 1040
                // px high area it is about 0.916, giving 1466 x 1008. The nested call then finds
                // 1008 + 32 not greater than 1040 and goes on to the layout, so the recursion
                // ends. Requiring more than 32 px of monitor keeps the factor positive.
                const float f = 1.0f - (float) (h - monitorHeight + 32) / (float) h;
                w = juce::roundToInt ((float) w * f);
                setSize (w, juce::roundToInt ((float) h * f));
                return; // setSize laid everything out again
            }
        }
    }

    // The scale follows the width alone; the height is expected to match through the fixed aspect
    // ratio. The lower bound of 10 keeps the divisor away from zero.
    curScale = (float) w / (float) juce::jmax (baseWidth, 10);

    // The layers are laid out at the base size and drawn scaled; the background and the blur
    // layer from the start, so the window shows its frame before the main panel exists.
    const auto transform = juce::AffineTransform::scale (curScale);
    for (juce::Component* layer : { (juce::Component*) &background, (juce::Component*) mainPanel.get(), (juce::Component*) &blurLayer })
    {
        if (layer == nullptr)
            continue;
        // The bounds are the same at every window size, so children can lay themselves out in base
        // coordinates and the transform does the rest.
        layer->setBounds (0, 0, baseWidth, baseHeight);
        layer->setTransform (transform);
    }

    // Each resize restarts the countdown, so dragging the window edge stores the size once, 200 ms
    // after the last change, instead of at every step.
    startTimer (saveSizeTimer, 200);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case undoGroupTimer:
            // Edits between two ticks form one undo step. While a mouse button is held no boundary
            // is set, so a whole drag is undone at once. Calling this when nothing was edited adds
            // no empty step, since JUCE opens the transaction with the next action.
            if (! (isMouseButtonHeld && isMouseButtonHeld()))
                undoManager.beginNewTransaction();
            break;

        case saveSizeTimer:
        {
            // Stopping first turns the repeating timer into a single delayed call; the other
            // one-shot cases do the same.
            stopTimer (saveSizeTimer);
            if (processor.windowWidth != getWidth())
            {
                processor.windowWidth = getWidth();
                processor.windowHeight = getHeight();
            }
            const float scale = (float) juce::jmax (getWidth(), 1) / (float) juce::jmax (baseWidth, 1);
            if (! qx::approxEqual (scale, processor.windowScale))
                processor.windowScale = scale;
            processor.updateAndSaveSettingFile();
            break;
        }

        case refreshPanelsTimer:
            stopTimer (refreshPanelsTimer);
            refreshPanelsFromState();
            break;

        case startupCommandTimer:
            stopTimer (startupCommandTimer);
            handleCommandMessage (1004); // directly, not through the message queue
            break;

        case undoButtonsTimer:
            updateUndoRedoButtons();
            break;

        case clearHistoryTimer:
            // Clearing the history while a step is being undone or redone would remove actions
            // still in use, so the timer is left running until that is over.
            if (undoManager.isPerformingUndoRedo())
                break; // try again on the next tick
            stopTimer (clearHistoryTimer);
            undoManager.clearUndoHistory();
            break;

        case resizableTimer:
            stopTimer (resizableTimer);
            // The window opens at its stored size before any limits exist. They are applied to the
            // current bounds here, and the fixed ratio is set last, so it does not take part in
            // that adjustment.
            setResizable (true, true);
            setResizeLimits ((int) ((float) baseWidth * minSizeFactor), (int) ((float) baseHeight * minSizeFactor),
                             (int) ((float) baseWidth * maxSizeFactor), (int) ((float) baseHeight * maxSizeFactor));
            setBoundsConstrained (getBounds());
            if (auto* c = getConstrainer())
                c->setFixedAspectRatio ((double) aspectRatio);
            break;

        case showBlurTimer:
            stopTimer (showBlurTimer);
            // Only under an open message window: one closed meanwhile leaves nothing to cover.
            if (messageWindow == nullptr)
                break;
            // The layer joins the window only now, after the picture was taken. The message window
            // is always on top, so JUCE inserts this layer beneath it.
            blurLayer.image = blurImage;
            blurLayer.scale = (double) processor.windowScale;
            blurLayer.setVisible (true);
            addChildComponent (blurLayer);
            break;

        default:
            break;
    }
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void AudioPluginAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Hosts hand over absolute paths; anything else names no file.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;
    // Only the first dropped file counts, and the extension comparison is case sensitive. Other
    // files are ignored without a message.
    const juce::File first (files[0]);
    if (first.getFileExtension() == presetExt)
        loadPresetWithFile (first);
}

// The value is the source's text with "MA" removed, so "MA3" becomes "3". "-1" means that no
// source is indicated, as set in the constructor.
void AudioPluginAudioProcessorEditor::handleModAssignIndicator (juce::String sourceDescription, bool active)
{
    if (! active || sourceDescription.isEmpty())
        dragIndicatorValue = "-1";
    else
        dragIndicatorValue = sourceDescription.replace ("MA", "");
}

//==============================================================================
void AudioPluginAudioProcessorEditor::savePreset (int mode) { presetOperations->savePreset (mode); }
// The result is dropped here. menuItemSelected needs to know whether a preset was loaded, so it
// calls presetOperations itself.
void AudioPluginAudioProcessorEditor::loadMyPreset (int id) { presetOperations->loadMyPreset (id); }
void AudioPluginAudioProcessorEditor::loadPresetWithFile (juce::File file) { presetOperations->loadPresetWithFile (file); }
void AudioPluginAudioProcessorEditor::presetArrow (int direction) { presetOperations->presetArrow (direction); }
void AudioPluginAudioProcessorEditor::openPresetFolderNotFoundWndw() { presetOperations->openPresetFolderNotFoundWndw(); }

//==============================================================================
void AudioPluginAudioProcessorEditor::showMessageWindow (const juce::String& text, const juce::String& secondText, bool withShadow)
{
    // Only one message window exists at a time. Closing the old one also takes its blur layer out
    // of the window, so the new snapshot does not contain the previous blur.
    closeMessageWindow();
    messageWindow = std::make_unique<QxMessageWindow> (text, secondText, 0.15f, messageColours[0], messageColours[1], messageColours[2],
                                                       messageColours[3], messageColours[4], messageColours[5]);
    messageWindow->setAlwaysOnTop (true);
    addAndMakeVisible (*messageWindow);

    createBlurImg();

    const int w = getWidth(), h = getHeight();
    // The window is 700 x 280 at scale 1, placed around the centre: in a 1000 x 700 editor it
    // starts at 150, 210. Scaling about that same centre keeps it in the middle at any factor.
    messageWindow->setBounds (w / 2 - 350, h / 2 - 140, 700, 280);
    // An unusable stored factor, zero, negative or not finite, would make the message invisible or
    // break the transform, so the current layout scale replaces it.
    const float s = std::isfinite (processor.windowScale) && processor.windowScale > 0.0f ? processor.windowScale : curScale;
    messageWindow->setTransform (juce::AffineTransform::scale (s, s, (float) (w / 2), (float) (h / 2)));

    // The blur appears 100 ms after the message. Closing the message earlier stops this timer.
    startTimer (showBlurTimer, 100);

    dropShadow.reset();
    if (withShadow)
    {
        // The shadow's radius grows with the editor height and is kept at 1 or more, as JUCE
        // expects a positive radius.
        dropShadow = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colour (0xff050505), juce::jmax ((int) (0.7f * (float) h), 1), {}));
        dropShadow->setOwner (messageWindow.get());
    }
}

// Can be called with no message open. The pending blur is stopped first, then the shadow is
// released while its owner still exists, and the window goes last.
void AudioPluginAudioProcessorEditor::closeMessageWindow()
{
    stopTimer (showBlurTimer);
    dropShadow.reset();
    if (messageWindow != nullptr)
    {
        removeChildComponent (messageWindow.get());
        messageWindow->setVisible (false);
        messageWindow->setEnabled (false);
        messageWindow.reset();
    }
    // The layer is a child only if the blur timer fired before the message was closed.
    if (blurLayer.getParentComponent() == this)
        removeChildComponent (&blurLayer);
}

void AudioPluginAudioProcessorEditor::createBlurImg()
{
    // An editor without an area cannot be drawn into an image; the old picture is dropped so that
    // it cannot turn up behind a later message.
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        blurImage = {};
        return;
    }
    blurImage = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    if (blurImage.isValid())
        qx::stackBlur (blurImage);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // 1000 rebuilds the panels from the state. 1004 starts the polling of the undo buttons and is
    // sent by the startup timer about a second after opening.
    switch (commandId)
    {
        case 1000:
            rebuildFromState();
            break;
        case 1004:
            startTimer (undoButtonsTimer, undoButtonsIntervalMs);
            break;
        default:
            break;
    }
}

std::vector<int> AudioPluginAudioProcessorEditor::modRackIds (const juce::String& orderText)
{
    // The text comes from a state, which is outside input: a repeated id would build two panels
    // for one unit, and a token that is no number reads as 0.
    std::vector<int> ids;
    // The order of first appearance is kept, as it is the order of the rack: parsed ids 3, 0, 3, 1
    // give 3, 1.
    for (int id : qx::order::parse (orderText, qx::order::modPrefixLength))
        if (id > 0 && std::find (ids.begin(), ids.end(), id) == ids.end())
            ids.push_back (id);
    return ids;
}

// The thorough counterpart of refreshPanelsFromState, for a state that was replaced as a whole:
// panels are told that the preset changed, and the focused lane is selected again.
void AudioPluginAudioProcessorEditor::rebuildFromState()
{
    if (mainPanel == nullptr)
        return; // the panels read the state themselves when they are built

    const auto orderProperty = qx::order::modOrderProperty();
    // The default is written without an undo manager, so filling in the missing property does not
    // become an undo step.
    if (! stateTree.hasProperty (orderProperty))
        stateTree.setProperty (orderProperty, "MOD:", nullptr);

    // The modulation rack, rebuilt from scratch in the order of its ids, then bound again.
    auto& section = mainPanel->modMainPanel;
    auto& rack = section.content;
    rack.recallModuleState (true);
    // Called directly because the section's own size has not changed, so JUCE would not lay out
    // the newly built panels by itself.
    section.resized();
    for (auto& panel : rack.modPanels)
        if (panel != nullptr)
            panel->presetChanged();

    // The lanes: collapsed lists, then the racks, then the focused lane once more.
    auto& effects = mainPanel->fxMainPanel;
    for (auto& view : effects.unFocusViews)
        view.list.updateOrderComp();
    for (auto& lane : effects.bandMainPanels)
        lane.presetChanged();
    // Passing the current index back in looks redundant, but it runs the focusing code again, now
    // against the lanes updated above.
    effects.setCurFocusedBandIdx (effects.getCurFocusedBandIdx());

    mainPanel->routingPanel.analyzPanel.updateHandlesFromParameters();

    if (auto* curveEditor = mainPanel->routingPanel.getShaperAdvPanel())
        curveEditor->editPanel.loadStateFromVt();
}

// The lighter update after an undo or redo, run by refreshPanelsTimer. Racks are recalled first,
// so that the notification goes to the panels that exist after the step. A slot in modPanels may
// be empty, while each entry of unitPanels must hold a panel.
void AudioPluginAudioProcessorEditor::refreshPanelsFromState()
{
    if (mainPanel == nullptr)
        return;

    auto& effects = mainPanel->fxMainPanel;
    for (auto& view : effects.unFocusViews)
        view.list.updateOrderComp();
    for (auto& lane : effects.bandMainPanels)
    {
        lane.content.recallModuleState();
        for (auto& unit : lane.content.unitPanels)
            unit->undoRedoTrigged();
    }

    auto& rack = mainPanel->modMainPanel.content;
    rack.recallModuleState (false);
    for (auto& panel : rack.modPanels)
        if (panel != nullptr)
            panel->undoRedoTrigged();

    mainPanel->routingPanel.analyzPanel.updateHandlesFromParameters();

    // The curve editor may not exist, in which case there is nothing to reload.
    if (auto* curveEditor = mainPanel->routingPanel.getShaperAdvPanel())
        curveEditor->editPanel.loadStateFromVt();
}

// Runs on a repeating timer, so the buttons follow the history whatever changed it, including the
// clearing done after a preset is loaded.
void AudioPluginAudioProcessorEditor::updateUndoRedoButtons()
{
    if (mainPanel == nullptr)
        return;
    // The framework changes a button's enablement, and repaints it, only when its own flag
    // differs from the one asked for.
    auto& bar = mainPanel->menuPanel;
    bar.undoButton.setEnabled (undoManager.canUndo());
    bar.redoButton.setEnabled (undoManager.canRedo());
}

//==============================================================================
juce::PopupMenu AudioPluginAudioProcessorEditor::createMainMenu()
{
    juce::PopupMenu menu, resize;
    menu.addItem (setPresetFolderId, "Set Preset Folder Location", true, false);
    menu.addItem (openPresetFolderId, "Open Preset Folder", true, false);
    menu.addSeparator();
    // The captions must agree with scaleOfResizeItem, which computes the factor separately: the
    // fourth item reads 80% and its id yields 0.8.
    for (int id = firstResizeId; id <= lastResizeId; ++id)
        resize.addItem (id, juce::String (50 + 10 * (id - firstResizeId)) + "%", true, false);
    menu.addSubMenu ("Resize", resize, true);
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size", true, false);
    menu.addSeparator();
    menu.addItem (visitHomeId, "Visit QX-Plugins", true, false);
    menu.addItem (manualPageId, "Go to Manual Page", true, false);
    menu.addItem (bugReportId, "Bug Report", true, false);
    menu.addSeparator();
    menu.addItem (aboutId, "About", true, false);
    return menu;
}

void AudioPluginAudioProcessorEditor::openMainMenu (juce::Button& button)
{
    button.setState (juce::Button::buttonNormal);
    openMyPluginMenu (button.getScreenBounds(), &button, createMainMenu(), nullptr);
}

juce::String AudioPluginAudioProcessorEditor::aboutText()
{
    return "QX-ZELMAR free " + Plugin_MainPanel::versionText() + " by QX-Plugins" + "\n " + "\nVST is a trademark of Steinberg Media Technologies GmbH"
           + "\nAudio Units is a trademark of Apple Inc";
}

// Expects an id from firstResizeId to lastResizeId; the caller checks the range. Each item adds a
// tenth to 0.5.
float AudioPluginAudioProcessorEditor::scaleOfResizeItem (int id) noexcept
{
    return 0.5f + 0.1f * (float) (id - firstResizeId);
}

// Takes the results of both the preset and the main menu, plus the save ids sent by MenuPanel, and
// separates them by range. Ids below firstMainMenuId are treated as presets, so a new command
// needs an id at or above it. Zero, the result of a dismissed menu, is ignored.
void AudioPluginAudioProcessorEditor::menuItemSelected (int id)
{
    if (id <= 0)
        return;
    if (id < firstMainMenuId)
    {
        // A preset of the preset menu; the history goes once no undo or redo runs. An id that
        // names no preset loads nothing and leaves the history alone.
        if (presetOperations->loadMyPreset (id))
            startTimer (clearHistoryTimer, 50);
        return;
    }
    if (id >= firstResizeId && id <= lastResizeId)
    {
        resizeToScale (scaleOfResizeItem (id));
        return;
    }

    switch (id)
    {
        // Mode 0 saves over the current preset and mode 1 saves as a new one.
        case overwritePresetId: savePreset (0); break;
        case saveAsNewPresetId: savePreset (1); break;
        case setPresetFolderId: processor.selectPresetFolderLocation (*dialogs); break;
        case openPresetFolderId: openPresetFolder(); break;
        case visitHomeId: launcher (linkHome.getAddress()); break;
        case manualPageId: launcher (linkManual.getAddress()); break;
        case bugReportId: launcher (linkContact.getAddress()); break;
        case aboutId: showMessageWindow (aboutText(), {}, true); break;
        // Only the size is set here; the new scale reaches the settings through the delayed save
        // that the resize starts.
        case resetWindowSizeId: setSize (baseWidth, baseHeight); break;
        default: break;
    }
}

// An empty or relative path, a missing folder, or a path naming a file all end in the not-found
// message.
void AudioPluginAudioProcessorEditor::openPresetFolder()
{
    const auto path = processor.presetFolderValue.toString();
    // Only an existing folder is handed on, whole, as one argument: never through a shell.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        launcher (juce::File (path).getFullPathName());
    else
        openPresetFolderNotFoundWndw();
}

void AudioPluginAudioProcessorEditor::resizeToScale (float scale)
{
    setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));
    // Stores the requested factor at once if it differs. The resize also starts the delayed save,
    // which later replaces the factor with the one measured from the real width, for instance when
    // the window was shrunk to fit the monitor.
    if (! qx::approxEqual (processor.windowScale, scale))
    {
        processor.windowScale = scale;
        processor.updateAndSaveSettingFile();
    }
}
