/*
 * Shows and edits a triggered volume envelope. setAttaches() binds the controls to the unit's
 * tree, and from then on changes to attack, hold, decay or shape start one shared timer whose
 * callback copies the slider values into the drawing. initialize() writes a new unit's values to
 * the tree and starts the same timer itself. The power state is read from the title bar's button
 * whenever it is applied, so pwrStateChanged() can be called at any point after construction.
 */
#include "FX_TrigEnvPnl.h"

#include "GlitchKit.h"
#include "GlitchTexts.h"
#include "effects/TrigEnvEngine.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// The order must match the Knob enum, the defaults below, the knob list in the constructor and the
// tooltips in setAttaches(), since all are paired by index.
constexpr char knobLetters[4] = { TrigEnvEngine::attack, TrigEnvEngine::hold, TrigEnvEngine::decay, TrigEnvEngine::mix };
constexpr float knobDefaults[4] = { 0.0f, 0.25f, 0.5f, 1.0f };

/** "Shape" and "Gain" of a new unit, and their double-click values (a restored unit keeps what
    its engine plays, see setAttaches). */
constexpr float shapeDefault = 0.5f, gainDefault = 0.5f;

const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
} // namespace

FX_TrigEnvPnl::FX_TrigEnvPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (title), tree, um, md), trigBtnPnl (md, um, "---", 0),
      knobPnls { { { md, um, "Attack", 0 }, { md, um, "Hold", 0 }, { md, um, "Decay", 0 }, { md, um, "Mix", 0 } } }
{
    presetExt = ".fxtenv";
    pnlW = panelWidth;

    const auto& theme = *colorTheme;
    panelColour = theme.colours[6];

    decoPath.setFill (theme.colours[7]);
    framePath.setFill (theme.colours[7]);
    labelPath.setFill (juce::Colour (labelColour));
    // These layers are added before the controls, so they lie behind them, and they let mouse
    // clicks through to what is beneath.
    for (auto* d : { &decoPath, &framePath, &labelPath })
    {
        addAndMakeVisible (*d);
        d->setInterceptsMouseClicks (false, false);
    }
    addAndMakeVisible (envDisp);

    for (auto& k : knobPnls)
        addAndMakeVisible (k);
    addAndMakeVisible (trigBtnPnl);
    trigBtnPnl.button.momentary = true;
    trigBtnPnl.button.getProperties().set (qx::props::svgname, "trig");

    qx::fxkit::initNumberBox (shapeSlider, "S", "Coontrols the envelope shape.", *this, numboxLaf.getObject(), theme);
    qx::fxkit::initNumberBox (gainSlider, "R", "Controls the output gain level.", *this, numboxLaf.getObject(), theme);
    // The gain slider gets no such handler because the drawing does not depend on gain.
    shapeSlider.onValueChange = [this] { startTimer (refreshTimer, refreshDelayMs); };

    qx::glitch::colourTitleButtons (*this);

    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

// The timer is stopped here while the controls it reads still exist; the MultiTimer base would
// stop it only after the members are gone. The sliders also let go of the shared look and feel
// before they are destroyed.
FX_TrigEnvPnl::~FX_TrigEnvPnl()
{
    stopTimer (refreshTimer);
    shapeSlider.setLookAndFeel (nullptr);
    gainSlider.setLookAndFeel (nullptr);
}

std::unique_ptr<FX_UnitPanelBase> FX_TrigEnvPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                       juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_TrigEnvPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

//==============================================================================
void FX_TrigEnvPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);

    attachPowerButton (tree);
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].setAttaches (tree, undoManager, juce::String::charToString (knobLetters[i]), knobDefaults[i], unitRange, false);

    // A missing "Shape" or "Gain" is created at what the engine plays without one; a new unit
    // gets the middle values from initialize(), and a double-click returns there too.
    QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (TrigEnvEngine::shape),
                                      tableDefault (TrigEnvEngine::shape), unitRange, shapeSlider, qx::glitch::valueAsDecoded());
    QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (TrigEnvEngine::gain), tableDefault (TrigEnvEngine::gain),
                                      unitRange, gainSlider, qx::glitch::valueAsDecoded());
    shapeSlider.setDoubleClickReturnValue (true, (double) shapeDefault);
    gainSlider.setDoubleClickReturnValue (true, (double) gainDefault);

    trigBtnPnl.setAttaches (tree, undoManager, juce::String::charToString (TrigEnvEngine::trigger), false, false);

    qx::fxkit::enableValuePopup (shapeSlider, *this);
    qx::fxkit::enableValuePopup (gainSlider, *this);
    shapeSlider.textFromValueFunction = [] (double v) { return qx::glitch::shapeText (v); };
    gainSlider.getProperties().set (qx::props::numlines, 25);
    gainSlider.getProperties().set (qx::props::bi, 1);
    gainSlider.textFromValueFunction = [] (double v) { return qx::glitch::gainText (v); };

    static const char* const tooltips[4] = { "Sets the attack time.", "Sets the hold time.", "Sets the decay time.",
                                             "Adjusts the mix balance." };
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].knob.setTooltip (tooltips[i]);
    // Texts are assigned by enum name, unlike the tooltips above, which rely on the array order.
    knobPnls[attackKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::attackText (v); };
    knobPnls[holdKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::holdText (v); };
    knobPnls[decayKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::decayText (v); };
    knobPnls[mixKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::mixText (v); };

    trigBtnPnl.dispKey = displayKey (TrigEnvEngine::trigger);
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].dispKey = displayKey (knobLetters[i]);

    // Mix is left out because refreshEnvelope() does not read it. The handlers are set after the
    // knobs are attached, so the values loaded by attaching do not reach them.
    for (int i : { attackKnob, holdKnob, decayKnob })
        knobPnls[(size_t) i].knob.onValueChange = [this] { startTimer (refreshTimer, refreshDelayMs); };

    pwrStateChanged();
    // Draws the loaded values once. Starting timer 0 again replaces its interval, so this also
    // overrides a 3 ms run that the shape slider may have started while it was attached. A knob
    // moved within the 100 ms brings the redraw forward.
    startTimer (refreshTimer, firstRefreshDelayMs);
}

