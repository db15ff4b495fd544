/*
 * Tests the seven modulation effect panels: how they are built, bound to a unit's ValueTree child,
 * laid out, painted, switched off and reset, and whether their controls reach the running engine.
 * Some tests add panels through PanelFixture, which supplies the processor, the tree and the undo
 * manager. Others use a panel bound to a child of its own, where undo steps and stored values can
 * be watched apart from the rest. A table of types, property letters and sizes drives the loops
 * over the seven panels. Much of the work arrives through the message loop, so tests let it run
 * before they check such results.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/ModPanelTexts.h"
#include "gui/effects/ModPanels.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/rack/PanelFixture.h"
#include "gui/widgets/QxDelayedCall.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
// Walks the active units of lane 0 until getActiveUnit gives null, which marks the end of the
// list. Null comes back when no active unit has the id.
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

// A unit added to the tree need not have its engine yet, so this alternates a little audio with a
// little message handling, up to 100 times, and looks before each round. Callers have to check for
// null, the result when it runs out of rounds.
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        if (auto* e = engineOf (f, unitId))
            return e;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

// What a test expects of one panel. A knob's letter is the stem of several properties: 'c' keeps
// its value in "c0" and its modulation slots in "c1" and up. A box's letter is the whole property
// name.
struct Row
{
    // The first unit of a type has the id type * 1000 + 100, so the chorus is 15100. The tests
    // compute ids this way throughout.
    int type;
    const char* title;
    const char* ext;
    int width;
    std::vector<char> knobs;
    std::vector<char> boxes;
};

// The letters aren't uniform. The phaser has no boxes and uses 'i' and 'j' for its stage and sync,
// and the dual comb's knobs start at 'e' because 'b', 'c' and 'd' are its switches.
const Row rows[] = {
    { 15, "CHORUS", ".fxchrs", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, { 'i', 'j' } },
    { 16, "TRI CHORUS", ".fxtchrs", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, { 'i', 'j' } },
    { 17, "VIBRATO", ".fxvib", 148, { 'c', 'd', 'e', 'f' }, { 'g', 'h' } },
    { 18, "FLANGER", ".fxflg", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, { 'i', 'j' } },
    { 19, "BBP FLANGER", ".fxbbp", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, { 'i', 'j' } },
    { 20, "PHASER", ".fxphsr", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, {} },
    { 21, "DUAL COMB", ".fxdcmb", 200, { 'e', 'f', 'g', 'h', 'i', 'j' }, { 'k', 'l' } },
};

// Builds a panel directly, without the rack's factory. Type 21 is handled by the default branch,
// so a type missing from the switch would also come out as a dual comb.
std::unique_ptr<ModPanelFrame> build (int type, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
{
    const int id = type * 1000 + 100;
    switch (type)
    {
        case 15: return std::make_unique<FX_ChorusPnl> (id, "CHORUS", tree, um, md);
        case 16: return std::make_unique<FX_TriChorusPnl> (id, "TRI CHORUS", tree, um, md);
        case 17: return std::make_unique<FX_VibratoPnl> (id, "VIBRATO", tree, um, md);
        case 18: return std::make_unique<FX_FlangerPnl> (id, "FLANGER", tree, um, md);
        case 19: return std::make_unique<FX_BbpFlangerPnl> (id, "BBP FLANGER", tree, um, md);
        case 20: return std::make_unique<FX_PhaserPnl> (id, "PHASER", tree, um, md);
        default: return std::make_unique<FX_DualCombPnl> (id, "DUAL COMB", tree, um, md);
    }
}

/** A panel bound to a child of its own (outside a rack), with its own undo manager. */
struct Loose
{
    // The properties are written before the panel exists and without the undo manager, so the
    // panel meets them as it would stored data and the step count starts at 0.
    Loose (PanelFixture& f, int type, std::initializer_list<std::pair<const char*, juce::var>> props = {})
        : unit ("F" + juce::String (type * 1000 + 100))
    {
        for (const auto& [k, v] : props)
            unit.setProperty (k, v, nullptr);
        panel = build (type, unit, um, f.data());
        panel->setBounds (0, 0, panel->getPnlW(), 220);
        panel->setAttaches (unit);
        // Gives messages posted while binding time to arrive, so that a late write would be seen
        // by the tests.
        PanelFixture::settle (20);
    }
    // The undo manager lists one description for each transaction that can be undone, so the size
    // is the number of undo steps.
    int steps() { return um.getUndoDescriptions().size(); }

    // The order of these members matters. They are destroyed from last to first, so the panel goes
    // while the undo manager it was given by reference still exists.
    juce::ValueTree unit;
    juce::UndoManager um;
    std::unique_ptr<ModPanelFrame> panel;
};
} // namespace

