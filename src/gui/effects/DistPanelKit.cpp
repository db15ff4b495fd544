/*
 * Turns the settings of the distortion panels into text and does the set-up and geometry those
 * panels share. Where a text depends on a curve, it asks the shared table, the lo-fi engine or the
 * ring modulator for the number instead of repeating the formula, so a change there reaches the
 * display too. Knobs pairs a list of specs with the knobs made from it, index by index, and
 * carries them from construction through addTo() and attach(). ClipLayout computes its rectangles
 * once in the constructor, and decoShapes() draws from those results.
 */
#include "DistPanelKit.h"

#include <cmath>

#include "GlitchKit.h"
#include "dsp/QxRingMod.h"
#include "effects/LofiEngine.h"
#include "engine/SharedTable.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

namespace qx::dist
{
namespace
{
// Keeps NaN and infinity out of lookups and casts. Callers choose the fallback to suit the
// control: 0.5 shows a bipolar one at its centre, and the sample rate and bit depth texts use 1.
double finiteOr (double v, double fallback) { return std::isfinite (v) ? v : fallback; }

/** The cutoff a unit plays for a setting, through the shared curve its engine reads. */
double cutoffHz (const SharedTable::Table SharedTable::*curve, double v)
{
    // The member pointer picks which table to read, so one function serves all four cutoff texts.
    static juce::SharedResourcePointer<SharedTable> tables; // held for the process, built once
    return (double) SharedTable::lookup ((*tables).*curve, (float) finiteOr (v, 0.0));
}
} // namespace

juce::String amountText (double v) { return qx::text::nearest (100.0 * finiteOr (v, 0.0)); }

juce::String percentText (double v) { return amountText (v) + " %"; }

juce::String gainText (double v)
{
    v = finiteOr (v, 0.5);
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (24.0 * v - 12.0, 1) + " dB";
}

juce::String toneText (double v)
{
    v = finiteOr (v, 0.5);
    // Only the exact centre takes this short form; 0.75 gives "+5.0 dB" with its decimal.
    if (v == 0.5)
        return "0 dB";
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (20.0 * v - 10.0, 1) + " dB";
}

juce::String hzText (double hz) { return qx::text::fixed (finiteOr (hz, 0.0), 1) + "Hz"; }

juce::String highPass1500Text (double v) { return hzText (cutoffHz (&SharedTable::hz20To1500, v)); }
juce::String lowPass100Text (double v) { return hzText (cutoffHz (&SharedTable::hz100To21000, v)); }
juce::String highPass1000Text (double v) { return hzText (cutoffHz (&SharedTable::hz20To1000, v)); }
juce::String lowPass500Text (double v) { return hzText (cutoffHz (&SharedTable::hz500To21000, v)); }

juce::String sampleRateText (double v)
{
    const double f = (double) LofiEngine::targetRateFor ((float) finiteOr (v, 1.0));
    // Lower rates keep finer steps, and digits are cut, not rounded: 63.456 reads "63.45 Hz" and
    // 8372.6 reads "8.37 kHz".
    if (f < 100.0)
        return qx::text::general (std::floor (f * 100.0) * 0.01) + " Hz";
    if (f < 1000.0)
        return qx::text::general (std::floor (f * 10.0) * 0.1) + " Hz";
    return qx::text::general (std::floor (f * 0.1) * 0.01) + " kHz";
}

juce::String bitText (double v)
{
    const float x = juce::jlimit (0.0f, 1.0f, (float) finiteOr (v, 1.0));
    // The factor 15.5 gives 16 bits a stretch of the knob, from about 0.968 up; with 15 only the
    // very end would reach it. A setting of 0.5 gives floor (8.75) = 8.
    return qx::text::general (std::floor (15.5f * x + 1.0f)) + " Bit";
}

juce::String ringFreqText (double v)
{
    static const QxRingMod curves; // the carrier curve the unit plays through
    // Cut to whole Hz first, so 440.7 reads "440 Hz" in spite of the decimal the next step allows
    // for.
    const double f = std::floor ((double) curves.carrierHz (juce::jlimit (0.0f, 1.0f, (float) finiteOr (v, 0.0))));
    if (f < 1000.0)
        return qx::text::general (std::floor (10.0 * f) * 0.1) + " Hz";
    return qx::text::general (std::floor (f / 10.0) * 0.01) + " kHz";
}

juce::String ringOffsetText (double v)
{
    v = finiteOr (v, 0.5);
    // The range is -100 to 100: 0.75 reads "+50".
    return juce::String (v > 0.5 ? "+" : "") + qx::text::general (std::floor (200.0 * v - 100.0));
}

//==============================================================================
Knobs::Knobs (MasterData& md, juce::UndoManager& um, std::vector<KnobSpec> s) : specs (std::move (s))
{
    // Reads the member specs, since the parameter has been moved from. specs is declared before
    // knobs and is const, so knobs[i] keeps matching specs[i].
    for (const auto& spec : specs)
        knobs.push_back (std::make_unique<MKnobPanel> (md, um, spec.label, 0));
}

void Knobs::addTo (juce::Component& panel)
{
    for (auto& k : knobs)
        panel.addAndMakeVisible (*k);
}

void Knobs::attach (FX_UnitPanelBase& panel, juce::ValueTree& tree)
{
    const juce::NormalisableRange<double> unit (0.0, 1.0);
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& k = *knobs[i];
        const auto& spec = specs[i];
        k.setAttaches (tree, panel.undoManager, juce::String::charToString (spec.letter), spec.defaultValue, unit, false);
        k.knob.setTooltip (spec.tooltip);
        if (spec.centred)
            k.knob.getProperties().set (qx::props::cent, 1);
        // A copy of the function pointer is captured, so the text function does not depend on the
        // spec reference, which ends with this loop pass.
        const auto text = spec.text;
        k.knob.textFromValueFunction = [text] (double v) { return text (v); };
        // Needed because the binding above came before the text function; this redraws the value
        // with it.
        k.knob.updateText();
        k.dispKey = panel.displayKey (spec.letter);
    }
}

