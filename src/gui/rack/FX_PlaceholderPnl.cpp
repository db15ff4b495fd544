/*
 * Shows a unit as a rounded frame with its name and a thin level meter that follows one display
 * value. The constructor picks that value's key, resized builds the shapes, and the animator calls
 * refreshMeter, which reshapes the bar when the level changes. The fold state and the power button
 * together decide what is visible. A negative meterKey means that the unit has no meter, and the
 * animator is then not started.
 */
#include "FX_PlaceholderPnl.h"

#include <cmath>

#include "FxNameData.h"
#include "QxCaption.h"
#include "core/MasterData.h"

FX_PlaceholderPnl::FX_PlaceholderPnl (const FxPanelRow& r, int id, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                      AudioBufferQueue<float>* queue)
    : FX_UnitPanelBase (id, r.title, tree, um, md), row (r), scopeQueue (queue),
      meterAnimator (*this, [this] (double) { return refreshMeter(); }, 30)
{
    presetExt = row.presetExt;
    pnlW = row.width;

    const auto& c = colorTheme->colours;
    decoPath.setFill (c[7]);
    namePath.setFill (juce::Colour (nameColour));
    meterTrack.setFill (c[6]);
    meterBar.setFill (c[9]);
    // The shapes lie over the panel, so they let mouse clicks through to it.
    for (juce::Component* d : std::initializer_list<juce::Component*> { &decoPath, &namePath, &meterTrack, &meterBar })
    {
        addAndMakeVisible (*d);
        d->setInterceptsMouseClicks (false, false);
    }

    // The first modulatable setting in the engine's order (a trigger first).
    const auto& table = getUnitSettings().table();
    // The loop ends at the first row with modulation index 0; if there is none, meterKey stays
    // negative.
    for (int i = 0; i < table.size && meterKey < 0; ++i)
        if (getUnitSettings().modulationIndex (table.rows[i].letter) == 0)
            meterKey = displayKey (table.rows[i].letter);
}

// The animator's callback uses this panel's members, so it is stopped before they are destroyed.
FX_PlaceholderPnl::~FX_PlaceholderPnl() { meterAnimator.stop(); }

void FX_PlaceholderPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    // Brings the name's opacity and the bar's visibility in line with the button once it is
    // attached.
    pwrStateChanged();
    if (meterKey >= 0 && ! isFolded())
        meterAnimator.start();
}

void FX_PlaceholderPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
}

void FX_PlaceholderPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    namePath.setAlpha (on ? 1.0f : 0.4f);
    meterBar.setVisible (on && ! isFolded());
}

void FX_PlaceholderPnl::visibilityChanged()
{
    if (isVisible() && meterKey >= 0 && ! isFolded())
        meterAnimator.start();
}

void FX_PlaceholderPnl::resized()
{
    resizedGlobalItems();
    const bool folded = isFolded();
    for (auto* d : { &decoPath, &namePath, &meterTrack })
        d->setVisible (! folded);
    meterBar.setVisible (! folded && titleBar.powerButton.getToggleState());
    // A folded panel builds no shapes; the layout after unfolding rebuilds them and starts the
    // animator again.
    if (folded)
    {
        meterAnimator.stop();
        return;
    }

    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const auto frame = contentArea.reduced (m).toFloat();
    juce::Path deco;
    if (! frame.isEmpty())
        deco.addRoundedRectangle (frame, theme.layout17);
    decoPath.setPath (deco);

    juce::SharedResourcePointer<FxNameData> names;
    const auto& name = names->nameOf (getType());
    const auto nameBox = frame.withSizeKeepingCentre (juce::jmax (0.0f, frame.getWidth() - 8.0f), 36.0f);
    qx::caption::Style style;
    style.weight = qx::FontWeight::medium;
    style.pointHeight = qx::caption::heightToFit (name, style.weight, nameBox.getWidth(), 13.0f, 8.0f);
    style.maxLines = 2;
    qx::caption::setFitted (namePath, name, nameBox, style);

    // The meter is inset 8 pixels on each side, so a frame 100 wide gives a track of 84.
    // shapeMeter reads this area, so it must be set first.
    meterArea = { frame.getX() + 8.0f, frame.getBottom() - 12.0f, juce::jmax (0.0f, frame.getWidth() - 16.0f), 3.0f };
    juce::Path track;
    // Without a key, width or enough height the track stays empty, which also tells shapeMeter to
    // draw no bar.
    if (meterKey >= 0 && meterArea.getWidth() > 0.0f && frame.getHeight() > 24.0f)
        track.addRoundedRectangle (meterArea, 1.5f);
    meterTrack.setPath (track);
    shapeMeter();

    if (meterKey >= 0)
        meterAnimator.start();
}

bool FX_PlaceholderPnl::refreshMeter()
{
    if (isFolded() || meterKey < 0)
        return false;
    const float v = masterData.dispVals.get (meterKey); // reading never adds a key
    // The sign is dropped and the size capped: -0.4 gives 0.4, 1.7 gives 1, and NaN or infinity
    // gives 0.
    const float level = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, std::abs (v)) : 0.0f;
    if (level != meterLevel)
    {
        meterLevel = level;
        shapeMeter();
    }
    return true;
}

void FX_PlaceholderPnl::shapeMeter()
{
    meterScratch.clear();
    // At level 0 the path stays empty and still replaces the old one, so the bar disappears. At
    // level 0.5 a track of 84 gives a bar of 42.
    if (! meterTrack.getPath().isEmpty() && meterLevel > 0.0f)
        meterScratch.addRoundedRectangle (meterArea.withWidth (meterArea.getWidth() * meterLevel), 1.5f);
    meterBar.swapPath (meterScratch);
}
