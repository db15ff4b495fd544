/*
 * Keeps the step-sequence editor's controls and the unit's tree in agreement. Joins, shapes, gate,
 * level and the bipolar switch are bound by attachers, while the played range is written and read
 * back by hand, without undo. Gate and level changes reach the multi-slider through short one-shot
 * timers. The dice goes to the processor instead, and the multi-slider's joins and shapes are
 * fetched from there shortly afterwards.
 */
#include "StepSeq_AdvancedPanel.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/window/Plugin_MainPanel.h"
#include "core/PluginProcessor.h"
#include "gui/window/PluginEditor.h"

namespace
{
const juce::Identifier firstStepId ("k"), lastStepId ("l"), bipolarId ("c");

// Start, end, interval and skew: whole numbers from 0 to 6, one for each shape. The unit range has
// interval 0, so it is continuous.
juce::NormalisableRange<double> shapeRange() { return { 0.0, 6.0, 1.0, 1.0 }; }
juce::NormalisableRange<double> unitRange() { return { 0.0, 1.0, 0.0, 1.0 }; }

// The result is used as an index into a chooser's buttons, so a stored 9 has to become 6 first.
int clampShape (int s) { return juce::jlimit (0, 6, s); }
} // namespace

StepSeq_AdvancedPanel::StepSeq_AdvancedPanel (juce::ValueTree& tree, juce::UndoManager& um, MasterData& md, int id, juce::Component& unitPanel)
    : msl (id, md), unitId (id), unitTree (tree), undoManager (um), watched (&unitPanel)
{
    const auto& c = colorTheme->colours;

    // The multi-slider, the join toggles and the shape choosers, each bound to its steps.
    addAndMakeVisible (msl);
    msl.setAttaches (unitTree, undoManager);
    addAndMakeVisible (connectRow);
    for (int k = 0; k < StepConnectButtonPanel::numJoins; ++k)
    {
        // The numbering starts at 10: the toggles use "j10" to "j24" and the choosers below "i10"
        // to "i25".
        juce::Identifier join ("j" + juce::String (10 + k));
        QxParamAttacher2::attachToButton (unitTree, undoManager, join, false, connectRow.toggles[(size_t) k]);
    }
    addAndMakeVisible (shapeRow);
    for (int k = 0; k < StepShapeMenuPanel::numSteps; ++k)
    {
        auto& chooser = *shapeRow.choosers[(size_t) k];
        QxParamAttacher2::attachToSlider (unitTree, undoManager, "i" + juce::String (10 + k), 0.0f, shapeRange(), chooser.hiddenSlider);
        chooser.hiddenSlider.getValueObject().addListener (&chooser);
        // The starting shape is set directly and without notification, so the chooser is right
        // before any message from its slider's value arrives.
        const int shape = clampShape ((int) chooser.hiddenSlider.getValue());
        chooser.currentShape = shape;
        chooser.buttons[(size_t) shape].setToggleState (true, juce::dontSendNotification);
    }
    // Has to wait until the toggles hold the tree's values and the row is a child of this panel,
    // since applyStates searches the parents for the editor.
    connectRow.applyStates();

    // Hidden holders of what the rack panel edits: gate, level and the bipolar switch.
    QxParamAttacher2::attachToSlider (unitTree, undoManager, "f0", 1.0f, unitRange(), gateHolder);
    gateHolder.getValueObject().addListener (this);
    // The first value is handed over directly; later ones come through valueChanged and the timer.
    // The same holds for the level.
    msl.setGateFactor ((float) gateHolder.getValue());
    QxParamAttacher2::attachToSlider (unitTree, undoManager, "g0", 1.0f, unitRange(), levelHolder);
    levelHolder.getValueObject().addListener (this);
    msl.setOutputFactor ((float) levelHolder.getValue());
    addChildComponent (biHolder);
    biHolder.setClickingTogglesState (true);
    juce::Identifier bipolar (bipolarId);
    QxParamAttacher2::attachToButton (unitTree, undoManager, bipolar, false, biHolder);
    msl.setBiFlag (biHolder.getToggleState());

    // The played range: shown from "k" and "l", written (without undo) only by a gesture.
    addAndMakeVisible (rangeSlider);
    rangeSlider.initForSteps (true);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    rangeSlider.setColour (juce::Slider::backgroundColourId, c[7]);
    rangeSlider.setColour (juce::Slider::thumbColourId, qx::modkit::brighten (c[22], 0.1f));
    // A unit without a stored range gets the full one, steps 0 to 15. Writing it without undo
    // keeps the mere opening of the editor out of the history.
    if (unitTree.isValid())
    {
        if (! unitTree.hasProperty (firstStepId))
            unitTree.setProperty (firstStepId, 0, nullptr);
        if (! unitTree.hasProperty (lastStepId))
            unitTree.setProperty (lastStepId, 15, nullptr);
    }
    // Shown before the two listeners are added, so that setting up the slider does not come back
    // as an edit of the range.
    showRange();
    rangeSlider.addListener (this);
    unitTree.addListener (this);

    const auto off = qx::modkit::brighten (c[7], 0.05f);
    sharedFuncs->initButton (dice, "Dice", false, 12.0f, colorTheme->layout19, 0, c[13], off, c[15], c[16], {}, this);
    dice.setLookAndFeel (&iconLaf.getObject());
    dice.onColour = c[13];
    dice.offColour = off;
    dice.onBrightening = hoverAmount1;
    dice.offBrightening = hoverAmount2;
    dice.getProperties().set (qx::props::cnrflg, "0000");
    // The modes run opposite to those of the curve editor's dice: here a plain click is 1 and a
    // modified one 0.
    dice.onClick = [this] { diceStep (dice.modifiedClick != 0 ? 0 : 1); };

    sharedFuncs->initButton (closeButton, "Close", true, 12.0f, 0.0f, 0, juce::Colour (0x00101010), c[7], juce::Colour (0xffdddddd),
                             juce::Colour (0xff606060), "Closes the shape editor", this);
    closeButton.setLookAndFeel (&iconLaf.getObject());
    closeButton.getProperties().set ("outlinecolor", "505050");
    closeButton.onClick = [this] { closePanel(); };

    unitPanel.addComponentListener (this);
}

