#include <array>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/EditorTestSupport.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/window/MenuTestSupport.h"
#include "gui/widgets/PlyFxPanel.h"
#include "gui/widgets/ShapeSelComp.h"

namespace
{
using qxtest::pump;
using qxtest::pumpUntil;

const juce::Identifier shapeProperty ("d");

/** A stored value by type and text, so that NaN equals NaN. */
juce::String describe (const juce::var& v)
{
    const juce::String type = v.isVoid() ? "void" : v.isString() ? "string" : v.isDouble() ? "double" : v.isInt() ? "int" : "other";
    return type + ":" + v.toString();
}

/** A unit's tree with the selector bound to its "d", and the undo manager it writes through. */
struct Bound
{
    explicit Bound (int family, juce::var stored = {}, int defaultId = 1) : selector (family)
    {
        if (! stored.isVoid())
            tree.setProperty (shapeProperty, stored, nullptr);
        selector.setBounds (0, 0, 60, 24);
        selector.setAttaches (tree, undo, "d", defaultId);
        pump (20);
    }

    int undoSteps() const { return undo.getUndoDescriptions().size(); }

    juce::ValueTree tree { "M10100" };
    juce::UndoManager undo;
    ShapeSelComp selector;
};

/** The buttons a grid lays out (those with bounds). */
int placedButtons (const PlyFxPanel& grid)
{
    int n = 0;
    for (const auto& b : grid.buttons)
        n += b.getBounds().isEmpty() ? 0 : 1;
    return n;
}

juce::CallOutBox* openBoxIn (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

PlyFxPanel* gridIn (juce::CallOutBox* box)
{
    if (box == nullptr)
        return nullptr;
    for (auto* child : box->getChildren())
        if (auto* grid = dynamic_cast<PlyFxPanel*> (child))
            return grid;
    return nullptr;
}
} // namespace

//==============================================================================
// Each family lists its item texts 1..24, 101..106 or 201..210 under ids from 1; the combo box
// takes the shared look, its properties and colours, and leaves every click to the overlay,
// which covers it.
TEST (ShapeSelComp, FamiliesItemsPropertiesAndTheOverlay)
{
    struct Row
    {
        int family, shownFamily, count;
        const char *first, *last;
    };
    for (const Row& row : { Row { 0, 0, 24, "1", "24" }, Row { 1, 1, 6, "101", "106" }, Row { 2, 2, 10, "201", "210" },
                            Row { 7, 2, 10, "201", "210" }, Row { -3, 0, 24, "1", "24" } })
    {
        SCOPED_TRACE ("family " + juce::String (row.family));
        ShapeSelComp s (row.family);
        s.setVisible (true);
        EXPECT_EQ (s.family, row.shownFamily);
        auto& box = s.comboBox;
        ASSERT_EQ (box.getNumItems(), row.count);
        EXPECT_EQ (box.getItemText (0), row.first);
        EXPECT_EQ (box.getItemText (row.count - 1), row.last);
        EXPECT_EQ (box.getItemId (0), 1);
        EXPECT_EQ (box.getItemId (row.count - 1), row.count);
        EXPECT_EQ (box.getSelectedId(), 0);

        EXPECT_NE (dynamic_cast<QxCLAF_PlyFxMenu*> (&box.getLookAndFeel()), nullptr);
        EXPECT_EQ ((int) box.getProperties()[qx::props::typ], row.shownFamily);
        EXPECT_DOUBLE_EQ ((double) box.getProperties()[qx::props::fontsize], 0.5);
        EXPECT_DOUBLE_EQ ((double) box.getProperties()[qx::props::arrowsize], 0.2);
        EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff4a4a4a));
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), juce::Colour (0xffc0c0c0));
        EXPECT_EQ (box.findColour (juce::ComboBox::arrowColourId), juce::Colour (0xff909090));

        bool self = true, children = true;
        box.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);

        s.setBounds (10, 10, 70, 22);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 70, 22));
        EXPECT_EQ (s.overlay.getBounds(), box.getBounds());
        EXPECT_TRUE (s.overlay.isVisible());
        EXPECT_TRUE (s.overlay.getTooltip().isEmpty());
        // A click anywhere on the selector lands on the overlay.
        EXPECT_EQ (s.getComponentAt (35, 11), &s.overlay);
    }
}

