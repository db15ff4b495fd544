/*
 * Builds the root of the interface, lays it out and switches its sections with the master power.
 * The constructor wires the children at once but holds two steps back: the power state reaches the
 * sections after powerDelayMs, and the routing strip becomes a child after routingDelayMs.
 * resized() works by subtraction, each part taking its share of what the earlier ones left. The
 * editor windows of the modulation rack live in the routing strip; the methods here close the open
 * ones first and tell the unit panels concerned to refresh.
 */
#include "Plugin_MainPanel.h"

#include "gui/lookandfeel/QxIcons.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxFonts.h"

void MainPowerLookHook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    // isEnabled() is also false when a parent is disabled, so a switched-on button inside a
    // disabled parent is drawn in the off colour.
    const bool on = button.getToggleState() && button.isEnabled();
    const auto colour = button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto target = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.01f * h);
    const auto key = qx::props::getText (button, qx::props::svgname, {});
    // Any other icon name, or none, leaves the button blank except for the hover frame.
    if (key == "power2")
        qx::icons::drawIcon (g, qx::icons::onoffSvgData3, target, colour, qx::props::getFloat (button, qx::props::scale, 1.0f));
    if (highlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (0.0f, 0.0f, w, h, 1.0f);
    }
}

juce::String Plugin_MainPanel::versionText()
{
    return "v" + juce::String (QX_PLUGIN_VERSION);
}

Plugin_MainPanel::Plugin_MainPanel (juce::AudioProcessorValueTreeState& apvts, MasterData& masterData, juce::ValueTree& stateTree,
                                    juce::UndoManager& undoManager, juce::Value presetName, const LevTracker& in, const LevTracker& out)
    : routingPanel (apvts, masterData, stateTree, undoManager, in, out),
      modMainPanel (stateTree, undoManager, masterData),
      fxMainPanel (apvts, stateTree, undoManager, masterData)
{
    // Added first, so the letterings lie behind all the other children; mouse clicks pass through
    // them.
    addAndMakeVisible (titlePath);
    titlePath.setFill (colorTheme->colours[0]);
    titlePath.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (modMainPanel);
    addAndMakeVisible (fxMainPanel);
    addAndMakeVisible (menuPanel);
    addAndMakeVisible (tooltipPanel);

    menuPanel.setPresetNameValue (presetName);

    addAndMakeVisible (mstrPwrButton);
    mstrPwrButton.getProperties().set (qx::props::svgname, "power2");
    mstrPwrButton.getProperties().set (qx::props::scale, (double) 0.8f);
    mstrPwrButton.setLookAndFeel (&svgButtonLook.getObject());
    mstrPwrButton.setClickingTogglesState (true);
    mstrPwrButton.setTooltip ("Master Power button. When turned off, the input signal is bypassed.");
    mstrPwrButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffeeeeee));
    mstrPwrButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
    mstrPwrButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    mstrPwrButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
    // The attachment sets the button to the parameter's value here, before onClick exists, so this
    // first change does not reach mstrPwrChanged(). The delayed call below applies it to the
    // sections; later changes arrive through onClick.
    mstrPwrAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, "Z_q", mstrPwrButton);
    mstrPwrButton.onClick = [this] { mstrPwrChanged(); };

    qx::delayed::call (*this, powerDelayMs, [this] { mstrPwrChanged(); });
    // The strip is built and gets its bounds from resized() before this runs, so it appears in its
    // final place. Until then it has no parent, and a search for the editor among its ancestors
    // finds nothing.
    qx::delayed::call (*this, routingDelayMs, [this] { addAndMakeVisible (routingPanel); });
}

Plugin_MainPanel::~Plugin_MainPanel()
{
    // The attachment goes first, so that no parameter change can reach the button while it is
    // being taken down.
    mstrPwrAttachment.reset();
    mstrPwrButton.setLookAndFeel (nullptr);
}

// The power button is a child of this panel, not of a section, so it stays clickable while the
// four sections are off and can switch them on again.
void Plugin_MainPanel::mstrPwrChanged()
{
    const bool on = (bool) mstrPwrButton.getToggleStateValue().getValue();
    for (auto* section : std::initializer_list<juce::Component*> { &routingPanel, &modMainPanel, &fxMainPanel, &menuPanel })
        section->setEnabled (on);
}

