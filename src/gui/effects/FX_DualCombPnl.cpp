/*
 * Sets up a comb-filter panel in which two "Long" switches change how the delay knobs' values
 * read. The constructor hands the controls to the base and defines refresh.fn, which rewrites both
 * delay texts. attachOwn binds the switches and runs that function on clicks and on changes of the
 * tree's properties, so the texts follow from either side. layoutContent divides the given area
 * into the filter box, switch strip and knobs.
 */
#include "FX_DualCombPnl.h"

#include "ModPanelTexts.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

FX_DualCombPnl::FX_DualCombPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxdcmb", 200)
{
    using namespace qx::modtext;
    initSwitch (long1Btn, {}, {}, "0010", txtBtnLaf.getObject());
    long1Btn.setButtonText ("Long");
    initSwitch (long2Btn, {}, {}, "0000", txtBtnLaf.getObject());
    long2Btn.setButtonText ("Long");
    initSwitch (xfbBtn, "xfb", "Enables cross feedback.", "0001", iconBtnLaf.getObject());
    // Registers the switches in the base's enabledWhileOn list, next to the knobs and boxes added
    // below.
    for (auto* b : { &long1Btn, &long2Btn, &xfbBtn })
        enabledWhileOn.push_back (b);

    // Each delay reads its own comb's "Long" switch whenever its text is asked for.
    addKnob ({ 'e', "Delay1", 0.3f, "Sets the delay time of the first comb filter.", false,
               [this] (double v) { return combDelay (v, long1Btn.getToggleState()); } });
    addKnob ({ 'f', "Delay2", 0.3f, "Sets the delay time of the second comb filter.", false,
               [this] (double v) { return combDelay (v, long2Btn.getToggleState()); } });
    addKnob ({ 'g', "FB", 0.5f, "Sets the feedback level.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'h', "Tone", 0.5f, "Controls the tone of the feedback signal.", true, [] (double v) { return signedHundred (v); } });
    addKnob ({ 'i', "Gain", 0.5f, "Sets the output gain.", true, [] (double v) { return signedGain (v); } });
    addKnob ({ 'j', "Mix", 0.5f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    addBox ({ 'k', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'l', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 0.8f,
              [] (double v) { return lowPass (v); } });
    // A switch changes the meaning of a delay value but not the value itself, so the knobs would
    // not redraw their text unprompted. knobFor may return null, hence the test.
    refresh.fn = [this] {
        for (char letter : { 'e', 'f' })
            if (auto* k = knobFor (letter))
                k->knob.updateText();
    };
    finishConstruction();
}

FX_DualCombPnl::~FX_DualCombPnl()
{
    // A juce::Value keeps plain pointers to its listeners, so refresh is removed while both still
    // exist.
    for (auto& v : longValues)
        v.removeListener (&refresh);
    for (auto* b : { &long1Btn, &long2Btn, &xfbBtn })
        b->setLookAndFeel (nullptr);
}

void FX_DualCombPnl::attachOwn (juce::ValueTree& tree)
{
    const auto toggle = qx::fxkit::toggleAsDecoded();
    // Paired by index with the buttons: "b" and "c" are the two "Long" switches, "d" is the cross
    // feedback. The loop over longValues relies on the "Long" letters coming first.
    const char* letters[] = { "b", "c", "d" };
    AniButton* buttons[] = { &long1Btn, &long2Btn, &xfbBtn };
    for (int i = 0; i < 3; ++i)
    {
        juce::Identifier id (letters[i]);
        QxParamAttacher2::attachToButton (tree, undoManager, id, false, *buttons[i], toggle);
    }
    // onClick takes a copy of the function, so refresh.fn must be set before this runs; a later
    // change to it would not reach the clicks.
    long1Btn.onClick = refresh.fn;
    long2Btn.onClick = refresh.fn;
    // Undo, redo and presets set a switch without a click: follow the properties themselves.
    for (int i = 0; i < 2; ++i)
    {
        // Removed before the value is pointed elsewhere, because referTo notifies the listeners it
        // has. This also lets the method run again for a rebind without registering refresh twice.
        longValues[(size_t) i].removeListener (&refresh);
        longValues[(size_t) i].referTo (tree.getPropertyAsValue (letters[i], nullptr));
        longValues[(size_t) i].addListener (&refresh);
    }
}

void FX_DualCombPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto& theme = *colorTheme;
    const auto rows = cutRows (inset (content, theme.layout14), theme.layout15);
    placeKnobs (rows);

    // The switch row: the first under Delay1, the second one pixel left of Delay2, "xfb" the rest.
    const auto& s = rows.strip;
    const int W = s.getWidth(), y = s.getY() + 1, h = juce::jmax (0, s.getHeight() - 1);
    // Widths are cut from left to right, so a narrow strip starves the later switches first and
    // none goes negative. W = 180 gives 56, a gap of 1, 56, a gap of 1 and 66 for "xfb"; W = 40
    // gives 40, 0 and 0.
    const int k1 = juce::jmin (W, 56), s1 = juce::jmin (1, W - k1), l2 = juce::jmin (W - k1 - s1, 56);
    const int r = W - k1 - s1 - l2, s2 = juce::jmin (1, r);
    long1Btn.setBounds (s.getX(), y, k1, h);
    long2Btn.setBounds (s.getX() + k1 + s1, y, l2, h);
    xfbBtn.setBounds (s.getX() + k1 + s1 + l2 + s2, y, r - s2, h);

    juce::Path shapes;
    addBox (shapes, rows.box, theme.layout17, true, true, false, false);
    decoPath.setPath (shapes);
    setDivider (rows.box);
    // The boxes stand in the order of the constructor's addBox calls, so index 0 is "HP" and 1 is
    // "LP"; the captions here must match that order.
    placeFilterBox (rows.box, *boxes[0], *boxes[1], "HP", "LP");
}
