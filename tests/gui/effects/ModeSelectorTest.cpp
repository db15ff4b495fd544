#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "gui/effects/BiquadModeButton.h"
#include "gui/effects/ClipModeButton.h"
#include "gui/effects/LadderModeButton.h"
#include "gui/effects/LofiModeButton.h"
#include "gui/effects/OdModeButton.h"
#include "gui/effects/PlsModeButton.h"
#include "gui/effects/VowelModeButton.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using R = juce::Rectangle<int>;

namespace
{
enum class Kind
{
    clip,
    lofi,
    od,
    pls,
    biquad,
    vowel,
    ladder
};

std::unique_ptr<ModeSelectorBase> make (Kind k)
{
    switch (k)
    {
        case Kind::clip: return std::make_unique<ClipModeButton>();
        case Kind::lofi: return std::make_unique<LofiModeButton>();
        case Kind::od: return std::make_unique<OdModeButton>();
        case Kind::pls: return std::make_unique<PlsModeButton>();
        case Kind::biquad: return std::make_unique<BiquadModeButton>();
        case Kind::vowel: return std::make_unique<VowelModeButton>();
        case Kind::ladder: return std::make_unique<LadderModeButton>();
    }
    return {};
}

/** A selector bound to "b" of a unit child of its own, with an undo manager. */
struct Bound
{
    explicit Bound (Kind k, juce::var stored = juce::var()) : selector (make (k))
    {
        if (! stored.isVoid())
            unit.setProperty ("b", stored, nullptr);
        selector->setBounds (0, 0, 166, 102);
        selector->bind (unit, um);
        um.clearUndoHistory();
        um.beginNewTransaction();
    }

    int steps() { return um.getUndoDescriptions().size(); }
    int lit()
    {
        int on = -1;
        for (int i = 0; i < selector->getNumChoices(); ++i)
            if (selector->buttons[(size_t) i]->getToggleState())
                on = on < 0 ? i : 99; // more than one lit
        return on;
    }

    juce::ValueTree unit { "F30100" };
    juce::UndoManager um;
    std::unique_ptr<ModeSelectorBase> selector;
};

struct Member
{
    const char* name;
    Kind kind;
    juce::StringArray labels;
    double fontHeight; // 0: not set
    bool icons;
};

const Member members[] = {
    { "Clip", Kind::clip, { "1", "2", "3", "4" }, 12.0, false },
    { "Lofi", Kind::lofi, { "1", "2", "3" }, 12.0, false },
    { "Od", Kind::od, { "OD", "Dist", "Satu" }, 11.0, false },
    { "Pls", Kind::pls, { "---", "Half Rect", "Full Rect" }, 10.5, false },
    { "Biquad", Kind::biquad, { "LP", "BP", "HP", "NOTCH", "LO", "BELL", "HI" }, 0.0, true },
    { "Vowel", Kind::vowel, { "Men", "Women", "Children" }, 11.0, false },
    { "Ladder", Kind::ladder, { "LP", "BP", "HP" }, 0.0, true },
};
} // namespace

// Texts, looks, font heights, radio group, tooltip and the hidden slider of all seven members.
TEST (ModeSelectors, Members)
{
    for (const auto& m : members)
    {
        Bound b (m.kind);
        auto& s = *b.selector;
        ASSERT_EQ (s.getNumChoices(), m.labels.size()) << m.name;
        for (int i = 0; i < m.labels.size(); ++i)
        {
            auto& button = *s.buttons[(size_t) i];
            EXPECT_EQ (button.getButtonText(), m.labels[i]) << m.name;
            EXPECT_EQ (button.getRadioGroupId(), 1000);
            EXPECT_EQ (button.getTooltip(), "Selects the filter type");
            EXPECT_EQ (button.getParentComponent(), &s);
            EXPECT_EQ (button.getProperties().contains (qx::props::fnth), m.fontHeight > 0.0) << m.name;
            if (m.fontHeight > 0.0)
                EXPECT_EQ ((double) button.getProperties()[qx::props::fnth], m.fontHeight) << m.name;
            const bool iconLook = dynamic_cast<QxCLAF_FilterModeButton*> (&button.getLookAndFeel()) != nullptr;
            EXPECT_EQ (iconLook, m.icons) << m.name;
            EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), s.colorTheme->colours[13]);
        }
        EXPECT_EQ (s.valueSlider.getName(), "Waveform");
        EXPECT_EQ (s.valueSlider.getParentComponent(), nullptr) << "never shown";
        EXPECT_EQ (s.valueSlider.getMaximum(), (double) (m.labels.size() - 1)) << m.name;
    }
}

