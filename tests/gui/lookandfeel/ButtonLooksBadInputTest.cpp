/*
 * Drives the button and label looks with broken properties, texts and sizes and checks what they
 * record. The test is a table of rows, each a title and a check; the rows run in order on one
 * shared set of looks, so anything a look keeps between paints carries over to later rows. A check
 * builds fresh buttons or labels, records them as a list of drawing operations, and either
 * compares that list with the one from a well-formed twin or tests single operations for finite
 * numbers, position, colour or count. The looks must outlive the components that use them, which
 * holds because the components are local to the checks.
 */
#include <limits>

#include "ButtonLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
// An empty list passes, so a check that needs something drawn has to ask for that separately.
bool allFinite (const qxtest::DrawOps& ops)
{
    return std::all_of (ops.begin(), ops.end(), [] (const qxtest::DrawOp& op) { return op.finite; });
}

// Compares two recordings operation by operation, in order and without a tolerance. Only these
// five fields count; the finite flag is not among them, so callers test it through allFinite. A
// NaN in the bounds is unequal even to itself and would make the lists differ.
bool sameDrawing (const qxtest::DrawOps& a, const qxtest::DrawOps& b)
{
    // The loop indexes b by a's size, so unequal lengths have to be turned away first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].colour != b[i].colour || a[i].bounds != b[i].bounds || a[i].typeface != b[i].typeface
            || a[i].points != b[i].points)
            return false;
    return true;
}

// Owns one look of each kind. Buttons refer to their look without owning it, so this object has to
// live longer than the buttons made from its entries.
struct ButtonLooks
{
    QxCLAF_TxtButton txt;
    QxCLAF_StgButton stg;
    QxCLAF_ModeButton mode;
    QxCLAF_IconButton icon;
    QxCLAF_SvgButton svg;
    QxCLAF_PauseButton pause;
    QxCLAF_MenuButton2 menu;
    QxCLAF_ArrowButton arrow;
    QxCLAF_DirButton dir;
    QxCLAF_BndPathBtn path;
    QxCLAF_PresetButton preset;

    // The pointer leads into the enclosing ButtonLooks, so an entry is valid only as long as that
    // object. The name labels failures and also steers button(), which picks a different icon key
    // for "pause".
    struct Entry
    {
        const char* name;
        juce::LookAndFeel* look;
        const char* text; // a text the look draws something for
    };
    // Builds a new list on each call; the looks it points to stay the same ones.
    std::vector<Entry> all()
    {
        return { { "txt", &txt, "SOLO" },   { "stg", &stg, "8" },      { "mode", &mode, "HARD" }, { "icon", &icon, "Dice" },
                 { "svg", &svg, "x" },      { "pause", &pause, "x" },  { "menu", &menu, "x" },    { "arrow", &arrow, "<" },
                 { "dir", &dir, "><1" },    { "path", &path, "x" },    { "preset", &preset, "Undo" } };
    }
};

struct LabelLooks
{
    QxCLAF_MenuLabel menu;
    QxCLAF_InfoSvgLabel info;
    QxCLAF_TooltipLabel tooltip;
    QxCLAF_CornerLabel corner;
    std::vector<juce::LookAndFeel*> all() { return { &menu, &info, &tooltip, &corner }; }
};

// A button as a panel would set it up for the look, in the given state.
std::unique_ptr<juce::TextButton> button (const ButtonLooks::Entry& e, int w = 40, int h = 24)
{
    auto b = qxtest::makeButton (*e.look, e.text, w, h);
    // The name is wrapped in a String so that its characters are compared; two plain char pointers
    // would be compared by address.
    b->getProperties().set (qx::props::svgname, juce::String (e.name) == "pause" ? "trig" : "menu");
    // Index 4 selects a diagram that exists, so the path look has something to draw by default.
    b->getProperties().set (qx::props::idx, 4);
    b->getProperties().set (qx::props::fade, 0.5);
    b->getProperties().set (qx::props::cnrflg, "1111");
    return b;
}

// Everything a look may draw for a button: both operations with every flag combination, and the
// whole button as the framework paints it.
qxtest::DrawOps drawEverything (juce::LookAndFeel& look, juce::TextButton& b)
{
    // Four flag combinations with two operations each make eight direct calls, followed by one
    // paint through the framework. The direct calls pass the flags by hand, so hover and pressed
    // drawing is covered without changing the button's state, and they reach the look even when
    // the button has no area.
    return qxtest::record ([&] (juce::Graphics& g) {
        for (bool highlighted : { false, true })
            for (bool down : { false, true })
            {
                look.drawButtonBackground (g, b, juce::Colours::red, highlighted, down);
                look.drawButtonText (g, b, highlighted, down);
            }
        b.paintEntireComponent (g, false);
    });
}

