/*
 * Checks the placement, colours and fonts that the base look gives to standard JUCE widgets. Most
 * tests call a look method directly with hand-picked arguments; the component passed along
 * supplies only state such as colours, font or whether it is enabled. The results are read from
 * component bounds, from recorded draw operations or from painted pixels. Each test has its own
 * look and widgets, so none depends on another having run.
 */
#include "LookTestSupport.h"

#include "gui/lookandfeel/LookAndFeel_V4_DocumentWindowButton.h"
#include "gui/lookandfeel/QxCLAF_Base.h"

using qxtest::coloursNear;
using qxtest::over;

TEST (QxCLAF_Base, TitleBarButtonsArePlacedFromTheirSide)
{
    QxCLAF_Base look;
    // Not added to the desktop; it serves only as the window argument of the call.
    juce::DocumentWindow window ("Notepad", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    juce::TextButton minimise, maximise, close;

    struct Row
    {
        const char* what;
        bool onLeft;
        // The button height is barH less barY: a bar of 20 starting at 4 gives 16, and a width of
        // int (19.2) = 19.
        int barY, barH;
        bool withMaximise;
        // The x positions are absolute: with the bar ending at 10 + 300 = 310, a close button 24
        // wide starts at 286. A maximiseX of -1 marks a row without that button and is not
        // compared.
        int closeX, maximiseX, minimiseX, width, height;
    };
    // Title bar from x 10, 300 wide. W = int (1.2 H); on the right the buttons step leftwards
    // from the right end: close, maximise, minimise; on the left: close, minimise, maximise.
    const Row rows[] = {
        { "right", false, 0, 20, true, 286, 262, 238, 24, 20 },
        { "left", true, 0, 20, true, 10, 58, 34, 24, 20 },
        { "right, no maximise", false, 0, 20, false, 286, -1, 262, 24, 20 },
        { "left, no maximise", true, 0, 20, false, 10, -1, 34, 24, 20 },
        { "odd height", false, 0, 23, true, 283, 256, 229, 27, 23 },
        { "bar below the top", false, 4, 20, true, 291, 272, 253, 19, 16 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Resets the bounds so that a position left over from the previous row cannot pass, and so
        // that an untouched maximise button can be recognised.
        for (auto* b : { &minimise, &maximise, &close })
            b->setBounds (-1, -1, 1, 1);
        look.positionDocumentWindowButtons (window, 10, row.barY, 300, row.barH, &minimise, row.withMaximise ? &maximise : nullptr, &close,
                                            row.onLeft);
        EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (row.closeX, row.barY, row.width, row.height));
        EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (row.minimiseX, row.barY, row.width, row.height));
        if (row.withMaximise)
            EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (row.maximiseX, row.barY, row.width, row.height));
        else
            EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (-1, -1, 1, 1));
    }
}

