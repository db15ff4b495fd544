/*
 * Checks the tremolo and reverb effect panels in two settings. In the fixture's rack a panel's
 * controls must reach the running engine and make undo steps there; as a loose panel, bound to a
 * bare property tree with its own undo manager, it shows exactly what binding and initializing
 * write. One table of expected titles, widths and property letters drives the tests common to all
 * panels, and the later tests pin the texts, layouts and decoding of single panels. Engines turn
 * up after audio has run and selectors may relight late, so tests run audio or wait before they
 * read such state.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "effects/ModverbEngine.h"
#include "effects/TrePanEngine.h"
#include "effects/TremverbEngine.h"
#include "engine/QxFxEngineBase.h"
#include "gui/effects/ModPanelTexts.h"
#include "gui/effects/TremoloReverbPanels.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
// Looks for the unit in lane 0 and, while it is absent, runs one audio block and settles before
// the next look, up to 100 rounds. The pointer still belongs to the lane. Null means the unit
// never turned up, so callers must check it.
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        auto& lane = f.processor().getEngine().getLane (0);
        // The lane's list ends at the first null unit, which is what stops this loop.
        for (int k = 0; auto* unit = lane.getActiveUnit (k); ++k)
            if (unit->getUnitId() == unitId)
                return unit;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}

// What one panel type must look like. The order of the knob and box letters matters, because the
// tests compare them by index with the panel's knobSpecs and boxSpecs.
struct Row
{
    // Also gives the unit id of the first unit of this type: type x 1000 + 100, so 22 becomes
    // 22100.
    int type;
    const char* title;
    const char* ext;
    int width;
    // Each letter names a setting in the engine; the tree stores a knob's value under the letter
    // with "0" after it, so 'c' is found at "c0".
    std::vector<char> knobs;
    // Unlike the knobs, the boxes are stored under the bare letter, such as "h".
    std::vector<char> boxes;
};

// The knob order here also fixes the display keys: knob k polls id x 100 + k, so the third TREPAN
// knob, 'e', polls 2210002. Adding a row also needs a case in build, whose default makes a
// tremverb panel.
const Row rows[] = {
    { 22, "TREPAN", ".fxtp", 200, { 'c', 'd', 'e', 'f', 'g', 'h' }, {} },
    { 23, "WOW FLUTTER", ".fxwf", 148, { 'c', 'd', 'e', 'f' }, {} },
    { 41, "REVERB", ".fxrvrb", 200, { 'b', 'c', 'd', 'e', 'f', 'g' }, { 'h', 'i', 'j' } },
    { 42, "MODVERB", ".fxrvrb", 271, { 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i' }, { 'j', 'k', 'l' } },
    { 43, "TREMVERB", ".fxtvrb", 271, { 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i' }, { 'j', 'k', 'l' } },
};

// Makes a panel directly, without the rack's factory, and hands ownership to the caller. The undo
// manager and the data are passed by reference and must outlive the panel. A type without a case
// of its own ends up as the tremverb.
std::unique_ptr<ModPanelFrame> build (int type, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
{
    const int id = type * 1000 + 100;
    switch (type)
    {
        case 22: return std::make_unique<FX_TrePanPnl> (id, "TREPAN", tree, um, md);
        case 23: return std::make_unique<FX_WowFlutterPnl> (id, "WOW FLUTTER", tree, um, md);
        case 41: return std::make_unique<FX_RvrbPnl> (id, "REVERB", tree, um, md);
        case 42: return std::make_unique<FX_ModverbPnl> (id, "MODVERB", tree, um, md);
        default: return std::make_unique<FX_TremverbPnl> (id, "TREMVERB", tree, um, md);
    }
}

/** A panel bound to a child of its own (outside a rack), with its own undo manager. */
struct Loose
{
    // Fills the tree first and binds the panel afterwards, so the stored properties are there when
    // the panel reads them, as with a loaded preset.
    Loose (PanelFixture& f, int type, std::initializer_list<std::pair<const char*, juce::var>> props = {})
        : unit ("F" + juce::String (type * 1000 + 100))
    {
        // Written with no undo manager, so steps() counts what the panel does and not this
        // preparation.
        for (const auto& [k, v] : props)
            unit.setProperty (k, v, nullptr);
        panel = build (type, unit, um, f.data());
        panel->setBounds (0, 0, panel->getPnlW(), 220);
        panel->setAttaches (unit);
        PanelFixture::settle (20);
    }
    // Number of transactions that can be undone; 0 right after construction shows that binding
    // recorded nothing.
    int steps() { return um.getUndoDescriptions().size(); }

