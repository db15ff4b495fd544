/*
 * Binds a step sequencer's stored settings to its controls and keeps the step bars in line with
 * them. The buttons, knobs and range get their values from unitTree once setAttaches has run. Gate
 * and level then reach the bars through short one-shot timers, or at once through pushFactors
 * after binding and after undo. Shapes and joins are fetched from the processor by
 * updateMsliderSteps, which works only while the panel sits inside the plugin editor. The range
 * selector runs in both directions: tree changes go to showRange, gestures come back through
 * sliderValueChanged.
 */
#include "Mod_StepSeqPanel.h"

#include <cmath>

#include "ModButtonRow.h"
#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/window/PluginEditor.h"

namespace
{
// Knob defaults, used when binding and as the fallback for a value that is not finite. The rate
// here is what a new unit starts with; fillMissingSettings deliberately uses another one.
constexpr float rateDefault = 0.63f, jitterDefault = 0.0f, gateDefault = 1.0f, levelDefault = 1.0f;
const juce::Identifier firstStepId ("k"), lastStepId ("l");

// Interval 0 means no snapping and skew 1 keeps the travel linear, so the knobs move continuously
// from 0 to 1.
juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

// Clamps to 0..1, so 1.3 gives 1.0. NaN and infinity give the fallback, which keeps them out of
// the integer casts and the bars.
double shown01 (double v, double fallback) { return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : fallback; }

juce::Colour dividedBy (juce::Colour c, float d) noexcept
{
    return juce::Colour ((juce::uint8) ((float) c.getRed() / d), (juce::uint8) ((float) c.getGreen() / d),
                         (juce::uint8) ((float) c.getBlue() / d), c.getAlpha());
}
} // namespace

Mod_StepSeqPanel::Mod_StepSeqPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (id, md),
      rateKnob (md, um, "Rate", 0),
      gateKnob (md, um, "Gate", 0),
      jitterKnob (md, um, "Jitter", 0),
      levelKnob (md, um, "Level", 0)
{
    const auto& c = colorTheme->colours;
    presetExt = ".mstpsq";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    addAndMakeVisible (display);

    auto& look = iconBtnLaf.getObject();
    qx::modkit::initIconButton (syncBtn, *this, look, "sync", true, "BPM synced speed", "0010");
    qx::modkit::initIconButton (biBtn, *this, look, "Bi", true, "Toggles unipolar/bipolar mode.", "0000");
    qx::modkit::initIconButton (diceBtn, *this, look, "Dice", false, "Randomizes step values.", "0000");
    qx::modkit::initIconButton (openBtn, *this, look, "Open", true, "Opens the edit panel.", "0001");
    // A click, or a toggle set with notification, redraws the bars in the new polarity and fetches
    // their shapes and joins again.
    biBtn.onClick = [this] {
        display.mslider.setBiFlag (biBtn.getToggleState());
        updateMsliderSteps();
    };
    diceBtn.onClick = [this] { diceClicked(); };
    openBtn.onClick = [this] { advButtonClicked(); };

    for (auto* k : { &rateKnob, &gateKnob, &jitterKnob, &levelKnob })
        addAndMakeVisible (*k);
    // Restarting a running timer resets its delay, so a burst of knob changes ends in one update
    // that reads the knob's latest value.
    gateKnob.knob.onValueChange = [this] { startTimer (gateTimerId, factorDelayMs); };
    levelKnob.knob.onValueChange = [this] { startTimer (levelTimerId, factorDelayMs); };

    addAndMakeVisible (rangeSlider);
    rangeSlider.initForSteps (false);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    rangeSlider.setColour (juce::Slider::thumbColourId, dividedBy (c[themeColour], 1.1f));
    rangeSlider.addListener (this);
    unitTree.addListener (this);

    // A second pass after 300 ms that reads the power, Bi, gate and level states as they are by
    // then, not as they were during construction.
    qx::delayed::call (*this, refreshDelayMs, [this] {
        pwrStateChanged();
        startTimer (gateTimerId, factorDelayMs);
        startTimer (levelTimerId, factorDelayMs);
        display.mslider.setBiFlag (biBtn.getToggleState());
    });
}

