/*
 * Builds the overdrive panel: three band boxes, a mode selector and a row of three knobs, all
 * bound to the unit's value tree. The constructor creates the children, setAttaches links them to
 * their keys, and resized stacks the areas from top to bottom, leaving the band columns to the
 * static toneLayout. Visibility and enablement follow the power button's toggle state, which
 * pwrStateChanged reads afresh each time.
 */
#include "FX_OdDistPnl.h"

#include <cmath>

#include "gui/rack/FxPanelKit.h"
#include "gui/window/PluginEditor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

using namespace qx::dist;

FX_OdDistPnl::FX_OdDistPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "Drive", 0.0f, "Sets the drive level.", false, amountText },
               { 'd', "Gain", 0.5f, "Sets the output gain.", true, gainText },
               { 'e', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } })
{
    presetExt = ".fxod";
    pnlW = panelWidth;
    setUpBase (*this);

    labelDrawable.setFill (juce::Colour (captionColour));
    labelDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelDrawable);
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    initBox (hiBox, "HI", "Adjusts the high gain.", *this, numboxLaf.getObject(), *colorTheme, true);
    initBox (midBox, "MID", "Adjusts the mid gain.", *this, numboxLaf.getObject(), *colorTheme, true);
    initBox (loBox, "LO", "Adjusts the low gain.", *this, numboxLaf.getObject(), *colorTheme, true);

    // The editor can be found only once this panel sits inside it, which is not yet so during
    // construction; hence the delay. If no editor is found by then, the pop-up setup is skipped
    // and not tried again.
    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        // The band boxes' pop-ups fade 2 s after the pointer stops over them.
        if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
            for (auto* s : { &hiBox, &midBox, &loBox })
                s->setPopupDisplayEnabled (true, true, editor, popupTimeoutMs);
    });
}

FX_OdDistPnl::~FX_OdDistPnl()
{
    for (auto* s : { &hiBox, &midBox, &loBox })
    {
        // Each box is unlinked from its parameter and look-and-feel while both still exist, since
        // the box must not refer to either afterwards.
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_OdDistPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_OdDistPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_OdDistPnl::setAttaches (juce::ValueTree&)
{
    // Binds the member tree and not the argument, as initialize also works on unitTree.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    // Keys run from high to low here, while the columns on screen run from low to high; resized
    // pairs them by name.
    attachBox (hiBox, tree, undoManager, 'f', 0.5f, toneText);
    attachBox (midBox, tree, undoManager, 'g', 0.5f, toneText);
    attachBox (loBox, tree, undoManager, 'h', 0.5f, toneText);
    pwrStateChanged();
}

void FX_OdDistPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // 0.5 is the middle of the bipolar range and equals the default given in setAttaches.
    for (auto* s : { &hiBox, &midBox, &loBox })
        s->setValue (0.5, juce::sendNotificationSync);
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_OdDistPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // The selector is hidden when the unit is off, whereas the boxes and knobs stay visible but
    // disabled.
    modeSelector.setVisible (on);
    labelDrawable.setVisible (on);
    for (auto* s : { &hiBox, &midBox, &loBox })
        s->setEnabled (on);
    knobs.setEnabled (on);
}

FX_OdDistPnl::ToneLayout FX_OdDistPnl::toneLayout (juce::Rectangle<float> a)
{
    const juce::Rectangle<float> L (a.getX() + 4.0f, a.getY() + 20.0f, juce::jmax (a.getWidth() - 8.0f, 0.0f), juce::jmax (a.getHeight() - 40.0f, 0.0f));
    // E / 2 is about a third of the width, so the three columns come out nearly equal. For an area
    // of 190 by 100 at the origin, L is 182 by 60 at (4, 20), E is about 121.3, each column about
    // 60.7 wide and the label height F is 18.
    const float E = 0.666666f * L.getWidth(), F = 0.3f * L.getHeight();
    const float xs[] = { L.getX(), L.getX() + L.getWidth() - E, L.getX() + L.getWidth() - E / 2.0f };
    const float ws[] = { L.getWidth() - E, E / 2.0f, E / 2.0f };
    auto even = [] (float f) { return (int) std::nearbyint (f); }; // halves to the even neighbour
    // The side padding is 7% of the rounded first column, truncated: 61 gives 4.27 and so 4. All
    // three boxes use it.
    const int pad = (int) (0.07f * (float) even (L.getWidth() - E));
    ToneLayout out;
    for (size_t i = 0; i < 3; ++i)
    {
        out.labels[i] = { xs[i], L.getY(), ws[i], F };
        // In the same example the first box lies at x = 4 + 4 = 8 and y = 38 + 7 = 45, with width
        // 61 - 8 = 53 and height 42 - 14 = 28. The maximum keeps tiny areas at size 0.
        out.boxes[i] = { even (xs[i]) + pad, even (L.getY() + F) + 7, juce::jmax (even (ws[i]) - 2 * pad, 0),
                         juce::jmax (even (L.getHeight() - F) - 14, 0) };
    }
    return out;
}

void FX_OdDistPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // The knob row is served first, then the 6 px gap, then the selector band, and D takes what
    // remains. With H = 150 and a row of 60: rest = 90, gap = 6, b = 23, D = 61. When the height
    // shrinks, D reaches 0 before the others give way.
    const int k = juce::jmin (H, theme.layout15), rest = H - k;
    const int gap = juce::jmin (rest, 6), b = juce::jmin (rest - gap, 23), D = rest - gap - b;

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (X, Y, W, D).toFloat(), theme.layout17, true, true, false, false);
    // Starting 1 px lower leaves a thin line between the tone area and the band; the selector is
    // then inset 1 px more.
    addRounded (deco, juce::Rectangle<int> (X, Y + D + 1, W, juce::jmax (b - 1, 0)).toFloat(), theme.layout17, false, false, true, true);
    decoPath.setPath (deco);

    labelArea = juce::Rectangle<int> (X + 1, Y + 1, juce::jmax (W - 2, 0), juce::jmax (D - 2, 0)).toFloat();
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, X, Y + rest, W, k);
    modeSelector.setBounds (X + 1, Y + D + 2, juce::jmax (W - 2, 0), juce::jmax (b - 3, 0));

    const auto tone = toneLayout (labelArea);
    static const char* const names[] = { "LO", "MID", "HI" };
    // The order must match both names and the columns of toneLayout, as one index serves all
    // three.
    juce::Slider* boxes[] = { &loBox, &midBox, &hiBox };
    juce::Path labels;
    for (size_t i = 0; i < 3; ++i)
    {
        labels.addPath (caption (names[i], tone.labels[i], 12.0f, juce::Justification::centredLeft));
        boxes[i]->setBounds (tone.boxes[i]);
    }
    labelDrawable.setPath (labels);
}
