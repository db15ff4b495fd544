#include "PluginEditor.h"

#include <cmath>

#include "QxStackBlur.h"
#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxMath.h"

namespace
{
constexpr float minOpeningScale = 0.4f, maxOpeningScale = 4.0f, defaultScale = 0.6f;
constexpr float minSizeFactor = 0.45f, maxSizeFactor = 4.0f;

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
    isMouseButtonHeld = anyMouseButtonHeld;
    blurLayer.setVisible (false);

    // The menu windows paint their own background; toolbars and scroll bars in the house colours.
    auto& look = lookAndFeel.getObject();
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));
    look.setColour (juce::Toolbar::backgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::Toolbar::buttonMouseOverBackgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff505050));

    refreshValue.referTo (refresh);
    dragStateValue.referTo (dragState);
    rackListValue.referTo (rackList);
    presetNameValue.referTo (presetName);
    dragIndicatorValue = "-1";

    setDialogs (std::make_unique<QxNativeFileDialogs>());

    const auto size = openingSize (processor.windowScale);
    setSize (size.x, size.y);

    startTimer (undoGroupTimer, 200);
    startTimer (resizableTimer, 10);

    addAndMakeVisible (background);
    background.toBack();
    resizePanel();

    qx::delayed::call (*this, mainPanelDelayMs, [this] { buildMainPanel(); });
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    for (int id : { undoGroupTimer, saveSizeTimer, refreshPanelsTimer, clearHistoryTimer, startupCommandTimer, undoButtonsTimer,
                    resizableTimer, showBlurTimer })
        stopTimer (id);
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
    resizePanel();
    // Building the panels may have left undo steps: clear them once they are done.
    startTimer (clearHistoryTimer, 10);
}

void AudioPluginAudioProcessorEditor::setDialogs (std::unique_ptr<QxFileDialogs> newDialogs)
{
    presetOperations.reset();
    dialogs = std::move (newDialogs);
    if (auto* native = dynamic_cast<QxNativeFileDialogs*> (dialogs.get()))
    {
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
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        {
            const int monitorHeight = display->userArea.getHeight();
            if (h + 32 > monitorHeight && monitorHeight > 32)
            {
                const float f = 1.0f - (float) (h - monitorHeight + 32) / (float) h;
                w = juce::roundToInt ((float) w * f);
                setSize (w, juce::roundToInt ((float) h * f));
                return; // setSize laid everything out again
            }
        }
    }

    curScale = (float) w / (float) juce::jmax (baseWidth, 10);

    // The layers are laid out at the base size and drawn scaled; the background and the blur
    // layer from the start, so the window shows its frame before the main panel exists.
    const auto transform = juce::AffineTransform::scale (curScale);
    for (juce::Component* layer : { (juce::Component*) &background, (juce::Component*) mainPanel.get(), (juce::Component*) &blurLayer })
    {
        if (layer == nullptr)
            continue;
        layer->setBounds (0, 0, baseWidth, baseHeight);
        layer->setTransform (transform);
    }

    startTimer (saveSizeTimer, 200);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case undoGroupTimer:
            if (! (isMouseButtonHeld && isMouseButtonHeld()))
                undoManager.beginNewTransaction();
            break;

        case saveSizeTimer:
        {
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

        case clearHistoryTimer:
            if (undoManager.isPerformingUndoRedo())
                break; // try again on the next tick
            stopTimer (clearHistoryTimer);
            undoManager.clearUndoHistory();
            break;

        case resizableTimer:
            stopTimer (resizableTimer);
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
    const juce::File first (files[0]);
    if (first.getFileExtension() == presetExt)
        loadPresetWithFile (first);
}

void AudioPluginAudioProcessorEditor::handleModAssignIndicator (juce::String sourceDescription, bool active)
{
    if (! active || sourceDescription.isEmpty())
        dragIndicatorValue = "-1";
    else
        dragIndicatorValue = sourceDescription.replace ("MA", "");
}

//==============================================================================
void AudioPluginAudioProcessorEditor::savePreset (int mode) { presetOperations->savePreset (mode); }
void AudioPluginAudioProcessorEditor::loadMyPreset (int id) { presetOperations->loadMyPreset (id); }
void AudioPluginAudioProcessorEditor::loadPresetWithFile (juce::File file) { presetOperations->loadPresetWithFile (file); }
void AudioPluginAudioProcessorEditor::presetArrow (int direction) { presetOperations->presetArrow (direction); }
void AudioPluginAudioProcessorEditor::openPresetFolderNotFoundWndw() { presetOperations->openPresetFolderNotFoundWndw(); }

//==============================================================================
void AudioPluginAudioProcessorEditor::showMessageWindow (const juce::String& text, const juce::String& secondText, bool withShadow)
{
    closeMessageWindow();
    messageWindow = std::make_unique<QxMessageWindow> (text, secondText, 0.15f, messageColours[0], messageColours[1], messageColours[2],
                                                       messageColours[3], messageColours[4], messageColours[5]);
    messageWindow->setAlwaysOnTop (true);
    addAndMakeVisible (*messageWindow);

    createBlurImg();

    const int w = getWidth(), h = getHeight();
    messageWindow->setBounds (w / 2 - 350, h / 2 - 140, 700, 280);
    const float s = std::isfinite (processor.windowScale) && processor.windowScale > 0.0f ? processor.windowScale : curScale;
    messageWindow->setTransform (juce::AffineTransform::scale (s, s, (float) (w / 2), (float) (h / 2)));

    startTimer (showBlurTimer, 100);

    dropShadow.reset();
    if (withShadow)
    {
        dropShadow = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colour (0xff050505), juce::jmax ((int) (0.7f * (float) h), 1), {}));
        dropShadow->setOwner (messageWindow.get());
    }
}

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
    if (blurLayer.getParentComponent() == this)
        removeChildComponent (&blurLayer);
}

void AudioPluginAudioProcessorEditor::createBlurImg()
{
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        blurImage = {};
        return;
    }
    blurImage = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    if (blurImage.isValid())
        qx::stackBlur (blurImage);
}
