/*
 * Shows the vowel the unit is playing as a large letter beside the vowel knob, above a mode
 * selector and a knob row. A check timer starts and stops a poll timer; the poll turns the
 * published value into an index, and updateVowelDisp redraws the letter when that index changes.
 * shownVowel holds the index on display, with -1 meaning that the next poll must draw. letterArea,
 * set by resized, is where the letter is fitted, so both the poll and a new layout end in
 * updateVowelDisp.
 */
#include "FX_FormantPnl.h"

#include <cmath>

#include "FilterPanelKit.h"
#include "core/MasterData.h"
#include "gui/effects/GlitchKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"

using namespace qx::dist;

FX_FormantPnl::FX_FormantPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      vowelKnob (md, um, "Vowel", 0),
      knobs (md, um,
             { { 'd', "Smooth", 0.5f, "Sets the smoothness of the vowel change.", false, percentText },
               { 'e', "Gain", 0.5f, "Sets the output gain.", true, qx::filt::formantGainText },
               { 'f', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } })
{
    presetExt = ".fxvwl";
    pnlW = panelWidth;
    setUpBase (*this);

    // The box is an outline only: a transparent fill with a 1 pixel stroke.
    vowelBox.setFill (juce::Colours::transparentBlack);
    vowelBox.setStrokeFill (colorTheme->colours[7]);
    vowelBox.setStrokeType (juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    vowelReadout.setFill (juce::Colour (captionColour));
    for (auto* d : { &vowelBox, &vowelReadout })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    addAndMakeVisible (modeSelector);
    addAndMakeVisible (vowelKnob);
    knobs.addTo (*this);

    startTimer (checkTimerId, checkIntervalMs);
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_FormantPnl::~FX_FormantPnl() { stopTimer (pollTimerId), stopTimer (checkTimerId); }

std::unique_ptr<FX_UnitPanelBase> FX_FormantPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                       MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_FormantPnl> (unitId, row.title, std::move (unitTree), um, md);
}

// The argument is ignored; the controls are bound to the panel's own unitTree.
void FX_FormantPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);

    // A step of 0.25 gives the knob five positions, 0, 0.25, 0.5, 0.75 and 1, as many as the vowel
    // indices 0 to 4 that clampVowel lets through.
    vowelKnob.setAttaches (tree, undoManager, "c", 0.0f, juce::NormalisableRange<double> (0.0, 1.0, 0.25), false);
    vowelKnob.knob.setTooltip ("Sets the vowel.");
    vowelKnob.knob.textFromValueFunction = [] (double v) { return qx::filt::vowelText (v); };
    // The text function does not refresh the text by itself.
    vowelKnob.knob.updateText();
    vowelKnob.dispKey = displayKey ('c');

    knobs.attach (*this, tree);
    // Brings visibility and enablement in line with the power button once that is attached,
    // without waiting for the delayed call.
    pwrStateChanged();
}

void FX_FormantPnl::initialize()
{
    powerOnUnfolded (*this);
    qx::glitch::resetKnob (vowelKnob, unitTree, undoManager);
    knobs.initialize (unitTree, undoManager);
    // The selector is reset through its slider with a synchronous notification, so its listeners
    // have run when initialize returns.
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_FormantPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    for (auto& a : vowelKnob.asgmKnobs)
        a->checkMacroAssignState (used);
    knobs.checkMacroAssignState (used);
}

// The selector and the letter disappear while the unit is off, whereas the knobs stay in view
// disabled.
void FX_FormantPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    modeSelector.setVisible (on);
    vowelReadout.setVisible (on);
    vowelKnob.setEnabled (on);
    knobs.setEnabled (on);
}

int FX_FormantPnl::clampVowel (float published) noexcept
{
    // Must come before the cast: converting NaN or an infinity to int is undefined.
    if (! std::isfinite (published))
        return 0;
    // Limits first, then cuts the fraction: 2.9 gives 2, 7 gives 4 and -1 gives 0. The result can
    // be used as a vowel index, and it never equals the -1 that marks nothing shown.
    return (int) juce::jlimit (0.0f, 4.0f, published);
}

void FX_FormantPnl::timerCallback (int timerId)
{
    if (timerId == checkTimerId)
    {
        if (mayShowLiveData (*this) && ! isFolded()) // the host shows the top level
        {
            if (! isTimerRunning (pollTimerId))
                startTimer (pollTimerId, pollIntervalMs);
        }
        else
        {
            stopTimer (pollTimerId);
            // Since clampVowel returns 0 to 4, -1 differs from any reading, so the letter is drawn
            // again when the panel comes back, even if the vowel is the same.
            shownVowel = -1; // the next poll redraws
        }
        return;
    }

    if (timerId == pollTimerId)
    {
        const int index = clampVowel (masterData.dispVals.get (unitId * 100 + vowelKey));
        // Fitting text to a path is left out on polls that find the same vowel.
        if (index != shownVowel)
        {
            shownVowel = index;
            updateVowelDisp();
        }
    }
}

void FX_FormantPnl::updateVowelDisp()
{
    // Nothing has been read yet, or the check has reset the index; the previous path stays until a
    // poll supplies one.
    if (shownVowel < 0)
        return;
    qx::caption::Style style;
    style.weight = qx::FontWeight::medium;
    style.pointHeight = 32.0f;
    style.justification = juce::Justification::centred;
    style.minHorizontalScale = 0.9f;
    vowelReadout.setPath (qx::caption::fitted (qx::filt::vowelName (shownVowel), letterArea, style));
    ++rebuilds;
}

void FX_FormantPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const qx::filt::FilterLayout lay (contentArea, theme.layout14, theme.layout15);
    const float r = theme.layout17;
    // The knob's square is 67 wide at most; a narrower panel gives it the whole width and leaves
    // the letter field none.
    const int S = juce::jmin (lay.W, 67);

    juce::Path box;
    // At the full 67 the outline is 64 wide and starts 1 pixel in, which leaves room for its
    // stroke inside the square.
    addRounded (box, juce::Rectangle<int> (lay.X + 1, lay.Y + 1, juce::jmax (S - 3, 0), juce::jmax (lay.D - 3, 0)).toFloat(), r, true, false, false, false);
    vowelBox.setPath (box);

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (lay.X + S, lay.Y, lay.W - S, lay.D).toFloat(), r, false, true, false, false);
    addRounded (deco, juce::Rectangle<int> (lay.X, lay.Y + lay.D + 1, lay.W, juce::jmax (lay.b - 1, 0)).toFloat(), r, false, false, true, true);
    decoPath.setPath (deco);

    // Kept as a member because polls redraw the letter between layouts.
    letterArea = juce::Rectangle<int> (lay.X + S + 1, lay.Y + 1, juce::jmax (lay.W - S - 2, 0), juce::jmax (lay.D - 2, 0)).toFloat();
    // The letter's path was fitted to the old area, and a poll would not redraw it while the vowel
    // stays the same.
    if (shownVowel >= 0)
        updateVowelDisp();

    // At the full 67 the knob is 56 wide, 5 pixels from the left of the square and 6 from its
    // right; 19 pixels stay free above it and 20 below. A low panel reduces its height to 0, not
    // below.
    vowelKnob.setBounds (lay.X + 5, lay.Y + 19, juce::jmax (S - 11, 0), juce::jmax (lay.D - 39, 0));
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, lay.X, lay.Y + lay.rest, lay.W, lay.k);
    modeSelector.setBounds (lay.X + 1, lay.Y + lay.D + 2, juce::jmax (lay.W - 2, 0), juce::jmax (lay.b - 3, 0));
}