// What a stored value shows: an id of the family, by its integer part; anything else shows no
// selection. Binding never writes: the tree and the undo history stay as they were.
TEST (ShapeSelComp, BindingShowsStoredIdsAndNeverRewritesWhatItCannotShow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        int family;
        juce::var stored;
        int shown;
    };
    const Row rows[] = {
        { 0, 5, 5 },     { 0, 24, 24 },      { 0, 3.9, 3 },     { 0, "7", 7 },    { 0, "7abc", 7 }, { 0, 25, 0 },  { 0, 999, 0 },
        { 0, 0, 0 },     { 0, -2, 0 },       { 0, "abc", 0 },   { 0, "", 0 },     { 0, nan, 0 },   { 0, 1e300, 0 }, { 1, 6, 6 },
        { 1, 7, 0 },     { 1, 103, 0 },      { 2, 10, 10 },     { 2, 11, 0 },     { 2, 205, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("family " + juce::String (row.family) + ", stored " + describe (row.stored));
        Bound b (row.family, row.stored);
        const auto before = describe (b.tree[shapeProperty]);
        EXPECT_EQ (b.selector.comboBox.getSelectedId(), row.shown);
        EXPECT_EQ (ShapeSelComp::idToShow (row.stored, row.family), row.shown);
        pump (30);
        EXPECT_EQ (describe (b.tree[shapeProperty]), before);
        EXPECT_EQ (b.undoSteps(), 0);
        EXPECT_FALSE (b.undo.canUndo());
    }
}

// A missing property is created with the default id (an integer) without undo.
TEST (ShapeSelComp, AMissingPropertyTakesTheDefaultWithoutUndo)
{
    Bound b (0, {}, 17);
    EXPECT_EQ (describe (b.tree[shapeProperty]), "int:17");
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 17);
    EXPECT_EQ (b.selector.comboBox.getText(), "17");
    EXPECT_EQ (b.undoSteps(), 0);
}

// An unshowable value is drawn as the first wave shape, in every family (the combo look draws
// an item text that is no number as wave shape 0).
TEST (ShapeSelComp, NoSelectionDrawsTheFirstWaveShape)
{
    Bound first (0, 1), family0 (0, 999), family1 (1, "abc"), family2 (2, 0);
    const auto reference = qxtest::snapshotOf (first.selector);
    for (auto* b : { &family0, &family1, &family2 })
    {
        SCOPED_TRACE ("family " + juce::String (b->selector.family));
        const auto image = qxtest::snapshotOf (b->selector);
        bool same = true;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                same = same && image.getPixelAt (x, y) == reference.getPixelAt (x, y);
        EXPECT_TRUE (same);
    }
    // The reference shows a shape at all: its middle row has lit pixels left of the arrow zone.
    int lit = 0;
    for (int x = 0; x < 48; ++x)
        lit += reference.getPixelAt (x, 12).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (lit, 0);
}

