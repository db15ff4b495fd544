/*
 * Runs the panel of an LFO with two outputs, each assigned to parameters by its own drag handle, X
 * or Y. setAttaches ties the controls to unitTree. From then on a change of figure, shape or size
 * redraws the curve through display.updateBaseShapePath, while rate and sync do not touch the
 * picture. Undo and initialize ask for that redraw themselves. The title bar's own handle is kept
 * hidden wherever the panel updates its state or layout.
 */
#include "Mod_TdLfoPanel.h"

#include "ModPanelKit.h"
#include "ModButtonRow.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

namespace
{
// Shared by binding, reset and fillMissingSettings, so a new unit and a restored one without
// settings start from the same values.
constexpr float rateDefault = 0.3f, shapeDefault = 0.0f, sizeDefault = 1.0f;
constexpr int figureDefault = 1;

juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }
} // namespace

// The base class is constructed before the members, so colorTheme can already be read for the two
// handles in the initialiser list.
Mod_TdLfoPanel::Mod_TdLfoPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      display (id, md, *this),
      rateKnob (md, um, "Rate", 0),
      shapeKnob (md, um, "Shape", 0),
      sizeKnob (md, um, "Size", 0),
      xHandle ({}, juce::Colour (0xffb0b0b0), colorTheme->colours[6], false),
      yHandle ({}, juce::Colour (0xffb0b0b0), colorTheme->colours[6], false)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    presetExt = ".mtdlfo";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    crosshair.setFill (qx::modkit::brighten (c[7], 0.2f));
    letters.setFill (c[8]);
    // Added before the display, so the crosshair lies behind the curve; neither path takes mouse
    // clicks.
    for (auto* p : { &crosshair, &letters })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    addAndMakeVisible (display);
    addAndMakeVisible (figureSel);
    figureSel.comboBox.onChange = [this] { display.updateBaseShapePath(); };
    addAndMakeVisible (xHandle);
    addAndMakeVisible (yHandle);

    qx::modkit::initIconButton (syncBtn, *this, iconBtnLaf.getObject(), "sync", true, "BPM synced speed", "0100");
    syncBtn.getProperties().set (qx::props::scale, 0.88);

    for (auto* k : { &rateKnob, &shapeKnob, &sizeKnob })
        addAndMakeVisible (*k);
    // Shape and size alter the drawn curve, so both redraw it at once. The rate knob has no such
    // callback.
    shapeKnob.knob.onValueChange = [this] { display.updateBaseShapePath(); };
    sizeKnob.knob.onValueChange = [this] { display.updateBaseShapePath(); };
    titleBar.srcHandle.setVisible (false); // dragged by its X and Y handles only

    // Applies the power state once more after 300 ms, when the button may have received its stored
    // value.
    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

// Detaches the button from the shared look before the members are destroyed.
Mod_TdLfoPanel::~Mod_TdLfoPanel() { syncBtn.setLookAndFeel (nullptr); }

int Mod_TdLfoPanel::fillMissingSettings()
{
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 0 },
                                                { "c", figureDefault }, // the engine plays figure 1 while "c" is missing
                                                { "d0", rateDefault },
                                                { "e0", shapeDefault },
                                                { "f0", sizeDefault } });
}