    juce::ValueTree unit;
    // Declared before the panel, so it is destroyed after it; the panel was built with a reference
    // to this manager.
    juce::UndoManager um;
    std::unique_ptr<ModPanelFrame> panel;
};

// The text the knob would show for its current value, taken from its own conversion so that no
// painting is needed.
juce::String text (MKnobPanel& k) { return k.knob.getTextFromValue (k.knob.getValue()); }
juce::String text (juce::Slider& s) { return s.getTextFromValue (s.getValue()); }

// Finds the "Pre" / "Post" selector, which is a member of two otherwise unrelated panel classes.
// Null for the other panels, and the shared tests use that to skip the selector checks.
TwoWayModeButton* selectorOf (ModPanelFrame& p)
{
    if (auto* m = dynamic_cast<FX_ModverbPnl*> (&p))
        return &m->posSel;
    if (auto* t = dynamic_cast<FX_TremverbPnl*> (&p))
        return &t->posSel;
    return nullptr;
}
} // namespace

//==============================================================================
// The factory builds the five with their titles, extensions and widths; the knobs poll the keys
// their engines publish (id x 100 + their modulation position).
TEST (TremoloReverbPanels, FactoryBuildsThem)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (row.type));
        ASSERT_NE (p, nullptr) << row.type;
        EXPECT_EQ (p->getTitle(), row.title);
        EXPECT_EQ (p->presetExt, row.ext);
        EXPECT_EQ (p->getPnlW(), row.width);
        ASSERT_EQ (p->knobs.size(), row.knobs.size());
        for (size_t k = 0; k < row.knobs.size(); ++k)
        {
            EXPECT_EQ (p->knobSpecs[k].letter, row.knobs[k]);
            // For example, the MODVERB's last knob has k = 7 and must poll 42100 x 100 + 7 =
            // 4210007.
            EXPECT_EQ (p->knobs[k]->dispKey, p->unitId * 100 + (int) k) << row.type;
        }
        ASSERT_EQ (p->boxes.size(), row.boxes.size());
        for (size_t b = 0; b < row.boxes.size(); ++b)
            EXPECT_EQ (p->boxSpecs[b].letter, row.boxes[b]);
    }
    // Looking the panels up by id also proves that the first unit of each type got the id type x
    // 1000 + 100, which the other tests rely on.
    EXPECT_NE (dynamic_cast<FX_TrePanPnl*> (f.panel (22100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_WowFlutterPnl*> (f.panel (23100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_RvrbPnl*> (f.panel (41100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_ModverbPnl*> (f.panel (42100)), nullptr);
    EXPECT_NE (dynamic_cast<FX_TremverbPnl*> (f.panel (43100)), nullptr);
}

// The panels drive their units through the real processor, one undo step per gesture.
TEST (TremoloReverbPanels, DriveTheirUnits)
{
    PanelFixture f;
    // All five units are added before any is driven, so each panel must find its own engine among
    // the others in the lane.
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
            // Opens a transaction for each control; without it consecutive changes could merge
            // into one undo step and the count below would not rise by one.
            f.um().beginNewTransaction();
            const int before = f.undoSteps();
            // 0.125 is a power of two, so it passes from double to float without rounding and the
            // engine's value can be compared exactly. The same holds for 0.625 at the boxes.
            p->knobs[k]->knob.setValue (0.125, juce::sendNotificationSync);
            EXPECT_EQ (e->getSettings().param (row.knobs[k]).base.load(), 0.125f) << row.type << row.knobs[k];
            EXPECT_EQ (f.undoSteps(), before + 1);
        }
        for (size_t b = 0; b < p->boxes.size(); ++b)
        {
            f.um().beginNewTransaction();
            const int before = f.undoSteps();
            p->boxes[b]->setValue (0.625, juce::sendNotificationSync);
            EXPECT_EQ (e->getSettings().value (row.boxes[b]), 0.625f) << row.type << row.boxes[b];
            EXPECT_EQ (f.undoSteps(), before + 1);
        }
        if (auto* sel = selectorOf (*p))
        {
            f.um().beginNewTransaction();
            const int before = f.undoSteps();
            PanelFixture::click (sel->buttons[1]);
            EXPECT_EQ (e->getSettings().choice ('m'), 1) << row.type;
            EXPECT_EQ (f.undoSteps(), before + 1);
            // Runs for both panels that have a selector, the modverb as well as the tremverb.
            EXPECT_FALSE (f.unit (id).hasProperty ("n")) << "the tremverb has no sync";
        }
        if (auto* tp = dynamic_cast<FX_TrePanPnl*> (p))
        {
            PanelFixture::click (tp->waveSel.buttons[2]);
            EXPECT_EQ (e->getSettings().choice ('i'), 2);
            // A unit added through the rack starts with sync off, whereas binding an empty child
            // turns "b" on; BindEmptyChildAndInitialize covers that other case.
            EXPECT_FALSE (e->getSettings().isOn ('b')) << "a new unit runs free";
            PanelFixture::click (tp->syncBtn);
            EXPECT_TRUE (e->getSettings().isOn ('b'));
        }
    }
}

// Power off disables the knobs, boxes, switches, selectors and the TrePan display, hides the
// captions and the wow display; on again restores them.
TEST (TremoloReverbPanels, Power)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        auto* p = dynamic_cast<ModPanelFrame*> (f.add (row.type));
        ASSERT_NE (p, nullptr);
        // Two lists, since power acts in two ways: captions disappear, while controls stay visible
        // but disabled. The wow display goes into both.
        std::vector<juce::Component*> hidden { &p->labelPath }, disabled;
        for (auto& k : p->knobs)
            disabled.push_back (k.get());
        for (auto& b : p->boxes)
            disabled.push_back (b.get());
        if (auto* sel = selectorOf (*p))
            disabled.push_back (sel);
        if (auto* tp = dynamic_cast<FX_TrePanPnl*> (p))
            for (juce::Component* c : { (juce::Component*) &tp->syncBtn, (juce::Component*) &tp->waveSel, (juce::Component*) &tp->display })
                disabled.push_back (c);
        if (auto* wf = dynamic_cast<FX_WowFlutterPnl*> (p))
        {
            hidden.push_back (&wf->display);
            disabled.push_back (&wf->display);
        }
        // Each pass clicks the power button once. A new unit is on, so the first click must give
        // off and the second on; the order of the two values matters.
        for (bool on : { false, true })
        {
            PanelFixture::click (p->titleBar.powerButton);
            EXPECT_EQ ((int) f.unit (p->unitId)["a"], on ? 1 : 0);
            for (auto* c : hidden)
                EXPECT_EQ (c->isVisible(), on) << row.type;
            for (auto* c : disabled)
                EXPECT_EQ (c->isEnabled(), on) << row.type;
        }
    }
}

// Binding an empty child creates every property at the unit's default, without an undo step;
// the TrePan binds sync on (as the unit plays it), initialize turns it off.
TEST (TremoloReverbPanels, BindEmptyChildAndInitialize)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        Loose l (f, row.type);
        EXPECT_EQ (l.steps(), 0) << row.type;
        EXPECT_EQ ((int) l.unit["a"], 1);
        for (size_t k = 0; k < row.knobs.size(); ++k)
        {
            // Knob properties carry a "0" after the letter, so 'c' is looked up as "c0".
            const juce::String letter = juce::String::charToString (row.knobs[k]);
            EXPECT_EQ ((double) l.unit[juce::Identifier (letter + "0")], (double) l.panel->knobSpecs[k].defaultValue) << letter;
        }
        for (size_t b = 0; b < row.boxes.size(); ++b)
            EXPECT_EQ ((double) l.unit[juce::Identifier (juce::String::charToString (row.boxes[b]))], (double) l.panel->boxSpecs[b].defaultValue);
        // Types 42 and 43 are the ones with a position selector, stored in "m"; index 0 is "Pre".
        if (row.type >= 42)
            EXPECT_EQ ((int) l.unit["m"], 0);
        EXPECT_FALSE (l.unit.hasProperty ("n")) << row.type;
    }

    Loose tp (f, 22);
    auto& trePan = dynamic_cast<FX_TrePanPnl&> (*tp.panel);
    EXPECT_EQ ((int) tp.unit["b"], 1);
    EXPECT_EQ ((int) tp.unit["i"], 0);
    EXPECT_TRUE (trePan.syncBtn.getToggleState());
    // Moves the wave and the second knob away from their defaults, so that the checks after
    // initialize show a real reset.
    PanelFixture::click (trePan.waveSel.buttons[3]);
    trePan.knobs[1]->knob.setValue (0.2, juce::sendNotificationSync);
    tp.um.beginNewTransaction();
    trePan.initialize();
    // Gives the selector and the sync button time to follow the tree before their state is read.
    PanelFixture::settle (150);
    EXPECT_EQ ((int) tp.unit["b"], 0);
    EXPECT_EQ ((int) tp.unit["i"], 0);
    EXPECT_EQ ((double) tp.unit["d0"], 1.0);
    EXPECT_EQ (trePan.waveSel.getCurrentIndex(), 0);
    EXPECT_FALSE (trePan.syncBtn.getToggleState());

    // Starts at "Post", so the reset has something to change; this value is stored without an undo
    // step, which lets the count below be exactly 1.
    Loose mv (f, 42, { { "m", 1 } });
    auto& modverb = dynamic_cast<FX_ModverbPnl&> (*mv.panel);
    EXPECT_EQ (modverb.posSel.getCurrentIndex(), 1);
    mv.um.beginNewTransaction();
    modverb.initialize();
    EXPECT_EQ ((int) mv.unit["m"], 0);
    // The property is already 0 here, but the button relights later, so the test waits up to a
    // second for it.
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return modverb.posSel.buttons[0].getToggleState(); }, 1000));
    EXPECT_EQ (mv.steps(), 1) << "one reset step";
}