// A choice is one undo step; undo and redo move the combo box with the tree. Choosing the shape
// already stored, or a position outside the family, changes nothing.
TEST (ShapeSelComp, AChoiceIsOneUndoStepThatUndoRestores)
{
    Bound b (1, 2);
    b.selector.choose (4);
    EXPECT_EQ (b.undoSteps(), 0); // the notification is asynchronous
    pump (30);
    EXPECT_EQ (describe (b.tree[shapeProperty]), "int:5");
    EXPECT_EQ (b.undoSteps(), 1);

    b.undo.undo();
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 2);
    EXPECT_EQ (b.selector.comboBox.getText(), "102");
    b.undo.redo();
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 5);
    pump (30);
    EXPECT_EQ (b.undoSteps(), 1);
    EXPECT_TRUE (b.undo.canUndo());
    EXPECT_FALSE (b.undo.canRedo());

    const auto before = b.tree.toXmlString();
    for (int index : { 4, -1, 6, 23, 1000 })
        b.selector.choose (index);
    pump (30);
    EXPECT_EQ (b.tree.toXmlString(), before);
    EXPECT_EQ (b.undoSteps(), 1);

    // A stored text of the same id is the same shape: no rewrite as an integer.
    b.tree.setProperty (shapeProperty, "5", nullptr);
    b.selector.choose (4);
    pump (30);
    EXPECT_EQ (describe (b.tree[shapeProperty]), "string:5");
    EXPECT_EQ (b.undoSteps(), 1);
}

// From a value it cannot show, the first choice writes the chosen id.
TEST (ShapeSelComp, AChoiceReplacesAnUnshowableValue)
{
    Bound b (0, "abc");
    b.selector.choose (0);
    pump (30);
    EXPECT_EQ (describe (b.tree[shapeProperty]), "int:1");
    EXPECT_EQ (b.undoSteps(), 1);
    b.undo.undo();
    EXPECT_EQ (describe (b.tree[shapeProperty]), "string:abc");
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 0);
}

// The tree changing by itself (a load, another panel) moves the selector without a write; a
// new binding replaces the old one.
TEST (ShapeSelComp, FollowsTheTreeAndRebindsCleanly)
{
    Bound b (2, 3);
    b.tree.setProperty (shapeProperty, 8, nullptr);
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 8);
    b.tree.setProperty (shapeProperty, 42, nullptr);
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 0);
    pump (30);
    EXPECT_EQ ((int) b.tree[shapeProperty], 42);
    EXPECT_EQ (b.undoSteps(), 0);

    b.tree.setProperty ("e", 4, nullptr);
    b.selector.setAttaches (b.tree, b.undo, "e", 1);
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 4);
    b.tree.setProperty (shapeProperty, 2, nullptr);
    EXPECT_EQ (b.selector.comboBox.getSelectedId(), 4);
    b.selector.choose (6);
    pump (30);
    EXPECT_EQ ((int) b.tree["e"], 7);
    EXPECT_EQ ((int) b.tree[shapeProperty], 2);

    // An invalid tree or an empty name binds nothing and writes nothing.
    juce::ValueTree invalid;
    b.selector.setAttaches (invalid, b.undo, "d", 1);
    b.selector.setAttaches (b.tree, b.undo, "", 1);
    b.selector.choose (1);
    pump (30);
    EXPECT_EQ ((int) b.tree["e"], 7);
    EXPECT_EQ (b.undoSteps(), 1);
}

//==============================================================================
// The grid's size follows the editor's size; cells are laid out from (2, 3) without gaps, and
// only the family's own buttons get bounds. At the base size 1276 x 836: family 0 242 x 200
// with cells of 59 x 32, family 1 121 x 100 with 58 x 31, family 2 121 x 200 with 58 x 39.
TEST (PlyFxPanel, GridSizeAndCells)
{
    struct Row
    {
        int family, editorW, editorH;
        juce::Point<int> size;
        int cellW, cellH, columns, placed;
    };
    const Row rows[] = {
        { 0, 1276, 836, { 242, 200 }, 59, 32, 4, 24 }, { 1, 1276, 836, { 121, 100 }, 58, 31, 2, 6 },
        { 2, 1276, 836, { 121, 200 }, 58, 39, 2, 10 }, { 0, 765, 501, { 145, 120 }, 35, 19, 4, 24 },
    };
    ShapeSelComp owner (0);
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("family " + juce::String (row.family) + " in " + juce::String (row.editorW));
        EXPECT_EQ (PlyFxPanel::sizeFor (row.family, row.editorW, row.editorH), row.size);
        PlyFxPanel grid (row.family, owner);
        grid.setSize (row.size.x, row.size.y);
        EXPECT_EQ (placedButtons (grid), row.placed);
        for (int k = 0; k < row.placed; ++k)
            EXPECT_EQ (grid.buttons[(size_t) k].getBounds(),
                       juce::Rectangle<int> (2 + (k % row.columns) * row.cellW, 3 + (k / row.columns) * row.cellH, row.cellW, row.cellH))
                << k;
        for (int k = row.placed; k < PlyFxPanel::numButtons; ++k)
        {
            EXPECT_TRUE (grid.buttons[(size_t) k].getBounds().isEmpty()) << k;
            EXPECT_TRUE (grid.buttons[(size_t) k].isVisible()) << k; // visible, yet nowhere to be seen or clicked
        }
    }

    // Too small an editor gives an empty grid, never a negative size.
    EXPECT_EQ (PlyFxPanel::sizeFor (0, -50, -20), juce::Point<int> (0, 0));
    PlyFxPanel grid (1, owner);
    grid.setSize (0, 0);
    EXPECT_EQ (placedButtons (grid), 0);
    grid.setSize (3, 4);
    EXPECT_EQ (placedButtons (grid), 0);
}

