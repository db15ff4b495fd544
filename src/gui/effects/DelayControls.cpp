/*
 * Builds, binds and lays out the controls that delay panels have in common, and turns their 0..1
 * values into text. build() makes them children of the panel, attach() then ties them to the
 * unit's tree and installs the text functions, and layout() places them and returns the two areas
 * that addDecoShapes() turns into background shapes. One index into knobSpecs links a knob's
 * label, letter, default, text and place. The sync switch also steers two other controls: it shows
 * or hides the selector and decides whether the Time knob reads as a note name or in milliseconds.
 */
#include "DelayControls.h"

#include <cmath>

#include "effects/DlEngineBase.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

// The order matters as much as the content: attach() assigns the text functions by fixed index,
// and layout() puts entries 0 to 3 in the upper row and 4 to 7 below them. Moving an entry means
// changing both.
const std::array<DelayControls::KnobSpec, 8> DelayControls::knobSpecs { {
    { 'e', "Time", 0.55f, "Sets the delay time.", false },
    { 'f', "Offset", 0.5f, "Adjusts the delay time offset.", true },
    { 'g', "LR Ofst", 0.5f, "Adjusts the delay time offset between left and right.", true },
    { 'h', "FB", 0.35f, "Sets the feedback level.", false },
    { 'i', "HP", 0.0f, "Sets the frequency of the highpass filter.", false },
    { 'j', "LP", 0.8f, "Sets the frequency of the lowpass filter.", false },
    { 'k', "Gain", 0.5f, "Controls the input gain.", true },
    { 'l', "Mix", 0.3f, "Adjusts the mix balance.", false },
} };

DelayControls::DelayControls (MasterData& md, juce::UndoManager& um) : undoManager (um)
{
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i] = std::make_unique<MKnobPanel> (md, um, knobSpecs[i].label, 0);
}

