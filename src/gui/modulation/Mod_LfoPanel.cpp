/*
 * Creates, binds and lays out the controls of an LFO unit whose settings live in unitTree.
 * setAttaches ties the controls to that tree, and their callbacks redraw the wave display; the Bi
 * switch also decides whether the zero line shows. The display is enabled only while the unit is
 * both on and unfolded, whereas the other controls follow the power alone. Since a panel's width
 * in the rack depends on its fold state, valueChanged has the enclosing Mod_MainPanel lay
 * everything out again.
 */
#include "Mod_LfoPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "ModButtonRow.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
constexpr float rateDefault = 0.3f, morphDefault = 0.0f, levelDefault = 1.0f;
// wave2Default serves new units and the attachment; fillMissingSettings puts 1 in "e" instead, so
// the two must not be merged.
constexpr int wave1Default = 1, wave2Default = 17;

juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

// jlimit lets a NaN through, and casting that to int is undefined, so the text functions filter
// their value here first.
double finiteOr (double v, double fallback) { return std::isfinite (v) ? v : fallback; }
} // namespace

Mod_LfoPanel::Mod_LfoPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (*this, md, id, colorTheme->colours[themeColour]),
      rateKnob (md, um, "Rate", 0),
      morphKnob (md, um, "Morph", 0),
      levelKnob (md, um, "Level", 0)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    presetExt = ".mlfo";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    // Children added later are drawn in front: the background lies lowest, then the zero line,
    // then the display. Neither path takes mouse clicks, so they cannot block the controls.
    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    zeroLine.setFill (qx::modkit::brighten (c[7], 0.3f));
    zeroLine.setInterceptsMouseClicks (false, false);
    addChildComponent (zeroLine);
    addAndMakeVisible (display);

    qx::modkit::initIconButton (syncBtn, *this, iconBtnLaf.getObject(), "sync", true, "BPM synced speed", "0010");
    qx::modkit::initIconButton (biBtn, *this, iconBtnLaf.getObject(), "Bi", true, "Toggles unipolar/bipolar mode.", "0000");
    biBtn.onClick = [this] {
        display.updatePath();
        showZeroLine();
    };

    for (auto* k : { &morphKnob, &rateKnob, &levelKnob })
        addAndMakeVisible (*k);
    // Morph and Level change the drawn curve, so they redraw it; Rate gets no such callback here.
    morphKnob.knob.onValueChange = [this] { display.updatePath(); };
    levelKnob.knob.onValueChange = [this] { display.updatePath(); };

    for (auto* w : { &wave1, &wave2 })
    {
        addAndMakeVisible (*w);
        w->comboBox.onChange = [this] { display.updatePath(); };
    }
    wave1.comboBox.setTooltip ("Selects waveform1");
    wave2.comboBox.setTooltip ("Selects waveform2");

    initNumberBox (ph1, "Ph1", "Sets the phase of waveform1");
    initNumberBox (ph2, "Ph2", "Sets the phase of waveform2");

    // Refreshes once more after 300 ms, so that the enabled state, the curve and the zero line
    // follow whatever the switches hold by then.
    qx::delayed::call (*this, 300, [this] {
        pwrStateChanged();
        display.updatePath();
        showZeroLine();
    });
}

// Takes the shared looks off the controls before the members are destroyed, because JUCE asserts
// when a LookAndFeel goes while a component still uses it.
Mod_LfoPanel::~Mod_LfoPanel()
{
    for (auto* b : { &syncBtn, &biBtn })
        b->setLookAndFeel (nullptr);
    for (auto* s : { &ph1, &ph2 })
        s->setLookAndFeel (nullptr);
}

void Mod_LfoPanel::initNumberBox (juce::Slider& box, const juce::String& name, const juce::String& tooltip)
{
    const auto& c = colorTheme->colours;
    addAndMakeVisible (box);
    box.setName (name);
    box.setTooltip (tooltip);
    box.setLookAndFeel (&numboxLaf.getObject());
    box.getProperties().set (qx::props::outline, 1);
    box.getProperties().set (qx::props::fontsize, 0.7);
    box.getProperties().set (qx::props::preval, name);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top, so the travel runs from 225 degrees
    // (lower left) through the top to 495 (lower right), 270 degrees in all.
    box.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    box.setColour (juce::Slider::textBoxBackgroundColourId, c[7]);
    box.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff686868));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00a0a0a0));
    box.setColour (juce::Slider::thumbColourId, c[themeColour].withAlpha ((juce::uint8) 0x40));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    box.textFromValueFunction = [] (double v) { return degreeText (v); };
    box.onValueChange = [this] { display.updatePath(); };
}

//==============================================================================
juce::String Mod_LfoPanel::morphText (double v)
{
    v = juce::jlimit (0.0, 1.0, finiteOr (v, morphDefault));
    // Each side is rounded down separately, so the two need not add up to 100: 0.125 gives "87  |
    // 12".
    return juce::String ((int) std::floor ((1.0 - v) * 100.0)) + "  |  " + juce::String ((int) std::floor (v * 100.0));
}

