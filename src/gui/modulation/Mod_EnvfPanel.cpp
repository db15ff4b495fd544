/*
 * Builds the controls of an envelope follower unit and keeps their look and enablement in step
 * with its settings. The constructor styles and adds the controls, then setAttaches binds them to
 * properties of unitTree and installs the knob texts. Power, the DYN switch and the filter type
 * together decide what is usable. dynBtnClicked and pwrStateChanged read these from the controls,
 * not from the tree, so the controls must be up to date before either runs. The static text
 * functions turn normalised knob values into dB and Hz.
 */
#include "Mod_EnvfPanel.h"

#include <cmath>

#include "ModButtonRow.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

namespace
{
// Normalised 0..1 values that serve as attachment defaults, as fill-ins for missing settings and
// as text fallbacks. Through the text functions they read 0.0dB input gain, 664.1 Hz and -7.64 dB
// threshold.
constexpr float inGainDefault = 0.5f, freqDefault = 0.5f, riseDefault = 0.0f, fallDefault = 0.3f, threshDefault = 0.8728f;

// Interval 0 leaves the value unstepped and skew 1 keeps it linear; the frequency curve is applied
// in freqHz instead.
juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

// The finite test must come before the limit, because NaN fails every comparison and would pass
// through jlimit unchanged. So 1.3 gives 1.0, while NaN and both infinities give the fallback.
double held (double v, double fallback) { return juce::jlimit (0.0, 1.0, std::isfinite (v) ? v : fallback); }
} // namespace

Mod_EnvfPanel::Mod_EnvfPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (md, id, qx::modkit::brighten (colorTheme->colours[themeColour], 0.1f)),
      threshKnob (md, um, "Thresh", 0),
      freqKnob (md, um, "Freq", 0),
      inGainKnob (md, um, "InGain", 0),
      riseKnob (md, um, "Rise", 0),
      fallKnob (md, um, "Fall", 0)
{
    const auto& c = colorTheme->colours;
    presetExt = ".menv";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    // Added before the display and the selector, so the background is drawn behind them.
    addAndMakeVisible (decoPath);
    addAndMakeVisible (display);
    addAndMakeVisible (filterSel);

    auto& look = txtBtnLaf.getObject();
    qx::modkit::initIconButton (scBtn, *this, look, "SC", true, "Enables sidechain input.", "0010");
    qx::modkit::initIconButton (dynBtn, *this, look, "DYN", true,
                                "Enables dynamic mode. When the input signal exceed the threshold level, the envelope will be triggered.",
                                "0001");
    dynBtn.onClick = [this] { dynBtnClicked(); };

    inGainKnob.knob.getProperties().set (qx::props::cent, 1);
    for (auto* k : { &inGainKnob, &freqKnob, &threshKnob, &riseKnob, &fallKnob })
        addAndMakeVisible (*k);

    // The stored values arrive only in setAttaches, after construction, so enablement is worked
    // out later; a direct call here would read buttons that are not yet bound.
    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

Mod_EnvfPanel::~Mod_EnvfPanel()
{
    // JUCE expects a look-and-feel to be detached from its components before it is deleted, and
    // the shared one goes away with its last holder.
    for (auto* b : { &scBtn, &dynBtn })
        b->setLookAndFeel (nullptr);
}

//==============================================================================
double Mod_EnvfPanel::freqHz (double v) noexcept { return std::exp (2.998229153752578 + 7.0006140321003025 * held (v, freqDefault)); }

juce::String Mod_EnvfPanel::inGainText (double v)
{
    v = held (v, inGainDefault);
    // The range is -24 to +24 dB with 0 dB at the centre: 0.75 gives 36 - 24, shown as "+12.0dB".
    // Exactly 0.5 gets no plus sign.
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (v * 48.0 - 24.0, 1) + "dB";
}

juce::String Mod_EnvfPanel::freqTextOfHz (double f)
{
    if (! std::isfinite (f))
        f = freqHz (freqDefault);
    // Cutting instead of rounding keeps 999.99 at 999.9 Hz, so the Hz form never reaches 1000.
    // Above that two decimals of kHz remain: 1234.5 becomes 1.23 kHz.
    if (f < 1000.0)
        return qx::text::general (std::floor (f * 10.0) * 0.1) + " Hz";
    return qx::text::general (std::floor (f * 0.1) * 0.01) + " kHz";
}

// The curve in freqHz is exponential, so equal knob travel multiplies the frequency by an equal
// factor: 0 gives about 20.05 Hz, 0.5 about 664.2 Hz and 1 about 22001 Hz.
juce::String Mod_EnvfPanel::freqText (double v) { return freqTextOfHz (freqHz (v)); }

juce::String Mod_EnvfPanel::threshText (double v)
{
    // Spans -60 to 0 dB in hundredths, cut downwards: 0.8728 gives -763.2, floored to -764, hence
    // -7.64 dB.
    const double db = std::floor (held (v, threshDefault) * 6000.0 - 6000.0) * 0.01;
    return qx::text::general (db == 0.0 ? 0.0 : db) + " dB"; // never "-0"
}

//==============================================================================
int Mod_EnvfPanel::fillMissingSettings()
{
    // The knob values go under names ending in "0" ("c0"), while setAttaches passes the bare
    // letter ("c"). The numbers are the same constants in both places and should be changed
    // together.
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 0 },
                                                { "g", 0 },
                                                { "i", 0 },
                                                { "c0", inGainDefault },
                                                { "d0", freqDefault },
                                                { "e0", riseDefault },
                                                { "f0", fallDefault },
                                                { "h0", threshDefault } });
}