//==============================================================================
// The factory builds the seven with their titles, extensions and widths; the knobs poll the
// keys their engines publish (id x 100 + 0..5 in knob order).
TEST (ModPanels, FactoryBuildsThem)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        // The fixture's add gives a general panel pointer. The cast also proves that the factory
        // chose a panel of this family.
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (row.type));
        ASSERT_NE (p, nullptr) << row.type;
        EXPECT_EQ (p->getTitle(), row.title);
        EXPECT_EQ (p->presetExt, row.ext);
        EXPECT_EQ (p->getPnlW(), row.width);
        EXPECT_EQ (p->titleBar.srcHandle.description, "FX" + juce::String (p->unitId));
        // ASSERT and not EXPECT, since the loop below indexes both lists and must not run past a
        // shorter one.
        ASSERT_EQ (p->knobs.size(), row.knobs.size());
        for (size_t k = 0; k < row.knobs.size(); ++k)
        {
            EXPECT_EQ (p->knobSpecs[k].letter, row.knobs[k]);
            // For the chorus, knob 0 polls key 15100 * 100 + 0 = 1510000 and knob 5 polls 1510005.
            EXPECT_EQ (p->knobs[k]->dispKey, p->unitId * 100 + (int) k) << row.type;
        }
        ASSERT_EQ (p->boxes.size(), row.boxes.size());
        for (size_t b = 0; b < row.boxes.size(); ++b)
            EXPECT_EQ (p->boxSpecs[b].letter, row.boxes[b]);
    }
    EXPECT_NE (dynamic_cast<FX_ChorusPnl*> (f.panel (15100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_DualCombPnl*> (f.panel (21100)), nullptr);
}

// Binding an empty child creates every property at the panel's default, without an undo step;
// one knob change is then one undo step.
TEST (ModPanels, BindEmptyChild)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        Loose l (f, row.type);
        // The defaults have just been written, so a count of 0 shows they bypassed the undo
        // manager. Otherwise a user's first undo would strip a new unit of its properties.
        EXPECT_EQ (l.steps(), 0) << row.type;
        EXPECT_EQ ((int) l.unit["a"], 1);
        for (size_t k = 0; k < row.knobs.size(); ++k)
        {
            const juce::String letter = juce::String::charToString (row.knobs[k]);
            // The defaults are floats and the tree holds doubles. Widening the float gives the
            // same value to compare, where a literal such as 0.8 would not.
            EXPECT_EQ ((double) l.unit[juce::Identifier (letter + "0")], (double) l.panel->knobSpecs[k].defaultValue) << letter;
            for (int s : { 2, 4, 6 }) // the slots' depths
                EXPECT_TRUE (l.unit.hasProperty (letter + juce::String (s))) << letter << s;
        }
        for (size_t b = 0; b < row.boxes.size(); ++b)
            EXPECT_EQ ((double) l.unit[juce::Identifier (juce::String::charToString (row.boxes[b]))],
                       (double) l.panel->boxSpecs[b].defaultValue);
        // On the dual comb "b" is the first Long switch, not the wave choice, so it is left out
        // here.
        if (row.type != 21)
            EXPECT_EQ ((int) l.unit["b"], 0);
        if (row.type == 17)
            EXPECT_FALSE (l.unit.hasProperty ("i")) << "the vibrato's switch is not the panel's";

        // Opens a new transaction so that the knob change counts as a step by itself.
        l.um.beginNewTransaction();
        l.panel->knobs[1]->knob.setValue (0.33, juce::sendNotificationSync);
        EXPECT_EQ (l.steps(), 1) << row.type;
    }
}

// Defaults the panels give a new unit (from initialize), where they differ from the units'.
TEST (ModPanels, NewUnitDefaults)
{
    PanelFixture f;
    // The values are floats because the panels' defaults are. The stored 0.85 is the widened
    // 0.85f, and the exact comparison below depends on that.
    struct Case
    {
        int type;
        const char* property;
        float value;
    };
    for (auto* p : { f.add (17), f.add (18), f.add (19) })
        ASSERT_NE (p, nullptr);
    // Leaves time for defaults that are written after the panel has been added.
    PanelFixture::settle (50);
    for (const auto& c : { Case { 17, "h", 1.0f }, Case { 18, "f0", 0.8f }, Case { 19, "e0", 0.85f }, Case { 19, "g0", 0.5f },
                           Case { 18, "k", 0.0f }, Case { 19, "b", 0.0f } })
        EXPECT_EQ ((double) f.unit (c.type * 1000 + 100)[c.property], (double) c.value) << c.type << " " << c.property;
}