// The layouts: a column of 4 at h 102 (rows at y 2 + 25 i, 23 high); a column of 3 (33 apart);
// rows of 3 at w 166 (54 apart, 52 wide); the biquad row at w 166 (touching 23-pixel cells, the
// rest of w - 2 empty at the right); ladder cells of 21 at 1, 22, 43 at any width.
TEST (ModeSelectors, Layouts)
{
    struct Case
    {
        Kind kind;
        int w, h;
        std::vector<R> expected;
    };
    const Case cases[] = {
        { Kind::clip, 30, 102, { R (1, 2, 28, 23), R (1, 27, 28, 23), R (1, 52, 28, 23), R (1, 77, 28, 23) } },
        { Kind::lofi, 30, 102, { R (1, 2, 28, 31), R (1, 35, 28, 31), R (1, 68, 28, 31) } },
        { Kind::od, 166, 20, { R (2, 1, 52, 18), R (56, 1, 52, 18), R (110, 1, 52, 18) } },
        { Kind::pls, 166, 20, { R (2, 1, 52, 18), R (56, 1, 52, 18), R (110, 1, 52, 18) } },
        { Kind::vowel, 166, 20, { R (2, 1, 52, 18), R (56, 1, 52, 18), R (110, 1, 52, 18) } },
        { Kind::biquad, 166, 20,
          { R (1, 1, 23, 18), R (24, 1, 23, 18), R (47, 1, 23, 18), R (70, 1, 23, 18), R (93, 1, 23, 18), R (116, 1, 23, 18), R (139, 1, 23, 18) } },
        { Kind::ladder, 166, 20, { R (1, 1, 21, 18), R (22, 1, 21, 18), R (43, 1, 21, 18) } },
        { Kind::ladder, 30, 20, { R (1, 1, 21, 18), R (22, 1, 21, 18), R (43, 1, 21, 18) } },
        { Kind::clip, 1, 1, { R (1, 2, 0, 0), R (1, 2, 0, 0), R (1, 2, 0, 0), R (1, 2, 0, 0) } },
    };
    for (const auto& c : cases)
    {
        Bound b (c.kind);
        b.selector->setBounds (0, 0, c.w, c.h);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (b.selector->buttons[i]->getBounds(), c.expected[i]) << (int) c.kind << " button " << i << " at " << c.w;
    }
    // The biquad row leaves w - 2 - 7 c empty at the right: 164 - 161 = 3 pixels at 166.
    Bound biquad (Kind::biquad);
    EXPECT_EQ (166 - 2 - biquad.selector->buttons[6]->getRight() + 1, 3);
}

// A click on another button writes its index as one step; a click on the lit one writes nothing
// and adds no step; undo relights through the asynchronous update, writing nothing.
TEST (ModeSelectors, ClicksAndUndo)
{
    for (const auto& m : members)
    {
        Bound b (m.kind, 0);
        ASSERT_EQ (b.lit(), 0) << m.name;
        int clicks = 0;
        b.selector->onClick = [&] { ++clicks; };
        PanelFixture::click (*b.selector->buttons[0]);
        EXPECT_EQ (b.steps(), 0) << m.name << ": the lit button adds no step";
        EXPECT_EQ (b.lit(), 0) << m.name;
        EXPECT_EQ (clicks, 1) << m.name << ": the owner hears every click";

        const int last = b.selector->getNumChoices() - 1;
        b.um.beginNewTransaction();
        PanelFixture::click (*b.selector->buttons[(size_t) last]);
        EXPECT_EQ ((int) b.unit["b"], last) << m.name;
        EXPECT_EQ (b.steps(), 1) << m.name;
        EXPECT_EQ (b.lit(), last) << m.name;
        EXPECT_EQ (b.selector->getCurrentIndex(), last) << m.name;
        b.selector->handleAsyncUpdate(); // the update the write requested changes nothing
        EXPECT_EQ (b.lit(), last);

        int relit = -1;
        b.selector->onRelight = [&] (int i) { relit = i; };
        b.um.beginNewTransaction();
        ASSERT_TRUE (b.um.undo());
        EXPECT_EQ ((int) b.unit["b"], 0) << m.name;
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return b.lit() == 0; }, 1000)) << m.name << ": relit by the update";
        EXPECT_EQ (b.selector->getCurrentIndex(), 0) << m.name;
        EXPECT_EQ (relit, 0) << m.name;
        EXPECT_TRUE (b.um.canRedo()) << m.name << ": relighting wrote nothing";
        EXPECT_EQ (b.steps(), 0) << m.name;
    }
}

struct ModeStoredCase
{
    const char* label;
    juce::var stored;
    int shownOf3, shownOf4;
};

class ModeSelectorStored : public ::testing::TestWithParam<ModeStoredCase>
{
};

// A stored mode lights what the unit decodes (truncated, then held to the choices); binding and
// the update it may trigger write nothing and add no step.
TEST_P (ModeSelectorStored, LightsWhatTheUnitDecodes)
{
    const auto& c = GetParam();
    for (auto kind : { Kind::lofi, Kind::clip })
    {
        Bound b (kind, c.stored);
        const auto before = b.unit.toXmlString();
        const int expected = kind == Kind::clip ? c.shownOf4 : c.shownOf3;
        EXPECT_EQ (b.lit(), expected) << c.label;
        EXPECT_EQ (b.selector->getCurrentIndex(), expected) << c.label;
        b.selector->handleAsyncUpdate();
        PanelFixture::settle (30);
        EXPECT_EQ (b.lit(), expected) << c.label;
        EXPECT_EQ (b.unit.toXmlString(), before) << c.label;
        EXPECT_EQ (b.steps(), 0) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P (ModeSelectors, ModeSelectorStored,
                          ::testing::Values (ModeStoredCase { "0", 0, 0, 0 }, ModeStoredCase { "0.7", 0.7, 0, 0 }, ModeStoredCase { "2", 2, 2, 2 },
                                             ModeStoredCase { "3", 3, 2, 3 }, ModeStoredCase { "7", 7, 2, 3 }, ModeStoredCase { "-1", -1, 0, 0 },
                                             ModeStoredCase { "2.5", 2.5, 2, 2 }, ModeStoredCase { "1.99", 1.99, 1, 1 }, ModeStoredCase { "text", "2abc", 2, 2 },
                                             ModeStoredCase { "nan", std::numeric_limits<double>::quiet_NaN(), 0, 0 }));

// A child without "b" gets 0 at binding, without a step.
TEST (ModeSelectors, MissingPropertyTakesTheDefault)
{
    Bound b (Kind::od);
    EXPECT_EQ ((int) b.unit["b"], 0);
    EXPECT_EQ (b.lit(), 0);
    EXPECT_EQ (b.steps(), 0);
}