// Uses the panel's own tree, not the argument. The redraw comes last because it depends on the
// figure and knob values loaded by the attachments.
void Mod_TdLfoPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    xHandle.description = "MA" + juce::String (unitId);
    // The Y output is told apart by adding 1000 to the unit id: unit 5 gives "MA5" for X and
    // "MA1005" for Y. Unit ids must therefore stay below 1000.
    yHandle.description = "MA" + juce::String (unitId + 1000);

    juce::Identifier power ("a"), sync ("b");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, false, syncBtn);
    figureSel.setAttaches (tree, undoManager, "c", figureDefault);

    rateKnob.setAttaches (tree, undoManager, "d", rateDefault, unitRange(), true);
    shapeKnob.setAttaches (tree, undoManager, "e", shapeDefault, unitRange(), true);
    sizeKnob.setAttaches (tree, undoManager, "f", sizeDefault, unitRange(), true);
    rateKnob.dispKey = unitId * 100 + 0;
    shapeKnob.dispKey = unitId * 100 + 1;
    sizeKnob.dispKey = unitId * 100 + 2;

    rateKnob.knob.setTooltip ("Sets the LFO speed.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    // Reads the sync button each time a text is made, so the same knob value can read as a free
    // rate or a synced one.
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::modkit::lfoRateText (v, syncButton->getToggleState(), *names);
    };
    shapeKnob.knob.setTooltip ("Adjusts the shape.");
    shapeKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, shapeDefault); };
    sizeKnob.knob.setTooltip ("Sets the output level.");
    sizeKnob.knob.textFromValueFunction = [] (double v) { return qx::modkit::hundredText (v, sizeDefault); };

    display.updateBaseShapePath();
}

// Opens no transaction itself, so its writes join whichever one is current.
void Mod_TdLfoPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    syncBtn.setToggleState (false, juce::sendNotification);
    for (auto* k : { &rateKnob, &shapeKnob, &sizeKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    qx::modkit::writeValue (unitTree, undoManager, "c", figureDefault);
    // Called explicitly because a control that already stands at its default may send no change
    // callback.
    display.updateBaseShapePath();
}

// Asks only slots with an active modulation, so idle slots leave the table untouched.
void Mod_TdLfoPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &shapeKnob, &sizeKnob })
        for (const auto& slot : k->asgmKnobs)
            if (slot->isModActive())
                slot->checkMacroAssignState (used);
}

void Mod_TdLfoPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // The display needs both the power on and the panel unfolded; resized repeats this rule after
    // a fold.
    display.setEnabled (on && ! isFolded());
    titleBar.srcHandle.setVisible (false);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &rateKnob, &shapeKnob, &sizeKnob, &figureSel, &xHandle,
                                                                         &yHandle })
        c->setEnabled (on);
    // The output letters vanish with the power off, while the handles stay visible but disabled.
    letters.setVisible (on);
}

// Redraws the curve first, since an undo may have changed figure, shape or size, then applies the
// restored power state.
void Mod_TdLfoPanel::undoRedoTrigged()
{
    display.updateBaseShapePath();
    pwrStateChanged();
}