// The power refresh runs 300 ms after construction; a panel destroyed before then is left alone.
TEST (ModPanels, DelayedPowerRefresh)
{
    PanelFixture f;
    {
        // A unit restored in the off state: bound at once, dimmed by the refresh.
        juce::ValueTree unit ("F15100");
        unit.setProperty ("a", 0, nullptr);
        juce::UndoManager um;
        // Built by hand because Loose runs the message loop in its constructor. Here no message is
        // handled before the "not yet" check, so the delayed call cannot have run.
        auto p = build (15, unit, um, f.data());
        p->setAttaches (unit);
        EXPECT_FALSE (p->titleBar.powerButton.getToggleState());
        EXPECT_TRUE (p->knobs[0]->isEnabled()) << "not yet";
        // Waits for the state and not for a fixed time. The limit of 2000 ms is well above the 300
        // ms delay, so a slow machine doesn't fail the test.
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return ! p->knobs[0]->isEnabled(); }, 2000));
        EXPECT_FALSE (p->labelPath.isVisible());
        EXPECT_FALSE (dynamic_cast<ModWavePanel&> (*p).sinTri.isVisible());
    }
    // Read before the second panel is made. That panel dies at the end of its block with its call
    // still pending, and the counter has to rise once the call comes due and finds its target
    // gone.
    const int dropped = qx::delayed::numDropped();
    {
        juce::ValueTree unit ("F15100");
        juce::UndoManager um;
        auto p = build (15, unit, um, f.data());
    }
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return qx::delayed::numDropped() > dropped; }, 2000));
}

// Power off hides the selectors and captions and disables the knobs, boxes and switches; on
// again restores them.
TEST (ModPanels, Power)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (row.type));
        ASSERT_NE (p, nullptr);
        // Two lists, because power off treats controls in two ways: captions and selectors vanish,
        // while knobs, boxes and switches stay visible but no longer respond.
        std::vector<juce::Component*> hidden { &p->labelPath }, disabled;
        for (auto& k : p->knobs)
            disabled.push_back (k.get());
        for (auto& b : p->boxes)
            disabled.push_back (b.get());
        if (auto* w = dynamic_cast<ModWavePanel*> (p))
        {
            hidden.push_back (&w->sinTri);
            // The chorus type has a sync button member but doesn't use it, so hasSync decides
            // whether its state is checked.
            if (w->hasSync())
                disabled.push_back (&w->syncBtn);
        }
        if (auto* ph = dynamic_cast<FX_PhaserPnl*> (p))
            hidden.push_back (&ph->stageSel);
        if (auto* dc = dynamic_cast<FX_DualCombPnl*> (p))
            for (auto* b : { &dc->long1Btn, &dc->long2Btn, &dc->xfbBtn })
                disabled.push_back (b);

        // A new unit starts with power on, so the first click switches it off and the second on
        // again. Starting with true would expect the wrong state on both clicks.
        for (bool on : { false, true })
        {
            PanelFixture::click (p->titleBar.powerButton);
            EXPECT_EQ ((int) f.unit (p->unitId)["a"], on ? 1 : 0);
            for (auto* c : hidden)
                EXPECT_EQ (c->isVisible(), on) << row.type;
            for (auto* c : disabled)
                EXPECT_EQ (c->isEnabled(), on) << row.type;
            // Checked in both states: a disabled knob still has to be seen.
            for (auto& k : p->knobs)
                EXPECT_TRUE (k->isVisible());
        }
    }
}

