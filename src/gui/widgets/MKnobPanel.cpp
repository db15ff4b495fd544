/*
 * Runs one modulatable knob through two layouts and a timed ring update. The constructor builds
 * the knob, side marks and assign knobs, then defers the work that needs an editor, since a panel
 * under construction has no parent. Slot or drag changes reach resized(), which picks the layout
 * from showsAssignLayout(), while updatePoll() starts or stops the timer whose ticks feed the
 * ring. setAttaches() relies on the assign knobs the constructor made.
 */
#include "MKnobPanel.h"

#include "QxDelayedCall.h"
#include "QxParamAttacher2.h"
#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "gui/window/PluginEditor.h"

MKnobPanel::MKnobPanel (MasterData& md, juce::UndoManager& undoManager, juce::String name, int)
    : ModSlotsPanelBase (md)
{
    qx::delayed::call (knob, knobRefreshDelayMs, [this] { knob.enablementChanged(); });

    addAndMakeVisible (sideMarks);
    sideMarks.setInterceptsMouseClicks (false, false);
    sideMarks.setFill (sideMarkColour());

    sharedFuncs->initKnob (knob, name, juce::Colours::white, juce::Colours::white, juce::Colours::white, 12.0f, this);
    knob.setLookAndFeel (&knobLook.getObject());

    createAssignKnobs (undoManager);

    // Runs later because findEditor() walks the parents and finds none during construction; the
    // popup and cursor would otherwise stay unset.
    qx::delayed::call (*this, enableDelayMs, [this] { enablementChanged(); });
    qx::delayed::call (*this, bindDelayMs, [this] {
        // Set before the attempt, so that if no editor is above the panel yet,
        // parentHierarchyChanged() can finish the binding later.
        bindDue = true;
        tryToBind();
    });
}

MKnobPanel::~MKnobPanel()
{
    stopTimer();
    QxParamAttacher2::detach (knob);
    knob.setLookAndFeel (nullptr);
}

juce::Colour MKnobPanel::sideMarkColour() const
{
    const auto c = colorTheme->colours[5];
    // Integer division truncates: 200 becomes 400 / 3 = 133. The product can reach 510, beyond a
    // uint8, so it is formed as int.
    auto twoThirds = [] (juce::uint8 v) { return (juce::uint8) ((int) v * 2 / 3); };
    return juce::Colour (twoThirds (c.getRed()), twoThirds (c.getGreen()), twoThirds (c.getBlue()), c.getAlpha());
}

void MKnobPanel::setAttaches (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String letter, float defaultValue,
                              juce::NormalisableRange<double> range, bool sourcePanel)
{
    paramName = letter;
    isSourcePanel = sourcePanel;
    QxParamAttacher2::attachToSlider (unitTree, undoManager, letter + "0", defaultValue, range, knob);
    attachSlots (unitTree, undoManager, letter);
}

//==============================================================================
void MKnobPanel::parentHierarchyChanged()
{
    tryToBind();
}

void MKnobPanel::tryToBind()
{
    if (bindDue)
        bindToEditor();
}

//==============================================================================
// The poll runs while the panel is enabled and some slot holds a source: without a source the
// engine publishes no offset for the parameter, so polling would only draw "no ring" again.
void MKnobPanel::updatePoll()
{
    if (isEnabled() && anySlotActive())
    {
        startTimer (pollIntervalMs);
    }
    else
    {
        stopTimer();
        // Clears the ring left by the last tick, as no further tick will update it.
        knob.setModVal (0.0f);
    }
}

void MKnobPanel::enablementChanged()
{
    const bool enabled = isEnabled();
    // The popup needs the editor as its parent, so these settings wait for one; the poll is
    // updated either way.
    if (auto* editor = findEditor())
    {
        knob.setPopupDisplayEnabled (enabled, enabled, editor, -1);
        knob.setMouseCursor (enabled ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
        knob.repaint();
    }
    updatePoll();
}

void MKnobPanel::handleCommandMessage (int commandId)
{
    // Command 1000 re-evaluates what depends on the slots: whether to poll, and which layout to
    // show.
    if (commandId != 1000)
        return;
    updatePoll();
    resized();
}

void MKnobPanel::timerCallback()
{
    const float offset = isSourcePanel ? masterData.srcDispVals.get (dispKey) : masterData.dispVals.get (dispKey);
    knob.setModVal (offset);
}

//==============================================================================
void MKnobPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int L = colorTheme->layout16;
    // The knob is no taller than the theme's layout16 and is centred vertically in both layouts.
    const int k = juce::jmin (h, L);

    if (showsAssignLayout())
    {
        // With w = 100 and h = 60, s is 20: the knob is 79 wide, the column starts at x = 81 and
        // is 16 wide, and p truncates to 19, giving rows at y = 1, 20 and 39, each 17 high.
        const int s = juce::jmin (w, assignColumnWidth);
        knob.setBounds (0, h / 2 - k / 2, juce::jmax (0, w - s - 1), k);
        const int p = juce::jmin (h, (int) (h * 0.333333));
        for (int i = 0; i < 3; ++i)
        {
            auto& a = *asgmKnobs[(size_t) i];
            a.setBounds (w - s + 1, 1 + i * p, juce::jmax (s - 4, 0), juce::jmax (p - 2, 0));
            // Undoes the click blocking that the idle layout below applies.
            a.setInterceptsMouseClicks (true, true);
        }
        sideMarks.setPath (juce::Path());
        return;
    }

    // The margins shrink before any width turns negative. With w = 100: u = 99, e = 5, q = 94, f =
    // 5, so the knob spans x = 5 to 94 with a one-pixel mark at 4 and at 94. With w = 4, e takes
    // all 3 pixels, and knob and marks get zero width.
    const int u = juce::jmax (w - 1, 0);
    const int e = juce::jmin (u, 5);
    const int q = u - e;
    const int f = juce::jmin (q, 5);
    knob.setBounds (e, h / 2 - k / 2, q - f, k);

    const float top = 3.0f, height = (float) juce::jmax (k - 6, 0);
    juce::Path marks;
    marks.addRectangle (4.0f, top, (float) (juce::jmax (e, 4) - 4), height);
    marks.addRectangle ((float) (u - f), top, (float) (juce::jmax (f, 4) - 4), height);
    sideMarks.setPath (marks);

    // The assign knobs keep their place but are empty and unmarked here: they must not take the
    // clicks meant for the knob underneath.
    for (auto& a : asgmKnobs)
        a->setInterceptsMouseClicks (false, false);
}
