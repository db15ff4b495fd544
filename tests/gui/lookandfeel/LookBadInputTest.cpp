/*
 * Feeds the looks values outside their valid ranges and compares the recorded drawing with that of
 * good input or with fixed numbers. A row of the table pairs a description with a lambda, and the
 * loop at the end runs the lambdas in turn on one shared Looks object. Lambdas that need a slider
 * make their own, so properties set in one row do not reach the next. Recordings keep geometry as
 * floats, which lets a NaN show in the result.
 */
#include <limits>

#include "LookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_ZELMAR.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();

// True for an empty list too, so a caller that needs something drawn must check that separately.
bool allFinite (const qxtest::DrawOps& ops)
{
    for (auto& op : ops)
        if (! op.finite)
            return false;
    return true;
}

// Compares in paint order; the font height in points takes no part. A NaN in the bounds is unequal
// even to itself, so a drawing with NaN geometry does not match a repeat of itself.
bool sameDrawing (const qxtest::DrawOps& a, const qxtest::DrawOps& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].colour != b[i].colour || a[i].bounds != b[i].bounds || a[i].typeface != b[i].typeface)
            return false;
    return true;
}

// Records one drawing at position p over a sweep of 1.5 pi. The look gets w and h from here, not
// from the slider's bounds, so callers keep the two equal.
qxtest::DrawOps knob (juce::LookAndFeel& look, juce::Slider& slider, float p, int w = 60, int h = 80)
{
    return qxtest::record ([&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, w, h, p, 1.25f * pi, 2.75f * pi, slider); });
}

// Built once and shared by the rows, so a look that kept something from a bad drawing would carry
// it into later comparisons.
struct Looks
{
    QxCLAF_Base base;
    QxCLAF_FlatKnob flat;
    QxCLAF_Knob knob;
    QxCLAF_Knob2_flat macro;
    QxCLAF_ModKnob mod;
    QxCLAF_Numbox numbox;
    QxCLAF_Numbox2 numbox2;
    QxCLAF_Numbox3 numbox3;
    QxCLAF_PopupMenu popup;

    std::vector<juce::LookAndFeel*> rotaries() { return { &flat, &knob, &macro, &mod, &numbox, &numbox2, &numbox3 }; }
};

struct BadInputRow
{
    const char* what;
    std::function<void (Looks&)> check;
};

// Painting a fresh slider of the given size, named and with properties as a panel would set them.
std::unique_ptr<juce::Slider> makeSlider (int w, int h)
{
    auto slider = std::make_unique<juce::Slider> ("Mix");
    slider->setRange (0.0, 1.0);
    slider->setBounds (0, 0, w, h);
    // Present on both sliders of a comparison, so it cannot be the cause of a difference.
    slider->getProperties().set (qx::props::modsrc, "10100");
    return slider;
}
} // namespace