//==============================================================================
// The chorus layout in a content area of (0, 0, 200, 220); the vibrato's at 148.
TEST (ModPanels, ChorusLayout)
{
    PanelFixture f;
    for (int type : { 15, 16 })
    {
        Loose l (f, type);
        auto& p = dynamic_cast<ModWavePanel&> (*l.panel);
        // The layout is called directly with a fixed area, so the numbers below don't depend on
        // the frame or title bar around it.
        p.layoutContent ({ 0, 0, 200, 220 });
        // Three columns of 56 with gaps of 2: 4 + 56 + 2 = 62, then 120. The rows work alike, 110
        // + 52 + 2 = 164.
        const int xs[] = { 4, 62, 120 };
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (p.knobs[i]->getBounds(), R (xs[i % 3], i < 3 ? 110 : 164, 56, 52)) << i;
        EXPECT_EQ (p.sinTri.getBounds(), R (5, 84, 190, 20));
        EXPECT_EQ (p.boxes[0]->getBounds(), R (18, 33, 73, 43));
        EXPECT_EQ (p.boxes[1]->getBounds(), R (109, 33, 73, 43));
        EXPECT_EQ (p.boxArea, juce::Rectangle<float> (5, 5, 190, 76));
        // The filter box and the strip, with the panel's colour left between them.
        EXPECT_TRUE (p.decoPath.getPath().contains (10.0f, 40.0f));
        // The box ends at y = 5 + 76 = 81, so the probe at 82.5 lies in the gap and the one at 95
        // in the strip below it.
        EXPECT_TRUE (p.decoPath.getPath().contains (10.0f, 95.0f));
        EXPECT_FALSE (p.decoPath.getPath().contains (10.0f, 82.5f));
        // The captions sit in the top 30 % of the box, "HP" left of "LP".
        const auto captions = p.labelPath.getPath().getBounds();
        // The captions' limit is 5 + 0.3 * 76 = 27.8, with half a pixel allowed for the glyph
        // outlines.
        EXPECT_GE (captions.getY(), 5.0f);
        EXPECT_LE (captions.getBottom(), 5.0f + 0.3f * 76.0f + 0.5f);
        EXPECT_GE (captions.getX(), 9.0f);
    }
    Loose v (f, 17);
    // The vibrato has two columns, which end at 62 + 56 = 118 and so fit into 124 at full width.
    v.panel->layoutContent ({ 0, 0, 124, 220 });
    EXPECT_EQ (v.panel->knobs[0]->getBounds(), R (4, 110, 56, 52));
    EXPECT_EQ (v.panel->knobs[1]->getBounds(), R (62, 110, 56, 52));
    EXPECT_EQ (v.panel->knobs[3]->getBounds(), R (62, 164, 56, 52));
    v.panel->layoutContent ({ 0, 0, 100, 220 });
    // Only 100 - 4 - 62 = 34 is left for the right column once the margin of 4 is kept.
    EXPECT_EQ (v.panel->knobs[1]->getBounds(), R (62, 110, 34, 52)) << "the right column shrinks first";
    // An area smaller than the margins must give widths of 0 and not negative ones.
    v.panel->layoutContent ({ 0, 0, 14, 14 });
    for (auto& k : v.panel->knobs)
        EXPECT_GE (k->getWidth(), 0);
    EXPECT_EQ (v.panel->boxes[0]->getWidth(), 0);
}

// Flanger and BBP: the sync switch and the wave selector in the strip; the rate text follows
// "k" however it changes, without a rebind.
TEST (ModPanels, FlangerStripAndRateText)
{
    PanelFixture f;
    for (int type : { 18, 19 })
    {
        auto* p = dynamic_cast<ModWavePanel*> (f.add (type));
        ASSERT_NE (p, nullptr);
        p->layoutContent ({ 0, 0, 200, 220 });
        // The switch ends at 4 + 83 = 87 and the selector starts at 89, so it is narrower than the
        // chorus's, which has the strip to itself. Both selectors end at 195.
        EXPECT_EQ (p->syncBtn.getBounds(), R (4, 83, 83, 22));
        EXPECT_EQ (p->sinTri.getBounds(), R (89, 84, 106, 20));
        EXPECT_EQ (p->syncBtn.getProperties()["cnrflg"].toString(), "0010");

        auto& rate = p->knobs[0]->knob;
        rate.setValue (0.2, juce::sendNotificationSync);
        EXPECT_EQ (rate.getTextFromValue (rate.getValue()), "0.16 Hz");
        // Separates the switch from the knob change above, so that undo takes back "k" and leaves
        // the knob at 0.2.
        f.um().beginNewTransaction();
        // Written to the tree and not through the button, as an undo or a preset would do it. The
        // text follows by way of the message loop, hence the wait. The knob stays at 0.2 and its
        // text changes from "0.16 Hz" to the note name "6".
        f.unit (p->unitId).setProperty ("k", 1, &f.um());
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return rate.getTextFromValue (rate.getValue()) == "6"; }, 1000)) << type;
        f.undo();
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return rate.getTextFromValue (rate.getValue()) == "0.16 Hz"; }, 1000)) << type;
    }
    auto* bbp = dynamic_cast<FX_BbpFlangerPnl*> (f.panel (19100));
    ASSERT_NE (bbp, nullptr);
    // The two flangers share the selector type but not its labels, so the first button is checked
    // on both.
    EXPECT_EQ (bbp->sinTri.buttons[0].getButtonText(), "13");
    EXPECT_EQ (bbp->sinTri.buttons[1].getButtonText(), "12");
    auto* flanger = dynamic_cast<FX_FlangerPnl*> (f.panel (18100));
    EXPECT_EQ (flanger->sinTri.buttons[0].getButtonText(), "0");
}