DelayControls::~DelayControls()
{
    // A component only points to its look-and-feel, so the shared ones set in build() are taken
    // off before any member is destroyed.
    for (auto* b : { &syncBtn, &ppBtn, &revBtn })
        b->setLookAndFeel (nullptr);
    for (auto* s : { &duckSensSlider, &duckRelSlider })
    {
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

void DelayControls::build (FX_UnitPanelBase& panel)
{
    const auto& c = colorTheme->colours;
    labelPath.setFill (juce::Colour (captionColour));
    // Without this the caption outlines would take mouse clicks meant for whatever lies under
    // them.
    labelPath.setInterceptsMouseClicks (false, false);
    panel.addAndMakeVisible (labelPath);
    panel.addAndMakeVisible (delayCharBtn);

    struct Switch
    {
        AniButton& button;
        const char* text;
        const char* tooltip;
        const char* corners;
    };
    for (const auto& s : { Switch { syncBtn, "sync", "BPM synced speed", "0010" }, Switch { ppBtn, "PP", "Activates stereo pingpong mode.", "0000" },
                           Switch { revBtn, "Rev", "Activates reverse delay mode.", "0001" } })
    {
        sharedFuncs->initButton (s.button, s.text, true, 12.0f, colorTheme->layout19, 0, c[13], c[7], c[15], c[16], s.tooltip, &panel);
        // Comes after initButton() so that these settings have the last word.
        s.button.setLookAndFeel (&iconBtnLaf.getObject());
        s.button.onColour = c[13];
        s.button.offColour = c[7];
        s.button.onBrightening = panel.hoverAmount1;
        s.button.offBrightening = panel.hoverAmount2;
        s.button.getProperties().set (qx::props::cnrflg, s.corners);
    }
    // These two switches need no click action beyond their binding; sync gets its own in attach().
    ppBtn.onClick = [] {};
    revBtn.onClick = [] {};

    for (auto& k : knobs)
        panel.addAndMakeVisible (*k);

    qx::fxkit::initNumberBox (duckSensSlider, "S", "Sets the ducker sensitivity", panel, numboxLaf.getObject(), *colorTheme);
    qx::fxkit::initNumberBox (duckRelSlider, "R", "Sets the ducker release time", panel, numboxLaf.getObject(), *colorTheme);
    for (auto* s : { &duckSensSlider, &duckRelSlider })
    {
        s->getProperties().set (qx::props::numlines, 28);
        s->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }
}

void DelayControls::attach (FX_UnitPanelBase& panel, juce::ValueTree& tree)
{
    delayCharBtn.setAttachment (tree, undoManager, "o");

    const auto toggle = qx::fxkit::toggleAsDecoded();
    struct Binding
    {
        AniButton& button;
        const char* letter;
        bool fallback;
    };
    for (const auto& b : { Binding { syncBtn, "b", true }, Binding { ppBtn, "c", false }, Binding { revBtn, "d", false } })
    {
        juce::Identifier id (b.letter);
        QxParamAttacher2::attachToButton (tree, undoManager, id, b.fallback, b.button, toggle);
    }
    // Runs on a click and also when initialize() changes the state with notification, so the
    // selector follows both.
    syncBtn.onClick = [this] { delayCharBtn.setVisible (syncBtn.getToggleState()); };

    const juce::NormalisableRange<double> unit (0.0, 1.0);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setAttaches (tree, undoManager, juce::String::charToString (knobSpecs[i].letter), knobSpecs[i].defaultValue, unit, false);

    QxParamAttacher2::attachToSlider (tree, undoManager, "m", sensDefault, unit, duckSensSlider);
    QxParamAttacher2::attachToSlider (tree, undoManager, "n", releaseDefault, unit, duckRelSlider);
    qx::fxkit::enableValuePopup (duckSensSlider, panel);
    qx::fxkit::enableValuePopup (duckRelSlider, panel);
    // Text functions go in after the binding, so the updateText() calls at the end are needed to
    // redraw whatever was printed before they were in place.
    duckSensSlider.textFromValueFunction = [] (double v) { return sensitivityText (v); };
    duckRelSlider.textFromValueFunction = [] (double v) { return releaseText (v); };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& k = *knobs[i];
        k.dispKey = panel.displayKey (knobSpecs[i].letter);
        k.knob.setTooltip (knobSpecs[i].tooltip);
        if (knobSpecs[i].centred)
            k.knob.getProperties().set (qx::props::cent, 1);
    }
    // The sync state is read on each call, not captured, so the same knob prints note names or
    // milliseconds as the switch stands at that moment.
    knobs[0]->knob.textFromValueFunction = [this] (double v) { return timeText (v, syncBtn.getToggleState(), *timeData); };
    knobs[1]->knob.textFromValueFunction = [] (double v) { return offsetText (v); };
    knobs[2]->knob.textFromValueFunction = [] (double v) { return lrOffsetText (v); };
    knobs[3]->knob.textFromValueFunction = [] (double v) { return feedbackText (v); };
    knobs[4]->knob.textFromValueFunction = [] (double v) { return hpText (v); };
    knobs[5]->knob.textFromValueFunction = [] (double v) { return lpText (v); };
    knobs[6]->knob.textFromValueFunction = [] (double v) { return gainText (v); };
    knobs[7]->knob.textFromValueFunction = [] (double v) { return percentText (v); };
    for (auto* s : { &duckSensSlider, &duckRelSlider })
        s->updateText();
    for (auto& k : knobs)
        k->knob.updateText();
}

void DelayControls::initialize()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& k = *knobs[i];
        // The default comes from the slider's double-click value, not from knobSpecs, so the two
        // have to agree. Synchronous notification means the listeners have run before the next
        // knob is touched.
        k.knob.setValue (k.knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k.asgmKnobs)
            a->init();
    }
    // JUCE notifies only on a change: sync going from off to on runs its click action and brings
    // the selector back, while a switch already in place sends nothing.
    syncBtn.setToggleState (true, juce::sendNotificationSync);
    ppBtn.setToggleState (false, juce::sendNotificationSync);
    revBtn.setToggleState (false, juce::sendNotificationSync);
}

void DelayControls::applyPower (bool on)
{
    // The casts give the list one element type, which the loop needs to deduce it.
    for (juce::Component* c : { (juce::Component*) &syncBtn, (juce::Component*) &ppBtn, (juce::Component*) &revBtn,
                                (juce::Component*) &delayCharBtn, (juce::Component*) &duckSensSlider, (juce::Component*) &duckRelSlider })
        c->setEnabled (on);
    labelPath.setVisible (on);
    for (auto& k : knobs)
        k->setEnabled (on);
}

