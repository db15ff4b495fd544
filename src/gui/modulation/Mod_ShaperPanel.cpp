/*
 * Runs a curve source's panel around two shared things: the unit's tree and the state of the Open
 * button. The dice, a reset, undo and the advanced panel can change the curve in the tree, and
 * display.loadStateFromTree() then has to be called to show it. While Open is on, the small
 * display is hidden and the dice and position bar are disabled; advButtonClicked() applies this
 * and has the main panel open or close the advanced panel. pwrStateChanged() combines the same
 * button with the power, so both methods must keep to one rule.
 */
#include "Mod_ShaperPanel.h"

#include <cmath>

#include "ModButtonRow.h"
#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/window/Plugin_MainPanel.h"

namespace
{
// The rate's 0.3 is only the knob's default; fillMissingSettings() puts 0.5 where a unit has no
// stored rate.
constexpr float rateDefault = 0.3f, jitterDefault = 0.0f, smoothDefault = 0.0f, levelDefault = 1.0f;

juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

juce::String percentText (double v, double fallback)
{
    // Clamps to 0..1 and drops the fraction: 0.456 gives "45" and 1.7 gives "100". A NaN or an
    // infinity takes the fallback instead, so a NaN in the value does not reach the cast to int.
    return juce::String ((int) std::floor ((std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : fallback) * 100.0));
}
} // namespace

Mod_ShaperPanel::Mod_ShaperPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (id, tree, md, um, colorTheme->colours[themeColour]),
      posBar (id, md),
      rateKnob (md, um, "Rate", 0),
      smoothKnob (md, um, "Smooth", 0),
      jitterKnob (md, um, "Jitter", 0),
      levelKnob (md, um, "Level", 0)
{
    const auto& c = colorTheme->colours;
    presetExt = ".mshpr";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    addAndMakeVisible (display);
    // The centre line follows the Bi switch itself: the engine's flag goes stale without audio.
    display.isBipolar = [this] { return biBtn.getToggleState(); };
    display.loadStateFromTree();
    addAndMakeVisible (posBar);

    auto& look = iconBtnLaf.getObject();
    qx::modkit::initIconButton (syncBtn, *this, look, "sync", true, "BPM synced speed", "0010");
    qx::modkit::initIconButton (biBtn, *this, look, "Bi", true, {}, "0000");
    qx::modkit::initIconButton (diceBtn, *this, look, "Dice", false, {}, "0000");
    qx::modkit::initIconButton (openBtn, *this, look, "Open", true, {}, "0001");
    biBtn.onClick = [this] { qx::delayed::call (*this, biDelayMs, [this] { display.updateBgPath(); }); };
    diceBtn.onClick = [this] { diceClicked(); };
    // Runs for a click and also when setToggleState() changes the button with a notification, so
    // command 1000 takes this way too.
    openBtn.onClick = [this] { advButtonClicked(); };

    for (auto* k : { &rateKnob, &smoothKnob, &jitterKnob, &levelKnob })
        addAndMakeVisible (*k);

    qx::delayed::call (*this, refreshDelayMs, [this] { pwrStateChanged(); });
}

Mod_ShaperPanel::~Mod_ShaperPanel()
{
    for (auto* b : { &syncBtn, &biBtn, &diceBtn, &openBtn })
        b->setLookAndFeel (nullptr);
}

//==============================================================================
int Mod_ShaperPanel::fillMissingSettings()
{
    // The engine plays a missing rate at 0.5.
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 0 },
                                                { "c", 0 },
                                                { "d0", 0.5 },
                                                { "e0", jitterDefault },
                                                { "f0", smoothDefault },
                                                { "g0", levelDefault } });
}

void Mod_ShaperPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sync ("b"), bi ("c");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, false, syncBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, bi, false, biBtn);

    rateKnob.setAttaches (tree, undoManager, "d", rateDefault, unitRange(), true);
    jitterKnob.setAttaches (tree, undoManager, "e", jitterDefault, unitRange(), true);
    smoothKnob.setAttaches (tree, undoManager, "f", smoothDefault, unitRange(), true);
    levelKnob.setAttaches (tree, undoManager, "g", levelDefault, unitRange(), true);
    // The keys follow the property letters d to g, so Jitter comes before Smooth: unit 3 has 300
    // for Rate, 301 for Jitter, 302 for Smooth and 303 for Level.
    rateKnob.dispKey = unitId * 100 + 0;
    jitterKnob.dispKey = unitId * 100 + 1;
    smoothKnob.dispKey = unitId * 100 + 2;
    levelKnob.dispKey = unitId * 100 + 3;

    rateKnob.knob.setTooltip ("Sets the running speed.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::modkit::shaperRateText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };
    jitterKnob.knob.setTooltip ("Sets the jitter level.");
    jitterKnob.knob.textFromValueFunction = [] (double v) { return percentText (v, jitterDefault); };
    smoothKnob.knob.setTooltip ("Adjusts the smoothness.");
    smoothKnob.knob.textFromValueFunction = [] (double v) { return percentText (v, smoothDefault); };
    levelKnob.knob.setTooltip ("Sets the output level.");
    levelKnob.knob.textFromValueFunction = [] (double v) { return percentText (v, levelDefault); };

    pwrStateChanged();
    display.loadStateFromTree();
    display.updateBgPath();
}

void Mod_ShaperPanel::initialize()
{
    // Separates the reset from the edit before it, so undoing the reset does not take that edit
    // back too. No transaction is started in the middle of an undo or redo.
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &rateKnob, &jitterKnob, &smoothKnob, &levelKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    syncBtn.setToggleState (false, juce::sendNotification);
    biBtn.setToggleState (false, juce::sendNotification);
    display.initEditorVt();
    display.loadStateFromTree();
    display.updateBgPath();
}