void Mod_EnvfPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sc ("b"), dyn ("g");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sc, false, scBtn);
    QxParamAttacher2::attachToButton (tree, undoManager, dyn, false, dynBtn);

    // The type shows as the engine decodes it: truncated and held to 0..3 (2.9 plays band pass).
    QxParamAttacher2::attachToSlider (tree, undoManager, "i", 0.0f, juce::NormalisableRange<double> (0.0, 3.0, 1.0), filterSel.slider,
                                      [] (const juce::var& stored, double fallback) {
                                          return (double) EnvFiltButton::typeOf (QxParamAttacher2::numberToShow (stored, fallback));
                                      });
    // Read from the slider, so this must follow its attachment above. pwrStateChanged later uses
    // currentType to decide whether "Freq" is enabled.
    filterSel.currentType = EnvFiltButton::typeOf (filterSel.slider.getValue());
    // Shows the restored type without a notification, so loading does not count as a user's
    // choice.
    filterSel.buttons[(size_t) filterSel.currentType].setToggleState (true, juce::dontSendNotification);

    inGainKnob.setAttaches (tree, undoManager, "c", inGainDefault, unitRange(), true);
    freqKnob.setAttaches (tree, undoManager, "d", freqDefault, unitRange(), true);
    riseKnob.setAttaches (tree, undoManager, "e", riseDefault, unitRange(), true);
    fallKnob.setAttaches (tree, undoManager, "f", fallDefault, unitRange(), true);
    threshKnob.setAttaches (tree, undoManager, "h", threshDefault, unitRange(), true);
    int k = 0;
    // Gives each knob its own key within a block of 100 per unit: unit 3 gets 300 for input gain
    // up to 304 for threshold.
    for (auto* knob : { &inGainKnob, &freqKnob, &riseKnob, &fallKnob, &threshKnob })
        knob->dispKey = unitId * 100 + k++;

    inGainKnob.knob.setTooltip ("Adjusts the input gain.");
    inGainKnob.knob.textFromValueFunction = [] (double v) { return inGainText (v); };
    freqKnob.knob.setTooltip ("Sets the cutoff frequency.");
    freqKnob.knob.textFromValueFunction = [] (double v) { return freqText (v); };
    threshKnob.knob.setTooltip ("Sets the threshold level.");
    threshKnob.knob.textFromValueFunction = [] (double v) { return threshText (v); };
    riseKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, riseDefault); };
    fallKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, fallDefault); };

    // Has to follow the attachment of the DYN switch, whose state picks the names and tooltips of
    // the last two envelope knobs.
    dynBtnClicked();
}

void Mod_EnvfPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    // The fold button was set silently above, so the property is written here explicitly.
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &inGainKnob, &freqKnob, &threshKnob, &riseKnob, &fallKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    filterSel.slider.setValue (0.0, juce::sendNotificationSync);
    // Set by hand before the final pwrStateChanged, which would otherwise judge "Freq" by the
    // previous filter type.
    filterSel.currentType = 0;
    filterSel.triggerAsyncUpdate();
    scBtn.setToggleState (false, juce::sendNotification);
    if (dynBtn.getToggleState())
    {
        dynBtn.setToggleState (false, juce::sendNotification);
        dynBtnClicked();
    }
    pwrStateChanged();
}