// The grid's buttons: radio buttons that toggle on click, drawn by the shared preview look with
// their family and index, in theme colour 13 when on and theme colour 29 brightened by 0.14
// when off; the current choice is lit (the first button when there is none).
TEST (PlyFxPanel, ButtonsCarryTheirShapeAndColours)
{
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    ShapeSelComp owner (2);
    PlyFxPanel grid (2, owner);
    const juce::Colour off (0xff3c3d3e); // 0xff212223 brightened: each c -> int (255 - (255 - c) / 1.14)
    EXPECT_EQ (theme->colours[29].brighter (0.14f), off);
    for (int k = 0; k < PlyFxPanel::numButtons; ++k)
    {
        SCOPED_TRACE (k);
        const auto& b = grid.buttons[(size_t) k];
        EXPECT_EQ (b.getParentComponent(), &grid);
        EXPECT_NE (dynamic_cast<QxCLAF_PlyFxButton*> (&b.getLookAndFeel()), nullptr);
        EXPECT_TRUE (b.getClickingTogglesState());
        EXPECT_EQ (b.getRadioGroupId(), 1000);
        EXPECT_EQ ((int) b.getProperties()[qx::props::typ], 2);
        EXPECT_EQ ((int) b.getProperties()[qx::props::wave], k);
        EXPECT_EQ (b.getProperties()[qx::props::fontface].toString(), "SemiBold");
        EXPECT_DOUBLE_EQ ((double) b.getProperties()[qx::props::fontsize], 0.65);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), theme->colours[13]);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), off);
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff101010));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff888888));
        EXPECT_EQ (b.onColour, theme->colours[13]);
        EXPECT_EQ (b.offColour, off);
        EXPECT_FLOAT_EQ (b.onBrightening, 0.6f);
        EXPECT_FLOAT_EQ (b.offBrightening, 0.1f);
        EXPECT_FALSE (b.getToggleState());
    }

    grid.lightButton (7);
    grid.lightButton (3);
    EXPECT_TRUE (grid.buttons[3].getToggleState());
    EXPECT_FALSE (grid.buttons[7].getToggleState()); // radio buttons: one at a time
    grid.lightButton (99);
    EXPECT_TRUE (grid.buttons[23].getToggleState());
}

// A click on a button selects its shape in the selector; with the selector gone, the click
// does nothing else.
TEST (PlyFxPanel, AClickChoosesItsShapeAndSurvivesItsSelector)
{
    Bound b (0, 3);
    {
        PlyFxPanel grid (0, b.selector);
        grid.setSize (242, 200);
        grid.buttons[9].triggerClick();
        pump (40);
    }
    EXPECT_EQ ((int) b.tree[shapeProperty], 10);
    EXPECT_EQ (b.undoSteps(), 1);

    auto selector = std::make_unique<ShapeSelComp> (0);
    PlyFxPanel grid (0, *selector);
    grid.setSize (242, 200);
    selector.reset();
    grid.buttons[2].triggerClick();
    pump (40);
    EXPECT_TRUE (grid.buttons[2].getToggleState());
}

