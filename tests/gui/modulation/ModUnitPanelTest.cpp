#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/modulation/ModPanelTable.h"
#include "gui/modulation/Mod_LfoPanel.h"

namespace
{
using qxtest::ModRackFixture;

/** A panel for a row whose class is not built yet (tests only). */
class TestModPanel : public Mod_UnitPanelBase
{
public:
    using Mod_UnitPanelBase::Mod_UnitPanelBase;
    void resized() override { resizedGlobalItems(); }
};

std::unique_ptr<Mod_UnitPanelBase> makeTestPanel (const ModPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
{
    return std::make_unique<TestModPanel> (id, row.title, tree, um, md);
}

struct ModRowCase
{
    int type;
    const char* title;
    const char* panelClass;
    int width;
    const char* ext;
    juce::uint32 bar; // 0: no panel
    bool builtNow;
};
} // namespace

class ModPanelFactory : public ::testing::TestWithParam<ModRowCase>
{
};

// Each type's row: title, class, width, extension and bar colour (theme colour times 1/2.1); the
// LFO is built now, later classes build nothing until they land (a test maker stands in for them
// here), and types without a panel leave the pointer alone.
TEST_P (ModPanelFactory, BuildsTheRowsPanel)
{
    const auto& c = GetParam();
    ModRackFixture f;
    const auto* row = qx::modpanels::rowOf (c.type);
    const int id = c.type * 1000 + 100;
    juce::ValueTree child ("M" + juce::String (id));

    if (c.title == nullptr)
    {
        EXPECT_EQ (row, nullptr);
        std::unique_ptr<Mod_UnitPanelBase> out;
        f.rack().getModPtr (out, id, (ModId) c.type, child);
        EXPECT_EQ (out, nullptr);
        return;
    }
    ASSERT_NE (row, nullptr);
    EXPECT_STREQ (row->title, c.title);
    EXPECT_STREQ (row->panelClass, c.panelClass);
    EXPECT_EQ (qx::modpanels::buildsPanel (c.type), c.builtNow);

    std::unique_ptr<Mod_UnitPanelBase> out;
    f.rack().getModPtr (out, id, (ModId) c.type, child);
    EXPECT_EQ (out != nullptr, c.builtNow);

    std::optional<qx::modpanels::ScopedMaker> stand;
    if (! c.builtNow)
        stand.emplace (c.type, makeTestPanel);
    f.rack().getModPtr (out, id, (ModId) c.type, child);
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->getTitle(), juce::String (c.title) + "1");
    EXPECT_EQ (out->getPnlW(), c.width);
    EXPECT_EQ (out->presetExt, juce::String (c.ext));
    EXPECT_EQ (out->barColour.getARGB(), c.bar);
    EXPECT_EQ (out->titleBar.barColour.getARGB(), c.bar);
    EXPECT_EQ (out->titleBar.powerButton.findColour (juce::TextButton::buttonColourId).getARGB(), c.bar);
    EXPECT_EQ (out->foldButton.findColour (juce::TextButton::buttonOnColourId).getARGB(), c.bar);
    // The notepad has no handle; the 2-D LFO and the XY pad drag their outputs by handles of their own.
    EXPECT_EQ (out->titleBar.srcHandle.isVisible(), c.type != 25 && c.type != 11 && c.type != 15);
    EXPECT_EQ (out->titleBar.powerButton.isVisible(), c.type != 25);
}

INSTANTIATE_TEST_SUITE_P (
    Modulation, ModPanelFactory,
    ::testing::Values (ModRowCase { 10, "LFO", "Mod_LfoPanel", 148, ".mlfo", 0xff00502d, true },
                       ModRowCase { 11, "2DLFO", "Mod_TdLfoPanel", 180, ".mtdlfo", 0xff4b5c24, true },
                       ModRowCase { 12, nullptr, nullptr, 0, nullptr, 0, false },
                       ModRowCase { 13, "RND", "Mod_RndPanel", 148, ".mrnd", 0xff765b00, true },
                       ModRowCase { 14, "ENVF", "Mod_EnvfPanel", 200, ".menv", 0xff5f1428, true },
                       ModRowCase { 15, "XY", "Mod_XyPanel", 148, ".mxy", 0xff764d4a, true },
                       ModRowCase { 16, nullptr, nullptr, 0, nullptr, 0, false },
                       ModRowCase { 17, "STPSQ", "Mod_StepSeqPanel", 262, ".mstpsq", 0xff452c4d, true },
                       ModRowCase { 18, "GATESQ", "Mod_GateSeqPanel", 148, ".mgtsq", 0xff145552, true },
                       ModRowCase { 19, "SHAPER", "Mod_ShaperPanel", 262, ".mshpr", 0xff3c6274, true },
                       ModRowCase { 20, nullptr, nullptr, 0, nullptr, 0, false },
                       ModRowCase { 21, "MIDI NOTE", "Mod_MidiNotePanel", 89, ".mmidin", 0xff606468, true },
                       ModRowCase { 22, "MIDI VELO", "Mod_MidiVelPanel", 89, ".mmidiv", 0xff606468, true },
                       ModRowCase { 23, "MIDI CC", "Mod_MidiCcPanel", 89, ".mmidin", 0xff606468, true },
                       ModRowCase { 24, nullptr, nullptr, 0, nullptr, 0, false },
                       ModRowCase { 25, "NOTEPAD", "Mod_NotePanel", 180, ".mnote", 0xff606468, true },
                       ModRowCase { 0, nullptr, nullptr, 0, nullptr, 0, false }, ModRowCase { 99, nullptr, nullptr, 0, nullptr, 0, false }));