void Mod_EnvfPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &threshKnob, &freqKnob, &inGainKnob, &riseKnob, &fallKnob })
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

void Mod_EnvfPanel::dynBtnClicked()
{
    const bool d = dynBtn.getToggleState();
    // The same condition stands in pwrStateChanged; keep the two alike, or the knob's state would
    // depend on which ran last.
    threshKnob.setEnabled (d && titleBar.powerButton.getToggleState());
    riseKnob.knob.setName (d ? "Atk/Rel" : "Rise");
    riseKnob.knob.setTooltip (d ? "Adjusts the attack/release time of the envelope." : "Adjusts the rise time.");
    fallKnob.knob.setName (d ? "Hold" : "Fall");
    fallKnob.knob.setTooltip (d ? "Adjusts the hold time to the envelope." : "Adjusts the fall time.");
    for (auto* k : { &riseKnob, &fallKnob })
    {
        k->knob.handleCommandMessage (1000); // redraws the label with the new name
        k->handleCommandMessage (1000);
    }
}

void Mod_EnvfPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    display.setEnabled (on && ! isFolded());
    titleBar.srcHandle.setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &filterSel, &scBtn, &dynBtn, &inGainKnob, &riseKnob, &fallKnob })
        c->setEnabled (on);
    threshKnob.setEnabled (on && dynBtn.getToggleState());
    // Type 0 means no filter, so the cutoff has nothing to act on.
    freqKnob.setEnabled (on && filterSel.currentType != 0);
}

void Mod_EnvfPanel::valueChanged (juce::Value&)
{
    // The section lays out its panels again; a panel that sits in no Mod_MainPanel does nothing.
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_EnvfPanel::resized()
{
    resizedGlobalItems();
    if (isFolded())
    {
        // Folded, the display is switched off and the other controls keep their old bounds.
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());

    const auto& theme = *colorTheme;
    const int m = theme.layout14, k = theme.layout15;
    const float cr = theme.layout17;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (0, contentArea.getWidth() - 2 * m), H = juce::jmax (0, contentArea.getHeight() - 2 * m);

    // Height is handed out by priority: display strip, bottom knob row, gap, middle row, and only
    // the remainder r to the switches. Each share is capped by what is left, so a short panel
    // yields zero heights, not negative ones.
    const int t = juce::jmin (H, 41);
    const int dispH = juce::jmax (t - 1, 0);
    display.setBounds (X, Y, W, dispH);
    juce::Path bg;
    if (W > 0 && dispH > 0)
        bg.addRoundedRectangle ((float) X, (float) Y, (float) W, (float) dispH, cr, cr, true, true, false, false);
    decoPath.setPath (bg);

    const int hb = juce::jmin (H - t, k);
    const int g = juce::jmin (H - t - hb, 2);
    const int hm = juce::jmin (H - t - hb - g, k);
    const int r = H - t - hb - g - hm;
    const int bottomTop = Y + H - hb, middleTop = bottomTop - g - hm;

    // Truncation leaves spare pixels to the last column: a width of 180 gives 59, 59 and, after a
    // gap of 2, 60.
    const int c0 = (int) (W * 0.333333);
    const int c1 = juce::jmin (W - c0, c0);
    const int restW = juce::jmax (W - c0 - c1 - 2, 0);
    filterSel.setBounds (X, middleTop, c0, hm);
    freqKnob.setBounds (X + c0 + 2, middleTop, juce::jmax (c1 - 2, 0), hm);
    inGainKnob.setBounds (X + c0 + 2 + c1, middleTop, restW, hm);
    threshKnob.setBounds (X, bottomTop, juce::jmax (c0 - 2, 0), hb);
    riseKnob.setBounds (X + c0, bottomTop, juce::jmax (c1 - 2, 0), hb);
    fallKnob.setBounds (X + c0 + 2 + c1, bottomTop, restW, hb);

    const int s = juce::jmin ((int) (W * 0.5) + 1, W);
    // Leaves 5 pixels between the switches and the middle row; with less than 6 available the
    // switches vanish.
    const int bh = r >= 6 ? r - 5 : 0;
    scBtn.setBounds (X, Y + t, W - s, bh);
    dynBtn.setBounds (X + W - s + 1, Y + t, juce::jmax (s - 1, 0), bh);
}