StepSeq_AdvancedPanel::~StepSeq_AdvancedPanel()
{
    // Timers stop first, so that no callback can reach the members while they are being torn down.
    for (int id : { rangeTimer, gateTimer, levelTimer, diceTimer })
        stopTimer (id);
    if (auto* w = watched.getComponent())
        w->removeComponentListener (this);
    unitTree.removeListener (this);
    rangeSlider.removeListener (this);
    gateHolder.getValueObject().removeListener (this);
    levelHolder.getValueObject().removeListener (this);
    dice.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
}

void StepSeq_AdvancedPanel::closePanel()
{
    // The main panel deletes this window: nothing of it is touched afterwards.
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeStepSeqAdvPanel (unitId);
}

void StepSeq_AdvancedPanel::componentBeingDeleted (juce::Component& c)
{
    // Clears the link before closing, as closePanel leads to the destructor, which must not
    // unregister from a panel already on its way out.
    c.removeComponentListener (this);
    watched = nullptr;
    closePanel();
}

//==============================================================================
void StepSeq_AdvancedPanel::showRange()
{
    // Where decode yields no value, the ends fall back to 0 and 15, the full range.
    rangeSlider.showSteps (qx::fxkit::decode (unitTree[firstStepId]).value_or (0.0f), qx::fxkit::decode (unitTree[lastStepId]).value_or (15.0f));
}

void StepSeq_AdvancedPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree listener also hears changes in child trees, whose properties could carry the same
    // names.
    if (tree != unitTree)
        return;
    if (property == firstStepId || property == lastStepId)
        showRange();
    else if (property == bipolarId)
        msl.setBiFlag (QxParamAttacher2::stateToShow (unitTree[bipolarId], false)); // at once, not after the toggle's message

}

void StepSeq_AdvancedPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &rangeSlider || ! unitTree.isValid())
        return;
    // The range is written without undo, and only what changed.
    const int first = (int) rangeSlider.getMinValue(), last = (int) rangeSlider.getMaxValue();
    // Comparing first also ends the circle in which a tree change moves the slider and the slider
    // reports back here.
    if (unitTree[firstStepId] != juce::var (first))
        unitTree.setProperty (firstStepId, first, nullptr);
    if (unitTree[lastStepId] != juce::var (last))
        unitTree.setProperty (lastStepId, last, nullptr);
    startTimer (rangeTimer, 10);
}

void StepSeq_AdvancedPanel::valueChanged (juce::Value& v)
{
    // Compared by source, because the Value passed to a listener may be a different object from
    // the one it was registered on. Each change restarts the 10 ms countdown, so changes arriving
    // at 0, 4 and 8 ms lead to a single update at about 18 ms.
    if (v.refersToSameSourceAs (gateHolder.getValueObject()))
        startTimer (gateTimer, 10);
    else if (v.refersToSameSourceAs (levelHolder.getValueObject()))
        startTimer (levelTimer, 10);
}

void StepSeq_AdvancedPanel::timerCallback (int timerId)
{
    // Makes each timer a one-shot; the next change starts it again.
    stopTimer (timerId);
    switch (timerId)
    {
        case gateTimer:
            msl.setGateFactor ((float) gateHolder.getValue());
            break;
        case levelTimer:
            msl.setOutputFactor ((float) levelHolder.getValue());
            break;
        case diceTimer:
            refreshStepsFromProcessor();
            break;
        default:
            break;
    }
}

