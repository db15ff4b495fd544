#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "gui/lookandfeel/QxIcons.h"
#include "gui/widgets/AddComp.h"
#include "gui/window/MenuTestSupport.h"

namespace
{
using qxtest::pump;
using qxtest::pumpUntil;

juce::MouseEvent eventOn (juce::Component& c)
{
    const juce::Point<float> p (2.0f, 2.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
}

struct Item
{
    int id;
    const char* text;
};

void expectMenu (const juce::PopupMenu& menu, const std::vector<Item>& items)
{
    juce::PopupMenu::MenuItemIterator it (menu);
    for (const auto& item : items)
    {
        ASSERT_TRUE (it.next()) << item.text;
        const auto& got = it.getItem();
        EXPECT_EQ (got.itemID, item.id);
        EXPECT_EQ (got.text, item.text);
        EXPECT_TRUE (got.isEnabled) << item.text;
        EXPECT_FALSE (got.isTicked) << item.text;
        EXPECT_FALSE (got.isSeparator) << item.text;
        EXPECT_EQ (got.subMenu, nullptr) << item.text;
        EXPECT_EQ (got.image, nullptr) << item.text;
    }
    EXPECT_FALSE (it.next());
}

const std::vector<Item> modulationItems { { 10, "LFO" }, { 13, "RND" }, { 15, "XY" }, { 25, "NOTEPAD" } };
const std::vector<Item> effectItems { { 10, "Simple Delay" }, { 15, "Chorus" }, { 24, "Biquad" }, { 31, "OD/Dist" },
                                      { 37, "Compressor" },   { 41, "Reverb" }, { 48, "Utility" } };

/** An open editor with a slot at position 2 in the modulation rack and one at position 0 in
    the focused lane rack (lane 0). */
struct SlotFixture
{
    SlotFixture()
    {
        main = &fx.waitForMainPanel (true);
        pumpUntil ([] { return qx::calllog::calls().contains ("FX_MainPanel::setCurFocusedBandIdx 0"); });
        pumpUntil ([this] { return ! main->fxMainPanel.bandMainPanels[0].content.addComps.empty(); }); // the rack's first restore
        modSlot = std::make_unique<AddComp> (2);
        modSlot->setBounds (5, 5, 10, 180);
        main->modMainPanel.content.addAndMakeVisible (*modSlot);
        fxSlot = std::make_unique<AddComp> (0);
        fxSlot->setBounds (5, 5, 10, 180);
        main->fxMainPanel.bandMainPanels[0].content.addAndMakeVisible (*fxSlot);
        qx::calllog::clear();
    }

    /** The unit ids of lane 0's rack. */
    std::vector<int> lanePanelIds() const
    {
        std::vector<int> ids;
        for (auto& p : main->fxMainPanel.bandMainPanels[0].content.unitPanels)
            ids.push_back (p->unitId);
        return ids;
    }

    qxtest::EditorFixture fx;
    Plugin_MainPanel* main = nullptr;
    std::unique_ptr<AddComp> modSlot, fxSlot;
};

/** The units the modulation rack shows (as "MOD:" text), the result of its adds. */
juce::StringArray addCalls (SlotFixture& f)
{
    juce::StringArray found;
    for (int id : f.main->modMainPanel.content.entryIds)
        found.add (juce::String (id));
    return found;
}

//==============================================================================
TEST (AddComp, Construction)
{
    AddComp slot (3);
    EXPECT_EQ (slot.getPosition(), 3);
    EXPECT_EQ (slot.getTooltip(), "Click to insert an audio effect module here");
    EXPECT_FALSE (slot.isHovered());
    const auto& anchor = slot.getMenuAnchor();
    EXPECT_EQ (anchor.getParentComponent(), &slot);
    EXPECT_TRUE (anchor.isVisible());
    bool self = true, children = true;
    anchor.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

struct AnchorCase
{
    int w, h;
    juce::Rectangle<int> anchor;
};

class AddCompLayout : public ::testing::TestWithParam<AnchorCase>
{
};

// The menu anchor: the inner area (height h - 2 int(0.33 h), none below 1) moved right by 90 % of
// the width and up by three times its height; the plus fitted into a centred square.
TEST_P (AddCompLayout, AnchorAndPlus)
{
    const auto& c = GetParam();
    AddComp slot (0);
    slot.setBounds (0, 0, c.w, c.h);
    EXPECT_EQ (slot.getMenuAnchor().getBounds(), c.anchor) << c.w << "x" << c.h;

    const auto plus = slot.getPlusPath().getBounds();
    if (c.w > 0 && c.h > 0)
    {
        const float side = (float) juce::jmin (c.w, c.h);
        EXPECT_NEAR (plus.getCentreX(), c.w / 2.0f, 0.01f);
        EXPECT_NEAR (plus.getCentreY(), c.h / 2.0f, 0.01f);
        EXPECT_NEAR (juce::jmax (plus.getWidth(), plus.getHeight()), side, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P (AddComp, AddCompLayout,
                          ::testing::Values (AnchorCase { 10, 180, { 9, -127, 10, 62 } }, AnchorCase { 20, 3, { 18, -9, 20, 3 } },
                                             AnchorCase { 5, 2, { 4, -6, 5, 2 } }, AnchorCase { 30, 6, { 27, -11, 30, 4 } },
                                             AnchorCase { 8, 0, { 7, 0, 8, 0 } }, AnchorCase { 0, 0, { 0, 0, 0, 0 } }));

// The plus in 0xff505050; under the pointer a faint fill that never covers the outermost pixels.
TEST (AddComp, PaintsThePlusAndTheHover)
{
    AddComp slot (0);
    slot.setBounds (0, 0, 10, 180);
    auto image = qxtest::snapshotOf (slot);
    EXPECT_EQ (image.getPixelAt (5, 90), juce::Colour (AddComp::plusColour)); // middle of the plus
    EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0);

    slot.mouseEnter (eventOn (slot));
    EXPECT_TRUE (slot.isHovered());
    image = qxtest::snapshotOf (slot);
    EXPECT_EQ (image.getPixelAt (5, 90), juce::Colour (AddComp::plusColour));
    const auto hover = image.getPixelAt (5, 20);
    EXPECT_NEAR (hover.getAlpha(), 0x1a, 1);
    EXPECT_EQ (hover.getRed(), 0xff);
    for (const auto& p : { juce::Point<int> (0, 20), juce::Point<int> (9, 20), juce::Point<int> (5, 0), juce::Point<int> (5, 179) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();

    slot.mouseExit (eventOn (slot));
    EXPECT_FALSE (slot.isHovered());
    slot.mouseEnter (eventOn (slot));
    slot.componentBeingDeleted (slot);
    EXPECT_FALSE (slot.isHovered());
}

// The menu follows the rack the slot sits in.
TEST (AddComp, MenusOfTheTwoRacks)
{
    SlotFixture f;
    expectMenu (f.modSlot->createInsertMenu(), modulationItems);
    expectMenu (f.fxSlot->createInsertMenu(), effectItems);
    AddComp loose (0);
    EXPECT_EQ (loose.createInsertMenu().getNumItems(), 0);
}

// A choice above 0 reaches the slot's rack once, with the slot's position (the lane rack adds
// the unit); 0 or less, or a slot deleted meanwhile, reaches nothing.
TEST (AddComp, ChoicesReachTheRack)
{
    SlotFixture f;
    for (int r : { 0, -1 })
    {
        AddComp::insertChosen (f.modSlot.get(), r);
        AddComp::insertChosen (f.fxSlot.get(), r);
    }
    EXPECT_TRUE (addCalls (f).isEmpty());

    EXPECT_TRUE (f.lanePanelIds().empty());

    AddComp::insertChosen (f.modSlot.get(), 10);
    AddComp::insertChosen (f.fxSlot.get(), 48);
    EXPECT_EQ (addCalls (f), juce::StringArray ("10100")) << "the modulation rack added an LFO";
    EXPECT_EQ (f.lanePanelIds(), std::vector<int> { 48100 }) << "the lane rack added a utility";

    juce::Component::SafePointer<AddComp> gone (f.modSlot.get());
    f.modSlot.reset();
    AddComp::insertChosen (gone, 10);
    EXPECT_EQ (addCalls (f).size(), 1);

    AddComp loose (0);
    AddComp::insertChosen (&loose, 10);
    EXPECT_EQ (addCalls (f).size(), 1);
    EXPECT_EQ (f.lanePanelIds(), std::vector<int> { 48100 });
}

// No menu from a disabled slot, a slot under a disabled rack, or one outside an editor; a click
// always leaves the slot unhovered.
TEST (AddComp, ClicksThatOpenNoMenu)
{
    SlotFixture f;
    f.modSlot->setEnabled (false);
    f.modSlot->mouseDown (eventOn (*f.modSlot));
    f.modSlot->setEnabled (true);
    f.main->modMainPanel.setEnabled (false);
    f.modSlot->mouseDown (eventOn (*f.modSlot));
    f.main->modMainPanel.setEnabled (true);
    pump (30);
    EXPECT_EQ (qxtest::findMenuWindow (f.fx.editor), nullptr);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    AddComp loose (0);
    loose.setBounds (0, 0, 10, 100);
    loose.mouseEnter (eventOn (loose));
    loose.mouseDown (eventOn (loose));
    EXPECT_TRUE (loose.isHovered()); // no editor: nothing at all happens

    // In the editor but in no rack: no menu, and the hover is cleared.
    AddComp stray (0);
    f.main->addAndMakeVisible (stray);
    stray.mouseEnter (eventOn (stray));
    stray.mouseDown (eventOn (stray));
    EXPECT_FALSE (stray.isHovered());
    pump (30);
    EXPECT_EQ (qxtest::findMenuWindow (f.fx.editor), nullptr);
    EXPECT_TRUE (addCalls (f).isEmpty());
}

//==============================================================================
// The real menus: they open inside the editor with its default look; a choice inserts, a
// dismissed menu or a slot deleted while its menu is open inserts nothing.
TEST (AddComp, RealMenus)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    SlotFixture f;
    auto* editor = f.fx.editor;
    auto open = [&] (AddComp& slot) {
        slot.mouseEnter (eventOn (slot));
        slot.mouseDown (eventOn (slot));
        EXPECT_FALSE (slot.isHovered());
        return qxtest::waitForMenuWindow (editor);
    };

    auto* window = open (*f.modSlot);
    ASSERT_NE (window, nullptr);
    juce::SharedResourcePointer<QxCLAF_Base> base;
    EXPECT_EQ (&window->getLookAndFeel(), &base.getObject());
    qxtest::chooseWithKeys (*window, 1);
    ASSERT_TRUE (pumpUntil ([&] { return addCalls (f).size() == 1; }));
    EXPECT_EQ (addCalls (f)[0], "10100") << "the first item, an LFO";

    window = open (*f.fxSlot);
    ASSERT_NE (window, nullptr);
    qxtest::chooseWithKeys (*window, 7);
    ASSERT_TRUE (pumpUntil ([&] { return f.lanePanelIds().size() == 1; }));
    EXPECT_EQ (f.lanePanelIds()[0], 48100);
    EXPECT_EQ (addCalls (f).size(), 1);

    window = open (*f.modSlot);
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (50);

    window = open (*f.modSlot);
    ASSERT_NE (window, nullptr);
    f.modSlot.reset(); // the rack re-created its slots meanwhile
    qxtest::chooseWithKeys (*window, 1);
    pump (100);
    EXPECT_EQ (addCalls (f).size(), 1);
    juce::PopupMenu::dismissAllActiveMenus();
}
} // namespace