//==============================================================================
// TrePan: a stored "i" of 5 lights the rising ramp (what the unit plays) and is not written
// back; the Rate text follows the sync switch, on the unit's own free-rate curve.
TEST (TremoloReverbPanels, TrePanWaveAndRate)
{
    PanelFixture f;
    Loose l (f, 22, { { "i", 5 } });
    auto& p = dynamic_cast<FX_TrePanPnl&> (*l.panel);
    // The stored 5 is held to the last of the four waves, index 3, while the property itself keeps
    // its 5.
    EXPECT_EQ (p.waveSel.getCurrentIndex(), 3);
    EXPECT_TRUE (p.waveSel.buttons[3].getToggleState());
    EXPECT_EQ ((int) l.unit["i"], 5);
    EXPECT_EQ (l.steps(), 0);
    EXPECT_EQ (p.waveSel.buttons[2].getButtonText(), "13");
    EXPECT_EQ (p.waveSel.indexSlider.getName(), "ClockType");

    auto& rate = p.knobs[0]->knob;
    struct Case
    {
        bool synced;
        double v;
        const char* shown;
    };
    for (const auto& c : { Case { true, 0.0, "64" }, Case { true, 0.5, "1/2" }, Case { true, 1.0, "1/64" }, Case { false, 0.0, "0.05 Hz" },
                           Case { false, 1.0, "20.00 Hz" }, Case { false, 0.5, "1.90 Hz" } })
    {
        // The switch is changed in the tree and not by a click, and the text is read straight
        // after, so the conversion must see the new sync state without any waiting.
        l.unit.setProperty ("b", c.synced ? 1 : 0, nullptr);
        EXPECT_EQ (rate.getTextFromValue (c.v), c.shown) << c.v;
    }
    // Ties the literal "1.90 Hz" above to the engine's own function, so a change of the curve on
    // one side alone fails here.
    EXPECT_EQ (qx::modtext::hertz ((double) TrePanEngine::freeRateHz (0.5f)), "1.90 Hz") << "the unit's own curve";
}