TEST (QxCLAF_Base, TitleBarButtonsHaveTheirNamesColoursAndBackground)
{
    QxCLAF_Base look;
    struct Row
    {
        int type;
        const char* name;
        juce::uint32 colour;
    };
    for (const Row& row : { Row { juce::DocumentWindow::minimiseButton, "minimise", 0xffaa8811 },
                            Row { juce::DocumentWindow::maximiseButton, "maximise", 0xff0a830a },
                            Row { juce::DocumentWindow::closeButton, "close", 0xfff45551 } })
    {
        // The look returns a raw pointer that the caller owns.
        std::unique_ptr<juce::Button> button (look.createDocumentWindowButton (row.type));
        auto* windowButton = dynamic_cast<LookAndFeel_V4_DocumentWindowButton*> (button.get());
        // Stops the test before the cast pointer is used below.
        ASSERT_NE (windowButton, nullptr) << row.name;
        EXPECT_EQ (button->getName(), row.name);
        EXPECT_EQ (windowButton->getShapeColour().getARGB(), row.colour);
        EXPECT_FALSE (windowButton->getNormalShape().isEmpty());
    }
    // The button types are bit flags: 3 is minimise and maximise together, and 8 is none of the
    // three. Neither names a single button, so nothing is created.
    EXPECT_EQ (look.createDocumentWindowButton (3), nullptr);
    EXPECT_EQ (look.createDocumentWindowButton (8), nullptr);

    // The minimise bar crosses the button's centre: its colour, faded when disabled; the corner
    // shows the background, grey outside a window.
    std::unique_ptr<juce::Button> minimise (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    minimise->setBounds (0, 0, 24, 20);
    // Captures by reference, because the same button is painted again after it has been disabled
    // and after it has moved into a window.
    const auto paint = [&minimise] {
        return qxtest::paintImage (24, 20, juce::Colours::black, [&] (juce::Graphics& g) { minimise->paintEntireComponent (g, false); });
    };
    auto image = paint();
    EXPECT_EQ (image.getPixelAt (12, 10), juce::Colour (0xffaa8811));
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff808080));
    minimise->setEnabled (false);
    image = paint();
    // Disabled, the shape has an alpha of 0x99, or 0.6: red goes from the grey's 128 towards 170
    // and lands near 153. The tolerance of 1 covers rounding in the blend.
    EXPECT_TRUE (coloursNear (image.getPixelAt (12, 10), over (juce::Colour (0xff808080), juce::Colour (0x99aa8811)), 1));

    // Inside a window whose look is a LookAndFeel_V4: that scheme's widget background.
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    window.setLookAndFeel (&look);
    window.setBounds (0, 0, 200, 100);
    juce::Component content;
    window.setContentNonOwned (&content, false);
    // The button has to sit below the window in the component tree for its background to come from
    // the window's look instead of the grey used before.
    content.addAndMakeVisible (*minimise);
    minimise->setBounds (0, 0, 24, 20);
    image = paint();
    EXPECT_EQ (image.getPixelAt (1, 1), look.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground));
    // The window owns neither the content nor the button, and content is destroyed before window,
    // so the links are undone first.
    content.removeChildComponent (minimise.get());
    window.clearContentComponent();
    window.setLookAndFeel (nullptr);
}

TEST (QxCLAF_Base, LinearSliderThumbStaysWithinSevenPercentOfItsEnds)
{
    QxCLAF_Base look;
    juce::Slider slider;
    slider.setBounds (0, 0, 200, 20);
    const juce::Colour thumbFill (0xffd0d0d0), valueLine (0xff707070), track (0xff090909);

    struct Row
    {
        float position, expectedX;
    };
    // The margin is 0.07 x 200 = 14, so the thumb's centre stays within 14 and 186. Positions
    // beyond are clamped, not scaled: 5 becomes 14, while 100 stays at 100.
    for (const Row& row : { Row { 0.0f, 14.0f }, Row { 100.0f, 100.0f }, Row { 200.0f, 186.0f }, Row { 5.0f, 14.0f } })
    {
        const auto ops = qxtest::record ([&] (juce::Graphics& g) {
            look.drawLinearSlider (g, 0, 0, 200, 20, row.position, 0, 0, juce::Slider::LinearHorizontal, slider);
        });
        const auto thumb = qxtest::fillsOf (ops, thumbFill);
        ASSERT_EQ (thumb.size(), 1u);
        EXPECT_NEAR (thumb[0].bounds.getCentreX(), row.expectedX, 0.01f);
        // The thumb's size follows the slider's height: 0.47 x 20 = 9.4.
        EXPECT_NEAR (thumb[0].bounds.getWidth(), 0.47f * 20.0f, 0.01f);
        EXPECT_EQ (qxtest::fillsOf (ops, track).size(), 1u);
        // The value line is drawn even with the slider at its lowest position.
        EXPECT_EQ (qxtest::fillsOf (ops, valueLine).size(), 1u);
    }

    // Disabled: the track only.
    slider.setEnabled (false);
    const auto ops = qxtest::record ([&] (juce::Graphics& g) {
        look.drawLinearSlider (g, 0, 0, 200, 20, 100.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    });
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, track);
}