// Phaser: the stage selector's place, a click on "10" through the panel reaches the unit in one
// undo step, initialize brings back "4" and sync off (undoably).
TEST (ModPanels, Phaser)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_PhaserPnl*> (f.add (20));
    ASSERT_NE (p, nullptr);
    p->layoutContent ({ 0, 0, 200, 220 });
    EXPECT_EQ (p->stageSel.getBounds(), R (55, 20, 136, 46));
    EXPECT_EQ (p->syncBtn.getBounds(), R (4, 83, 83, 22));
    EXPECT_EQ (p->stageSel.getCurrentIndex(), 0);
    // Asks the knob for the text of a given value without moving it. This shows that knob 1 has
    // the centre-frequency format.
    EXPECT_EQ (p->knobs[1]->knob.getTextFromValue ((double) 0.481f), "1 kHz");
    // "STAGE" in the left 21 % of the display's top 30 %, within its cell.
    const auto caption = p->labelPath.getPath().getBounds();
    const auto& d = p->boxArea;
    EXPECT_FALSE (caption.isEmpty());
    // The cell starts 4 pixels inside the display, and its width is 21 % of what remains after 4
    // pixels on both sides. Half a pixel is allowed for the outlines.
    EXPECT_GE (caption.getX(), d.getX() + 4.0f - 0.5f);
    EXPECT_LE (caption.getRight(), d.getX() + 4.0f + 0.21f * (d.getWidth() - 8.0f) + 0.5f);
    EXPECT_LE (caption.getBottom(), d.getY() + 0.3f * d.getHeight() + 0.5f);

    // The checks below read the engine's settings, so the engine has to exist before the first
    // click.
    auto* e = waitForEngine (f, 20100);
    ASSERT_NE (e, nullptr);
    f.um().beginNewTransaction();
    // Taken after the new transaction is opened and before the click, so the difference counts
    // just the click.
    const int before = f.undoSteps();
    PanelFixture::click (p->stageSel.buttons[3]);
    EXPECT_EQ ((int) f.unit (20100)["i"], 3);
    // No audio or message handling runs between the click and this check, so the choice has to
    // reach the settings during the click itself.
    EXPECT_EQ (e->getSettings().choice ('i'), 3);
    EXPECT_EQ (f.undoSteps(), before + 1);

    f.um().beginNewTransaction();
    PanelFixture::click (p->syncBtn);
    EXPECT_TRUE (e->getSettings().isOn ('j'));
    // Sync gets a transaction of its own and so does the reset. One undo then takes back the whole
    // reset, bringing stage 3 and sync on back together.
    f.um().beginNewTransaction();
    p->initialize();
    EXPECT_EQ ((int) f.unit (20100)["i"], 0);
    EXPECT_EQ ((int) f.unit (20100)["j"], 0);
    EXPECT_FALSE (p->syncBtn.getToggleState());
    f.undo();
    EXPECT_EQ ((int) f.unit (20100)["i"], 3);
    EXPECT_EQ ((int) f.unit (20100)["j"], 1);
}

// Dual comb: each delay text follows its own "Long" only; initialize leaves the three switches;
// a content width of 122 leaves "xfb" no width.
TEST (ModPanels, DualComb)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_DualCombPnl*> (f.add (21));
    ASSERT_NE (p, nullptr);
    // Goes through the knob's own formatter at its current value, so it reflects the Long state
    // the knob uses at that moment.
    auto text = [] (MKnobPanel& k) { return k.knob.getTextFromValue (k.knob.getValue()); };
    EXPECT_EQ (text (*p->knobs[0]), "3.6 ms");
    EXPECT_EQ (text (*p->knobs[1]), "3.6 ms");
    EXPECT_EQ (text (*p->knobs[3]), "0");
    f.um().beginNewTransaction();
    PanelFixture::click (p->long1Btn);
    EXPECT_EQ ((int) f.unit (21100)["b"], 1);
    // The click has to update the text at once. After the undo and the outside write further down,
    // the change arrives through the message loop and is waited for.
    EXPECT_EQ (text (*p->knobs[0]), "23.92 ms");
    EXPECT_EQ (text (*p->knobs[1]), "3.6 ms");
    f.undo();
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return text (*p->knobs[0]) == "3.6 ms"; }, 1000));
    // Written past the undo manager, like a value loaded from outside. 7 is neither 0 nor 1, and
    // the text must treat it as on.
    f.unit (21100).setProperty ("c", 7, nullptr);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return text (*p->knobs[1]) == "23.92 ms"; }, 1000)) << "a Long of 7 is on";
    EXPECT_EQ (text (*p->knobs[0]), "3.6 ms");

    f.unit (21100).setProperty ("d", 1, nullptr);
    p->initialize();
    // Still 7 and not 1: the reset neither clears the switch nor tidies its stored value.
    EXPECT_EQ ((int) f.unit (21100)["c"], 7);
    EXPECT_EQ ((int) f.unit (21100)["d"], 1);

    // "xfb" starts at 118 and ends 4 before the right edge. At 122 that leaves 122 - 4 - 118 = 0,
    // and at 200 it leaves 78. The two Long buttons keep their full width in both cases.
    p->layoutContent ({ 0, 0, 122, 220 });
    EXPECT_EQ (p->xfbBtn.getWidth(), 0);
    EXPECT_EQ (p->long1Btn.getBounds(), R (4, 83, 56, 22));
    EXPECT_EQ (p->long2Btn.getBounds(), R (61, 83, 56, 22));
    p->layoutContent ({ 0, 0, 200, 220 });
    EXPECT_EQ (p->xfbBtn.getBounds(), R (118, 83, 78, 22));
    EXPECT_EQ (p->knobs[1]->getBounds(), R (62, 110, 56, 52));
}