// Layout at (0, 0, 200, 220): the display box, the strip (sync 30 %, the selector), the rows.
TEST (TremoloReverbPanels, TrePanLayout)
{
    PanelFixture f;
    Loose l (f, 22);
    auto& p = dynamic_cast<FX_TrePanPnl&> (*l.panel);
    // Lays out a fixed rectangle directly, so the expected numbers don't depend on the bounds the
    // panel was given before.
    p.layoutContent ({ 0, 0, 200, 220 });
    // Columns are 58 apart, a knob width of 56 plus a gap of 2; the rows are 54 apart, 52 plus 2.
    const int xs[] = { 4, 62, 120 };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (p.knobs[i]->getBounds(), R (xs[i % 3], i < 3 ? 110 : 164, 56, 52)) << i;
    // top = 212 - 52 - 54 - 5 - 23 = 78; sw = trunc(0.3 x 192) = 57.
    EXPECT_EQ (p.syncBtn.getBounds(), R (4, 83, 57, 22));
    // Begins 2 after the sync button: 4 + 57 + 2 = 63.
    EXPECT_EQ (p.waveSel.getBounds(), R (63, 85, 132, 18));
    EXPECT_EQ (p.display.getBounds(), R (8, 6, 184, 74));
    EXPECT_EQ (p.syncBtn.getProperties()["cnrflg"].toString(), "0010");
    // One point in the display box, then one in the strip under the selector; the third lies
    // inside the sync button, where the decoration must leave a hole.
    EXPECT_TRUE (p.decoPath.getPath().contains (10.0f, 40.0f));
    EXPECT_TRUE (p.decoPath.getPath().contains (100.0f, 95.0f));
    EXPECT_FALSE (p.decoPath.getPath().contains (30.0f, 95.0f)) << "the sync button draws its own box";
}

// The selector's buttons take a quarter of its width less 2 each, cut.
TEST (TremoloReverbPanels, TpWaveBtnWidths)
{
    for (int w : { 130, 131, 134, 6, 2, 0, -5 })
    {
        const auto b = TpWaveBtn::buttonBounds (w, 18);
        // The division cuts: 131 gives 129 / 4 = 32, the same as 130, while 134 gives 33. Widths
        // of 2 and below are held to 0, so the buttons collapse without turning negative.
        const int bw = juce::jmax (0, w - 2) / 4;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (b[i], R (1 + (int) i * bw, 1, bw, 16)) << w << " " << i;
    }
}