void Mod_TdLfoPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_TdLfoPanel::resized()
{
    resizedGlobalItems();
    // Comes after the base layout, so the handle ends up hidden whatever that layout did with it.
    titleBar.srcHandle.setVisible (false);
    if (isFolded())
    {
        display.setEnabled (false);
        return;
    }
    display.setEnabled (titleBar.powerButton.getToggleState());
    crosshair.setPath (juce::Path());

    const auto& theme = *colorTheme;
    const int m = theme.layout14, k = theme.layout15;
    const float r = theme.layout17;
    const juce::Rectangle<int> A (contentArea.getX() + m, contentArea.getY() + m, juce::jmax (0, contentArea.getWidth() - 2 * m),
                                  juce::jmax (0, contentArea.getHeight() - 2 * m));
    // Splits off a knob column of up to 65 pixels on the right and a 25 pixel top row on the left.
    // With A at 250 by 260, w is 185 and hRest 235, so the display gets d = 185 and is square; in
    // a lower panel d shrinks with the height.
    const int c = juce::jmin (A.getWidth(), 65);
    const int w = juce::jmax (A.getWidth() - c, 0);
    const int t = juce::jmin (A.getHeight(), 25);
    const int hRest = A.getHeight() - t;
    const int d = juce::jmin (hRest, w);

    juce::Path bg;
    // Skips empty boxes, so a very small panel adds no degenerate shapes to the background. The
    // four flags choose which corners are rounded.
    auto rounded = [&bg, r] (float x, float y, float rw, float rh, bool tl, bool tr, bool bl, bool br) {
        if (rw > 0.0f && rh > 0.0f)
            bg.addRoundedRectangle (x, y, rw, rh, r, r, tl, tr, bl, br);
    };
    rounded ((float) A.getX(), (float) (A.getY() + t), (float) w, (float) d, false, false, false, false);

    // Sync takes 35 percent of the row, rounded down: with w 185 that is 64, and after a gap of 1
    // the figure selector's box gets 120.
    const int s = juce::jmin (w, (int) (w * 0.35));
    const int topH = juce::jmax (t - 1, 0);
    syncBtn.setBounds (A.getX() + w - s, A.getY(), s, topH);
    const int g = juce::jmin (w - s, 1);
    rounded ((float) A.getX(), (float) A.getY(), (float) (w - s - g), (float) topH, true, false, false, false);
    figureSel.setBounds (A.getX() + 1, A.getY() + 1, juce::jmax (w - s - g - 2, 0), juce::jmax (t, 3) - 3);

    const int y = A.getY() + t + d + 1;
    // What remains under the display after a 1 pixel gap: 235 - 185 - 1 = 49. It is split into an
    // X box of 143 and a Y box of 41 with 1 pixel between them.
    const int e = juce::jmax (hRest - d - 1, 0);
    const int u = juce::jmin (w, 42);
    rounded ((float) A.getX(), (float) y, (float) (w - u), (float) e, false, false, true, false);
    rounded ((float) (A.getX() + w - u + 1), (float) y, (float) (u - 1), (float) e, false, false, false, true);
    decoPath.setPath (bg);
    display.setBounds (A.getX(), A.getY() + t, w, d);

    // The cross keeps a margin of a fifth of the width on every side. With w and d at 185, f is 37
    // and each arm 111 long, centred on the display. When d is no more than 0.4 of w, no height is
    // left and no cross is drawn.
    const float f = 0.2f * (float) w;
    const float cw = juce::jmax ((float) w - 2.0f * f, 0.0f), ch = juce::jmax ((float) d - 2.0f * f, 0.0f);
    const float M = (float) (A.getY() + t) + f + ch / 2.0f;
    juce::Path cross;
    if (cw > 0.0f && ch > 0.0f)
    {
        cross.addRectangle ((float) A.getX() + f, M - 0.5f, cw, 1.0f);
        cross.addRectangle ((float) A.getX() + f + cw / 2.0f - 0.25f, (float) (A.getY() + t) + f, 0.5f, ch);
    }
    crosshair.setPath (cross);

    const int kx = A.getX() + A.getWidth() - c + 3, kw = juce::jmax (c, 5) - 5;
    // Knobs are stacked from the bottom up with gaps of 6. For a height of 260 and a knob height
    // of 60, size starts at 199, shape at 133 and rate at 67 below the top of A.
    const int q = juce::jmax (juce::jmin (juce::jmax (A.getHeight(), 2) - 2, k), 0);
    const int sizeY = A.getY() + 1 + (A.getHeight() - 2 - q);
    sizeKnob.setBounds (kx, sizeY, kw, q);
    shapeKnob.setBounds (kx, sizeY - q - 6, kw, q);
    rateKnob.setBounds (kx, sizeY - 2 * (q + 6), kw, q);

    // The letters take the upper 40 percent of the two boxes, rounded down: 19 of 49.
    const int l = juce::jmin (e, (int) (e * 0.4));
    letters.setPath (qx::modkit::outputLetters ({ (float) A.getX(), (float) y, (float) (w - u), (float) l },
                                                { (float) (A.getX() + w - u + 1), (float) y, (float) (u - 1), (float) l }));
    // The handles fill the rest with 8 pixels free above and below: 49 - 19 - 16 = 14. They also
    // sit 5 pixels in from the sides of their boxes.
    const int hh = juce::jmax (e - l - 16, 0);
    xHandle.setBounds (A.getX() + 5, y + l + 8, juce::jmax (w - u, 10) - 10, hh);
    yHandle.setBounds (A.getX() + w - u + 6, y + l + 8, juce::jmax (u, 11) - 11, hh);
}