void StepSeq_AdvancedPanel::diceStep (int mode)
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // The dice is one undo step of its own.
    const bool grouping = ! undoManager.isPerformingUndoRedo();
    // The transactions on both sides separate the dice from the edits before and after it. None is
    // begun while an undo or redo is running.
    if (grouping)
        undoManager.beginNewTransaction();
    editor->processor.stpSqRndRst (unitId, mode == 1 ? 1 : 0);
    if (grouping)
        undoManager.beginNewTransaction();
    // The multi-slider is refreshed 20 ms later, from what the processor then reports.
    startTimer (diceTimer, 20);
}

void StepSeq_AdvancedPanel::refreshStepsFromProcessor()
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // Both lists start zeroed, so an entry the processor leaves unset counts as not joined or as
    // shape 0. Shapes are clamped before they are passed on.
    std::array<bool, 15> joins {};
    editor->processor.getStpSeqStpCnctList (unitId, joins);
    msl.setStepConnectStates (joins);
    std::array<int, 16> shapes {};
    editor->processor.getStpSeqStpShpList (unitId, shapes);
    for (auto& s : shapes)
        s = clampShape (s);
    msl.setStepShapeList (shapes);
}

//==============================================================================
void StepSeq_AdvancedPanel::resized()
{
    // With 1000 x 400, b0 is 980 and the right column takes 137 of it, which leaves b = 843 for
    // the rows. Of the column, d = 12 is a gap and r = 125 is usable, from x 865 to 990. The close
    // button becomes 19 x 19 at (974, 374), and the dice 125 x 50 at y 20.
    const int W = getWidth(), H = getHeight();
    auto nonNeg = [] (int v) { return juce::jmax (v, 0); };
    const int b0 = nonNeg (W - 20), e = nonNeg (H - 6);
    int l0 = juce::jmin ((int) (0.04 * H), 18);
    if (l0 < 2)
        l0 = 1;

    const int c = juce::jmin (b0, (int) (0.14 * b0));
    const int b = b0 - c;
    int d = juce::jmin ((int) (0.1 * c), 12);
    if (d < 2)
        d = 1;
    d = juce::jmin (d, c);
    const int r = c - d;
    const int columnX = b + d + 10;

    const int h = juce::jmin (e, (int) (0.28 * r));
    const int cb = h - juce::jmin (h, l0);
    const int closeW = juce::jmin (r, cb);
    const int m = (int) (0.4 * cb);
    closeButton.setBounds (W - closeW - m, H - cb - m, closeW, cb);

    int rest = e - h;
    const int o = juce::jmin (rest, (int) (0.05 * rest));
    rest -= o;
    rest -= juce::jmin (rest, (int) (0.18 * cb));
    dice.setBounds (columnX, o + 3, r, nonNeg ((int) (0.15 * rest)));

    // The rows: the widest w <= b with w - 4 a multiple of 16, centred in the left area.
    int w = b;
    bool found = false;
    for (int i = 0; i < 256; ++i)
    {
        if (w >= 12 && (w - 4) % 16 == 0)
        {
            found = true;
            break;
        }
        w = (w < 12 ? 11 : w) - 1;
    }
    int x = 10;
    if (found)
        x = b / 2 - w / 2 + 10;
    else
        w = b;

    // The range slider and the multi-slider share the upper 60 %. At a height of 400, e is 394 and
    // t is 236, so the range slider takes 14 px from y 3 and the multi-slider 216 px from y 22.
    // The other rows have a fixed width of 832, which the multi-slider matches when w is 836.
    const int t = (int) (0.6 * e);
    const int m2 = juce::jmin (t, 14);
    const int m3 = juce::jmin (t - m2, 4);
    rangeSlider.setBounds (x + 2, 3, 832, m2);
    msl.setBounds (x + 2, 3 + m2 + m3 + 1, nonNeg (w - 4), nonNeg (t - m2 - m3 - 2));

    // One pixel separates the upper part from the joins, or none when no height is left.
    const int g = e - t > 0 ? 1 : e - t;
    const int rest2 = e - t - g;
    const int a = juce::jmin (rest2, (int) (0.2 * rest2));
    connectRow.setBounds (x + 2, t + g + 3, 832, nonNeg (a));

    const int bottom = (int) (0.98 * H);
    // The choosers start up to 2 px below the joins and end at 98 % of the height. In the same
    // example the joins run from y 240 to 271, and the choosers from 273 to 392. Limiting top to
    // bottom keeps their height from going negative.
    const int top = juce::jmin (bottom, juce::jmin (rest2 - a, 2) + a + t + g + 3);
    shapeRow.setBounds (x + 2, top, 832, nonNeg (bottom - top));
}