Mod_StepSeqPanel::~Mod_StepSeqPanel()
{
    // Covers every timer id the panel starts (1, 2 and 4), so no callback can reach the panel
    // while its members are being destroyed.
    for (int id : { 0, 1, 2, 3, 4, 5 })
        stopTimer (id);
    unitTree.removeListener (this);
    rangeSlider.removeListener (this);
    // The buttons let go of the shared look before they are destroyed. The cast gives the list a
    // single element type, because diceBtn is a RndButton.
    for (auto* b : { &syncBtn, &biBtn, static_cast<AniButton*> (&diceBtn), &openBtn })
        b->setLookAndFeel (nullptr);
}

//==============================================================================
juce::String Mod_StepSeqPanel::jitterText (double v) { return juce::String ((int) std::floor (shown01 (v, jitterDefault) * 100.0)); }
// Maps the knob's 0..1 to 50..100 percent: 0 reads "50%", 0.5 reads "75%" and 1 reads "100%".
juce::String Mod_StepSeqPanel::gateText (double v) { return juce::String ((int) std::floor (shown01 (v, gateDefault) * 50.0 + 50.0)) + "%"; }
juce::String Mod_StepSeqPanel::levelText (double v) { return juce::String ((int) std::floor (shown01 (v, levelDefault) * 100.0)); }

//==============================================================================
int Mod_StepSeqPanel::fillMissingSettings()
{
    // The engine plays a missing rate at 0.5 and a missing sync as on.
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 1 },
                                                { "c", 0 },
                                                { "d0", 0.5 },
                                                { "e0", jitterDefault },
                                                { "f0", gateDefault },
                                                { "g0", levelDefault },
                                                { "k", 0 },
                                                { "l", 15 } });
}

// Binds first and pushes afterwards: the closing calls read the buttons and knobs, so they must
// follow the attachments that load the stored values.
void Mod_StepSeqPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sync ("b"), bi ("c");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, true, syncBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, bi, false, biBtn);

    display.mslider.setAttaches (tree, undoManager);

    // The range shows "k" and "l" as stored and writes them only on a gesture: its rule that
    // the two never meet must not rewrite a stored pair because the panel was bound.
    if (! tree.hasProperty (firstStepId))
        tree.setProperty (firstStepId, 0, nullptr);
    // Written without the undo manager, so filling in a default never becomes an undo step. The
    // same holds for the first step above.
    if (! tree.hasProperty (lastStepId))
        tree.setProperty (lastStepId, 15, nullptr);
    showRange();

    rateKnob.setAttaches (tree, undoManager, "d", rateDefault, unitRange(), true);
    jitterKnob.setAttaches (tree, undoManager, "e", jitterDefault, unitRange(), true);
    gateKnob.setAttaches (tree, undoManager, "f", gateDefault, unitRange(), true);
    levelKnob.setAttaches (tree, undoManager, "g", levelDefault, unitRange(), true);
    // Gives each knob its own key within the unit: unit 3 uses 300 to 303. Keys of different units
    // stay apart as long as the added number is below 100.
    rateKnob.dispKey = unitId * 100 + 0;
    jitterKnob.dispKey = unitId * 100 + 1;
    gateKnob.dispKey = unitId * 100 + 2;
    levelKnob.dispKey = unitId * 100 + 3;

    rateKnob.knob.setTooltip ("Sets the running speed.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    // The text function keeps pointers to the button and the name table, so both must outlive the
    // knob's use of it.
    auto* syncButton = &syncBtn;
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::modkit::lfoRateText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };
    jitterKnob.knob.setTooltip ("Sets the jitter level.");
    jitterKnob.knob.textFromValueFunction = [] (double v) { return jitterText (v); };
    gateKnob.knob.setTooltip ("Adjusts the gate length.");
    gateKnob.knob.textFromValueFunction = [] (double v) { return gateText (v); };
    levelKnob.knob.setTooltip ("Sets the output level.");
    levelKnob.knob.textFromValueFunction = [] (double v) { return levelText (v); };

    pwrStateChanged();
    display.mslider.setBiFlag (biBtn.getToggleState());
    pushFactors();
}

// Falls back to 0 and 15, the full sixteen steps, when a stored end is missing or is not a usable
// number.
void Mod_StepSeqPanel::showRange()
{
    const double first = QxParamAttacher2::numberToShow (unitTree[firstStepId], 0.0);
    const double last = QxParamAttacher2::numberToShow (unitTree[lastStepId], 15.0);
    rangeSlider.showSteps (first, last);
}

