/*
 * Supplies the common body of the modulation-effect panels: knobs and number boxes described by
 * specs, an optional sync switch, a filter box and a divider. Controls are added first, then
 * setAttaches binds them to the unit's tree, and only then can initialize write defaults through
 * the bindings. At fixed points it calls attachOwn, initializeOwn and layoutContent for what an
 * individual panel adds. Knobs and boxes are stored in parallel with their specs and found by
 * parameter letter. The layout helpers cut the content area into rows and cells that the placing
 * methods then use.
 */
#include "ModPanelFrame.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/widgets/SharedFuncs.h"

ModPanelFrame::ModPanelFrame (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md, const char* extension,
                              int width)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md)
{
    presetExt = extension;
    pnlW = width;
    panelColour = colorTheme->colours[6];
    const auto& c = colorTheme->colours;

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    dividerPath.setFill (c[7].brighter (0.3f));
    dividerPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (dividerPath);
    dividerPath.setVisible (false);
    labelPath.setFill (juce::Colour (captionColour));
    labelPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelPath);

    // The unit restored in the off state shows dimmed once the rack has bound it.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

ModPanelFrame::~ModPanelFrame()
{
    // Listener, bindings and look-and-feel are released here, while every member still exists;
    // member destruction alone would leave their order to the declarations.
    syncValue.removeListener (&syncListener);
    for (auto& b : boxes)
    {
        QxParamAttacher2::detach (*b);
        b->setLookAndFeel (nullptr);
    }
}

// Each knob and its spec go in together, since the other methods pair them by index. The order of
// the calls also sets the places placeKnobs gives. The returned reference stays valid when more
// knobs are added, because the vector holds pointers.
MKnobPanel& ModPanelFrame::addKnob (KnobSpec spec)
{
    knobs.push_back (std::make_unique<MKnobPanel> (masterData, undoManager, spec.label, 0));
    knobSpecs.push_back (std::move (spec));
    addAndMakeVisible (*knobs.back());
    return *knobs.back();
}

juce::Slider& ModPanelFrame::addBox (BoxSpec spec)
{
    boxes.push_back (std::make_unique<juce::Slider>());
    auto& s = *boxes.back();
    // The spec is read here and moved into boxSpecs below, so these steps cannot swap places.
    qx::fxkit::initNumberBox (s, spec.name, spec.firstTooltip, *this, numboxLaf.getObject(), *colorTheme);
    s.getProperties().set (qx::props::numlines, numLines);
    s.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    boxSpecs.push_back (std::move (spec));
    return s;
}

void ModPanelFrame::initSwitch (AniButton& button, const juce::String& text, const juce::String& tooltip, const char* corners,
                                juce::LookAndFeel& look)
{
    const auto& c = colorTheme->colours;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;
    sharedFuncs->initButton (button, text, true, 12.0f, colorTheme->layout19, 0, c[13], c[7], c[15], c[16], tooltip, this);
    // The button does not take ownership of the look-and-feel, so look has to outlive its use
    // there.
    button.setLookAndFeel (&look);
    button.onColour = c[13];
    button.offColour = c[7];
    button.onBrightening = hoverAmount1;
    button.offBrightening = hoverAmount2;
    button.getProperties().set (qx::props::cnrflg, corners);
}

// Gives the title-bar buttons the same plate in both states. It reads panelColour, so a panel with
// another colour has to set it before this call.
void ModPanelFrame::finishConstruction()
{
    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }
}

// Binds the switch and ties it to the knob whose text depends on it. Both callbacks read
// syncRateLetter when they run, and there is one such letter, one value and one listener, so a
// panel can follow a single sync switch.
void ModPanelFrame::attachSyncSwitch (AniButton& button, juce::ValueTree& tree, char letter, bool defaultOn, char rateLetter)
{
    juce::Identifier id (juce::String::charToString (letter));
    syncRateLetter = rateLetter;
    QxParamAttacher2::attachToButton (tree, undoManager, id, defaultOn, button, qx::fxkit::toggleAsDecoded());
    button.onClick = [this] { refreshKnobText (syncRateLetter); };
    // Undo, redo and presets set the switch without a click: follow the property itself.
    syncListener.fn = [this] { refreshKnobText (syncRateLetter); };
    // Pointing a Value elsewhere notifies its listeners, so the listener is taken off first and
    // added again once the new property is in place.
    syncValue.removeListener (&syncListener);
    syncValue.referTo (tree.getPropertyAsValue (id, nullptr));
    syncValue.addListener (&syncListener);
}

// Switches sync off whatever default it was attached with. The button changes silently and the
// property is written once, with undo; as no click happens, the knob's text is refreshed directly.
void ModPanelFrame::resetSyncSwitch (AniButton& button, char letter)
{
    button.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        unitTree.setProperty (juce::Identifier (juce::String::charToString (letter)), 0, &undoManager);
    refreshKnobText (syncRateLetter);
}

// Needed because a slider makes its text anew when its value changes, and here only the meaning of
// the value did. A letter without a knob is ignored.
void ModPanelFrame::refreshKnobText (char letter)
{
    if (auto* k = knobFor (letter))
        k->knob.updateText();
}