void FX_TrigEnvPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // The fold button is set silently, so the fold state has to be written to the tree by hand,
    // which needs a valid tree.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto& k : knobPnls)
        qx::glitch::resetKnob (k, unitTree, undoManager);
    // Shape and gain get the middle value here, not the table default that setAttaches() uses for
    // a missing property.
    qx::glitch::writeValue (unitTree, undoManager, juce::String::charToString (TrigEnvEngine::shape), shapeDefault);
    qx::glitch::writeValue (unitTree, undoManager, juce::String::charToString (TrigEnvEngine::gain), gainDefault);
    qx::glitch::releaseTrigger (trigBtnPnl);
    qx::glitch::clearSlots (trigBtnPnl.asgmKnobs);
    startTimer (refreshTimer, refreshDelayMs); // the values came through the tree, which the handlers do not hear
}

void FX_TrigEnvPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    qx::glitch::checkMacros ({ &knobPnls[0], &knobPnls[1], &knobPnls[2], &knobPnls[3] }, used);
}

// Works from the button's current state alone and keeps no memory of the previous one, so repeated
// calls give the same result. Labels and drawing are hidden when off, while the controls stay
// visible but disabled.
void FX_TrigEnvPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    shapeSlider.setEnabled (on);
    gainSlider.setEnabled (on);
    trigBtnPnl.setEnabled (on);
    labelPath.setVisible (on);
    envDisp.setVisible (on);
    for (auto& k : knobPnls)
        k.setEnabled (on);
}

void FX_TrigEnvPnl::undoRedoTrigged()
{
    pwrStateChanged();
    refreshEnvelope();
}

void FX_TrigEnvPnl::timerCallback (int timerId)
{
    if (timerId != refreshTimer)
        return;
    // A JUCE timer repeats until stopped. As each start also resets the countdown, changes at 0, 2
    // and 4 ms lead to one redraw at about 7 ms.
    stopTimer (refreshTimer); // each start gives exactly one redraw
    refreshEnvelope();
}

void FX_TrigEnvPnl::refreshEnvelope()
{
    // Reads the sliders, not the tree, so a restored value is drawn only once its slider has taken
    // it over. The path is built last, from the four values copied before it.
    envDisp.attack = (float) knobPnls[attackKnob].knob.getValue();
    envDisp.hold = (float) knobPnls[holdKnob].knob.getValue();
    envDisp.decay = (float) knobPnls[decayKnob].knob.getValue();
    envDisp.shape = (float) shapeSlider.getValue();
    envDisp.createPath();
}

void FX_TrigEnvPnl::visibilityChanged()
{
    // isShowing() also needs every parent to be visible, so a panel made visible inside a hidden
    // parent skips this.
    if (isShowing())
        qx::glitch::showTrigger (trigBtnPnl);
}

// The argument is ignored: whichever value reports a change, the same relayout follows.
void FX_TrigEnvPnl::valueChanged (juce::Value&) { qx::glitch::relayoutModSection (*this); }

