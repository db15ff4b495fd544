/*
 * Shows an XY pad with two knobs and two output handles, and keeps the pad's drawing in step with
 * the knobs. setAttaches binds the knobs to the unit's tree; from then on a knob change starts a
 * short timer, and its callback redraws the handle. The power button and the fold state together
 * decide whether the pad is enabled, which pwrStateChanged and resized both work out by the same
 * rule. resized also builds the background, crosshair and letter paths from the content area.
 */
#include "Mod_XyPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
// Serves as the knobs' default, as the value of missing settings and as the text's fallback; these
// have to agree, or a restored unit would show another place than it plays.
constexpr float centreDefault = 0.5f;

juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

juce::Colour towardsWhite (juce::Colour c, float keep)
{
    // Scales the distance to white: keep 1 leaves the colour, 0 gives white. A channel of 100 with
    // keep 0.8333333 becomes 255 - 129.17 = 125.83, cut to 125. Alpha is untouched.
    auto up = [keep] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - keep * (255.0f - (float) v)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

Mod_XyPanel::Mod_XyPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (*this, md, id, towardsWhite (colorTheme->colours[themeColour], 0.9090909f)),
      xKnob (md, um, "X", 0),
      yKnob (md, um, "Y", 0),
      xHandle ({}, juce::Colour (0xffb0b0b0), colorTheme->colours[6], false),
      yHandle ({}, juce::Colour (0xffb0b0b0), colorTheme->colours[6], false)
{
    const auto& c = colorTheme->colours;
    presetExt = ".mxy";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    // Children added later lie on top, so the order here is the drawing order: background,
    // crosshair and letters, then the pad, the knobs and the handles.
    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    crosshair.setFill (towardsWhite (c[7], 0.8333333f));
    letters.setFill (c[8]);
    for (auto* p : { &crosshair, &letters })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    addAndMakeVisible (display);
    for (auto* k : { &xKnob, &yKnob })
    {
        k->knob.getProperties().set (qx::props::cent, 1);
        addAndMakeVisible (*k);
    }
    addAndMakeVisible (xHandle);
    addAndMakeVisible (yHandle);
    titleBar.srcHandle.setVisible (false); // the two output handles replace it

    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

// The timer's callback draws into the display, so it is stopped while that member still exists.
Mod_XyPanel::~Mod_XyPanel() { stopTimer (redrawTimerId); }

juce::String Mod_XyPanel::xyText (double v)
{
    v = juce::jlimit (0.0, 1.0, std::isfinite (v) ? v : (double) centreDefault);
    // Because of the floor, 0.75 reads "+50", 0.502 reads "+0" and 0.499 reads "-1"; "+100"
    // appears at 1.0 alone. A value that is not finite reads "0".
    return juce::String (v > 0.5 ? "+" : "") + juce::String ((int) std::floor (v * 200.0 - 100.0));
}

int Mod_XyPanel::fillMissingSettings()
{
    return qx::modkit::fillMissing (unitTree, { { "a", 1 }, { "b0", centreDefault }, { "c0", centreDefault } });
}

void Mod_XyPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    // Unit 10100 gives "MA10100" for X and "MA11100" for Y.
    xHandle.description = "MA" + juce::String (unitId);
    yHandle.description = "MA" + juce::String (unitId + 1000);

    juce::Identifier power ("a");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);

    xKnob.knob.setTooltip ("Sets the X value.");
    yKnob.knob.setTooltip ("Sets the Y value.");
    for (auto* k : { &xKnob, &yKnob })
    {
        // Set before the knobs are bound, so a change during binding is already noticed. Each
        // start begins the wait again, so X and Y changing together cause one redraw.
        k->knob.onValueChange = [this] { startTimer (redrawTimerId, 3); };
        k->knob.textFromValueFunction = [] (double v) { return xyText (v); };
    }
    xKnob.setAttaches (tree, undoManager, "b", centreDefault, unitRange(), true);
    yKnob.setAttaches (tree, undoManager, "c", centreDefault, unitRange(), true);
    // Each unit has a block of 100 display keys: unit 10100 uses 1010000 for X and 1010001 for Y.
    xKnob.dispKey = unitId * 100 + 0;
    yKnob.dispKey = unitId * 100 + 1;

    // Shares the id of the knobs' redraw, so it replaces a wait they have just started; a later
    // knob change shortens it to 3 ms again.
    startTimer (redrawTimerId, 300);
    display.drawPosCircle();
}

void Mod_XyPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // Set without notification, so foldButtonClicked does not run; the fold property is therefore
    // written to the tree separately.
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &xKnob, &yKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    display.drawPosCircle();
}

void Mod_XyPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &xKnob, &yKnob })
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

void Mod_XyPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // Must match the rule in resized, since either method may be the last to run.
    display.setEnabled (on && ! isFolded());
    for (juce::Component* c : std::initializer_list<juce::Component*> { &xKnob, &yKnob, &xHandle, &yHandle })
        c->setEnabled (on);
    letters.setVisible (on);
    titleBar.srcHandle.setVisible (false);
}