// Returns the first knob with this letter or null, so callers have to test the result.
MKnobPanel* ModPanelFrame::knobFor (char letter) const
{
    for (size_t i = 0; i < knobs.size(); ++i)
        if (knobSpecs[i].letter == letter)
            return knobs[i].get();
    return nullptr;
}

juce::Slider* ModPanelFrame::boxFor (char letter) const
{
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxSpecs[i].letter == letter)
            return boxes[i].get();
    return nullptr;
}

//==============================================================================
void ModPanelFrame::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    // Runs before the knobs are bound and their texts made, so those texts can rely on what is
    // bound here.
    attachOwn (tree);

    const juce::NormalisableRange<double> unit (0.0, 1.0);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setAttaches (tree, undoManager, juce::String::charToString (knobSpecs[i].letter), knobSpecs[i].defaultValue, unit, false);
    for (size_t i = 0; i < boxes.size(); ++i)
        QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (boxSpecs[i].letter), boxSpecs[i].defaultValue, unit,
                                          *boxes[i]);
    for (auto& b : boxes)
        qx::fxkit::enableValuePopup (*b, *this);

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        // Replaces the first tooltip the box was built with.
        boxes[i]->setTooltip (boxSpecs[i].tooltip);
        boxes[i]->textFromValueFunction = boxSpecs[i].text;
        boxes[i]->updateText();
    }
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& k = knobs[i]->knob;
        const auto& spec = knobSpecs[i];
        k.setTooltip (spec.tooltip);
        // A slider asks its text function first, so the decimal places count only where spec.text
        // is empty.
        if (spec.twoDecimals)
            k.setNumDecimalPlacesToDisplay (2);
        if (spec.centred)
            k.getProperties().set (qx::props::cent, 1);
        k.textFromValueFunction = spec.text;
        k.updateText();
    }
    // Gives each knob the key built from its letter, the same letter that names its property.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->dispKey = displayKey (knobSpecs[i].letter);
}

void ModPanelFrame::initialize()
{
    // The synchronous notification lets the button's listeners act before the rest is reset.
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    // A knob's default is its slider's double-click value, which has to be set by now, while a box
    // takes its default from the spec. Setting a value a slider already has sends no notification.
    // Each knob's assignment slots are reset along with it.
    for (auto& k : knobs)
    {
        k->knob.setValue (k->knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k->asgmKnobs)
            a->init();
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setValue (boxSpecs[i].defaultValue, juce::sendNotificationSync);
    initializeOwn();
}

// Hands the same array to the slots of all knobs in turn; the number boxes take no part.
void ModPanelFrame::checkMacroAssignState (std::array<int, 8>& used)
{
    for (auto& k : knobs)
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

// Applies the power button's state in two ways: some components disappear while the unit is off,
// others stay visible but disabled. The two lists hold plain pointers, so a component listed there
// has to stay alive as long as the panel can change state.
void ModPanelFrame::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    for (auto* c : shownWhileOn)
        c->setVisible (on);
    for (auto* c : enabledWhileOn)
        c->setEnabled (on);
    for (auto& b : boxes)
        b->setEnabled (on);
    labelPath.setVisible (on);
    for (auto& k : knobs)
        k->setEnabled (on);
}

void ModPanelFrame::valueChanged (juce::Value&)
{
    // Lays out the whole rack rather than this panel alone, as the panels around it may have to
    // move. Outside a rack nothing happens.
    if (auto* rack = findParentComponentOfClass<Mod_MainPanel>())
        rack->resized();
}

void ModPanelFrame::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    // Emptied before each layout, so a layout that does not call setDivider leaves no old bar
    // behind.
    dividerPath.setPath (juce::Path());
    layoutContent (contentArea);
}

//==============================================================================
juce::Rectangle<int> ModPanelFrame::inset (juce::Rectangle<int> c, int m)
{
    // A margin larger than half the size gives an empty rectangle, never a negative one.
    return { c.getX() + m, c.getY() + m, juce::jmax (0, c.getWidth() - 2 * m), juce::jmax (0, c.getHeight() - 2 * m) };
}

// Cuts from the bottom up, so when height runs short the box vanishes first and the lower knob row
// last. With a height of 250 and rows of 70, lower gets 70, upper 72, then come a gap of 5 and the
// strip of 23, which leaves 80 for the box. With a height of 100, upper gets 30 and the rest
// nothing.
ModPanelFrame::Rows ModPanelFrame::cutRows (juce::Rectangle<int> area, int rowHeight)
{
    Rows rows;
    auto rest = area;
    rows.lower = rest.removeFromBottom (juce::jmin (rowHeight, rest.getHeight()));
    rows.upper = rest.removeFromBottom (juce::jmin (rowHeight + 2, rest.getHeight()));
    rest.removeFromBottom (juce::jmin (5, rest.getHeight()));
    rows.strip = rest.removeFromBottom (juce::jmin (23, rest.getHeight()));
    rows.box = rest;
    return rows;
}

