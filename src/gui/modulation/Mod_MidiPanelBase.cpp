/*
 * Provides what the MIDI source panels share: a monitor above a stack of control rows. Derived
 * constructors call addBiButton and addNumberBox, which style a control and append it to rows;
 * that list then drives both the enabled state and the layout. The order of these calls therefore
 * decides the order on screen, the first one added lying lowest.
 */
#include "Mod_MidiPanelBase.h"

#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxParamAttacher2.h"

Mod_MidiPanelBase::Mod_MidiPanelBase (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md,
                                      const char* presetExtension)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md), monitor (id, md)
{
    const auto& c = colorTheme->colours;
    presetExt = presetExtension;
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));
    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    addAndMakeVisible (monitor);
}

// rows still points at the derived panels' boxes here, so it must not be walked in this
// destructor.
Mod_MidiPanelBase::~Mod_MidiPanelBase()
{
    // The derived panels' boxes are gone by now; the shared looks outlived them.
    biBtn.setLookAndFeel (nullptr);
}

void Mod_MidiPanelBase::addBiButton()
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    sharedFuncs->initButton (biBtn, "Bi", true, 12.0f, theme.layout19, 0, c[13], c[7], c[15], c[16], "Toggles unipolar/bipolar mode.", this);
    biBtn.setLookAndFeel (&iconBtnLaf.getObject());
    biBtn.onColour = c[13];
    biBtn.offColour = c[7];
    biBtn.onBrightening = hoverAmount1;
    biBtn.offBrightening = hoverAmount2;
    biBtn.getProperties().set (qx::props::cnrflg, "0011");
    rows.push_back (&biBtn);
    // setAttaches and initialize check this flag, so a panel without the button neither binds nor
    // resets it.
    hasBi = true;
}

void Mod_MidiPanelBase::addNumberBox (juce::Slider& box, const juce::String& name, const juce::String& tooltip)
{
    const auto& c = colorTheme->colours;
    addAndMakeVisible (box);
    box.setName (name);
    box.setTooltip (tooltip);
    box.setLookAndFeel (&numboxLaf.getObject());
    box.getProperties().set (qx::props::outline, 1);
    box.getProperties().set (qx::props::fontsize, 0.7);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    const auto t = c[themeColour];
    box.setColour (juce::Slider::textBoxBackgroundColourId, c[7]);
    box.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff686868));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00a0a0a0));
    // Each channel of the theme colour is cut to 40 %, 200 becoming 80, and the last argument sets
    // alpha to 0.
    box.setColour (juce::Slider::thumbColourId, juce::Colour ((juce::uint8) (t.getRed() * 0.4f), (juce::uint8) (t.getGreen() * 0.4f),
                                                              (juce::uint8) (t.getBlue() * 0.4f), (juce::uint8) 0));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    rows.push_back (&box);
}

void Mod_MidiPanelBase::setAttaches (juce::ValueTree&)
{
    titleBar.srcHandle.description = "MA" + juce::String (unitId);
    juce::Identifier power ("a"), bi ("b");
    QxParamAttacher2::attachToButton (unitTree, undoManager, power, true, titleBar.powerButton);
    if (hasBi)
        QxParamAttacher2::attachToButton (unitTree, undoManager, bi, false, biBtn);
}

void Mod_MidiPanelBase::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    // The fold button was changed without notification, so its property is written directly.
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    if (hasBi)
        biBtn.setToggleState (false, juce::sendNotification);
}

// Controls added through addBiButton or addNumberBox are covered by rows; one added any other way
// must be switched by the derived class.
void Mod_MidiPanelBase::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    titleBar.srcHandle.setEnabled (on);
    monitor.setEnabled (on);
    for (auto* row : rows)
        row->setEnabled (on);
}

void Mod_MidiPanelBase::valueChanged (juce::Value&)
{
    // The whole rack is laid out again because a panel's fold state sets its width and shifts the
    // entries after it.
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

void Mod_MidiPanelBase::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const int m = colorTheme->layout14;
    const auto C = contentArea;
    const int W = juce::jmax (C.getWidth() - 2 * m, 0), X0 = C.getX() + m, Y0 = C.getY() + m;
    int R = juce::jmax (C.getHeight() - 2 * m - 1, 0);

    // Rows from the bottom up: each takes up to 23 px of what is left; row k's top is Y0 + 2 +
    // what is left above it.
    for (auto* row : rows)
    {
        // Once R is used up, further rows get height 0 and the monitor has no room.
        const int a = juce::jmin (R, rowHeight);
        R -= a;
        row->setBounds (X0, Y0 + R + 2, W, juce::jmax (a - 1, 0));
    }
    // With R = 100 and three rows of 23, the rows start at Y0 + 79, 56 and 33, and the monitor
    // keeps 31 px from Y0 + 1, ending 1 px above the top row.
    monitor.setBounds (X0, Y0 + 1, W, R);

    juce::Path bg;
    if (W > 0 && R > 0)
        bg.addRoundedRectangle ((float) X0, (float) (Y0 + 1), (float) W, (float) R, 2.0f, 2.0f, true, true, false, false);
    decoPath.setPath (bg);
}
