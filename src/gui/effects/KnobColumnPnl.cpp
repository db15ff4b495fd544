/*
 * Runs a panel of three knobs from a table of specs, where index i of the specs describes index i
 * of the knobs. The constructor builds the knobs, setAttaches binds them to the unit's tree and
 * gives them their texts, and initialize writes a new unit's state through those bindings. The
 * power button's state decides whether the knobs are enabled.
 */
#include "KnobColumnPnl.h"

#include "GlitchKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"

KnobColumnPnl::KnobColumnPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                              const std::array<KnobSpec, 3>& s, const char* ext)
    : FX_UnitPanelBase (id, std::move (title), tree, um, md), specs (s),
      knobPnls { { { md, um, s[0].label, 0 }, { md, um, s[1].label, 0 }, { md, um, s[2].label, 0 } } }
{
    presetExt = ext;
    pnlW = panelWidth;
    panelColour = colorTheme->colours[6];
    decoPath.setFill (colorTheme->colours[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    for (auto& k : knobPnls)
        addAndMakeVisible (k);
    qx::glitch::colourTitleButtons (*this);
    // Binding happens after construction, so the power state is applied again once the button can
    // hold the restored value.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

KnobColumnPnl::~KnobColumnPnl() = default;

void KnobColumnPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
    for (size_t i = 0; i < knobPnls.size(); ++i)
    {
        auto& k = knobPnls[i];
        const auto& spec = specs[i];
        k.setAttaches (tree, undoManager, juce::String::charToString (spec.letter), spec.defaultValue, unitRange, false);
        k.knob.setTooltip (spec.tooltip);
        if (spec.centred)
            k.knob.getProperties().set (qx::props::cent, 1);
        k.knob.textFromValueFunction = spec.text;
        // Installing a text function does not refresh a slider, so the text is made again here.
        k.knob.updateText();
        k.dispKey = displayKey (spec.letter);
    }
}

void KnobColumnPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    // The button changes silently and the property is written separately, which leaves a single
    // undoable write and none if the unit was already unfolded.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto& k : knobPnls)
        qx::glitch::resetKnob (k, unitTree, undoManager);
}

void KnobColumnPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    qx::glitch::checkMacros ({ &knobPnls[0], &knobPnls[1], &knobPnls[2] }, used);
}

void KnobColumnPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    for (auto& k : knobPnls)
        k.setEnabled (on);
}

void KnobColumnPnl::resized()
{
    resizedGlobalItems();
    // While folded, the knobs keep their last bounds; unfolding has to lead to another resized.
    if (isFolded())
        return;
    layoutContent();
}

void KnobColumnPnl::layoutContent()
{
    const int m = colorTheme->layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int h = contentArea.getHeight();
    // Splits the usable height into three equal cells and keeps 2 pixels free above each knob.
    // With a height of 200 and a margin of 4, U is 191 and each cell 63, so the knobs are 61 high,
    // at offsets 2, 65 and 128 from Y.
    const int U = h - 2 * m >= 2 ? h - 2 * m - 1 : 0;
    const int s = (int) ((double) U * 0.333333);
    const int q1 = juce::jmin (U, s), q2 = juce::jmin (U - q1, s), q3 = juce::jmin (U - q1 - q2, s);
    knobPnls[0].setBounds (X, Y + 2, knobWidth, juce::jmax (q1 - 2, 0));
    knobPnls[1].setBounds (X, Y + 2 + q1, knobWidth, juce::jmax (q2 - 2, 0));
    knobPnls[2].setBounds (X, Y + 2 + q1 + q2, knobWidth, juce::jmax (q3 - 2, 0));
}