// The panels drive their units through the real processor, one undo step per gesture.
TEST (ModPanels, DriveTheirUnits)
{
    PanelFixture f;
    // The seven units are added first and driven afterwards, so each one is addressed by id while
    // the others are present.
    for (const auto& row : rows)
        ASSERT_NE (f.add (row.type), nullptr);
    for (const auto& row : rows)
    {
        const int id = row.type * 1000 + 100;
        auto* p = dynamic_cast<ModPanelFrame*> (f.panel (id));
        auto* e = waitForEngine (f, id);
        ASSERT_TRUE (p != nullptr && e != nullptr) << row.type;
        for (size_t k = 0; k < p->knobs.size(); ++k)
        {
            f.um().beginNewTransaction();
            const int before = f.undoSteps();
            // 0.125 and the 0.625 used for the boxes are exact in binary, so they pass through
            // float and double unchanged and can be compared for equality.
            p->knobs[k]->knob.setValue (0.125, juce::sendNotificationSync);
            // Read straight after the synchronous notification: the base value must be in the
            // settings without waiting for audio to run.
            EXPECT_EQ (e->getSettings().param (row.knobs[k]).base.load(), 0.125f) << row.type << row.knobs[k];
            EXPECT_EQ (f.undoSteps(), before + 1);
        }
        for (size_t b = 0; b < p->boxes.size(); ++b)
        {
            p->boxes[b]->setValue (0.625, juce::sendNotificationSync);
            EXPECT_EQ ((double) f.unit (id)[juce::Identifier (juce::String::charToString (row.boxes[b]))], 0.625);
        }
        if (auto* w = dynamic_cast<ModWavePanel*> (p))
        {
            // The second button, because the first one is the default and a click on it would
            // prove nothing.
            PanelFixture::click (w->sinTri.buttons[1]);
            EXPECT_EQ (e->getSettings().choice ('b'), 1) << row.type;
        }
    }
}

// Stored junk: selectors and switches show what the unit decodes, knobs their nearest end; no
// write, no undo step. A vibrato child's "i" stays as it is through binding and initialize.
TEST (ModPanels, HostileValues)
{
    PanelFixture f;
    const double nanValue = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int type;
        const char* property;
        juce::var stored;
        // Says whether the panel shows the right thing. It is a function because the control to
        // look at differs from case to case.
        std::function<bool (ModPanelFrame&)> shown;
    };
    auto wave = [] (ModPanelFrame& p) { return dynamic_cast<ModWavePanel&> (p).sinTri.getCurrentIndex(); };
    auto stage = [] (ModPanelFrame& p) { return dynamic_cast<FX_PhaserPnl&> (p).stageSel.getCurrentIndex(); };
    // A fraction is cut, so 0.7 shows button 0 and stage 2.5 shows 2. Numbers past the end show
    // the last button: wave 2 gives 1 and stage 5 gives 4. Below 0 and not a number give 0.
    const Case cases[] = {
        { 15, "b", 0.7, [&] (ModPanelFrame& p) { return wave (p) == 0; } },
        { 18, "b", 2, [&] (ModPanelFrame& p) { return wave (p) == 1; } },
        { 19, "b", nanValue, [&] (ModPanelFrame& p) { return wave (p) == 0; } },
        { 20, "i", 5, [&] (ModPanelFrame& p) { return stage (p) == 4; } },
        { 20, "i", -1, [&] (ModPanelFrame& p) { return stage (p) == 0; } },
        { 20, "i", 2.5, [&] (ModPanelFrame& p) { return stage (p) == 2; } },
        { 21, "b", 7, [] (ModPanelFrame& p) { return dynamic_cast<FX_DualCombPnl&> (p).long1Btn.getToggleState(); } },
        { 15, "c0", 5.0, [] (ModPanelFrame& p) { return p.knobs[0]->knob.getValue() == 1.0; } },
        { 17, "f0", -2.0, [] (ModPanelFrame& p) { return p.knobs[3]->knob.getValue() == 0.0; } },
        { 16, "j", 9.0, [] (ModPanelFrame& p) { return p.boxes[1]->getValue() == 1.0; } },
    };
    for (const auto& c : cases)
    {
        Loose l (f, c.type, { { c.property, c.stored } });
        EXPECT_TRUE (c.shown (*l.panel)) << c.type << " " << c.property << " " << c.stored.toString();
        // Compared as text because not a number never equals itself, so a numeric comparison would
        // fail for that case even with the value untouched.
        EXPECT_EQ (l.unit[c.property].toString(), c.stored.toString()) << "no write";
        EXPECT_EQ (l.steps(), 0);
    }

    // The vibrato panel doesn't own "i", yet the unit may store it. The value differs from 0 and 1
    // so that either a reset or a rounding would show.
    Loose v (f, 17, { { "i", 0.75 } });
    v.panel->initialize();
    PanelFixture::settle (20);
    EXPECT_EQ ((double) v.unit["i"], 0.75);
}