void DelayControls::checkMacroAssignState (std::array<int, 8>& used) const
{
    for (auto& k : knobs)
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

//==============================================================================
DelayControls::Areas DelayControls::layout (juce::Rectangle<int> area, int rowHeight)
{
    // Strips are cut from the bottom up, so a short area costs the ducker box its height first.
    // With a height of 300 from y = 0 and a rowHeight of 52, the lower knobs start at 248, the
    // upper row at 194, the button row at 166, and 0 to 166 is left for the box.
    auto rest = area;
    const auto row1 = rest.removeFromBottom (rowHeight);
    const auto row2 = rest.removeFromBottom (rowHeight + 2);
    rest.removeFromBottom (5);
    const auto buttonRow = rest.removeFromBottom (23);
    Areas out;
    out.top = rest;

    // Knob columns of 56 with gaps of 2, cut to the row.
    auto columns = row1;
    // Four columns need 4 x 56 + 3 x 2 = 230. In a width of 200 the first three stay whole and the
    // fourth shrinks to 26.
    std::array<juce::Rectangle<int>, 4> cols;
    for (size_t i = 0; i < cols.size(); ++i)
    {
        if (i > 0)
            columns.removeFromLeft (2);
        cols[i] = columns.removeFromLeft (56);
    }
    for (size_t i = 0; i < 4; ++i)
    {
        knobs[4 + i]->setBounds (cols[i]);
        // The upper row was cut 2 higher than the knobs; taking those 2 off here leaves the gap
        // between the rows.
        knobs[i]->setBounds (cols[i].getX(), row2.getY(), cols[i].getWidth(), juce::jmax (0, row2.getHeight() - 2));
    }

    // Switches: sync, the selector's slot, ping-pong, reverse (the rest of the row).
    const int by = buttonRow.getY() + 1, bh = juce::jmax (0, buttonRow.getHeight() - 1);
    // The first three places are 56 wide and 1 apart, and reverse takes what remains: 59 in a
    // width of 230.
    auto buttons = buttonRow;
    const auto sync = buttons.removeFromLeft (56);
    buttons.removeFromLeft (1);
    const auto slot = buttons.removeFromLeft (56);
    buttons.removeFromLeft (1);
    const auto pp = buttons.removeFromLeft (56);
    buttons.removeFromLeft (1);
    syncBtn.setBounds (sync.getX(), by, sync.getWidth(), bh);
    ppBtn.setBounds (pp.getX(), by, pp.getWidth(), bh);
    revBtn.setBounds (buttons.getX(), by, buttons.getWidth(), bh);
    out.slot = { slot.getX(), by, slot.getWidth(), bh };
    // Inset by 3 on each side of the slot, so the slot's background shape shows as a frame around
    // the selector.
    delayCharBtn.setBounds (slot.getX() + 3, buttonRow.getY() + 4, juce::jmax (0, slot.getWidth() - 6), juce::jmax (0, bh - 6));

    // The ducker box: captions in its top 30 %, the two number boxes below them.
    const auto t = out.top.toFloat();
    // For a top area of 230 x 166 at the origin the box is 228 x 164, inner is 220, half is 110
    // and band is 49.2. The number boxes then come out at x = 17 and 127, y = 55, each 86 x 105.
    duckArea = { t.getX() + 1.0f, t.getY() + 1.0f, juce::jmax (0.0f, t.getWidth() - 2.0f), juce::jmax (0.0f, t.getHeight() - 2.0f) };
    const float x = duckArea.getX() + 4.0f, y = duckArea.getY();
    const float inner = juce::jmax (0.0f, duckArea.getWidth() - 8.0f), half = inner * 0.5f, band = 0.3f * duckArea.getHeight();

    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = 11.0f;
    style.justification = juce::Justification::centredLeft;
    style.minHorizontalScale = 0.9f;
    juce::Path captions = qx::caption::fitted ("Ducking Sens", { x, y, half, band }, style);
    // Both captions go into one path because a single drawable shows them, and applyPower() hides
    // them together.
    captions.addPath (qx::caption::fitted ("Release", { x + half, y, half, band }, style));
    labelPath.setPath (captions);

    auto nearest = [] (float f) { return juce::roundToInt (f); };
    const int boxY = nearest (y + band) + 5;
    const int boxW = juce::jmax (0, nearest (half) - 24), boxH = juce::jmax (0, nearest (duckArea.getHeight() - band) - 10);
    duckSensSlider.setBounds (nearest (x) + 12, boxY, boxW, boxH);
    duckRelSlider.setBounds (nearest (x + half) + 12, boxY, boxW, boxH);
    return out;
}

void DelayControls::addDecoShapes (juce::Path& path, const Areas& areas, float cornerSize)
{
    // An area squeezed to nothing adds no shape.
    if (! areas.top.isEmpty())
    {
        const auto t = areas.top.toFloat();
        path.addRoundedRectangle (t.getX(), t.getY(), t.getWidth(), t.getHeight(), cornerSize, cornerSize, true, true, false, false);
    }
    if (! areas.slot.isEmpty())
        path.addRectangle (areas.slot.toFloat());
}

//==============================================================================
juce::String DelayControls::timeText (double v, bool synced, const TimeData& names)
{
    // A value that is not finite must not reach the integer cast below, where the result would be
    // undefined.
    if (! std::isfinite (v))
        v = 0.0;
    // The cast cuts to an index from 0 to 7: 0.5 gives 3.75 and so entry 3, and 1.0 gives entry 7.
    // A factor of 8 would reach index 8 at the top of the range.
    if (synced)
        return TimeData::entry (names.delayTimeNames, (int) (7.5f * (float) v));
    const double seconds = DelayDataBase::freeTimeSec ((float) v);
    return qx::text::general (std::floor (1000.0 * seconds)) + " ms";
}

namespace
{
/** A percentage with one decimal and a "+" before positive values; float noise below a
    thousandth is dropped so that the centre prints "0.0 %". */
juce::String signedPercent (double percent)
{
    // For example 0.0004 becomes 0 and gets no sign, while 12.5 prints as "+12.5 %".
    percent = std::round (percent * 1000.0) / 1000.0;
    return (percent > 0.0 ? "+" : "") + qx::text::fixed (percent, 1) + " %";
}
} // namespace

juce::String DelayControls::offsetText (double v)
{
    // Keeps the setting just inside both ends of the range before it goes to timeFactor(); a value
    // that is not finite counts as the centre. A factor of 1.25 prints as "+25.0 %".
    const float u = juce::jlimit (0.00001f, 0.999999f, std::isfinite (v) ? (float) v : 0.5f);
    return signedPercent (((double) DelayDataBase::timeFactor (u) - 1.0) * 100.0);
}

juce::String DelayControls::lrOffsetText (double v)
{
    const float s = std::isfinite (v) ? (float) v : 0.5f;
    // The text is the ratio's distance from 1, so a ratio of 1 prints without a sign and 0.9
    // prints as a negative 10 percent.
    return signedPercent (((double) DelayDataBase::lrRatio (s, 0.0f) - 1.0) * 100.0);
}

// Full scale is 120, not 100: a setting of 0.5 reads 60.
juce::String DelayControls::feedbackText (double v) { return qx::text::general (std::floor (120.0 * v)); }

juce::String DelayControls::hzText (double f)
{
    if (! std::isfinite (f))
        f = 0.0;
    // Digits are cut, not rounded, so 999.97 stays "999.9 Hz" and does not print as 1000 Hz. From
    // there up, 1234 becomes floor (123.4) x 0.01 = "1.23 kHz".
    if (f < 1000.0)
        return qx::text::general (std::floor (10.0 * f) * 0.1) + " Hz";
    return qx::text::general (std::floor (0.1 * f) * 0.01) + " kHz";
}

// Exponential from about 20 Hz to 1200 Hz, so equal knob steps multiply the frequency by equal
// factors; the middle is near 155 Hz, not 610.
juce::String DelayControls::hpText (double v) { return hzText (std::exp (4.091847682023514 * v + 2.998229153752578)); }

// The same kind of curve from about 500 Hz to 20 kHz, with its middle near 3.16 kHz.
juce::String DelayControls::lpText (double v) { return hzText (std::exp (3.688829457863646 * v + 6.214708093422525)); }

juce::String DelayControls::gainText (double v)
{
    // Runs from -12 to +12 dB: 0.75 gives "+6.0 dB", and the centre has no sign.
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (24.0 * v - 12.0, 1) + " dB";
}

juce::String DelayControls::percentText (double v) { return qx::text::nearest (100.0 * v) + " %"; }

juce::String DelayControls::sensitivityText (double v) { return qx::text::nearest (100.0 * v); }

juce::String DelayControls::releaseText (double v)
{
    // The exponent's factor is ln 124, so the fraction runs from 0 to 1 and the time from 0.02 s
    // to 1.5 s. A setting of 0.5 gives about 0.14196 s, printed as "141.9 ms".
    const double t = (std::exp (4.820281565605037 * v) - 1.0) / 123.0 * 1.48 + 0.02;
    if (t < 1.0)
        return qx::text::general (std::floor (10000.0 * t) * 0.1) + " ms";
    return qx::text::general (std::floor (100.0 * t) * 0.01) + " s";
}