void Knobs::initialize (juce::ValueTree& tree, juce::UndoManager& undoManager)
{
    for (auto& k : knobs)
        qx::glitch::resetKnob (*k, tree, undoManager);
}

void Knobs::setEnabled (bool on)
{
    for (auto& k : knobs)
        k->setEnabled (on);
}

void Knobs::checkMacroAssignState (std::array<int, 8>& used) const
{
    for (auto& k : knobs)
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

//==============================================================================
void initBox (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, juce::Component& parent, juce::LookAndFeel& look,
              const QxZELMAR_ColorTheme& theme, bool bipolar)
{
    qx::fxkit::initNumberBox (slider, name, tooltip, parent, look, theme);
    slider.getProperties().set (qx::props::numlines, bipolar ? 25 : 24);
    // Set only for bipolar boxes; the others do not get the property at all.
    if (bipolar)
        slider.getProperties().set (qx::props::bi, 1);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void attachBox (juce::Slider& slider, juce::ValueTree& tree, juce::UndoManager& undoManager, char letter, float defaultValue,
                juce::String (*text) (double))
{
    QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (letter), defaultValue, juce::NormalisableRange<double> (0.0, 1.0),
                                      slider, qx::glitch::valueAsDecoded());
    // The pointer is called without a check, so text must not be null.
    slider.textFromValueFunction = [text] (double v) { return text (v); };
    slider.updateText();
}

void layoutKnobRow (std::initializer_list<juce::Component*> knobs, int x, int y, int width, int height)
{
    // Each width and gap is taken from what is left: a width of 150 gives 56, 56 and 34. Once
    // nothing is left, further knobs still get bounds, of width 0, so none keeps a stale place.
    int remaining = juce::jmax (width, 0);
    bool first = true;
    for (auto* k : knobs)
    {
        if (! first)
        {
            const int gap = juce::jmin (remaining, 2);
            x += gap;
            remaining -= gap;
        }
        first = false;
        const int w = juce::jmin (remaining, 56);
        k->setBounds (x, y, w, juce::jmax (height, 0));
        x += w;
        remaining -= w;
    }
}

void addRounded (juce::Path& path, juce::Rectangle<float> r, float corner, bool tl, bool tr, bool bl, bool br)
{
    // Lets callers pass collapsed rectangles, as ClipLayout does when the content area is too
    // small.
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, tl, tr, bl, br);
}

juce::Path caption (const juce::String& text, juce::Rectangle<float> box, float pointHeight, juce::Justification justification)
{
    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = pointHeight;
    style.justification = justification;
    style.minHorizontalScale = 0.9f;
    return qx::caption::fitted (text, box, style);
}