void Mod_StepSeqPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree listener also hears changes in child trees, so the tree is compared as well as the
    // property name.
    if (tree == unitTree && (property == firstStepId || property == lastStepId))
        showRange();
}

void Mod_StepSeqPanel::sliderValueChanged (juce::Slider* slider)
{
    // A gesture (or a set with notification) on the range: the ends it shows are written.
    if (slider != &rangeSlider || undoManager.isPerformingUndoRedo())
        return;
    // The cast drops any fraction, so a thumb at 3.7 is stored as step 3.
    qx::modkit::writeValue (unitTree, undoManager, firstStepId, (double) (int) rangeSlider.getMinValue());
    qx::modkit::writeValue (unitTree, undoManager, lastStepId, (double) (int) rangeSlider.getMaxValue());
}

// Sends gate and level to the bars without the timer delay. Both pass through shown01, so the bars
// receive factors within 0..1.
void Mod_StepSeqPanel::pushFactors()
{
    display.mslider.setGateFactor ((float) shown01 (gateKnob.knob.getValue(), gateDefault));
    display.mslider.setOutputFactor ((float) shown01 (levelKnob.knob.getValue(), levelDefault));
}

//==============================================================================
void Mod_StepSeqPanel::initialize()
{
    // The new transaction groups the writes below into one undo step. It is not opened while an
    // undo or redo is being carried out.
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // Set silently because the fold state is written to the tree explicitly on the next line.
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &rateKnob, &jitterKnob, &gateKnob, &levelKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    syncBtn.setToggleState (true, juce::sendNotification);
    biBtn.setToggleState (false, juce::sendNotification);
    qx::modkit::writeValue (unitTree, undoManager, firstStepId, 0.0);
    qx::modkit::writeValue (unitTree, undoManager, lastStepId, 15.0);
    // Mode 0 clears the steps, as a modified click on "Dice" does. Outside an editor the steps are
    // left as they are.
    if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
        editor->processor.stpSqRndRst (unitId, 0);
    // The bars fetch the shapes and joins 20 ms later instead of directly after the request.
    startTimer (stepsTimerId, stepsDelayMs);
}

void Mod_StepSeqPanel::diceClicked()
{
    // Checked before the transaction is opened, so a click without an editor leaves the undo
    // history alone.
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
    // A ctrl or right click arrives as modifiedClick 1 and passes mode 0, which clears; any other
    // click passes 1, which randomises.
    editor->processor.stpSqRndRst (unitId, diceBtn.modifiedClick == 1 ? 0 : 1);
    startTimer (stepsTimerId, stepsDelayMs);
}

void Mod_StepSeqPanel::updateMsliderSteps()
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // Sixteen steps have fifteen joins, one between each pair of neighbours, hence the different
    // array sizes.
    std::array<bool, 15> joins {};
    editor->processor.getStpSeqStpCnctList (unitId, joins);
    display.mslider.setStepConnectStates (joins);
    std::array<int, 16> shapes {};
    editor->processor.getStpSeqStpShpList (unitId, shapes);
    display.mslider.setStepShapeList (shapes);
}

void Mod_StepSeqPanel::advButtonClicked()
{
    // Starts a new undo step here, so edits made after opening or closing do not merge with those
    // made before.
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
    const bool open = openBtn.getToggleState();
    const bool on = titleBar.powerButton.getToggleState();
    display.setVisible (! open);
    // The range needs the power on as well as the window closed, the same rule as in
    // pwrStateChanged; change both together.
    rangeSlider.setVisible (! open && on);
    diceBtn.setEnabled (! open && on);
    // The steps may have been edited in the window, so the bars are refreshed as they come back
    // into view.
    if (! open)
        updateMsliderSteps();
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
    {
        if (open)
            main->openStepSeqAdvPanel (unitId, *this);
        else
            main->closeStepSeqAdvPanel (unitId);
    }
}

void Mod_StepSeqPanel::handleCommandMessage (int commandId)
{
    if (commandId == 1000)
    {
        // Turning "Open" off with notification runs advButtonClicked, which brings the display
        // back. If the button is already off nothing happens, so a repeated command does no harm.
        if (openBtn.getToggleState())
            openBtn.setToggleState (false, juce::sendNotification);
        return;
    }
    Mod_UnitPanelBase::handleCommandMessage (commandId);
}