juce::String Mod_LfoPanel::levelText (double v)
{
    return qx::modkit::hundredText (v, levelDefault);
}

juce::String Mod_LfoPanel::degreeText (double v)
{
    // 0.25 gives "90" and 1.0 gives "360", not 0; a value that is not finite shows as "0".
    return juce::String ((int) std::floor (juce::jlimit (0.0, 1.0, finiteOr (v, 0.0)) * 360.0));
}

//==============================================================================
int Mod_LfoPanel::fillMissingSettings()
{
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 0 },
                                                { "c", 0 },
                                                { "d", wave1Default },
                                                { "e", 1 }, // the engine plays wave 1 while "e" is missing
                                                { "f0", rateDefault },
                                                { "g0", morphDefault },
                                                { "h0", levelDefault },
                                                { "i", 0.0 },
                                                { "j", 0.0 } });
}

void Mod_LfoPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sync ("b"), bi ("c");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, false, syncBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, bi, false, biBtn);

    wave1.setAttaches (tree, undoManager, "d", wave1Default);
    wave2.setAttaches (tree, undoManager, "e", wave2Default);

    rateKnob.setAttaches (tree, undoManager, "f", rateDefault, unitRange(), true);
    morphKnob.setAttaches (tree, undoManager, "g", morphDefault, unitRange(), true);
    levelKnob.setAttaches (tree, undoManager, "h", levelDefault, unitRange(), true);
    // Keys are unique across units as long as a unit uses fewer than 100: unit 3 gets 300, 301 and
    // 302.
    rateKnob.dispKey = unitId * 100 + 0;
    morphKnob.dispKey = unitId * 100 + 1;
    levelKnob.dispKey = unitId * 100 + 2;

    QxParamAttacher2::attachToSlider (tree, undoManager, "i", 0.0f, unitRange(), ph1);
    QxParamAttacher2::attachToSlider (tree, undoManager, "j", 0.0f, unitRange(), ph2);

    rateKnob.knob.setTooltip ("Sets the LFO speed.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    // The lambda lives in rateKnob and holds a bare pointer to syncBtn. That button is declared
    // before the knob and so destroyed after it; keep this order in the header.
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::modkit::lfoRateText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };
    morphKnob.knob.setTooltip ("Morphs between 2 waveforms.");
    morphKnob.knob.textFromValueFunction = [] (double v) { return morphText (v); };
    levelKnob.knob.setTooltip ("Sets the output level.");
    levelKnob.knob.textFromValueFunction = [] (double v) { return levelText (v); };
    // Set again after attachToSlider, so the degree text is in place whatever the attachment
    // installs.
    for (auto* box : { &ph1, &ph2 })
        box->textFromValueFunction = [] (double v) { return degreeText (v); };

    pwrStateChanged();
    display.updatePath();
    showZeroLine();
}

// Resets through the buttons where listeners must hear of it and through writeValue elsewhere. The
// fold button changes silently, so its property is written by hand. setToggleState notifies only
// on a real change: if Bi is already off, its onClick does not run, hence the explicit redraw and
// zero line update at the end.
void Mod_LfoPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &rateKnob, &morphKnob, &levelKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    qx::modkit::writeValue (unitTree, undoManager, "i", 0.0);
    qx::modkit::writeValue (unitTree, undoManager, "j", 0.0);
    syncBtn.setToggleState (false, juce::sendNotification);
    biBtn.setToggleState (false, juce::sendNotification);
    qx::modkit::writeValue (unitTree, undoManager, "d", wave1Default);
    qx::modkit::writeValue (unitTree, undoManager, "e", wave2Default);
    display.updatePath();
    showZeroLine();
}

// Passes the caller's array on to each slot with active modulation; idle slots leave it untouched.
void Mod_LfoPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &morphKnob, &levelKnob })
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

void Mod_LfoPanel::showZeroLine() { zeroLine.setVisible (biBtn.getToggleState()); }

void Mod_LfoPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // Being on is not enough for the display: a folded panel keeps it disabled, as resized does
    // too.
    display.setEnabled (on && ! isFolded());
    if (on)
        display.updatePath();
    titleBar.srcHandle.setEnabled (on);
    // The list names its element type because the controls have different classes, from which auto
    // could not deduce a common pointer.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &biBtn, &wave1, &wave2, &rateKnob, &morphKnob, &levelKnob,
                                                                         &ph1, &ph2 })
        c->setEnabled (on);
}

void Mod_LfoPanel::undoRedoTrigged()
{
    // Needed although pwrStateChanged redraws as well, since that happens only while the power is
    // on.
    display.updatePath();
    showZeroLine();
    pwrStateChanged();
}