//==============================================================================
void FX_TrigEnvPnl::resized()
{
    // Must run before layoutContent(), which works inside the content area, and also when folded.
    resizedGlobalItems();
    if (isFolded())
        return;
    layoutContent();
}

void FX_TrigEnvPnl::layoutContent()
{
    const auto& theme = *colorTheme;
    const int X = contentArea.getX(), Y = contentArea.getY(), W = contentArea.getWidth(), H = contentArea.getHeight();
    const int m = theme.layout14, kh = theme.layout15;
    const float r = theme.layout17;

    const int X1 = X + m, Y1 = Y + m, w = W - 2 * m;
    const int w1 = juce::jmax (w, 0), h1 = juce::jmax (H - 2 * m, 0);

    // Height is given out from the bottom up: knob row first, then a gap of up to 6, then the
    // strip, and the upper boxes take what is left. With h1 = 150 and kh = 60, A is 60, B 90, C
    // 84, D 25, E 22 and U 59. With h1 = 70 the upper boxes vanish (U = 0) and the strip shrinks
    // to 1.
    const int A = juce::jmin (h1, kh); // knob row
    const int B = h1 - A;
    const int C = B - juce::jmin (B, 6);
    const int D = juce::jmin (C, 25);    // strip share
    const int E = juce::jmax (D - 3, 0); // strip height
    const int U = C - D;                 // upper boxes

    // The right box is at least as wide as the left: w1 = 240 gives F = 121 and L = 119. The clamp
    // to w1 keeps L from going negative.
    const int F = juce::jmin ((int) (0.5f * (float) w1) + 1, w1); // right box
    const int L = w1 - F;                                          // left box
    const int XR = X1 + L;

    juce::Path deco;
    deco.addRoundedRectangle ((float) XR + 2.0f, (float) Y1, juce::jmax ((float) juce::jmax (F - 2, 0) - 0.5f, 0.0f), (float) U, r, r,
                              false, true, false, false);
    deco.addRoundedRectangle ((float) X1, (float) (Y1 + U + 3), (float) w1, (float) E, r, r, false, false, false, true);
    decoPath.setPath (deco);

    // The trigger's box is drawn as an outline, so it needs its own path apart from the filled
    // boxes.
    juce::Path frame;
    frame.addRoundedRectangle ((float) X1, (float) Y1, (float) L, (float) U, r, r, true, false, false, false);
    framePath.setPath (qx::glitch::outlineOf (frame));

    // Fixed margins of 28 at the sides and 12 above and below; a left box of 56 or narrower leaves
    // the trigger no width.
    trigBtnPnl.setBounds (X1 + 28, Y1 + 12, juce::jmax (L - 56, 0), juce::jmax (U - 24, 0));
    envDisp.setBounds (XR + 6, Y1 + 4, F >= 11 ? F - 10 : 0, juce::jmax (U - 8, 0));

    qx::glitch::layoutKnobRow ({ &knobPnls[attackKnob], &knobPnls[holdKnob], &knobPnls[decayKnob], &knobPnls[mixKnob] }, X1, Y1 + B, w1, A);

    // The strip is halved and each half gives a third to its caption. For w = 240, w2 is 230, Hh
    // and W3 are 115, T1 and T2 are 37. The shape slider then spans 46 to 117 from X1 and the gain
    // slider 161 to 232. If w2 is odd, the gain half gets the extra pixel.
    const int w2 = w >= 11 ? w - 10 : 0;
    const int Hh = juce::jmin (w2 / 2, w2), T1 = juce::jmin ((int) (0.33f * (float) Hh), Hh);
    const int W3 = w2 - Hh, T2 = juce::jmin ((int) (0.33f * (float) W3), W3);
    const int yr = Y1 + U + 3;
    qx::caption::Style style;
    style.pointHeight = 11.0f;
    style.minHorizontalScale = 0.9f;
    juce::Path labels = qx::caption::fitted ("Shape", { (float) (X1 + 5), (float) yr, (float) T1, (float) E }, style);
    // Both captions share one path, so pwrStateChanged() can show or hide them together.
    labels.addPath (qx::caption::fitted ("Gain", { (float) (X1 + Hh + 5), (float) yr, (float) T2, (float) E }, style));
    labelPath.setPath (labels);

    // The bars keep 3 pixels clear above and below: with D = 25 the strip is 22 high and the bar
    // 16.
    shapeSlider.setBounds (X1 + T1 + 9, Y1 + U + 6, juce::jmax (Hh - T1 - 7, 0), juce::jmax (D - 9, 0));
    gainSlider.setBounds (X1 + Hh + T2 + 9, Y1 + U + 6, juce::jmax (W3 - T2 - 7, 0), juce::jmax (D - 9, 0));
}