void Plugin_MainPanel::resized()
{
    const auto& t = *colorTheme;
    const int W = getWidth(), H = getHeight();

    // Top bar.
    const int top = juce::jmax (0, juce::jmin (H, t.layout0));
    // With a top of 40, the inner height ih is 38 - 1 = 37 and starts at y0 = 2. The limits here
    // and below keep every size at 0 or more when the panel is still tiny or empty.
    const int ih = juce::jmax (top - 2, 0) - (top > 2 ? 1 : 0);
    const int y0 = top > 2 ? 2 : 1;
    const int m = juce::jmax (1, (int) ((float) ih * 0.2f));
    const int cw = juce::jmax (juce::jmax (W, 8) - 2 * m - 8, 0);
    const int lw = juce::jmin ((int) ((float) cw * 0.16f), cw);
    const int r = cw - lw;
    const int rw = juce::jmin (lw, r);
    const int g = (int) ((float) (r - rw) * 0.14f);
    // The menu bar is centred between two equal side columns. For W = 1276 and ih = 37: m = 7, cw
    // = 1254, lw = rw = 200, g = 119 and mw = 854 - 238 = 616. It then starts at x = 200 + 7 + 4 +
    // 119 = 330, so its middle is at 638, half of W.
    const int mw = juce::jmax (r - rw - 2 * g, 0);

    const int powerSize = juce::jmax (ih, 2) - 2;
    mstrPwrButton.setBounds (m + 3, top > 2 ? 3 : 2, powerSize, powerSize);
    menuPanel.setBounds (lw + m + 4 + g, y0, mw, juce::jmax (ih, 0));

    // Letterings and version text, one path in the lettering colour.
    const float th = juce::jmin ((float) ih * 0.55f, (float) ih);
    const float textX = (float) (ih + 10 + m);
    juce::Path title;

    // The version text takes the lower 45 % of the bar's inner height, under the product
    // lettering, and may be squeezed to 80 % of its width to fit on one line.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (qx::FontWeight::semiBold, 9.0f), versionText(), textX, (float) y0 + th, (float) lw,
                          (float) ih - th, juce::Justification::centredLeft, 1, 0.8f);
    glyphs.createPath (title);

    auto product = qx::icons::loadIcon (qx::icons::plgNameSvg);
    qx::icons::fitInto (product, { textX, (float) y0, (float) (lw - juce::jmin (lw, 110)), th });
    title.addPath (product);

    const int lh = juce::jmin ((int) ((float) ih * 0.3f), ih);
    auto maker = qx::icons::loadIcon (qx::icons::cmpyNameSvg);
    // The maker lettering keeps to the right end of the right column. With the numbers above it
    // starts at 1254 + 7 + 4 - 200 + 132 = 1197 and is 68 wide; a column of 132 or less leaves it
    // no width.
    qx::icons::fitInto (maker, { (float) (cw + m + 4 - rw + juce::jmin (rw, 132)), (float) (y0 + lh), (float) (rw - juce::jmin (rw, 132)),
                                 (float) (ih - lh) });
    title.addPath (maker);
    titlePath.setPath (title);

    // Below the top bar: tooltip bar at the bottom, then routing, modulation and effect strips.
    int rest = juce::jmax (H, 0) - top;
    // From here rest is the height not yet given away. The tooltip bar is taken off first, so a
    // low panel shrinks the effect area before the bar.
    const int bottom = juce::jmax (0, juce::jmin (rest, t.layout1));
    rest -= bottom;
    tooltipPanel.setBounds (1, top + rest + 3, juce::jmax (W, 2) - 2, juce::jmax (bottom, 7) - 7);

    const int rh = juce::jmax (0, juce::jmin (rest, t.layout2));
    const int iw = juce::jmax (W - 2 * t.layout8, 0);
    // layout9 is the gap under the strip: it comes off the strip's height, while y still moves on
    // by the full rh.
    routingPanel.setBounds (t.layout8, top, iw, rh - juce::jmin (rh, t.layout9));
    rest -= rh;
    int y = top + rh;

    const int mh = juce::jmax (0, juce::jmin (rest, t.layout3));
    // The modulation section is indented by the two left columns, layout10 and layout11, which the
    // routing strip also keeps free on its left.
    const int k = juce::jmin (t.layout11 + t.layout10, iw);
    modMainPanel.setBounds (t.layout8 + k, y, iw - k, mh - juce::jmin (mh, t.layout9));
    rest -= mh;
    y += mh;

    fxMainPanel.setBounds (t.layout8, y, iw, juce::jmax (rest, 0));
}

void Plugin_MainPanel::openStepSeqAdvPanel (int unitId, juce::Component& requester)
{
    // Each unit id is read before the close call, which deletes the panel it comes from. Closing
    // also refreshes the unit that owned the window, even when the same unit is asking again.
    if (auto* shaper = routingPanel.getShaperAdvPanel())
        closeShaperAdvPanel (shaper->getUnitId());
    if (auto* stepSeq = routingPanel.getStepSeqAdvPanel())
        closeStepSeqAdvPanel (stepSeq->getUnitId());
    routingPanel.openStepSeqAdvPanel (unitId, requester);
}

void Plugin_MainPanel::closeStepSeqAdvPanel (int unitId)
{
    routingPanel.closeStepSeqAdvPanel();
    postRefreshToModUnit (unitId);
}

void Plugin_MainPanel::closeShaperAdvPanel (int unitId)
{
    routingPanel.closeShaperAdvPanel();
    postRefreshToModUnit (unitId);
}

// The message is posted, so the refresh runs later from the message loop and not inside the close
// call. Empty slots are skipped, and an id without a panel does nothing.
void Plugin_MainPanel::postRefreshToModUnit (int unitId)
{
    for (auto& panel : modMainPanel.content.modPanels)
        if (panel != nullptr && panel->unitId == unitId)
            panel->postCommandMessage (1000);
}
