/*
 * Feeds the looks input they should not get (odd texts, properties, values, positions and sizes)
 * and judges the drawing operations they record. One test walks a table of rows, and each row's
 * lambda builds its own widgets, spoils one kind of input, calls the look's drawing method
 * directly and checks the recorded list. The checks are finiteness, and in many rows also the
 * number of operations, their place inside the widget or a match with a reference drawing. The set
 * of looks is the only state the rows share. No look is installed on a widget, so a widget
 * supplies only data.
 */
#include <limits>

#include "ShapeLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();

// True for an empty list as well, so a row that expects something to be drawn has to check the
// number of operations too.
bool allFinite (const qxtest::DrawOps& ops)
{
    for (auto& op : ops)
        if (! op.finite)
            return false;
    return true;
}

/** Every operation lies within the component (strokes may reach half their width beyond it). */
bool within (const qxtest::DrawOps& ops, juce::Rectangle<float> bounds, float slack)
{
    // The slack widens the bounds on all four sides: with 1, a 60 x 24 label accepts operations
    // from -1 to 61 across and from -1 to 25 down. Like allFinite, this passes when nothing was
    // drawn.
    for (auto& op : ops)
        if (! bounds.expanded (slack).contains (op.bounds))
            return false;
    return true;
}

// One instance of each look under test, built once and handed to row after row. Anything a look
// keeps between calls would therefore carry over from one row to the next.
struct Looks
{
    QxCLAF_WaveButton wave;
    QxCLAF_TpWavBtn tpWave;
    QxCLAF_ShapeButton shape;
    QxCLAF_FilterModeButton filter;
    QxCLAF_GridButton grid;
    QxCLAF_PlyFxMenu plyMenu;
    QxCLAF_PlyFxButton plyButton;
    QxCLAF_StepShapeMenu stepMenu;
    QxCLAF_Label label;
    QxCLAF_McrLabel macroLabel;
    QxCLAF_VerticalLabel verticalLabel;
    QxCLAF_MSlider step;
    QxCLAF_VerSlider gain;
    QxCLAF_RangeSlider range;
};

struct Row
{
    const char* what;
    // Gets the looks by non-const reference because the drawing methods are not const. An ASSERT_
    // inside returns from this function only, so the later rows still run.
    std::function<void (Looks&)> check;
};

qxtest::DrawOps drawLabel (juce::LookAndFeel& look, juce::Label& label)
{
    return qxtest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
}

// The size comes from the slider, so its bounds must be set first. The two zeros after pos are the
// minimum and maximum positions: they carry nothing, so a look that shows two ends has to take
// them from the slider's own values.
qxtest::DrawOps drawSlider (juce::LookAndFeel& look, juce::Slider& slider, float pos)
{
    return qxtest::record ([&] (juce::Graphics& g) {
        look.drawLinearSlider (g, 0, 0, slider.getWidth(), slider.getHeight(), pos, 0, 0, slider.getSliderStyle(), slider);
    });
}
} // namespace