void Mod_ShaperPanel::diceClicked()
{
    if (! unitTree.isValid())
        return;
    // Goes before the lookup because getChildWithName() returns an invalid tree when there is no
    // such child, and randomize() is to work on the tree as checkEditorTree() leaves it.
    handler.checkEditorTree (ShapeDispPanel::editorTreeName.toString(), unitTree);
    auto curveTree = unitTree.getChildWithName (ShapeDispPanel::editorTreeName);
    handler.randomize (curveTree, undoManager); // its own undo step
    display.loadStateFromTree();
}

void Mod_ShaperPanel::advButtonClicked()
{
    // Edits made after opening or closing do not join the undo step before it.
    if (! undoManager.isPerformingUndoRedo())
        undoManager.beginNewTransaction();
    // The button has already toggled, so this is the state asked for and not the one being left.
    const bool open = openBtn.getToggleState();
    const bool on = titleBar.powerButton.getToggleState();
    display.setVisible (! open);
    diceBtn.setEnabled (! open && on);
    posBar.setEnabled (! open && on);
    if (! open)
        display.loadStateFromTree(); // the editor may have changed the curve

    auto* main = findParentComponentOfClass<Plugin_MainPanel>();
    if (main == nullptr)
        return;
    if (! open)
    {
        main->closeShaperAdvPanel (unitId);
        return;
    }
    // One advanced panel at a time: an open one, of either kind, is closed by its own unit id
    // before this unit's opens.
    if (auto* stepSeq = main->routingPanel.getStepSeqAdvPanel())
        main->closeStepSeqAdvPanel (stepSeq->getUnitId());
    if (auto* shaper = main->routingPanel.getShaperAdvPanel())
        main->closeShaperAdvPanel (shaper->getUnitId());
    main->routingPanel.openShaperAdvPanel (unitId, *this);
}

void Mod_ShaperPanel::handleCommandMessage (int commandId)
{
    if (commandId == 1000)
    {
        // The notification is needed: it runs advButtonClicked(), which shows the small display
        // again, reloads the curve and tells the main panel to close. With the button already off,
        // nothing happens.
        if (openBtn.getToggleState())
            openBtn.setToggleState (false, juce::sendNotification);
        return;
    }
    Mod_UnitPanelBase::handleCommandMessage (commandId);
}

void Mod_ShaperPanel::closeAdvPanel()
{
    if (! openBtn.getToggleState())
        return;
    // Only asks the main panel; the button is not touched here and is switched off in
    // handleCommandMessage().
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeShaperAdvPanel (unitId);
}

void Mod_ShaperPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &jitterKnob, &smoothKnob, &levelKnob })
        for (const auto& slot : k->asgmKnobs)
            slot->checkMacroAssignState (used);
}

void Mod_ShaperPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    const bool open = openBtn.getToggleState();
    // The open state does not matter here, since the display is hidden then. The dice and the
    // position bar need both the power on and Open off: with the power and Open both on, the knobs
    // work and the dice does not.
    display.setEnabled (on && ! isFolded());
    posBar.setEnabled (on && ! open);
    titleBar.srcHandle.setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &biBtn, &openBtn, &rateKnob, &jitterKnob, &smoothKnob, &levelKnob })
        c->setEnabled (on);
    diceBtn.setEnabled (on && ! open);
}

void Mod_ShaperPanel::undoRedoTrigged()
{
    pwrStateChanged();
    display.loadStateFromTree();
    display.updateBgPath();
}

void Mod_ShaperPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_ShaperPanel::resized()
{
    resizedGlobalItems();
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());

    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const auto C = contentArea;
    const int X = C.getX() + m, Y = C.getY() + m;
    const int W0 = C.getWidth() - 2 * m, Wc = juce::jmax (W0, 0), Hc = juce::jmax (C.getHeight() - 2 * m, 0);
    // Height goes to the knobs first, then to a 5-px gap, the switches and last the display block
    // D. With Hc = 150 and layout15 = 45: kh 45, r 100, b 23, D 77 and s 7. With Hc = 60 r is 10,
    // the switches take it all and D is 0.
    const int kh = juce::jmin (Hc, theme.layout15);
    const int r = Hc - kh - juce::jmin (Hc - kh, 5);
    const int b = juce::jmin (r, 23);
    const int D = r - b;
    const int s = juce::jmin (D, 7);

    juce::Path bg;
    if (Wc > 0 && D > 0)
        bg.addRoundedRectangle ((float) X, (float) Y, (float) Wc, (float) D, theme.layout17, theme.layout17, true, true, false, false);
    decoPath.setPath (bg);

    // With D = 77 and s = 7 the display is 68 px high from Y + 1 and the bar 5 px high from Y +
    // 70, so 1 px lies between them.
    display.setBounds (X + 1, Y + 1, juce::jmax (W0 - 2, 0), juce::jmax (D - s - 2, 0));
    posBar.setBounds (X + 4, Y + D - s, juce::jmax (W0 - 8, 0), juce::jmax (s - 2, 0));
    qx::modkit::layoutRow ({ &syncBtn, &biBtn, &diceBtn, &openBtn }, X, Y + D + 1, Wc, juce::jmax (b - 1, 0), 56, 1, true);
    qx::modkit::layoutRow ({ &rateKnob, &jitterKnob, &smoothKnob, &levelKnob }, X, Y + Hc - kh, Wc, kh, 56, 2, false);
}