void Mod_XyPanel::undoRedoTrigged()
{
    display.drawPosCircle();
    display.drawPosCircle();
    pwrStateChanged();
}

void Mod_XyPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

void Mod_XyPanel::timerCallback (int timerId)
{
    if (timerId != redrawTimerId)
        return;
    // A MultiTimer repeats until stopped. Stopping before the redraw makes it a single shot and
    // keeps a start made during the drawing alive.
    stopTimer (redrawTimerId);
    display.drawPosCircle();
}

//==============================================================================
void Mod_XyPanel::resized()
{
    resizedGlobalItems();
    titleBar.srcHandle.setVisible (false);
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());

    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const float cr = theme.layout17;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    const int X0 = contentArea.getX() + m, Y0 = contentArea.getY() + m;
    // With W = 140 and H = 220, S is 140 and the strip under the pad T is 24, so DW = 140 - 12 -
    // 12 = 116 and DH = 140 - 24 = 116. The pad is square only while S equals W; a lower panel
    // makes it wider than high. The limits keep sizes from going negative in a tiny panel.
    const int S = juce::jmin (W, H), T = juce::jmin (S, 24), Tb = juce::jmax (T - 1, 0);
    const int L1 = juce::jmin (W, 12), L2 = juce::jmin (W - L1, 12);
    const int DW = W - L1 - L2, DH = S - T, y1 = Y0 + DH + 1;
    const int B = juce::jmin (W, 58);
    // Each output cell gives its left half to the letter and the rest to the handle. For W = 140
    // the cells are 58 and 82 wide, hX is 29 and hY is 41.
    const int hX = juce::jmin ((int) (B * 0.5), B), hY = juce::jmin ((int) ((W - B) * 0.5), W - B);
    const int K = juce::jmax (juce::jmin (H - S, theme.layout15), 0);
    const int half = juce::jmin ((int) (W * 0.5), W);

    display.setBounds (X0 + L1, Y0, DW, DH);
    xKnob.setBounds (X0, Y0 + H - K, half >= 3 ? half - 2 : 0, K);
    yKnob.setBounds (X0 + half + 2, Y0 + H - K, juce::jmax (W - half - 2, 0), K);
    // T = 24 gives a height of 17, which leaves 3 pixels above and below the handle within its
    // strip.
    const int handleH = T >= 8 ? T - 7 : 0;
    xHandle.setBounds (X0 + hX + 3, Y0 + DH + 4, juce::jmax (B - hX - 6, 0), handleH);
    yHandle.setBounds (X0 + B + hY + 3, Y0 + DH + 4, juce::jmax (W - B - hY - 6, 0), handleH);

    juce::Path bg;
    // Empty pieces are skipped. The four flags choose the rounded corners, and only the outer
    // corners of the whole figure are rounded; the pieces stay one pixel apart.
    auto rounded = [&bg, cr] (float x, float y, float w, float h, bool tl, bool tr, bool bl, bool br) {
        if (w > 0.0f && h > 0.0f)
            bg.addRoundedRectangle (x, y, w, h, cr, cr, tl, tr, bl, br);
    };
    rounded ((float) (X0 + L1), (float) Y0, (float) DW, (float) DH, false, false, false, false);
    rounded ((float) X0, (float) y1, juce::jmax ((float) B - 0.5f, 0.0f), (float) Tb, false, false, true, false);
    rounded ((float) X0 + (float) B + 0.5f, (float) y1, juce::jmax ((float) (W - B) - 0.5f, 0.0f), (float) Tb, false, false, false, true);
    rounded ((float) X0, (float) Y0, (float) juce::jmax (L1 - 1, 0), (float) DH, true, false, false, false);
    rounded ((float) (X0 + W - L2 + 1), (float) Y0, (float) juce::jmax (L2 - 1, 0), (float) DH, false, true, false, false);
    decoPath.setPath (bg);

    // The inset is a fifth of the pad's width on each side, used for the height too. The lines are
    // moved back by half their thickness, 0.5 and 0.25, to lie exactly on the centre.
    const float a = 0.2f * (float) DW;
    const float wp = juce::jmax ((float) DW - 2.0f * a, 0.0f), hp = juce::jmax ((float) DH - 2.0f * a, 0.0f);
    const float xL = (float) (X0 + L1) + a, yT = (float) Y0 + a;
    const float yc = yT + hp / 2.0f - 0.5f, xc = xL + wp / 2.0f - 0.25f;
    juce::Path cross;
    if (wp > 0.0f && hp > 0.0f)
    {
        cross.addRectangle (xL, yc, wp, 1.0f);
        cross.addRectangle (xc, yT, 0.5f, hp);
    }
    crosshair.setPath (cross);

    letters.setPath (qx::modkit::outputLetters ({ (float) X0, (float) y1, (float) hX, (float) Tb },
                                                { (float) (X0 + B), (float) y1, (float) hY, (float) Tb }));
}
