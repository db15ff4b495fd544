/*
 * Binds the switches, knobs and power button of a random source to the unit's tree and keeps the
 * rest of the panel in line with them. setAttaches() makes the bindings; what follows from them is
 * set by pwrStateChanged(), from the power button and the fold state, and by showCentreLine(),
 * from the Bi switch. Both read the buttons and not the tree, so they have to run again once the
 * buttons have changed, as they do shortly after construction and after undo and redo.
 */
#include "Mod_RndPanel.h"

#include "ModButtonRow.h"
#include "Mod_MainPanel.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
constexpr float rateDefault = 0.3f, smoothDefault = 0.0f, levelDefault = 1.0f;

juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }
} // namespace

Mod_RndPanel::Mod_RndPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (md, id, qx::modkit::brighten (colorTheme->colours[themeColour], 0.1f)),
      rateKnob (md, um, "Rate", 0),
      smoothKnob (md, um, "Smooth", 0),
      levelKnob (md, um, "Level", 0)
{
    const auto& c = colorTheme->colours;
    presetExt = ".mrnd";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    centreLine.setFill (qx::modkit::brighten (c[7], 0.3f));
    centreLine.setInterceptsMouseClicks (false, false);
    // Lies above the background and below the display, by order of adding, and starts hidden until
    // showCentreLine() has looked at the Bi switch.
    addChildComponent (centreLine);
    addAndMakeVisible (display);

    auto& look = iconBtnLaf.getObject();
    qx::modkit::initIconButton (syncBtn, *this, look, "sync", true, "BPM synced speed", "0010");
    qx::modkit::initIconButton (biBtn, *this, look, "Bi", true, "Toggles unipolar/bipolar mode.", "0000");
    qx::modkit::initIconButton (linBtn, *this, look, "lin", true, "Enables interpolation mode.", "0001");
    biBtn.onClick = [this] { showCentreLine(); };

    for (auto* k : { &rateKnob, &smoothKnob, &levelKnob })
        addAndMakeVisible (*k);

    // The constructor cannot know the stored switch states, as setAttaches() binds the buttons
    // later, so what depends on them is set after 300 ms.
    qx::delayed::call (*this, 300, [this] {
        pwrStateChanged();
        showCentreLine();
    });
}

Mod_RndPanel::~Mod_RndPanel()
{
    for (auto* b : { &syncBtn, &biBtn, &linBtn })
        b->setLookAndFeel (nullptr);
}

// The knob values sit under the letter with a 0 added, so "e0" is the value of the knob that
// setAttaches() binds as "e".
int Mod_RndPanel::fillMissingSettings()
{
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 0 },
                                                { "c", 0 },
                                                { "d", 0 },
                                                { "e0", rateDefault },
                                                { "f0", smoothDefault },
                                                { "g0", levelDefault } });
}

void Mod_RndPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sync ("b"), bi ("c"), lin ("d");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, false, syncBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, bi, false, biBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, lin, false, linBtn);

    rateKnob.setAttaches (tree, undoManager, "e", rateDefault, unitRange(), true);
    smoothKnob.setAttaches (tree, undoManager, "f", smoothDefault, unitRange(), true);
    levelKnob.setAttaches (tree, undoManager, "g", levelDefault, unitRange(), true);
    // Leaves room for 100 keys a unit, so knobs of different units do not share one: unit 3 gives
    // 300, 301 and 302.
    rateKnob.dispKey = unitId * 100 + 0;
    smoothKnob.dispKey = unitId * 100 + 1;
    levelKnob.dispKey = unitId * 100 + 2;

    rateKnob.knob.setTooltip ("Sets the trigger speed of random value.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::modkit::lfoRateText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };
    smoothKnob.knob.setTooltip ("Adjusts the smoothness.");
    smoothKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, smoothDefault); };
    levelKnob.knob.setTooltip ("Sets the output level.");
    levelKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, levelDefault); };
}

void Mod_RndPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // Set silently, unlike the other switches, so no click handler runs and the property is
    // written by hand in the next line.
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &rateKnob, &smoothKnob, &levelKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    for (auto* b : { &syncBtn, &biBtn, &linBtn })
        b->setToggleState (false, juce::sendNotification);
    showCentreLine();
}

void Mod_RndPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &smoothKnob, &levelKnob })
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

void Mod_RndPanel::showCentreLine() { centreLine.setVisible (biBtn.getToggleState()); }

void Mod_RndPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // The display needs the panel unfolded as well as switched on; the controls go by power alone.
    // The power button is not among them, or it could not be switched on again.
    display.setEnabled (on && ! isFolded());
    titleBar.srcHandle.setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &biBtn, &linBtn, &rateKnob, &smoothKnob, &levelKnob })
        c->setEnabled (on);
}

void Mod_RndPanel::undoRedoTrigged()
{
    showCentreLine();
    pwrStateChanged();
}

void Mod_RndPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_RndPanel::resized()
{
    resizedGlobalItems();
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());
    centreLine.setPath (juce::Path());

    const auto& theme = *colorTheme;
    const int m = theme.layout14, k = theme.layout15;
    const float cr = theme.layout17;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (0, contentArea.getWidth() - 2 * m), H = juce::jmax (0, contentArea.getHeight() - 2 * m);

    const int t = juce::jmin (H, 41);
    const int dispH = juce::jmax (t - 1, 0);
    display.setBounds (X, Y, W, dispH);
    juce::Path bg;
    if (W > 0 && dispH > 0)
        bg.addRoundedRectangle ((float) X, (float) Y, (float) W, (float) dispH, cr, cr, true, true, false, false);
    decoPath.setPath (bg);

    const int c = Y + juce::jmax (t - 1, 0) / 2;
    juce::Path line;
    line.addRectangle ((float) X, (float) c, (float) W, 1.0f);
    centreLine.setPath (line);

    // The knob rows are served first, the bottom one before the middle one, and the switches get
    // what is left in r. With H = 150 and k = 45: hb 45, g 2, hm 45, r 17, and the middle row
    // starts at Y + 58. With H = 60 the bottom row gets 19 and the others nothing.
    const int hb = juce::jmin (H - t, k);
    const int g = juce::jmin (H - t - hb, 2);
    const int hm = juce::jmin (H - t - hb - g, k);
    const int r = H - t - hb - g - hm;
    const int bottomTop = Y + H - hb, middleTop = bottomTop - g - hm;

    // 2 px stay free on each side of the middle: W = 140 puts Rate at X with 68 px and the right
    // column at X + 72, also with 68.
    const int hw = juce::jmin ((int) (W * 0.5), W);
    rateKnob.setBounds (X, middleTop, juce::jmax (hw - 2, 0), hm);
    smoothKnob.setBounds (X + hw + 2, middleTop, juce::jmax (W - hw - 2, 0), hm);
    levelKnob.setBounds (X + hw + 2, bottomTop, juce::jmax (W - hw - 2, 0), hb);

    const int bh = r >= 6 ? r - 5 : 0;
    const int b1 = juce::jmin (W, 38);
    // W = 140 gives 38, 38 and 62 px with 1-px gaps. With W = 30 the first switch takes
    // everything, and the jmin calls below keep the two empty ones at the right edge, not beyond
    // it.
    const int b2 = juce::jlimit (0, 38, W - b1 - 1);
    syncBtn.setBounds (X, Y + t, b1, bh);
    biBtn.setBounds (juce::jmin (X + b1 + 1, X + W), Y + t, b2, bh);
    linBtn.setBounds (juce::jmin (X + b1 + b2 + 2, X + W), Y + t, juce::jmax (W - b1 - b2 - 2, 0), bh);
}