// Three cells with their gaps need 172 pixels. In a row of 150 the first two keep 56 and the third
// gets the remaining 34.
std::array<juce::Rectangle<int>, 3> ModPanelFrame::knobCells (juce::Rectangle<int> row)
{
    std::array<juce::Rectangle<int>, 3> cells;
    auto rest = row;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (i > 0)
            rest.removeFromLeft (juce::jmin (2, rest.getWidth()));
        cells[i] = rest.removeFromLeft (juce::jmin (56, rest.getWidth()));
    }
    return cells;
}

// Splits the box into two columns, each with a caption over a number box. A box of 172 x 62 gives
// an area of 170 x 60 and columns of 81; the captions take 18 of the height, and the number boxes
// end up 65 x 32 after trimming.
ModPanelFrame::FilterBox ModPanelFrame::filterBox (juce::Rectangle<int> box)
{
    FilterBox out;
    const auto b = box.toFloat();
    out.area = { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (0.0f, b.getWidth() - 2.0f), juce::jmax (0.0f, b.getHeight() - 2.0f) };
    const auto& r = out.area;
    const float inner = juce::jmax (0.0f, r.getWidth() - 8.0f), second = 0.5f * inner, first = inner - second;
    const float capH = 0.3f * r.getHeight();
    const float x1 = r.getX() + 4.0f, x2 = x1 + first;
    out.firstCaption = { x1, r.getY(), first, capH };
    out.secondCaption = { x2, r.getY(), second, capH };

    auto rounded = [] (float x, float y, float w, float h) {
        return juce::Rectangle<int> (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h));
    };
    const auto c1 = rounded (x1, r.getY() + capH, first, r.getHeight() - capH);
    const auto c2 = rounded (x2, r.getY() + capH, second, r.getHeight() - capH);
    // The padding comes from the first column and serves both, so rounding cannot inset the two
    // boxes differently.
    const int pad = (int) ((float) c1.getWidth() * 0.1f);
    auto trim = [pad] (juce::Rectangle<int> c) {
        return juce::Rectangle<int> (c.getX() + pad, c.getY() + 5, juce::jmax (0, c.getWidth() - 2 * pad), juce::jmax (0, c.getHeight() - 10));
    };
    out.firstBox = trim (c1);
    out.secondBox = trim (c2);
    return out;
}

// Adds a rectangle to a path, rounding only the corners whose flags are set; an empty one adds
// nothing.
void ModPanelFrame::addBox (juce::Path& path, juce::Rectangle<int> r, float corner, bool tl, bool tr, bool bl, bool br)
{
    if (r.isEmpty())
        return;
    const auto f = r.toFloat();
    path.addRoundedRectangle (f.getX(), f.getY(), f.getWidth(), f.getHeight(), corner, corner, tl, tr, bl, br);
}

void ModPanelFrame::placeKnobs (const Rows& rows)
{
    // An odd count puts the extra knob in the lower row: five knobs become two above and three
    // below. Two rows of three cells have room for six.
    const size_t upperCount = knobs.size() / 2;
    const auto upper = knobCells (rows.upper), lower = knobCells (rows.lower);
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        if (i < upperCount)
        {
            const auto& c = upper[i];
            // Takes off the 2 pixels cutRows added to this row, which leaves a gap and makes both
            // rows' knobs equally high.
            knobs[i]->setBounds (c.getX(), c.getY(), c.getWidth(), juce::jmax (0, c.getHeight() - 2));
        }
        else if (i - upperCount < lower.size())
        {
            knobs[i]->setBounds (lower[i - upperCount]);
        }
    }
}

void ModPanelFrame::placeFilterBox (juce::Rectangle<int> box, juce::Slider& first, juce::Slider& second, const char* firstCaption,
                                    const char* secondCaption)
{
    const auto fb = filterBox (box);
    // Keeps the area of this layout for use outside this method.
    boxArea = fb.area;
    first.setBounds (fb.firstBox);
    second.setBounds (fb.secondBox);

    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = 11.0f;
    style.justification = juce::Justification::centredLeft;
    style.minHorizontalScale = 0.9f;
    juce::Path captions = qx::caption::fitted (firstCaption, fb.firstCaption, style);
    captions.addPath (qx::caption::fitted (secondCaption, fb.secondCaption, style));
    // Both captions share one path, so they are shown and hidden together with the power state.
    labelPath.setPath (captions);
}

void ModPanelFrame::setDivider (juce::Rectangle<int> box)
{
    juce::Path bar;
    // The integer division puts the bar on a whole pixel row: a box at y = 100 with height 23
    // gives a bar from 111 to 112. Since resized empties the path, this has to be called again in
    // each layout.
    const float m = (float) (box.getY() + box.getHeight() / 2);
    const float x0 = (float) box.getX(), x1 = (float) box.getRight();
    bar.startNewSubPath (x0, m + 1.0f);
    bar.lineTo (x0, m);
    bar.lineTo (x1, m);
    bar.lineTo (x1, m + 1.0f);
    bar.closeSubPath();
    dividerPath.setPath (bar);
}