void Mod_LfoPanel::valueChanged (juce::Value&)
{
    // Outside a rack no parent is found and nothing happens.
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_LfoPanel::resized()
{
    resizedGlobalItems();
    // A folded panel leaves its controls at their old bounds and only disables the display;
    // unfolding enables it again below if the power is on.
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());
    zeroLine.setPath (juce::Path());

    const auto& theme = *colorTheme;
    const int m = theme.layout14, kh = theme.layout15;
    const float r = theme.layout17;
    const auto C = contentArea;
    const juce::Rectangle<int> A (C.getX() + m, C.getY() + m, juce::jmax (0, C.getWidth() - 2 * m), juce::jmax (0, C.getHeight() - 2 * m));

    // The display band with only its top corners rounded.
    const int d = juce::jmin (A.getHeight(), 41);
    // The band takes up to 41 px, the last of which stays free as a gap: d = 41 gives a display 40
    // px high.
    const int dispH = d > 0 ? d - 1 : 0;
    display.setBounds (A.getX(), A.getY(), A.getWidth(), dispH);
    juce::Path bg;
    if (A.getWidth() > 0 && dispH > 0)
        bg.addRoundedRectangle ((float) A.getX(), (float) A.getY(), (float) A.getWidth(), (float) dispH, r, r, true, true, false, false);

    // With d = 41 the line lies 20 px below the top, the middle of the 40 px display.
    const int y0 = A.getY() + (d - 1) / 2;
    juce::Path line;
    line.addRectangle ((float) A.getX(), (float) y0, (float) A.getWidth(), 1.0f);
    zeroLine.setPath (line);

    auto rest = A.withTrimmedTop (d);
    // Space is dealt out from the bottom, so the selector row is the first to shrink. If kh were
    // 30 and A 120 high, 79 px remain under the display: 30 for Level and Morph, 2 of gap, 30 for
    // Rate and the phases, and 17 for the selectors.
    const auto lower = rest.removeFromBottom (juce::jmin (rest.getHeight(), kh));
    rest.removeFromBottom (juce::jmin (rest.getHeight(), 2));
    const auto upper = rest.removeFromBottom (juce::jmin (rest.getHeight(), kh));

    const int k = juce::jmin (A.getWidth(), (int) (A.getWidth() * 0.5));
    // Subtracting after jmax keeps widths from going negative. For A 144 wide, k is 72: the left
    // knobs get 70 px, and the phase boxes start at 75 with 66 px.
    const int knobW = juce::jmax (k, 2) - 2;

    rateKnob.setBounds (A.getX(), upper.getY(), knobW, upper.getHeight());
    const int px = A.getX() + k + 3, pw = juce::jmax (A.getWidth() - k - 2, 4) - 4;
    const int ih = juce::jmax (upper.getHeight() - 4, 0);
    // An odd pixel goes to the upper box: an upper row of 35 px gives ih = 31, b = 15 and u = 16,
    // so ph1 is 12 px high and ph2 11.
    const int b = juce::jmin (ih, (int) (ih * 0.5)), u = ih - b;
    ph1.setBounds (px, upper.getY() + 4, pw, juce::jmax (u - 4, 0));
    ph2.setBounds (px, upper.getY() + 4 + u, pw, juce::jmax (b - 4, 0));

    levelKnob.setBounds (A.getX(), lower.getY(), knobW, lower.getHeight());
    morphKnob.setBounds (A.getX() + k + 2, lower.getY(), juce::jmax (A.getWidth() - k - 2, 0), lower.getHeight());

    // The selector row: sync, Bi and the two wave boxes.
    const int h = juce::jmax (rest.getHeight() - 5, 0);
    const int top = rest.getY();
    int x = A.getX(), remaining = A.getWidth();
    const int s = juce::jmin (remaining, (int) (h * 1.1) + 1);
    syncBtn.setBounds (x, top, s, h);
    // Callers limit w to what remains, so remaining cannot fall below zero and narrow panels end
    // in empty boxes.
    auto advance = [&] (int w) {
        x += w;
        remaining -= w;
    };
    advance (s);
    advance (juce::jmin (remaining, 1));
    const int bw = juce::jmin (remaining, juce::jmax (s - 1, 0));
    biBtn.setBounds (x, top, bw, h);
    advance (bw);
    advance (juce::jmin (remaining, 1));
    // For A 144 wide and h = 20, sync takes 23 px and Bi 22, each followed by a 1 px gap. box1
    // then starts at 47 with 33 px, and box2 at 81 with the last 63.
    const int w1 = juce::jmin (remaining, 33);
    box1 = { x, top, w1, h };
    advance (w1);
    advance (juce::jmin (remaining, 1));
    box2 = { x, top, juce::jmax (remaining, 0), h };

    if (! box1.isEmpty())
        bg.addRectangle (box1.toFloat());
    // Only the bottom right corner is rounded, unlike the display band, which rounds its top ones.
    if (! box2.isEmpty())
        bg.addRoundedRectangle ((float) box2.getX(), (float) box2.getY(), (float) box2.getWidth(), (float) box2.getHeight(), r, r, false, false,
                                false, true);
    // Two pixels less than the box height h, which leaves a 1 px rim of background above and below
    // the selector.
    const int selH = juce::jmax (rest.getHeight(), 7) - 7;
    wave1.setBounds (box1.getX() + 1, top + 1, juce::jmax (box1.getWidth() - 2, 0), selH);
    wave2.setBounds (box2.getX() + 1, top + 1, juce::jmax (box2.getWidth() - 2, 0), selH);

    decoPath.setPath (bg);
}