// Values, positions, properties and sizes that no panel should produce draw as the defaults and
// the range minimum, never as NaN geometry.
TEST (LookBadInput, EveryLookFallsBackToDefaultsAndTheRangeMinimum)
{
    const BadInputRow rows[] = {
        { "a knob position that is not finite draws as the minimum",
          [] (Looks& looks) {
              // These four draw from the position argument, so the bad value goes in there. The
              // number boxes read the slider's value and have their own row.
              for (auto* look : { static_cast<juce::LookAndFeel*> (&looks.flat), static_cast<juce::LookAndFeel*> (&looks.knob),
                                  static_cast<juce::LookAndFeel*> (&looks.macro), static_cast<juce::LookAndFeel*> (&looks.mod) })
                  for (float p : { nanF, infF, -infF })
                  {
                      auto slider = makeSlider (60, 80);
                      const auto ops = knob (*look, *slider, p);
                      // The two checks below would also accept a look that draws nothing in either
                      // case.
                      EXPECT_FALSE (ops.empty());
                      EXPECT_TRUE (allFinite (ops));
                      // Positive infinity belongs at the minimum as well. A plain clamp to 0..1
                      // would send it to 1, as the next row expects for a finite 1.7, and fail
                      // here.
                      EXPECT_TRUE (sameDrawing (ops, knob (*look, *slider, 0.0f)));
                  }
          } },
        { "a knob position outside 0..1 is held to the range",
          [] (Looks& looks) {
              for (auto* look : { static_cast<juce::LookAndFeel*> (&looks.flat), static_cast<juce::LookAndFeel*> (&looks.knob),
                                  static_cast<juce::LookAndFeel*> (&looks.macro), static_cast<juce::LookAndFeel*> (&looks.mod) })
              {
                  auto slider = makeSlider (60, 80);
                  EXPECT_TRUE (sameDrawing (knob (*look, *slider, 1.7f), knob (*look, *slider, 1.0f)));
                  EXPECT_TRUE (sameDrawing (knob (*look, *slider, -0.4f), knob (*look, *slider, 0.0f)));
              }
          } },
        { "a number-box value that is not a number draws as the minimum, text included",
          [] (Looks& looks) {
              for (auto* look : { static_cast<juce::LookAndFeel*> (&looks.numbox), static_cast<juce::LookAndFeel*> (&looks.numbox2),
                                  static_cast<juce::LookAndFeel*> (&looks.numbox3) })
              {
                  auto slider = makeSlider (100, 20);
                  slider->getProperties().set (qx::props::preval, "R");
                  slider->setValue (0.0);
                  const auto atMinimum = knob (*look, *slider, 0.0f, 100, 20);
                  slider->setValue (std::numeric_limits<double>::quiet_NaN());
                  // Proves that the slider kept the NaN; had it been corrected on the way in, the
                  // comparison below would pass without testing the look. A failure leaves this
                  // lambda, and later rows still run.
                  ASSERT_TRUE (std::isnan (slider->getValue()));
                  const auto ops = knob (*look, *slider, 0.0f, 100, 20);
                  EXPECT_TRUE (allFinite (ops));
                  EXPECT_TRUE (sameDrawing (ops, atMinimum));
              }
          } },
        { "a linear-slider position that is not finite draws at the minimum, one off the track is held to it",
          [] (Looks& looks) {
              auto slider = makeSlider (200, 20);
              // Finds the thumb by its colour and returns its centre x, or -1, which matches no
              // expected position, unless there is exactly one such fill.
              const auto thumbAt = [&] (float pos) {
                  const auto thumb = qxtest::fillsOf (qxtest::record ([&] (juce::Graphics& g) {
                      looks.base.drawLinearSlider (g, 0, 0, 200, 20, pos, 0, 0, juce::Slider::LinearHorizontal, *slider);
                  }), juce::Colour (0xffd0d0d0));
                  return thumb.size() == 1 ? thumb[0].bounds.getCentreX() : -1.0f;
              };
              // The thumb centre runs from 14 to 200 - 14 = 186. Positions that are not finite go
              // to 14, even positive infinity, while the huge but finite 1.0e9 is held to 186.
              EXPECT_FLOAT_EQ (thumbAt (nanF), 14.0f);
              EXPECT_FLOAT_EQ (thumbAt (-infF), 14.0f);
              EXPECT_FLOAT_EQ (thumbAt (infF), 14.0f);
              EXPECT_FLOAT_EQ (thumbAt (1.0e9f), 186.0f);
          } },
        { "property texts that parse to nothing give the defaults",
          [] (Looks& looks) {
              auto slider = makeSlider (2 + 20 * 8, 12);
              slider->getProperties().set (qx::props::numlines, "lots");
              // JUCE turns the text "yes" into true when asked for a bool but into 0 when asked
              // for an integer. The unipolar result below needs the numeric reading.
              slider->getProperties().set (qx::props::bi, "yes");
              slider->setValue (0.5);
              // 20 cells, unipolar: cells 0 to 10 lit.
              const auto ops = knob (looks.numbox3, *slider, 0.0f, 2 + 20 * 8, 12);
              // Cell i lights while i / 20 is at most 0.5: cell 10 gives exactly 0.5 and is lit,
              // cell 11 gives 0.55 and is not. A bipolar box at 0.5 lights nothing, so 11 also
              // rules that mode out.
              EXPECT_EQ (qxtest::fillsOf (ops, juce::Colour (0xffeeeeee)).size(), 11u);
              EXPECT_EQ (qxtest::fillsOf (ops, juce::Colour (0xff404040)).size(), 9u);

              auto box = makeSlider (100, 20);
              box->getProperties().set (qx::props::fnth, "big");
              for (auto& glyph : qxtest::glyphsOf (knob (looks.numbox, *box, 0.0f, 100, 20)))
                  EXPECT_NEAR (glyph.points, 11.0f, 0.01f);

              auto flat = makeSlider (60, 80);
              flat->getProperties().set (qx::props::fade, "bright");
              flat->getProperties().set (qx::props::center, "on");
              auto plain = makeSlider (60, 80);
              EXPECT_TRUE (sameDrawing (knob (looks.flat, *flat, 0.7f), knob (looks.flat, *plain, 0.7f)));

              auto mod = makeSlider (40, 40);
              mod->getProperties().set (qx::props::indicator, "blink");
              mod->getProperties().set (qx::props::polindex, "?");
              auto modPlain = makeSlider (40, 40);
              EXPECT_TRUE (sameDrawing (knob (looks.mod, *mod, 0.7f, 40, 40), knob (looks.mod, *modPlain, 0.7f, 40, 40)));
          } },
        { "a cell count far beyond the pixels is bounded",
          [] (Looks& looks) {
              auto slider = makeSlider (100, 12);
              // This still fits a 32-bit int, so the text parses and the look itself has to limit
              // the count. The total equals maxCells because a cell is one fill and nothing else
              // is drawn.
              slider->getProperties().set (qx::props::numlines, "2000000000");
              const auto ops = knob (looks.numbox3, *slider, 0.0f, 100, 12);
              EXPECT_EQ ((int) ops.size(), QxCLAF_Numbox3::maxCells);
              // A negative count is a number, not a missing value: it draws nothing, where
              // unreadable text gives the default 20 cells.
              slider->getProperties().set (qx::props::numlines, -5);
              EXPECT_TRUE (knob (looks.numbox3, *slider, 0.0f, 100, 12).empty());
          } },
        { "zero and negative sizes draw nothing",
          [] (Looks& looks) {
              for (int size : { 0, -5 })
              {
                  SCOPED_TRACE (size);
                  for (auto* look : looks.rotaries())
                  {
                      // JUCE components turn a negative size into 0, so the -5 reaches the look
                      // through the arguments of knob, not through the slider's bounds.
                      auto slider = makeSlider (size, size);
                      EXPECT_TRUE (knob (*look, *slider, 0.5f, size, size).empty());
                  }
                  auto slider = makeSlider (size, size);
                  const juce::Rectangle<int> area (0, 0, size, size);
                  EXPECT_TRUE (qxtest::record ([&] (juce::Graphics& g) {
                      looks.base.drawLinearSlider (g, 0, 0, size, size, 0.0f, 0, 0, juce::Slider::LinearHorizontal, *slider);
                      looks.base.drawPopupMenuItem (g, area, false, true, true, true, true, "Item", {}, nullptr, nullptr);
                      looks.base.drawPopupMenuItem (g, area, true, true, false, false, false, {}, {}, nullptr, nullptr);
                      looks.popup.drawPopupMenuItem (g, area, false, true, true, true, true, "Item", "Ctrl+S", nullptr, nullptr);
                      looks.popup.drawPopupMenuBackground (g, size, size);
                      QxCLAF_Base::drawTxt (g, "Text", "Regular", area.toFloat(), 12.0f, juce::Colours::white, juce::Justification::centred, 1.0f);
                  }).empty());

                  juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
                  juce::TextButton close;
                  // The title bar is 100 wide but has the bad height. The minimise and maximise
                  // buttons are null, which the look has to accept.
                  looks.base.positionDocumentWindowButtons (window, 0, 0, 100, size, nullptr, nullptr, &close, false);
                  EXPECT_EQ (close.getWidth(), 0);
                  EXPECT_EQ (close.getHeight(), 0);
              }
          } },
        { "text sizes and scales that are not usable draw nothing or fall back",
          [] (Looks&) {
              const juce::Rectangle<float> area (0, 0, 100, 20);
              // An unusable font size suppresses the text, whereas an unusable scale, further
              // down, must still give all four glyphs.
              for (float size : { 0.0f, -3.0f, nanF, infF })
                  EXPECT_TRUE (qxtest::record ([&] (juce::Graphics& g) {
                      QxCLAF_Base::drawTxt (g, "Text", "Regular", area, size, juce::Colours::white, juce::Justification::centred, 1.0f);
                  }).empty());
              EXPECT_TRUE (qxtest::record ([&] (juce::Graphics& g) {
                  QxCLAF_Base::drawTxt (g, "Text", "Regular", { nanF, 0, 100, 20 }, 12.0f, juce::Colours::white, juce::Justification::centred, 1.0f);
              }).empty());
              for (float scale : { 0.0f, -1.0f, nanF, 7.0f })
              {
                  const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
                      QxCLAF_Base::drawTxt (g, "Text", "Regular", area, 12.0f, juce::Colours::white, juce::Justification::centred, scale);
                  }));
                  EXPECT_EQ (glyphs.size(), 4u);
                  EXPECT_TRUE (allFinite (glyphs));
              }
          } },
        { "an empty or unknown typeface name draws in Medium",
          [] (Looks&) {
              // Near misses in case or spacing must end in Medium like the unrelated names.
              // Typefaces are compared by pointer, so qx::typeface has to return the same object
              // for a weight on repeated calls.
              for (const char* name : { "", "Helvetica Neue", "<Sans-Serif>", "medium", "Numb " })
                  for (auto& glyph : qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) {
                           QxCLAF_Base::drawTxt (g, "Abc", name, { 0, 0, 100, 20 }, 12.0f, juce::Colours::white, juce::Justification::centred, 1.0f);
                       })))
                      EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::medium).get()) << name;
          } },
    };

    Looks looks;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.check (looks);
    }
}