// Leaves the "Open" button on; it is command 1000 that switches it off and restores the display.
void Mod_StepSeqPanel::closeAdvPanel()
{
    if (! openBtn.getToggleState())
        return;
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeStepSeqAdvPanel (unitId);
}

void Mod_StepSeqPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &jitterKnob, &gateKnob, &levelKnob })
        for (const auto& slot : k->asgmKnobs)
            slot->checkMacroAssignState (used);
}

void Mod_StepSeqPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    const bool open = openBtn.getToggleState();
    // A folded panel keeps its display disabled even with the power on; resized applies the same
    // rule.
    display.setEnabled (on && ! isFolded());
    titleBar.srcHandle.setEnabled (on);
    // The list type is spelled out because buttons and knobs share only the Component base.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &biBtn, &openBtn, &rateKnob, &jitterKnob, &gateKnob, &levelKnob })
        c->setEnabled (on);
    diceBtn.setEnabled (on && ! open);
    rangeSlider.setVisible (on && ! open);
}

// Pushes everything the bars hold apart from the tree binding, since an undo changes the settings
// without a click on the controls.
void Mod_StepSeqPanel::undoRedoTrigged()
{
    pwrStateChanged();
    display.mslider.setBiFlag (biBtn.getToggleState());
    pushFactors();
    updateMsliderSteps();
}

// Does not look at which value changed: any of them makes the surrounding section lay out its
// panels again.
void Mod_StepSeqPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

void Mod_StepSeqPanel::timerCallback (int timerId)
{
    // These timers repeat until stopped, so stopping first makes each one a single shot.
    stopTimer (timerId);
    switch (timerId)
    {
        case gateTimerId: display.mslider.setGateFactor ((float) shown01 (gateKnob.knob.getValue(), gateDefault)); break;
        case levelTimerId: display.mslider.setOutputFactor ((float) shown01 (levelKnob.knob.getValue(), levelDefault)); break;
        case stepsTimerId: updateMsliderSteps(); break;
        default: break;
    }
}

//==============================================================================
void Mod_StepSeqPanel::resized()
{
    resizedGlobalItems();
    // Folded, the children keep their old bounds and only the display is disabled; the layout
    // below is skipped.
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());

    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const auto C = contentArea;
    const int X0 = C.getX() + m, Y0 = C.getY() + m;
    const int W = juce::jmax (C.getWidth() - 2 * m, 0), H = juce::jmax (C.getHeight() - 2 * m, 0);
    // Height is handed out from the bottom up, each part taking at most what is left, so none
    // turns negative. With H 200 and a knob row of 60: R is 140, a gap of 5 leaves R2 135, the
    // buttons take B 23, the background keeps D 112, and its top S 18 goes to the range.
    const int K = juce::jmin (H, theme.layout15);
    const int R = H - K;
    const int R2 = R - juce::jmin (R, 5);
    const int B = juce::jmin (R2, 23);
    const int D = R2 - B;
    const int S = juce::jmin (D, 18);

    juce::Path bg;
    // Only the top corners are rounded; the lower edge stays square where it meets the button row.
    if (W > 0 && D > 0)
        bg.addRoundedRectangle ((float) X0, (float) Y0, (float) W, (float) D, theme.layout17, theme.layout17, true, true, false, false);
    decoPath.setPath (bg);

    const int innerW = juce::jmax (C.getWidth() - 2 * m - 6, 0);
    // With D 112 and S 18 the range is 14 high and the bars 91, which leaves 3 pixels free at the
    // bottom of the background.
    rangeSlider.setBounds (X0 + 3, Y0 + 3, innerW, juce::jmax (S - 4, 0));
    display.setBounds (X0 + 3, Y0 + S, innerW, juce::jmax (D - S - 3, 0));
    qx::modkit::layoutRow ({ &syncBtn, &biBtn, &diceBtn, &openBtn }, X0, Y0 + D + 1, W, juce::jmax (B - 1, 0), 56, 1, true);
    qx::modkit::layoutRow ({ &rateKnob, &jitterKnob, &gateKnob, &levelKnob }, X0, Y0 + R, W, K, 56, 2, false);
}