TEST (QxCLAF_Base, LabelsDrawTheirOwnFontAndDimWhenDisabled)
{
    QxCLAF_Base look;
    juce::Component parent;
    juce::Label label;
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 120, 24);
    label.setText ("Mix", juce::dontSendNotification);
    // Half-transparent on purpose: the alpha of the text colour is replaced by the row's alpha, so
    // 0x80 must not show up in the result.
    label.setColour (juce::Label::textColourId, juce::Colour (0x80a0b0c0));

    struct Row
    {
        juce::Font font;
        qx::FontWeight weight;
        float points;
        // Set on the parent, not on the label: a JUCE component counts as disabled when one of its
        // parents is.
        bool parentEnabled;
        juce::uint8 alpha;
    };
    const auto boldFactor = qx::typeface (qx::FontWeight::bold)->getHeightToPointsFactor();
    // A font named "Bold" selects the bold typeface although its style is plain, and a font
    // without a name falls back to medium. Heights given to juce::Font are converted to points by
    // the typeface's factor, while qx::font takes points directly. Disabled, the alpha is 0.38 x
    // 255 = 96.9, rounded to 97.
    const Row rows[] = {
        { juce::Font ("Bold", 20.0f, juce::Font::plain), qx::FontWeight::bold, 20.0f * boldFactor, true, 0xff },
        { qx::font (qx::FontWeight::semiBold, 13.0f), qx::FontWeight::semiBold, 13.0f, true, 0xff },
        { juce::Font (15.0f), qx::FontWeight::medium, 15.0f * qx::typeface (qx::FontWeight::medium)->getHeightToPointsFactor(), false,
          (juce::uint8) juce::roundToInt (0.38f * 255.0f) },
    };
    for (const auto& row : rows)
    {
        label.setFont (row.font);
        parent.setEnabled (row.parentEnabled);
        const auto glyphs = qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); }));
        ASSERT_EQ (glyphs.size(), 3u);
        for (auto& glyph : glyphs)
        {
            EXPECT_EQ (glyph.typeface, qx::typeface (row.weight).get());
            EXPECT_NEAR (glyph.points, row.points, 0.01f);
            // The literal carries no alpha of its own; withAlpha supplies it.
            EXPECT_EQ (glyph.colour, juce::Colour (0xa0b0c0).withAlpha (row.alpha));
        }
    }
}

TEST (QxCLAF_Base, ScrollBarThumbIsInsetByOneAndBrightensUnderThePointer)
{
    QxCLAF_Base look;
    juce::ScrollBar bar (true);
    const juce::Colour thumb (0xff505050);
    bar.setColour (juce::ScrollBar::thumbColourId, thumb);

    struct Row
    {
        bool vertical, mouseOver;
        juce::Rectangle<float> expected;
    };
    // Along the bar the thumb's start and size count, across it the bar's own bounds, each less
    // one pixel per side: vertically y = 20 + 1 and height 40 - 2, with x = 2 + 1 and width 10 -
    // 2; horizontally the axes swap.
    for (const Row& row : { Row { true, false, { 3, 21, 8, 38 } }, Row { true, true, { 3, 21, 8, 38 } },
                            Row { false, false, { 21, 6, 38, 10 } } })
    {
        const auto ops = qxtest::record ([&] (juce::Graphics& g) {
            look.drawScrollbar (g, bar, 2, 5, 10, 12, row.vertical, 20, 40, row.mouseOver, false);
        });
        ASSERT_EQ (ops.size(), 1u); // the thumb only, no track
        EXPECT_EQ (ops[0].bounds, row.expected);
        EXPECT_EQ (ops[0].colour, row.mouseOver ? thumb.brighter (0.4f) : thumb);
    }
    // A thumb of two pixels or less has nothing left to draw.
    EXPECT_TRUE (qxtest::record ([&] (juce::Graphics& g) { look.drawScrollbar (g, bar, 0, 0, 10, 100, true, 5, 2, false, false); }).empty());
}

TEST (QxCLAF_Base, ComboBoxTextLetsClicksThroughAndMenusOpenInTheirNamedParent)
{
    QxCLAF_Base look;
    juce::ComboBox box;
    std::unique_ptr<juce::Label> label (look.createComboBoxTextBox (box));
    ASSERT_NE (label, nullptr);
    // Both start as true, so the checks pass only if the label really reports false.
    bool self = true, children = true;
    label->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_TRUE (label->getText().isEmpty());

    // Stands in for a plug-in editor: a menu gets a parent component only when its options name
    // one, otherwise null.
    juce::Component editor;
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&editor)), &editor);
}