//==============================================================================
// Wow Flutter: the defaults' texts; the curve follows Wow Dep, Fltr Spd and Fltr Dep, not Wow Spd;
// undo redraws it; the layout puts the display in its box above the knobs.
TEST (TremoloReverbPanels, WowFlutter)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_WowFlutterPnl*> (f.add (23));
    ASSERT_NE (p, nullptr);
    p->setBounds (0, 0, 148, 202);
    const char* defaults[] = { "30", "50 %", "50", "10 %" };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (text (*p->knobs[k]), defaults[k]);

    for (size_t k = 0; k < 4; ++k)
    {
        // Counts curve builds before each change, so that every knob is judged by its own effect.
        const int before = p->display.curveBuilds;
        f.um().beginNewTransaction();
        p->knobs[k]->knob.setValue (0.77 - 0.1 * (double) k, juce::sendNotificationSync);
        // Knob 0 is the wow speed, which must leave the curve alone; the other three must rebuild
        // it.
        EXPECT_EQ (p->display.curveBuilds > before, k > 0) << k;
    }
    const int before = p->display.curveBuilds;
    // Takes back the last knob's change alone, as each pass opened its own transaction; the
    // rebuild must then come from the tree and not from a knob gesture.
    f.undo();
    EXPECT_GT (p->display.curveBuilds, before);

    p->layoutContent ({ 0, 0, 148, 220 });
    EXPECT_EQ (p->knobs[0]->getBounds(), R (4, 110, 56, 52));
    EXPECT_EQ (p->knobs[1]->getBounds(), R (62, 110, 56, 52));
    EXPECT_EQ (p->knobs[3]->getBounds(), R (62, 164, 56, 52));
    // Box (4, 4, 140, 101); the display fills it less 1.
    EXPECT_EQ (p->display.getBounds(), R (5, 5, 138, 99));
}

// The dot rides the phase the unit publishes; a phase of NaN or -1 shows none.
TEST (TremoloReverbPanels, WowFlutterDot)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_WowFlutterPnl*> (f.add (23));
    ASSERT_NE (p, nullptr);
    ASSERT_NE (waitForEngine (f, 23100), nullptr);
    f.runAudio (20);
    // The phase is published at id x 100 + 50, here 23100 x 100 + 50.
    const float phase = f.data().dispVals.get (2310050);
    EXPECT_TRUE (phase >= 0.0f && phase <= 1.0f);
    // A value that no phase from 0 to 1 can equal, so the next update must see a change and return
    // true even if the unit has just published the phase already shown.
    p->display.lastPhase = -2.0f;
    EXPECT_TRUE (p->display.updatePosPath());
    EXPECT_FALSE (p->display.dot.getPath().isEmpty());
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), -1.0f })
    {
        f.data().dispVals.set (2310050, bad);
        p->display.updatePosPath();
        EXPECT_TRUE (p->display.dot.getPath().isEmpty());
    }
}

//==============================================================================
// Reverb: a new unit's texts, and the layout at (0, 0, 200, 220).
TEST (TremoloReverbPanels, Reverb)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_RvrbPnl*> (f.add (41));
    ASSERT_NE (p, nullptr);
    const char* knobTexts[] = { "0 ms", "50", "35", "20 Hz", "20 kHz", "30 %" };
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ (text (*p->knobs[k]), knobTexts[k]) << k;
    EXPECT_EQ (text (p->sensBox()), "0");
    EXPECT_EQ (text (p->releaseBox()), "141.9 ms");
    EXPECT_EQ (text (p->gainBox()), "0 dB");
    EXPECT_EQ ((int) p->gainBox().getProperties()["numlines"], 25);
    EXPECT_EQ ((int) p->gainBox().getProperties()["bi"], 1);
    EXPECT_EQ ((int) p->sensBox().getProperties()["numlines"], 24);

    p->layoutContent ({ 0, 0, 200, 220 });
    // The two ducker boxes are equally wide with equal margins: 18 + 73 + 18 = 109.
    EXPECT_EQ (p->sensBox().getBounds(), R (18, 33, 73, 43));
    EXPECT_EQ (p->releaseBox().getBounds(), R (109, 33, 73, 43));
    EXPECT_EQ (p->gainBox().getBounds(), R (78, 87, 83, 14));
    const int xs[] = { 4, 62, 120 };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (p->knobs[i]->getBounds(), R (xs[i % 3], i < 3 ? 110 : 164, 56, 52)) << i;
    // The ducker box and the gain strip, the panel's colour between them.
    EXPECT_TRUE (p->decoPath.getPath().contains (10.0f, 40.0f));
    EXPECT_TRUE (p->decoPath.getPath().contains (10.0f, 95.0f));
    // 82.5 lies in the gap between the two boxes, so a decoration drawn as one block would fail
    // here.
    EXPECT_FALSE (p->decoPath.getPath().contains (10.0f, 82.5f));
    // Captions: "Duck Sens" and "Release" in the box's top 30 %, "Gain" left of its box.
    const auto captions = p->labelPath.getPath().getBounds();
    EXPECT_GE (captions.getY(), 5.0f);
    EXPECT_LE (captions.getBottom(), 104.0f);
    EXPECT_LT (captions.getX(), 20.0f);

    p->layoutContent ({ 0, 0, 14, 14 }); // too small for anything: nothing negative
    for (auto& k : p->knobs)
        EXPECT_GE (k->getWidth(), 0);
    EXPECT_EQ (p->gainBox().getWidth(), 0);
    EXPECT_EQ (p->sensBox().getHeight(), 0);
}