// Each panel paints at scale 1 and 2, not blank, with the captions drawn while on.
TEST (ModPanels, Paint)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        // Fixes the size, so the image width to expect is simply the panel width times the scale.
        p->setBounds (0, 0, p->getPnlW(), 200);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            EXPECT_EQ (image.getWidth(), juce::roundToInt ((float) p->getPnlW() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << row.type;
        }
        // The box fill (theme colour 7) inside the top box, away from captions and controls.
        auto* frame = dynamic_cast<ModPanelFrame*> (p);
        // Painted again at scale 1, where one image pixel is one panel pixel and the box's
        // coordinates can be used directly.
        const auto image = PanelFixture::paint (*p, 1.0f);
        // Two pixels in from the bottom left corner: inside the fill, and far from the captions,
        // which sit at the top. The colour has to match exactly, so the point must not touch an
        // edge.
        const auto at = frame->boxArea.getBottomLeft().translated (2.0f, -2.0f).toInt();
        EXPECT_EQ (image.getPixelAt (at.x, at.y), frame->colorTheme->colours[7]) << row.type;
    }
}

// initialize on a changed unit: power on, knobs and boxes back to the panel's defaults, slots
// cleared, the wave selector on its first button; the dual comb's switches stay.
TEST (ModPanels, Initialize)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        const int id = row.type * 1000 + 100;
        const juce::String k0 = juce::String::charToString (row.knobs[0]);
        // Starts from a unit stored with power off, "b" and "z" at 1, a moved first knob and a
        // filled slot, so each of these must visibly change or, for the dual comb's "b", visibly
        // stay. The joined strings are temporaries, and their raw pointers hold until the end of
        // this statement.
        auto* p = dynamic_cast<ModPanelFrame*> (
            f.restore (id, { { "a", 0 }, { "b", 1 }, { (k0 + "0").toRawUTF8(), 0.9 }, { (k0 + "1").toRawUTF8(), 3 }, { "z", 1 } }));
        ASSERT_NE (p, nullptr) << row.type;
        // 0.61 is a value away from the defaults, so a box the reset skipped would be noticed.
        for (auto& b : p->boxes)
            b->setValue (0.61, juce::sendNotificationSync);
        f.um().beginNewTransaction();
        p->initialize();
        // Lets delayed work finish, so the checks see the settled state and would catch a late
        // write that overrides the reset.
        PanelFixture::settle (150);
        const auto u = f.unit (id);
        EXPECT_EQ ((int) u["a"], 1) << row.type;
        EXPECT_EQ ((int) u["z"], 0) << row.type;
        EXPECT_EQ ((int) u[juce::Identifier (k0 + "1")], 0) << row.type << " slot cleared";
        for (size_t k = 0; k < p->knobs.size(); ++k)
            EXPECT_EQ ((double) u[juce::Identifier (juce::String::charToString (row.knobs[k]) + "0")], (double) p->knobSpecs[k].defaultValue)
                << row.type << row.knobs[k];
        for (size_t b = 0; b < p->boxes.size(); ++b)
            EXPECT_EQ ((double) u[juce::Identifier (juce::String::charToString (row.boxes[b]))], (double) p->boxSpecs[b].defaultValue);
        // The dual comb keeps its 1 because "b" is its first Long switch. For the others it is the
        // wave choice, which goes back to 0.
        EXPECT_EQ ((int) u["b"], row.type == 21 ? 1 : 0) << row.type;
        if (auto* w = dynamic_cast<ModWavePanel*> (p))
            EXPECT_EQ (w->sinTri.getCurrentIndex(), 0);
        EXPECT_TRUE (p->knobs[0]->isEnabled());
        EXPECT_TRUE (f.um().canUndo());
    }
}