// Call this before adding the panel's controls: JUCE puts a new child in front of its earlier
// siblings, so a background drawable added later would cover them.
void setUpBase (FX_UnitPanelBase& panel)
{
    panel.panelColour = panel.colorTheme->colours[6];
    panel.decoPath.setFill (panel.colorTheme->colours[7]);
    panel.decoPath.setInterceptsMouseClicks (false, false);
    panel.addAndMakeVisible (panel.decoPath);
    qx::glitch::colourTitleButtons (panel);
}

// isVisible() reports only a component's own flag, hence the walk up through the parents;
// isEnabled() already takes the ancestors into account. A component without a parent skips the
// visibility test.
bool mayShowLiveData (const juce::Component& c)
{
    // The top level is left out: the host shows the editor's window, and a closed editor is gone.
    for (auto* p = &c; p != nullptr && p->getParentComponent() != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return c.isEnabled();
}

void powerOnUnfolded (FX_UnitPanelBase& panel)
{
    panel.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    // The fold button changes silently, so the property is written to the tree by hand below, and
    // only if there is a valid tree.
    panel.foldButton.setToggleState (false, juce::dontSendNotification);
    if (panel.unitTree.isValid())
        qx::glitch::writeValue (panel.unitTree, panel.undoManager, FX_UnitPanelBase::foldProperty, 0);
}

//==============================================================================
ClipLayout::ClipLayout (juce::Rectangle<int> content, int m, int knobRow, float share)
{
    // Height goes to the knob row first, then the gap, then the filter band, and the display gets
    // the rest. Content of 308 x 208 at the origin with margin 4, knobRow 52 and share 0.3 gives W
    // = 300, H = 200, Hd = 142, S = 90, P = 23 and a display of 210 x 119 at (94, 4). With H = 80
    // the band gets 22 and the display no height.
    L = content.getX() + m;
    T = content.getY() + m;
    W = juce::jmax (content.getWidth() - 2 * m, 0);
    H = juce::jmax (content.getHeight() - 2 * m, 0);
    K = juce::jmin (H, knobRow);
    Hr = H - K;
    const int gap = juce::jmin (Hr, 6);
    Hd = Hr - gap;
    S = juce::jmin ((int) (share * (float) W), W);
    P = juce::jmin (23, Hd);
    display = { L + S, T, W - S, Hd - P };
    selector = { L + 2, T + 2, juce::jmax (S - 5, 0), juce::jmax (display.getHeight() - 4, 0) };

    // The filter band is split into a highpass half A and a lowpass half B, with the label in the
    // first 30 percent of each. B is the remainder, so an odd pixel goes to the lowpass side. In
    // the example above both halves are 150, both labels 45 and both boxes 98 x 16, at x = 53 and
    // 203.
    const int A = juce::jmin ((int) (0.5f * (float) W), W);
    const int a = juce::jmin ((int) (0.3f * (float) A), A);
    const int B = W - A;
    const int b = juce::jmin ((int) (0.3f * (float) B), B);
    const int bandY = T + display.getHeight() + 1, bandH = juce::jmax (P - 1, 0);
    hpLabel = juce::Rectangle<int> (L, bandY, a, bandH).toFloat();
    lpLabel = juce::Rectangle<int> (L + A, bandY, b, bandH).toFloat();
    hpBox = { L + a + 4, T + display.getHeight() + 4, juce::jmax (A - a - 7, 0), juce::jmax (P - 7, 0) };
    lpBox = { L + A + b + 4, T + display.getHeight() + 4, juce::jmax (B - b - 7, 0), juce::jmax (P - 7, 0) };
}

juce::Path ClipLayout::decoShapes (float corner) const
{
    juce::Path p;
    addRounded (p, display.toFloat(), corner, false, true, false, false);
    // One pixel narrower than S, which leaves a gap before the display; the band likewise starts
    // one pixel below it.
    addRounded (p, juce::Rectangle<int> (L, T, juce::jmax (S - 1, 0), display.getHeight()).toFloat(), corner, true, false, false, false);
    addRounded (p, juce::Rectangle<int> (L, T + display.getHeight() + 1, W, juce::jmax (P - 1, 0)).toFloat(), corner, false, false, true, true);
    return p;
}
} // namespace qx::dist