// Modverb: the ModRate texts (the unit's modRateHz, hundredths cut, padded), the defaults, the
// layout at (0, 0, 279, 208), and the selector: "Post" writes m = 1 in one undo step; undo
// lights "Pre" after the asynchronous update.
TEST (TremoloReverbPanels, Modverb)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_ModverbPnl*> (f.add (42));
    ASSERT_NE (p, nullptr);
    auto& rate = p->knobs[6]->knob;
    struct Case
    {
        double v;
        const char* shown;
    };
    // The number is cut to hundredths and padded with spaces to four characters, so 5 becomes "5"
    // and three spaces, and "Hz" stays in the same place.
    for (const auto& c : { Case { 0.0, "0.05 Hz" }, Case { 0.25, "0.1  Hz" }, Case { 0.3, "0.12 Hz" }, Case { 1.0, "5    Hz" } })
    {
        EXPECT_EQ (rate.getTextFromValue (c.v), c.shown) << c.v;
        const double hz = (double) ModverbEngine::modRateHz ((float) c.v);
        // Cutting loses less than one hundredth, which is why the tolerance is 0.01.
        EXPECT_NEAR (juce::String (c.shown).getDoubleValue(), hz, 0.01) << "agrees with the unit";
    }
    EXPECT_EQ (text (*p->knobs[7]), "30 %");
    EXPECT_EQ (text (p->releaseBox()), "141.9 ms");

    p->layoutContent ({ 0, 0, 279, 208 });
    EXPECT_EQ (p->posSel.getBounds(), R (214, 74, 60, 17));
    EXPECT_EQ (p->knobs[6]->getBounds(), R (216, 98, 56, 52));
    EXPECT_EQ (p->knobs[7]->getBounds(), R (216, 152, 56, 52));
    EXPECT_EQ (p->knobs[0]->getBounds(), R (4, 98, 56, 52));
    EXPECT_EQ (p->knobs[5]->getBounds(), R (120, 152, 56, 52));
    // The buttons: half = trunc(58 / 2) = 29, each 27 wide.
    EXPECT_EQ (p->posSel.buttons[0].getBounds(), R (2, 1, 27, 15));
    EXPECT_EQ (p->posSel.buttons[1].getBounds(), R (31, 1, 27, 15));
    // The line sits between the main part and the right column; the second point, 2 to the left,
    // shows that it is thin.
    EXPECT_TRUE (p->decoPath.getPath().contains (208.5f, 100.0f)) << "the separator line";
    EXPECT_FALSE (p->decoPath.getPath().contains (206.5f, 100.0f));
    EXPECT_TRUE (p->posSel.buttons[0].getTooltip().isEmpty());

    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    PanelFixture::click (p->posSel.buttons[1]);
    EXPECT_EQ ((int) f.unit (42100)["m"], 1);
    EXPECT_EQ (f.undoSteps(), before + 1);
    // Clicks the button that is already lit; the step count must stay at one, or undo would seem
    // to do nothing.
    PanelFixture::click (p->posSel.buttons[1]);
    EXPECT_EQ (f.undoSteps(), before + 1) << "a click on the lit button writes nothing";
    f.undo();
    EXPECT_EQ ((int) f.unit (42100)["m"], 0);
    // Checked before any waiting: the tree is back at 0 while the button still shows the old
    // state. Waiting earlier would spoil this check.
    EXPECT_TRUE (p->posSel.buttons[1].getToggleState()) << "relit only by the delayed update";
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return p->posSel.buttons[0].getToggleState(); }, 1000));
    EXPECT_FALSE (p->posSel.buttons[1].getToggleState());
    EXPECT_EQ (p->posSel.getCurrentIndex(), 0);
}