//==============================================================================
// The title carries the instance number, with a minus sign below 99.
TEST (ModUnitPanel, TitleWithInstance)
{
    EXPECT_EQ (Mod_UnitPanelBase::titleWithInstance ("LFO", 10100), "LFO1");
    EXPECT_EQ (Mod_UnitPanelBase::titleWithInstance ("LFO", 10102), "LFO3");
    EXPECT_EQ (Mod_UnitPanelBase::titleWithInstance ("LFO", 10399), "LFO300");
    EXPECT_EQ (Mod_UnitPanelBase::titleWithInstance ("LFO", 10050), "LFO-49");
}

// The preset element carries every property under its full name ("h10" and "i10" stay apart),
// and loading it back writes those the unit has, except the protected ones, without undo.
TEST (ModUnitPanel, PresetElementRoundTrip)
{
    ModRackFixture f;
    auto* p = f.restore (10100, { { "f0", 0.6 }, { "a0", 0.2 } });
    ASSERT_NE (p, nullptr);
    auto unit = f.unit (10100);
    unit.setProperty ("h10", 0.25, nullptr);
    unit.setProperty ("i10", 3, nullptr);
    const auto xml = p->getXmlStateForSaveingPreset ("Slow");
    EXPECT_EQ (xml.getTagName(), "Preset");
    EXPECT_EQ (xml.getStringAttribute ("presetname"), "Slow");
    EXPECT_EQ (xml.getDoubleAttribute ("h10"), 0.25);
    EXPECT_EQ (xml.getIntAttribute ("i10"), 3);
    EXPECT_EQ (xml.getDoubleAttribute ("f0"), 0.6);

    unit.setProperty ("h10", 0.9, nullptr);
    unit.setProperty ("i10", 1, nullptr);
    unit.setProperty ("f0", 0.1, nullptr);
    unit.setProperty ("a0", 0.8, nullptr);
    f.um().clearUndoHistory();
    auto loaded = juce::ValueTree::fromXml (xml);
    loaded.setProperty ("unknown", 4, nullptr);
    loaded.setProperty ("z1", 1, nullptr);
    p->loadUnitStateFromVt (loaded);
    EXPECT_EQ ((double) unit["h10"], 0.25);
    EXPECT_EQ ((int) unit["i10"], 3);
    EXPECT_EQ ((double) unit["f0"], 0.6);
    EXPECT_EQ (dynamic_cast<Mod_LfoPanel&> (*p).rateKnob.knob.getValue(), 0.6) << "the bound knob follows";
    EXPECT_EQ ((double) unit["a0"], 0.8) << "protected";
    EXPECT_FALSE (unit.hasProperty ("unknown"));
    EXPECT_FALSE (unit.hasProperty ("z1"));
    EXPECT_FALSE (unit.hasProperty ("presetname"));
    EXPECT_EQ (f.undoSteps(), 0);
}

// No preset folder: loading from the (empty) list and opening the folder do nothing.
TEST (ModUnitPanel, NoPresetFolder)
{
    ModRackFixture f;
    auto* p = f.restore (10100);
    int launched = 0;
    p->launcher = [&launched] (const juce::String&) { return ++launched > 0; };
    EXPECT_TRUE (p->getPresetFolderPath().isEmpty());
    p->openPresetFolder();
    const auto before = f.tree().createCopy();
    p->presetLoadHandler (0);
    EXPECT_EQ (launched, 0);
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
    const auto menu = p->getMyPanelMenu (false);
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.add (it.getItem().text);
    EXPECT_EQ (items, juce::StringArray ("Initialize", "Duplicate", "Delete This Device"));
}

// Folding saves the order 50 ms later and lays the section out again.
TEST (ModUnitPanel, FoldStartsTheSaveTimer)
{
    ModRackFixture f;
    auto* p = f.restore (10100);
    qxtest::PanelFixture::doubleClick (p->titleBar);
    EXPECT_TRUE (p->isFolded());
    EXPECT_TRUE (f.rack().isTimerRunning (Mod_CenterContent::saveTimerId));
    EXPECT_EQ (p->getWidth(), 24);
}