// Without an editor above it, a press on the overlay opens nothing.
TEST (ShapeSelComp, APressOutsideAnEditorOpensNothing)
{
    juce::Component parent;
    ShapeSelComp s (0);
    parent.setSize (200, 100);
    parent.addAndMakeVisible (s);
    s.setBounds (10, 10, 60, 24);
    s.overlay.mouseDown (qxtest::mouseEventOn (s.overlay));
    pump (20);
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_EQ (s.getNumChildComponents(), 2);

    ShapeSelCompOverlay lone;
    lone.setSize (20, 20);
    lone.mouseDown (qxtest::mouseEventOn (lone));
}

//==============================================================================
namespace
{
/** An editor at scale 1 (1276 x 836) on the virtual display with a selector of each family bound
    to a source unit of the processor's tree. */
struct EditorWithSelectors
{
    EditorWithSelectors() : fx (0.02, 1.0f)
    {
        fx.waitForMainPanel();
        editor().addToDesktop (0);
        editor().setVisible (true);
        unit.setProperty ("d", 3, nullptr);
        for (int family = 0; family < 3; ++family)
        {
            auto& s = selectors[(size_t) family];
            s = std::make_unique<ShapeSelComp> (family);
            editor().addAndMakeVisible (*s);
            s->setBounds (400 + 100 * family, 400, 60, 24);
        }
        selectors[0]->setAttaches (unit, um(), "d", 1);
        selectors[1]->setAttaches (unit, um(), "f", 2);
        pump (60);
        um().clearUndoHistory();
    }

    ~EditorWithSelectors()
    {
        if (auto* box = openBoxIn (editor()))
            box->dismiss(); // not expected: every test closes its box
        pumpUntil ([this] { return openBoxIn (editor()) == nullptr; }, 1000);
        for (auto& s : selectors)
            s.reset();
        if (fx.editor != nullptr)
            editor().removeFromDesktop();
    }

    AudioPluginAudioProcessorEditor& editor() { return *fx.editor; }
    juce::UndoManager& um() { return fx.processor->undoManager; }

    /** A left click through the editor's window at a point of the editor. */
    void clickAt (juce::Point<float> p)
    {
        auto* peer = editor().getPeer();
        ASSERT_NE (peer, nullptr);
        time += 500;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 30);
    }

    void clickOn (juce::Component& c) { clickAt (editor().getLocalArea (&c, c.getLocalBounds().toFloat()).getCentre()); }

    qxtest::EditorFixture fx;
    juce::ValueTree unit { "M10100" }; // a source unit's tree, apart from the processor's
    std::array<std::unique_ptr<ShapeSelComp>, 3> selectors;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

// Under a real display: a click on a selector opens its grid in a call-out box inside the editor,
// pointing at the selector, sized from the editor and with the bubble colours; a click on a
// preview closes the box and stores the choice as one undo step, which undo takes back.
TEST (ShapeSelCompCallOut, AClickOpensTheGridAndAChoiceClosesIt)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EditorWithSelectors f;
    ASSERT_EQ (f.editor().getWidth(), 1276);
    ASSERT_EQ (f.editor().getHeight(), 836);