// Tremverb: the layout with the sync place left empty, the rate in Hz on the unit's curve, no "n".
TEST (TremoloReverbPanels, Tremverb)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TremverbPnl*> (f.add (43));
    ASSERT_NE (p, nullptr);
    auto& rate = p->knobs[6]->knob;
    EXPECT_EQ (rate.getTextFromValue (0.0), "0.01 Hz");
    EXPECT_EQ (rate.getTextFromValue (1.0), "20.00 Hz");
    // A new unit's rate knob stands at 0.3; its text must match what the engine plays at that
    // value.
    EXPECT_EQ (text (*p->knobs[6]), qx::modtext::hertz ((double) TremverbEngine::tremoloRateHz (0.3f)));
    EXPECT_EQ (text (*p->knobs[4]), "20 kHz");

    p->layoutContent ({ 0, 0, 279, 208 });
    // hr = 200 - 52 - 54 = 94; q = 90; a = min(90, trunc(59.994) + 1) = 60; hb = 30; a2 = 58;
    // sh = 29; bh = 29.
    const auto col = FX_TremverbPnl::rightColumn ({ 213, 4, 62, 200 }, 94);
    // The boxes stack downwards: the header ends at 34, the selector box runs from 36 to 65 and
    // the sync place from 66 to 93, which keeps it above the knob row at 98.
    EXPECT_EQ (col.header, R (213, 4, 62, 30));
    EXPECT_EQ (col.selectorBox, R (213, 36, 62, 29));
    EXPECT_EQ (col.syncPlace, R (213, 66, 62, 27));
    // The selector sits inside its box, 1 in from the sides and 2 from top and bottom: 62 - 2 = 60
    // and 29 - 4 = 25.
    EXPECT_EQ (p->posSel.getBounds(), R (214, 38, 60, 25));
    EXPECT_EQ (p->knobs[6]->getBounds(), R (216, 98, 56, 52));
    EXPECT_EQ (p->knobs[7]->getBounds(), R (216, 152, 56, 52));
    EXPECT_EQ (p->sensBox().getBounds(), R (18, 29, 77, 35)) << "the ducker box above the strip";
    // Nothing in the sync place: no control and no box.
    for (juce::Component* c : { (juce::Component*) &p->posSel, (juce::Component*) p->knobs[6].get(), (juce::Component*) p->knobs[7].get() })
        EXPECT_FALSE (c->getBounds().intersects (col.syncPlace));
    // At x = 240 the height 80 falls in the sync place, which must stay undrawn, and 50 in the
    // selector box.
    EXPECT_FALSE (p->decoPath.getPath().contains (240.0f, 80.0f));
    EXPECT_TRUE (p->decoPath.getPath().contains (240.0f, 50.0f));
    EXPECT_FALSE (f.unit (43100).hasProperty ("n"));

    // Too small: nothing negative.
    const auto tiny = FX_TremverbPnl::rightColumn ({ 0, 0, 0, 0 }, 3);
    for (const auto& r : { tiny.header, tiny.selectorBox, tiny.selector, tiny.syncPlace })
        EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);
}

// The "Pre" / "Post" selectors (and the scope's "L" / "R"): two mode buttons of half the width
// less 2 (cut) each, side by side, at font height 11, in one radio group, without tooltips.
TEST (TremoloReverbPanels, PositionSelector)
{
    struct Case
    {
        int w, h;
        R pre, post;
    };
    // Half is trunc((w - 2) / 2) and each button is 2 narrower: 61 gives 29 and 27, the same as
    // 60. At 3 the half is 0, so both buttons land at x = 2 with no width; heights are h - 2,
    // never below 0.
    for (const auto& c : { Case { 60, 17, R (2, 1, 27, 15), R (31, 1, 27, 15) }, Case { 61, 25, R (2, 1, 27, 23), R (31, 1, 27, 23) },
                           Case { 3, 3, R (2, 1, 0, 1), R (2, 1, 0, 1) }, Case { -4, 0, R (2, 1, 0, 0), R (2, 1, 0, 0) } })
    {
        const auto b = TwoWayModeButton::sideBySide (c.w, c.h);
        EXPECT_EQ (b[0], c.pre) << c.w;
        EXPECT_EQ (b[1], c.post) << c.w;
    }
    MverbPosButton m;
    TverbPosButton t;
    for (TwoWayModeButton* s : { (TwoWayModeButton*) &m, (TwoWayModeButton*) &t })
    {
        EXPECT_EQ (s->buttons[0].getButtonText(), "Pre");
        EXPECT_EQ (s->buttons[1].getButtonText(), "Post");
        for (auto& b : s->buttons)
        {
            EXPECT_TRUE (b.getTooltip().isEmpty());
            EXPECT_EQ ((double) b.getProperties()["fnth"], 11.0);
            EXPECT_EQ (&b.getLookAndFeel(), &s->modeButtonLaf.getObject());
            // Both selectors use the same group id. JUCE applies radio groups among the children
            // of one parent, so they don't switch each other off.
            EXPECT_EQ (b.getRadioGroupId(), 1000);
        }
    }
}