// Each check receives both sets of looks and leaves the parameter it does not need unnamed.
struct Row
{
    const char* what;
    std::function<void (ButtonLooks&, LabelLooks&)> check;
};

const double nanValue = std::numeric_limits<double>::quiet_NaN();
const double infValue = std::numeric_limits<double>::infinity();
} // namespace

// Properties, texts and sizes that no panel should produce give a defined drawing: the defaults,
// a held value, nothing, or the background alone; never NaN geometry, a crash or an assertion.
TEST (ButtonLooksBadInput, EveryButtonAndBarLookFallsBackToADefinedDrawing)
{
    const Row rows[] = {
        { "number properties that are not finite draw as if absent",
          [] (ButtonLooks& looks, LabelLooks&) {
              // With 11 looks, 5 names and 7 values this row runs 385 cases. The texts "1e999" and
              // "-1e999" lie beyond the largest double, about 1.8e308, so they look like numbers
              // but have no finite value.
              const juce::Identifier numbers[] = { qx::props::cnr, qx::props::rdf, qx::props::scale, qx::props::fnth, qx::props::fade };
              for (auto& e : looks.all())
                  for (const auto& name : numbers)
                      for (const juce::var& bad : { juce::var (nanValue), juce::var (infValue), juce::var (-infValue), juce::var ("nan"),
                                                    juce::var ("inf"), juce::var ("1e999"), juce::var ("-1e999") })
                      {
                          SCOPED_TRACE (juce::String (e.name) + " " + name.toString() + " " + bad.toString());
                          auto plain = button (e);
                          auto b = button (e);
                          // button() sets a fade of 0.5, so the reference has to lose the property
                          // for "absent" to be true; for the other names the removal changes
                          // nothing.
                          plain->getProperties().remove (name);
                          b->getProperties().set (name, bad);
                          const auto ops = drawEverything (*e.look, *b);
                          EXPECT_TRUE (allFinite (ops));
                          // Finite output alone would also accept a wrong size, so the drawing
                          // must equal that of the twin without the property.
                          EXPECT_TRUE (sameDrawing (ops, drawEverything (*e.look, *plain)));
                      }
          } },
        { "negative corner sizes and insets draw as zero",
          [] (ButtonLooks& looks, LabelLooks&) {
              for (auto* look : { static_cast<juce::LookAndFeel*> (&looks.txt), static_cast<juce::LookAndFeel*> (&looks.icon),
                                  static_cast<juce::LookAndFeel*> (&looks.dir) })
                  for (const auto& name : { qx::props::cnr, qx::props::rdf })
                  {
                      // Both come from makeButton rather than button(), so the property under test
                      // is the only one set and the two differ in nothing but its value.
                      auto zero = qxtest::makeButton (*look, "Dice", 40, 24);
                      auto negative = qxtest::makeButton (*look, "Dice", 40, 24);
                      zero->getProperties().set (name, 0);
                      negative->getProperties().set (name, -7.5);
                      EXPECT_TRUE (sameDrawing (drawEverything (*look, *negative), drawEverything (*look, *zero))) << name.toString();
                  }
          } },
        { "huge numbers are held: a text size at 1000 points, an icon scale at 100, a fade at 1",
          [] (ButtonLooks& looks, LabelLooks&) {
              for (auto& e : looks.all())
                  for (const auto& name : { qx::props::cnr, qx::props::rdf, qx::props::scale, qx::props::fnth, qx::props::fade })
                  {
                      auto b = button (e);
                      // 3.0e38 still fits a float, whose limit is about 3.4e38, but doubling it
                      // would overflow to infinity. The value therefore passes a plain finite test
                      // and has to be limited before it enters the geometry.
                      b->getProperties().set (name, 3.0e38);
                      const auto ops = drawEverything (*e.look, *b);
                      EXPECT_TRUE (allFinite (ops)) << e.name << " " << name.toString();
                      for (auto& glyph : qxtest::glyphsOf (ops))
                          EXPECT_LE (glyph.points, 1000.0f);
                  }
              auto svg = qxtest::makeButton (looks.svg, {}, 20, 20);
              svg->getProperties().set (qx::props::svgname, "del");
              svg->getProperties().set (qx::props::scale, 1.0e9);
              const auto ops = qxtest::recordWhole (*svg);
              // The size is asserted first because the next line reads ops[0]. With the scale held
              // at 100, an icon in a 20 x 20 button can be at most 100 x 20 = 2000 wide.
              ASSERT_EQ (ops.size(), 1u);
              EXPECT_LE (ops[0].bounds.getWidth(), 100.0f * 20.0f);
          } },
        { "a scale of zero or below leaves no icon, on icon and svg buttons alike",
          [] (ButtonLooks& looks, LabelLooks&) {
              for (double scale : { 0.0, -1.0, -1.0e9 })
              {
                  auto icon = qxtest::makeButton (looks.icon, "Sat", 30, 20);
                  icon->getProperties().set (qx::props::scale, scale);
                  EXPECT_EQ (qxtest::recordWhole (*icon).size(), 1u) << scale; // the plate only
                  // The svg button has no plate in its normal state, so without an icon nothing at
                  // all is recorded, where the icon button above still records one operation.
                  auto svg = qxtest::makeButton (looks.svg, {}, 30, 20);
                  svg->getProperties().set (qx::props::svgname, "power");
                  svg->getProperties().set (qx::props::scale, scale);
                  EXPECT_TRUE (qxtest::recordWhole (*svg).empty()) << scale;
              }
          } },
        { "unknown keys, indices and colour texts draw the background or nothing",
          [] (ButtonLooks& looks, LabelLooks&) {
              // The four keys are bytes that are not valid UTF-8, a text of 20000 characters, a
              // number and an array, so both odd texts and values of another type reach the
              // lookup.
              for (const juce::var& key : { juce::var ("\xff\xfe"), juce::var (juce::String::repeatedString ("menu", 5000)), juce::var (7),
                                            juce::var (juce::Array<juce::var> { 1, 2 }) })
              {
                  // No icon: the menu button draws nothing, the svg button at most its hover frame.
                  auto menu = qxtest::makeButton (looks.menu, "menu", 30, 20);
                  menu->getProperties().set (qx::props::svgname, key);
                  EXPECT_TRUE (drawEverything (looks.menu, *menu).empty());
                  auto svg = qxtest::makeButton (looks.svg, "menu", 30, 20);
                  svg->getProperties().set (qx::props::svgname, key);
                  // Passes when nothing is drawn; whatever is drawn must have the hover frame's
                  // colour.
                  for (auto& op : drawEverything (looks.svg, *svg))
                      EXPECT_EQ (op.colour, juce::Colour (0xffaaaaaa));
                  auto pause = qxtest::makeButton (looks.pause, {}, 30, 20);
                  pause->getProperties().set (qx::props::svgname, key);
                  // Filters by the off text colour, which is the one an icon would have here
                  // because the button is not toggled. Fills in other colours are not looked at.
                  EXPECT_TRUE (qxtest::fillsOf (drawEverything (looks.pause, *pause), qxtest::buttonColours.textOff).empty());
              }
              // "4294967296" is 2 to the 32nd, which would become the valid index 0 if cut to 32
              // bits. "6" is the first index after the last diagram, 5, and "-1" the first before
              // diagram 0.
              for (const juce::var& idx : { juce::var ("4294967296"), juce::var (-2147483648.0), juce::var ("6"), juce::var ("-1"), juce::var (1000) })
              {
                  auto b = qxtest::makeButton (looks.path, {}, 101, 79);
                  b->getProperties().set (qx::props::idx, idx);
                  EXPECT_EQ (qxtest::recordWhole (*b).size(), 1u) << idx.toString(); // the highlight only
              }
              auto preset = qxtest::makeButton (looks.preset, "Menu", 44, 19);
              // The on colour matters only while the button is on, so the toggle has to be set
              // before the colour texts are tried.
              preset->setToggleState (true, juce::dontSendNotification);
              for (const char* colour : { "", "xyz", "0x", "#" })
              {
                  preset->getProperties().set (qx::props::svgoncolor, colour);
                  // Exactly one fill in 0xff616263 shows that a text which is no colour leaves the
                  // look's default in use.
                  EXPECT_EQ (qxtest::fillsOf (qxtest::recordWhole (*preset), juce::Colour (0xff616263)).size(), 1u) << colour;
              }
          } },
        { "very long, multi-line and empty texts stay on one line inside the button or draw nothing",
          [] (ButtonLooks& looks, LabelLooks& labels) {
              // 12 characters repeated 1000 times, followed by both kinds of line break, test the
              // width limit and the single line in one text.
              const auto longText = juce::String::repeatedString ("Preset name ", 1000) + "\nsecond line\r\nthird";
              for (auto& e : looks.all())
                  for (const auto& text : { longText, juce::String() })
                  {
                      auto b = button (e, 60, 20);
                      b->setButtonText (text);
                      const auto ops = drawEverything (*e.look, *b);
                      EXPECT_TRUE (allFinite (ops)) << e.name;
                      const auto glyphs = qxtest::glyphsOf (ops);
                      // glyphs[0] is read only inside the loop, so an empty recording is accepted
                      // and never indexed.
                      for (auto& glyph : glyphs)
                      {
                          // A glyph's y is its baseline. The recording holds the text from several
                          // flag combinations, so the baseline must also stay put between hover
                          // and pressed. The x test below limits where a glyph starts, not where
                          // it ends.
                          EXPECT_FLOAT_EQ (glyph.bounds.getY(), glyphs[0].bounds.getY()) << e.name;
                          EXPECT_LT (glyph.bounds.getX(), 60.0f) << e.name;
                      }
                  }
              for (auto* look : labels.all())
              {
                  juce::Label label ("l", longText);
                  label.setLookAndFeel (look);
                  label.setBounds (0, 0, 200, 21);
                  const auto glyphs = qxtest::glyphsOf (qxtest::recordWhole (label));
                  for (auto& glyph : glyphs)
                  {
                      EXPECT_FLOAT_EQ (glyph.bounds.getY(), glyphs[0].bounds.getY());
                      EXPECT_LT (glyph.bounds.getX(), 200.0f);
                  }
                  label.setText ({}, juce::dontSendNotification);
                  // A label without text may still draw a background or frame; just its glyphs
                  // must be gone.
                  for (auto& op : qxtest::recordWhole (label))
                      EXPECT_NE (op.kind, qxtest::DrawOp::Kind::glyph);
              }
          } },
        { "zero and negative sizes draw nothing",
          [] (ButtonLooks& looks, LabelLooks& labels) {
              // JUCE takes a negative width or height as zero, so -5 x 24 ends up as 0 x 24.
              for (const auto& [w, h] : { std::pair<int, int> { 0, 0 }, { 0, 24 }, { 40, 0 }, { -5, 24 }, { -3, -3 } })
              {
                  SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
                  for (auto& e : looks.all())
                  {
                      auto b = button (e, w, h);
                      // Toggled on, so that the on drawing has to stay empty too. The direct calls
                      // in drawEverything bypass the framework, which means the looks themselves
                      // must draw nothing for an empty area.
                      b->setToggleState (true, juce::dontSendNotification);
                      EXPECT_TRUE (drawEverything (*e.look, *b).empty()) << e.name;
                  }
                  for (auto* look : labels.all())
                  {
                      juce::Label label ("l", "Text");
                      label.setLookAndFeel (look);
                      label.setBounds (0, 0, w, h);
                      EXPECT_TRUE (qxtest::recordWhole (label).empty());
                  }
              }
          } },
        { "huge buttons and labels draw finite geometry inside their bounds",
          [] (ButtonLooks& looks, LabelLooks& labels) {
              // 1 << 24 is 16777216, the end of the range in which a float holds each whole
              // number; beyond it whole numbers are skipped.
              constexpr int huge = 1 << 24;
              const juce::Rectangle<float> bounds (-1.0f, -1.0f, huge + 2.0f, huge + 2.0f);
              for (auto& e : looks.all())
              {
                  auto b = button (e, huge, huge);
                  b->setToggleState (true, juce::dontSendNotification);
                  const auto ops = drawEverything (*e.look, *b);
                  // Requires at least one fill, as the loop below would otherwise pass without
                  // testing anything.
                  EXPECT_FALSE (qxtest::fillsOnly (ops).empty()) << e.name;
                  for (auto& op : ops)
                  {
                      EXPECT_TRUE (op.finite) << e.name;
                      // Fills are held to the bounds, with one pixel to spare around the button;
                      // glyphs are tested for finite numbers alone.
                      if (op.kind == qxtest::DrawOp::Kind::fill)
                          EXPECT_TRUE (bounds.contains (op.bounds)) << e.name << ": " << op.bounds.toString();
                  }
              }
              for (auto* look : labels.all())
              {
                  juce::Label label ("l", "Text");
                  label.setLookAndFeel (look);
                  label.setBounds (0, 0, huge, huge);
                  // Labels are tested for finite numbers, not for their position.
                  for (auto& op : qxtest::recordWhole (label))
                      EXPECT_TRUE (op.finite);
              }
          } },
        { "tiny buttons keep their geometry inside the button",
          [] (ButtonLooks& looks, LabelLooks&) {
              for (int size : { 1, 2, 3 })
                  for (auto& e : looks.all())
                  {
                      auto b = button (e, size, size);
                      // At size 3 the allowed area runs from -1 to 4 on both axes, so insets taken
                      // off such a small side must not push a shape out on the far side.
                      for (auto& op : qxtest::fillsOnly (drawEverything (*e.look, *b)))
                      {
                          EXPECT_TRUE (op.finite);
                          EXPECT_TRUE (juce::Rectangle<float> (-1.0f, -1.0f, size + 2.0f, size + 2.0f).contains (op.bounds))
                              << e.name << " " << size << ": " << op.bounds.toString();
                      }
                  }
          } },
    };

    // Declared outside the loop so that one set of looks serves all rows; a drawing spoilt by an
    // earlier row's input would show up in a later one.
    ButtonLooks looks;
    LabelLooks labels;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.check (looks, labels);
    }
}