    struct Row
    {
        int family;
        juce::Point<int> size, cell;
    };
    for (const Row& row : { Row { 1, { 121, 100 }, { 58, 31 } }, Row { 0, { 242, 200 }, { 59, 32 } }, Row { 2, { 121, 200 }, { 58, 39 } } })
    {
        SCOPED_TRACE ("family " + juce::String (row.family));
        auto& s = *f.selectors[(size_t) row.family];
        f.clickOn (s);
        ASSERT_TRUE (pumpUntil ([&] { return gridIn (openBoxIn (f.editor())) != nullptr; }));
        auto* box = openBoxIn (f.editor());
        auto* grid = gridIn (box);
        EXPECT_EQ (grid->family, row.family);
        EXPECT_EQ (grid->getWidth(), row.size.x);
        EXPECT_EQ (grid->getHeight(), row.size.y);
        EXPECT_EQ (grid->buttons[0].getBounds(), juce::Rectangle<int> (2, 3, row.cell.x, row.cell.y));
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff212223));
        EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xff707070));
        EXPECT_TRUE (box->isCurrentlyModal());
        // It points at the selector: the box reaches it, the grid does not cover it.
        const auto target = f.editor().getLocalArea (&s, s.getLocalBounds());
        EXPECT_FALSE (f.editor().getLocalArea (grid, grid->getLocalBounds()).intersects (target));
        EXPECT_TRUE (box->getBounds().expanded (4).intersects (target));

        if (row.family == 0)
        {
            // The stored 3 is lit; a click on shape 12 chooses it.
            EXPECT_TRUE (grid->buttons[2].getToggleState());
            f.clickOn (grid->buttons[11]);
            ASSERT_TRUE (pumpUntil ([&] { return openBoxIn (f.editor()) == nullptr; }));
            ASSERT_TRUE (pumpUntil ([&] { return (int) f.unit["d"] == 12; }));
            EXPECT_EQ (s.comboBox.getText(), "12");
            EXPECT_EQ (f.um().getUndoDescriptions().size(), 1);
            f.um().undo();
            EXPECT_EQ ((int) f.unit["d"], 3);
            EXPECT_EQ (s.comboBox.getSelectedId(), 3);
        }
        else
        {
            // Closing without a choice (a click elsewhere in the editor) changes nothing.
            const auto before = f.unit.toXmlString();
            const int steps = f.um().getUndoDescriptions().size();
            f.clickAt ({ 5.0f, 820.0f });
            ASSERT_TRUE (pumpUntil ([&] { return openBoxIn (f.editor()) == nullptr; }));
            pump (50);
            EXPECT_EQ (f.unit.toXmlString(), before);
            EXPECT_EQ (f.um().getUndoDescriptions().size(), steps);
        }
    }
}

// Choosing the shape that is already stored closes the box and leaves the tree and the undo
// history as they were.
TEST (ShapeSelCompCallOut, ChoosingTheCurrentShapeChangesNothing)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EditorWithSelectors f;
    f.clickOn (*f.selectors[1]); // family 1, bound to "f" = 2
    ASSERT_TRUE (pumpUntil ([&] { return gridIn (openBoxIn (f.editor())) != nullptr; }));
    auto* grid = gridIn (openBoxIn (f.editor()));
    EXPECT_TRUE (grid->buttons[1].getToggleState());
    const auto before = f.unit.toXmlString();
    f.clickOn (grid->buttons[1]);
    ASSERT_TRUE (pumpUntil ([&] { return openBoxIn (f.editor()) == nullptr; }));
    pump (50);
    EXPECT_EQ (f.unit.toXmlString(), before);
    EXPECT_EQ (f.um().getUndoDescriptions().size(), 0);
}

// A selector deleted while its grid is open: the grid's click only closes the box.
TEST (ShapeSelCompCallOut, ASelectorDeletedWhileItsGridIsOpen)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EditorWithSelectors f;
    f.clickOn (*f.selectors[0]);
    ASSERT_TRUE (pumpUntil ([&] { return gridIn (openBoxIn (f.editor())) != nullptr; }));
    auto* grid = gridIn (openBoxIn (f.editor()));
    f.selectors[0].reset();
    const auto before = f.unit.toXmlString();
    f.clickOn (grid->buttons[5]);
    ASSERT_TRUE (pumpUntil ([&] { return openBoxIn (f.editor()) == nullptr; }));
    pump (50);
    EXPECT_EQ (f.unit.toXmlString(), before);
}