// valueChanged lays the enclosing modulation rack out again; without one it does nothing.
TEST (ModPanels, ValueChangedAsksTheModulationRack)
{
    PanelFixture f;
    Loose l (f, 15);
    // valueChanged needs an argument, but the result doesn't depend on which value it is given.
    juce::Value unused;
    l.panel->valueChanged (unused); // no rack above it

    Mod_MainPanel rack (f.tree(), f.um(), f.data());
    rack.setBounds (0, 0, 300, 120);
    // The panel goes into the rack itself and not its viewport, so the panel has to find the rack
    // among its parents.
    rack.addAndMakeVisible (*l.panel);
    // Deliberately wrong bounds. If they are put right afterwards, the layout has run again.
    rack.viewport.setBounds (0, 0, 10, 10);
    l.panel->valueChanged (unused);
    // The rack's 300 x 120 less 2 pixels on the left and right and 1 at the top and bottom.
    EXPECT_EQ (rack.viewport.getBounds(), R (2, 1, 296, 118));
    // Detached by hand because the panel belongs to the Loose object, which outlives the rack.
    rack.removeChildComponent (l.panel.get());
}

// Set-ups: the switches' texts, tooltips, looks and corners; tooltips (the chorus's Depth keeps
// its text as the unit's panel has it); centre marks; the number boxes' look and segments.
TEST (ModPanels, SetUps)
{
    PanelFixture f;
    // The panels are added together, since the checks below look at several of them by id.
    for (const auto& row : rows)
        ASSERT_NE (f.add (row.type), nullptr);
    auto* chorus = dynamic_cast<FX_ChorusPnl*> (f.panel (15100));
    auto* flanger = dynamic_cast<FX_FlangerPnl*> (f.panel (18100));
    auto* bbp = dynamic_cast<FX_BbpFlangerPnl*> (f.panel (19100));
    auto* comb = dynamic_cast<FX_DualCombPnl*> (f.panel (21100));
    auto* vib = dynamic_cast<FX_VibratoPnl*> (f.panel (17100));
    ASSERT_TRUE (chorus && flanger && bbp && comb && vib);

    EXPECT_EQ (chorus->knobs[2]->knob.getTooltip(), "ets the modulation depth.");
    EXPECT_EQ (chorus->boxes[0]->getTooltip(), "Sets the cutoff frequency of the highpass filter.");
    EXPECT_EQ (chorus->boxes[1]->getName(), "LP");
    // Compares addresses: the box has to use the shared look object itself, not another one of the
    // same kind.
    EXPECT_EQ (&chorus->boxes[0]->getLookAndFeel(), &chorus->numboxLaf.getObject());
    EXPECT_EQ ((int) chorus->boxes[0]->getProperties()["numlines"], 24);
    EXPECT_FALSE (chorus->hasSync());

    EXPECT_EQ (flanger->syncBtn.getButtonText(), "sync");
    EXPECT_EQ (flanger->syncBtn.getTooltip(), "BPM synced speed");
    EXPECT_EQ (&flanger->syncBtn.getLookAndFeel(), &flanger->iconBtnLaf.getObject());

    // The knob is an index in panel order, not a letter.
    struct Mark
    {
        ModPanelFrame* panel;
        size_t knob;
        bool centred;
    };
    // A property that was never set reads as 0, so a knob without the mark passes as not centred.
    // The false rows guard against marking every knob.
    for (const auto& m : { Mark { flanger, 3, true }, Mark { flanger, 0, false }, Mark { bbp, 2, true }, Mark { bbp, 4, true },
                           Mark { vib, 3, true }, Mark { comb, 3, true }, Mark { comb, 4, true }, Mark { comb, 5, false } })
        EXPECT_EQ ((int) m.panel->knobs[m.knob]->knob.getProperties()["cent"] != 0, m.centred) << m.panel->getTitle() << m.knob;

    struct Switch
    {
        // A reference, so the table points at the panel's real button and doesn't try to copy a
        // component.
        AniButton& button;
        const char* text;
        const char* tooltip;
        const char* corners;
        juce::LookAndFeel* look;
    };
    // The two Long buttons share a look and text but differ in "cnrflg", while "xfb" has the icon
    // look and a tooltip of its own.
    for (const auto& s : { Switch { comb->long1Btn, "Long", "", "0010", &comb->txtBtnLaf.getObject() },
                           Switch { comb->long2Btn, "Long", "", "0000", &comb->txtBtnLaf.getObject() },
                           Switch { comb->xfbBtn, "xfb", "Enables cross feedback.", "0001", &comb->iconBtnLaf.getObject() } })
    {
        EXPECT_EQ (s.button.getButtonText(), s.text);
        EXPECT_EQ (s.button.getTooltip(), s.tooltip);
        EXPECT_EQ (s.button.getProperties()["cnrflg"].toString(), s.corners);
        EXPECT_EQ (&s.button.getLookAndFeel(), s.look);
        // Without this setting a click would not flip the button's state, and the switch could not
        // store on and off.
        EXPECT_TRUE (s.button.getClickingTogglesState());
    }
}