// Input that no panel should produce draws something defined (a shape of the family, the range
// minimum, nothing at all), finite and inside the widget, and never crashes.
TEST (ShapeLooksBadInput, EveryLookDrawsADefinedPicture)
{
    const Row rows[] = {
        { "combo item texts outside every family draw one shape of the nearest family",
          [] (Looks& looks) {
              juce::Label label;
              label.setBounds (0, 0, 60, 24);
              // The first two texts are the limits of a 32-bit int and the third lies beyond them.
              // The rest are negative, in exponent form, not numeric, empty, or digits with a
              // leading space and a trailing letter.
              for (const char* text : { "-2147483648", "2147483647", "99999999999999", "-5", "1e9", "abc", "", " 12x", "nan" })
              {
                  label.setText (text, juce::dontSendNotification);
                  const auto ops = drawLabel (looks.plyMenu, label);
                  // The exact count matters because allFinite and within would both accept a label
                  // that drew nothing.
                  EXPECT_EQ (ops.size(), 1u) << text;
                  EXPECT_TRUE (allFinite (ops)) << text;
                  EXPECT_TRUE (within (ops, { 0, 0, 60, 24 }, 1.0f)) << text;
              }
          } },
        { "\"wave\" and \"typ\" values outside every family",
          [] (Looks& looks) {
              juce::TextButton button;
              button.setBounds (0, 0, 59, 32);
              // Each valid family is crossed with each bad wave value, so a fallback that works
              // for one family only is noticed. 1.0e12 fits no 32-bit int.
              for (juce::var typ : { juce::var (0), juce::var (1), juce::var (2) })
                  for (juce::var wave : { juce::var (-5), juce::var (40), juce::var (1.0e12), juce::var ("abc"), juce::var (notANumber) })
                  {
                      button.getProperties().set (qx::props::typ, typ);
                      button.getProperties().set (qx::props::wave, wave);
                      const auto ops = qxtest::recordButton (looks.plyButton, button);
                      // Two operations are the plate and the shape on it, so a bad wave value must
                      // still end in a shape.
                      EXPECT_EQ (ops.size(), 2u) << typ.toString() << " " << wave.toString();
                      EXPECT_TRUE (allFinite (ops));
                      EXPECT_TRUE (within (ops, { 0, 0, 59, 32 }, 1.0f));
                  }
              // A family number outside 0..2 draws the plate alone; one that is no number is family 0.
              for (juce::var typ : { juce::var (3), juce::var (-1), juce::var ("2147483647"), juce::var ("-99999999999") })
              {
                  // The wave property still holds NaN, the last value set by the loops above. Only
                  // the family changes here, and the count drops from 2 to 1 because the shape is
                  // left out.
                  button.getProperties().set (qx::props::typ, typ);
                  EXPECT_EQ (qxtest::recordButton (looks.plyButton, button).size(), 1u) << typ.toString();
              }
              button.getProperties().set (qx::props::typ, "abc");
              EXPECT_EQ (qxtest::recordButton (looks.plyButton, button).size(), 2u);
          } },
        { "a shape area with no room draws no shape, never one at its design size",
          [] (Looks& looks) {
              juce::TextButton button;
              // 12 - 2 * 6 = 0, so the shape's area is empty while the plate still has its 40 x
              // 12. That leaves one operation.
              button.setBounds (0, 0, 40, 12); // a direction icon's inset of 6 leaves no height
              button.getProperties().set (qx::props::typ, 2);
              // The count is the telling check: a shape drawn at its design size would be finite
              // too.
              EXPECT_EQ (qxtest::recordButton (looks.plyButton, button).size(), 1u);
              button.setBounds (0, 0, 8, 40); // the wave button's halves are 4 - 8 wide
              // Empty rather than one operation, since this look draws no plate behind its halves.
              EXPECT_TRUE (qxtest::recordButton (looks.wave, button).empty());
              juce::ComboBox box;
              box.setBounds (0, 0, 1, 20);
              const auto ops = qxtest::record ([&] (juce::Graphics& g) { looks.plyMenu.drawComboBox (g, 1, 20, false, 0, 0, 0, 0, box); });
              EXPECT_TRUE (ops.empty());
          } },
        { "button texts that are no number or out of range",
          [] (Looks& looks) {
              juce::TextButton button;
              button.setBounds (0, 0, 40, 20);
              for (const char* text : { "-2147483648", "2147483647", "x", "", "----", "1.9" })
              {
                  button.setButtonText (text);
                  // The element type is spelled out because the addresses point to different
                  // classes, and a bare braced list of them has no common type to deduce.
                  for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &looks.tpWave, &looks.shape, &looks.filter })
                  {
                      // Highlighted and down are both set, so the bad texts also meet the code for
                      // those states. The count is left open, so drawing nothing is accepted.
                      const auto ops = qxtest::recordButton (*look, button, true, true);
                      EXPECT_TRUE (allFinite (ops)) << text;
                      EXPECT_TRUE (within (ops, { 0, 0, 40, 20 }, 1.0f)) << text;
                  }
              }
          } },
        { "step-slider values and positions that are not finite draw as the range minimum",
          [] (Looks& looks) {
              for (int bipolar : { 0, 1 })
              {
                  // A new slider for each pass, so the NaN set further down cannot reach the next
                  // pass's reference drawing.
                  juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
                  slider.setRange (0.0, 1.0);
                  slider.setBounds (0, 0, 20, 100);
                  slider.getProperties().set (qx::props::biflag, bipolar);
                  slider.setValue (0.0);
                  // The reference: a vertical slider has its minimum at the bottom, so value 0 in
                  // a slider 100 high goes with position 100.
                  const auto atMinimum = drawSlider (looks.step, slider, 100.0f);
                  // The value is spoilt as well as the position, so the look is not simply handed
                  // a good value to use in place of a bad position.
                  slider.setValue (notANumber);
                  for (float pos : { nanF, infF, -infF })
                  {
                      const auto ops = drawSlider (looks.step, slider, pos);
                      EXPECT_TRUE (allFinite (ops));
                      // The loop below indexes both lists with the same i, so different lengths
                      // must stop the row here.
                      ASSERT_EQ (ops.size(), atMinimum.size());
                      for (size_t i = 0; i < ops.size(); ++i)
                          EXPECT_EQ (ops[i].bounds, atMinimum[i].bounds);
                  }
              }
          } },
        { "step-slider properties that are not numbers, out of range or not finite",
          [] (Looks& looks) {
              juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
              slider.setRange (0.0, 1.0);
              slider.setValue (0.7);
              slider.setBounds (0, 0, 20, 100);
              // 9 is an ordinary finite number and stands for the plain out-of-range case, while
              // 1.0e30 and its negative are finite but far beyond any int.
              for (juce::var v : { juce::var ("abc"), juce::var (notANumber), juce::var (-1.0e30), juce::var (1.0e30), juce::var (9) })
              {
                  // All four properties get the same bad value together, so the look has no sound
                  // one among them to lean on.
                  for (auto* name : { &qx::props::gate, &qx::props::output, &qx::props::shape, &qx::props::biflag })
                      slider.getProperties().set (*name, v);
                  // The position agrees with the value: 0.7 of the range in a height of 100 is 100
                  // * (1 - 0.7) = 30 from the top. Only the properties are wrong.
                  const auto ops = drawSlider (looks.step, slider, 30.0f);
                  EXPECT_FALSE (ops.empty()) << v.toString();
                  EXPECT_TRUE (allFinite (ops)) << v.toString();
                  EXPECT_TRUE (within (ops, { 0, 0, 20, 100 }, 0.5f)) << v.toString();
                  // And the rasteriser takes it too.
                  qxtest::paintImage (20, 100, juce::Colours::black, [&] (juce::Graphics& g) {
                      looks.step.drawLinearSlider (g, 0, 0, 20, 100, 30.0f, 0, 0, slider.getSliderStyle(), slider);
                  });
              }
          } },
        { "gain-slider positions that are not finite stand at the track's start",
          [] (Looks& looks) {
              juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
              slider.setBounds (0, 0, 20, 150);
              // Position 150 is the bottom edge of the 150 high slider. The value is never
              // touched, so the drawings below can differ only through the position.
              const auto atStart = drawSlider (looks.gain, slider, 150.0f);
              for (float pos : { nanF, infF, -infF })
              {
                  const auto ops = drawSlider (looks.gain, slider, pos);
                  EXPECT_TRUE (allFinite (ops));
                  ASSERT_EQ (ops.size(), atStart.size());
                  // Only the last operation is compared, and exactly. A change in the look's
                  // drawing order changes what this line tests.
                  EXPECT_EQ (ops.back().bounds, atStart.back().bounds);
              }
          } },
        { "range values that are not finite, outside 0..15 or reversed",
          [] (Looks& looks) {
              juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
              slider.setBounds (0, 0, 224, 20);
              // Wider than 0..15 on purpose: a slider limits its values to its range, so with
              // 0..15 the pair -50 and 80 would be cut before the look saw it.
              slider.setRange (-100.0, 100.0);
              // In order: both ends NaN, both outside 0..15, reversed, a range of no length at the
              // upper end, and one good end with one NaN.
              const std::pair<double, double> values[] = { { notANumber, notANumber }, { -50.0, 80.0 }, { 9.0, 3.0 }, { 15.0, 15.0 }, { 0.0, notANumber } };
              for (auto [low, high] : values)
              {
                  slider.setMinAndMaxValues (low, high, juce::dontSendNotification);
                  const auto ops = drawSlider (looks.range, slider, 0.0f);
                  EXPECT_GE (ops.size(), 5u);
                  EXPECT_TRUE (allFinite (ops));
                  // No slack here: even with both ends at 15, nothing may pass the right edge at
                  // 224.
                  EXPECT_TRUE (within (ops, { 0, 0, 224, 20 }, 0.0f)) << low << " " << high;
              }
              // A slider of one value (not a range) draws both ends at it.
              juce::Slider single (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
              single.setBounds (0, 0, 224, 20);
              single.setRange (0.0, 15.0);
              single.setValue (5.0);
              EXPECT_TRUE (allFinite (drawSlider (looks.range, single, 0.0f)));
          } },
        { "label font sizes that are huge, negative, not finite or no number",
          [] (Looks& looks) {
              juce::Component parent;
              juce::Label label ({}, "Name");
              parent.setSize (40, 120);
              parent.addAndMakeVisible (label);
              label.setBounds (0, 0, 40, 120);
              label.setColour (juce::Label::textColourId, juce::Colours::white);
              for (juce::var size : { juce::var (1.0e30), juce::var (1.0e6), juce::var (-14.0), juce::var (0), juce::var (notANumber), juce::var ("abc") })
              {
                  SCOPED_TRACE (size.toString());
                  // The same size goes under both names, so a look meets the bad value whichever
                  // of the two it reads.
                  label.getProperties().set (qx::props::fnth, size);
                  label.getProperties().set (qx::props::fontsize, size);
                  for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &looks.label, &looks.macroLabel, &looks.verticalLabel })
                  {
                      EXPECT_TRUE (allFinite (drawLabel (*look, label)));
                      // The image is dropped. What counts is that rasterising text at such a size
                      // returns at all.
                      qxtest::paintImage (40, 120, juce::Colours::black, [&] (juce::Graphics& g) { look->drawLabel (g, label); });
                  }
              }
          } },
        { "zero sizes draw nothing that is not finite",
          [] (Looks& looks) {
              // No area at all, no width, no height, and the smallest size that is not empty,
              // which any fixed inset turns negative.
              for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (0, 20), juce::Point<int> (20, 0), juce::Point<int> (1, 1) })
              {
                  SCOPED_TRACE (size.toString());
                  // The text is a plain number, so the size is the only thing wrong with this
                  // button.
                  juce::TextButton button ("3");
                  button.setSize (size.x, size.y);
                  button.setToggleState (true, juce::dontSendNotification);
                  for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &looks.wave, &looks.tpWave, &looks.shape,
                                                                                             &looks.filter, &looks.grid, &looks.plyButton })
                      EXPECT_TRUE (allFinite (qxtest::recordButton (*look, button, true, true)));

                  juce::ComboBox box;
                  // The id is 1 because a ComboBox takes 0 to mean that nothing is selected. With
                  // an item selected, the looks have a text to draw from.
                  box.addItem ("down", 1);
                  box.setSelectedId (1, juce::dontSendNotification);
                  box.setSize (size.x, size.y);
                  for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &looks.plyMenu, &looks.stepMenu })
                      EXPECT_TRUE (allFinite (qxtest::record ([&] (juce::Graphics& g) {
                          look->drawComboBox (g, size.x, size.y, false, 0, 0, 0, 0, box);
                      })));

                  juce::Label label ({}, "Name");
                  label.setSize (size.x, size.y);
                  // The combo look is in this list too because it draws its item text through
                  // drawLabel, as the first row uses it.
                  for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &looks.label, &looks.macroLabel, &looks.verticalLabel,
                                                                                             &looks.plyMenu })
                      EXPECT_TRUE (allFinite (drawLabel (*look, label)));

                  // Each look is paired with the slider style it gets in its own row above, since
                  // drawSlider passes the slider's style on to the look.
                  const std::pair<juce::LookAndFeel*, juce::Slider::SliderStyle> sliders[] = {
                      { &looks.step, juce::Slider::LinearBarVertical },
                      { &looks.gain, juce::Slider::LinearVertical },
                      { &looks.range, juce::Slider::TwoValueHorizontal },
                  };
                  for (auto [look, style] : sliders)
                  {
                      juce::Slider slider (style, juce::Slider::NoTextBox);
                      slider.setRange (0.0, 15.0, 1.0);
                      slider.setSize (size.x, size.y);
                      // Position 0 in a slider of length 0 is the hard case: a plain division of
                      // one by the other would be 0 / 0, which is NaN.
                      EXPECT_TRUE (allFinite (drawSlider (*look, slider, 0.0f)));
                  }
              }
          } },
    };

    Looks looks;
    for (const auto& row : rows)
    {
        // Adds the row's description to any failure message, since the checks inside the lambdas
        // do not name their row.
        SCOPED_TRACE (row.what);
        row.check (looks);
    }
}