//==============================================================================
// Stored junk: the selectors and knobs show what the unit decodes, with no write and no undo
// step.
TEST (TremoloReverbPanels, HostileValues)
{
    PanelFixture f;
    const double nanValue = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int type;
        const char* property;
        juce::var stored;
        std::function<bool (ModPanelFrame&)> shown;
    };
    // Dereferences the selector unchecked, so it may be used for types 42 and 43 alone.
    auto pos = [] (ModPanelFrame& p) { return selectorOf (p)->getCurrentIndex(); };
    auto wave = [] (ModPanelFrame& p) { return dynamic_cast<FX_TrePanPnl&> (p).waveSel.getCurrentIndex(); };
    // Too large a value is held to the top, too small to the bottom, and a fraction is cut, so 2.7
    // selects wave 2. NaN falls back to the default: index 0 for the selectors, on for the
    // TrePan's sync, 0.3 for the modverb's rate.
    const Case cases[] = {
        { 42, "m", 2, [&] (ModPanelFrame& p) { return pos (p) == 1; } },
        { 42, "m", nanValue, [&] (ModPanelFrame& p) { return pos (p) == 0; } },
        { 43, "m", 2, [&] (ModPanelFrame& p) { return pos (p) == 1; } },
        { 43, "m", nanValue, [&] (ModPanelFrame& p) { return pos (p) == 0; } },
        { 22, "i", -1, [&] (ModPanelFrame& p) { return wave (p) == 0; } },
        { 22, "i", nanValue, [&] (ModPanelFrame& p) { return wave (p) == 0; } },
        { 22, "i", 2.7, [&] (ModPanelFrame& p) { return wave (p) == 2; } },
        { 22, "b", nanValue, [] (ModPanelFrame& p) { return dynamic_cast<FX_TrePanPnl&> (p).syncBtn.getToggleState(); } },
        { 41, "b0", 5.0, [] (ModPanelFrame& p) { return p.knobs[0]->knob.getValue() == 1.0; } },
        { 23, "d0", -2.0, [] (ModPanelFrame& p) { return p.knobs[1]->knob.getValue() == 0.0; } },
        { 43, "l", 9.0, [] (ModPanelFrame& p) { return p.boxes[2]->getValue() == 1.0; } },
        { 42, "h0", nanValue, [] (ModPanelFrame& p) { return p.knobs[6]->knob.getValue() == (double) 0.3f; } },
    };
    for (const auto& c : cases)
    {
        Loose l (f, c.type, { { c.property, c.stored } });
        EXPECT_TRUE (c.shown (*l.panel)) << c.type << " " << c.property << " " << c.stored.toString();
        // Compared as text because NaN is not equal to itself, so comparing the numbers would fail
        // for an untouched property.
        EXPECT_EQ (l.unit[c.property].toString(), c.stored.toString()) << "no write";
        EXPECT_EQ (l.steps(), 0);
        for (auto& k : l.panel->knobs)
            EXPECT_TRUE (k->knob.getTextFromValue (k->knob.getValue()).isNotEmpty());
    }
}

// Each panel paints at scale 1 and 2, not blank, with the box fill at a free pixel.
TEST (TremoloReverbPanels, Paint)
{
    PanelFixture f;
    for (const auto& row : rows)
    {
        auto* p = f.add (row.type);
        ASSERT_NE (p, nullptr);
        // Sets a known size before painting, as the image widths below are worked out from the
        // panel's width, such as 148 x 2 = 296.
        p->setBounds (0, 0, p->getPnlW(), 202);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            EXPECT_EQ (image.getWidth(), juce::roundToInt ((float) p->getPnlW() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << row.type;
        }
        auto* frame = dynamic_cast<ModPanelFrame*> (p);
        const auto image = PanelFixture::paint (*p, 1.0f);
        // One pixel in from the box's bottom left corner, so the sample lies inside the fill and
        // clear of the controls.
        const auto at = frame->boxArea.getBottomLeft().translated (1.0f, -1.0f).toInt();
        EXPECT_EQ (image.getPixelAt (at.x, at.y), frame->colorTheme->colours[7]) << row.type;
    }
}
