/*
 * Checks what the icon-style button looks draw for each key, state and property. A test makes a
 * button with one look, sets its text, properties or state, then either records the drawing
 * operations, to check their order, colours and bounds, or paints an image and checks pixels.
 * Expected icon positions come from fitting the icon's own bounds into a target rectangle worked
 * out in the test. Each drawing helper paints the button afresh, so a test can change state and
 * look again. The operation order matters throughout: background first, then icon, with hover
 * frames on top.
 */
#include <set>
#include <string>

#include "ButtonLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_ArrowButton.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/lookandfeel/QxCLAF_MenuButton2.h"
#include "gui/lookandfeel/QxCLAF_PauseButton.h"
#include "gui/lookandfeel/QxCLAF_SvgButton.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::buttonColours;
using qxtest::coloursNear;
using qxtest::fittedBox;
using qxtest::rectsNear;
using qxtest::Turn;

namespace
{
// The backdrop for the expected images. It has to match what paintWhole shows where a look draws
// nothing, since the looks without a plate are compared pixel by pixel too.
const juce::Colour black (0xff000000);

// The fills a look draws in a colour.
qxtest::DrawOps fillsIn (juce::Component& c, juce::Colour colour) { return qxtest::fillsOf (qxtest::recordWhole (c), colour); }

// The bounds of the one fill drawn in a colour (an empty rectangle when there is not exactly one).
juce::Rectangle<float> onlyFillIn (juce::Component& c, juce::Colour colour)
{
    const auto fills = fillsIn (c, colour);
    // A missing icon and one drawn twice both give the empty rectangle, so a comparison with the
    // expected box fails in either case.
    return fills.size() == 1 ? fills[0].bounds : juce::Rectangle<float>();
}

// The icon-button target: the button less 12 % of its height at the top and the bottom.
juce::Rectangle<float> iconButtonTarget (float w, float h) { return { 0.0f, 0.12f * h, w, 0.76f * h }; }
} // namespace

//==============================================================================
// Every text the icon button knows, with its icon, the further inset of its target and its turn.
TEST (IconButtonLook, EachOfTheTwentyThreeKeysDrawsItsIconWhereItsRowPutsIt)
{
    struct Row
    {
        const char* text;
        const char* icon;
        // Zero means the row takes the plain target with no further inset.
        char insetOf; // 'h': a part of the target's height off every side; 'w': of its width
        float part;
        Turn turn;
    };
    // The buttons in this test stay off, so "sc" is listed with its off icon; its on icon has a
    // test of its own.
    const Row rows[] = {
        { "Sync", "svgMetronome", 0, 0, Turn::none },    { "sync", "svgMetronome", 0, 0, Turn::none },
        { "Phi", "svgPhi", 0, 0, Turn::none },           { "Exp", "svgExp", 0, 0, Turn::none },
        { "Sat", "svgSat", 0, 0, Turn::none },           { "sc", "svgSc", 0, 0, Turn::none },
        { "lin", "svgLin", 'h', 0.12f, Turn::none },     { "Ext", "svgExtIn", 0, 0, Turn::none },
        { "Open", "svgOpenNew", 'h', 0.10f, Turn::none }, { "Close", "svgClose", 0, 0, Turn::none },
        { "Connect", "svgConnect", 0, 0, Turn::none },   { "cnct", "svgConnect", 0, 0, Turn::none },
        { "Trash", "svgTrash", 0, 0, Turn::none },       { "Trash2", "svgTrash2", 'w', 0.02f, Turn::none },
        { "Dice", "svgDice", 'h', 0.10f, Turn::none },   { "Add", "svgAdd", 0, 0, Turn::none },
        { "xfb", "svgCross", 0, 0, Turn::none },         { "inv", "svgInv", 0, 0, Turn::none },
        { "pingpong", "svgPingPong", 0, 0, Turn::none }, { "Duck", "svgDuck", 'w', 0.02f, Turn::none },
        { "Bi", "svgPlsMin", 'w', 0.03f, Turn::none },   { "Rev", "svgBack", 0, 0, Turn::none },
        { "PP", "svgPPong", 0, 0, Turn::none },          { "Cross", "svgCross2", 0, 0, Turn::quarter },
        { "Diam", "svgDiam", 'w', 0.02f, Turn::eighth },
    };
    std::set<std::string> icons;
    for (const auto& row : rows)
        icons.insert (row.icon);
    // Guards the table itself: a row dropped by mistake or an icon named twice changes the count
    // of distinct icons.
    ASSERT_EQ (icons.size(), 23u); // 25 texts: "Sync" and "sync", "Connect" and "cnct" share theirs

    QxCLAF_IconButton look;
    // Width and height differ on purpose of the check: with a square button a part of the width
    // and a part of the height would be harder to tell apart.
    const int w = 60, h = 30;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        auto b = qxtest::makeButton (look, row.text, w, h);
        // For 60 by 30 the target is (0, 3.6, 60, 22.8). "lin" then loses 0.12 * 22.8 = 2.736 on
        // every side, while "Trash2" loses 0.02 * 60 = 1.2.
        auto target = iconButtonTarget ((float) w, (float) h);
        if (row.insetOf == 'h')
            target = target.reduced (row.part * target.getHeight());
        else if (row.insetOf == 'w')
            target = target.reduced (row.part * target.getWidth());

        // The turn is applied before the bounds are taken, because it is the turned shape that has
        // to fit the target.
        const auto icon = qxtest::iconPath (row.icon, row.turn);
        EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (icon.getBounds(), target)));

        // The artwork itself: the button looks like its plate with the right icon on it.
        const auto expected = qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) {
            g.setColour (buttonColours.off);
            g.fillRect (0, 0, w, h);
            qxtest::paintIconAt (g, icon, target, buttonColours.textOff);
        });
        // Bounds alone cannot tell two icons of the same extent apart, so the pixels are compared
        // as well. Up to two may differ.
        EXPECT_LE (qxtest::differingPixels (qxtest::paintWhole (*b), expected), 2);
    }
}

TEST (IconButtonLook, UnknownTextsAndNoChoiceDrawThePlateOnly)
{
    QxCLAF_IconButton look;
    // Near misses: wrong case, a trailing blank, an icon's name instead of a button text, and a
    // key that belongs to another look. None may be matched loosely.
    for (const char* text : { "----", "", "SYNC", "sync ", "Cross2", "svgMetronome", "menu" })
    {
        SCOPED_TRACE (text);
        auto b = qxtest::makeButton (look, text, 30, 20);
        // The button is switched on so that "----" has an on state to suppress; left off, it would
        // look the same as the other texts.
        b->setToggleState (true, juce::dontSendNotification);
        const auto ops = qxtest::recordWhole (*b);
        const bool noChoice = juce::String (text) == "----";
        // "----" shows no on state: one plate, no outline; any other unknown text is on.
        ASSERT_EQ (ops.size(), noChoice ? 1u : 2u);
        EXPECT_EQ (ops[0].colour, noChoice ? buttonColours.off : buttonColours.on);
        EXPECT_TRUE (qxtest::fillsOf (ops, buttonColours.textOn).empty());
    }
}

TEST (IconButtonLook, AnOnButtonShowsItsOnPlateOutlinedInTheOffColourAndALitIcon)
{
    QxCLAF_IconButton look;
    auto b = qxtest::makeButton (look, "Sync", 24, 24);
    b->setToggleState (true, juce::dontSendNotification);
    const auto ops = qxtest::recordWhole (*b);
    // Plate, outline and icon, in that order. The assertion also protects the indexing below.
    ASSERT_EQ (ops.size(), 3u);
    EXPECT_EQ (ops[0].colour, buttonColours.on);
    EXPECT_EQ (ops[1].colour, buttonColours.off);
    EXPECT_EQ (ops[2].colour, buttonColours.textOn);

    // On screen: the edge pixels are the outline, the plate inside them the on colour.
    const auto image = qxtest::paintWhole (*b);
    // The outline covers half of the edge pixel, so the colour there is an even mix of the on and
    // off colours; the tolerance of 3 absorbs rounding in the blend.
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 12), buttonColours.on.interpolatedWith (buttonColours.off, 0.5f), 3));
    EXPECT_EQ (image.getPixelAt (1, 2), buttonColours.on);

    // Held down but off: off plate, lit icon.
    b->setToggleState (false, juce::dontSendNotification);
    b->setState (juce::Button::buttonDown);
    const auto held = qxtest::recordWhole (*b);
    // Two operations mean that holding the button lights the icon but brings neither the on plate
    // nor its outline.
    ASSERT_EQ (held.size(), 2u);
    EXPECT_EQ (held[0].colour, buttonColours.off);
    EXPECT_EQ (held[1].colour, buttonColours.textOn);
}

TEST (IconButtonLook, RdfInsetsThePlateButNotTheIcon)
{
    QxCLAF_IconButton look;
    auto b = qxtest::makeButton (look, "Add", 20, 20);
    // Taken before rdf is set, as the reference for an icon that must not move.
    const auto iconWithout = onlyFillIn (*b, buttonColours.textOff);
    b->getProperties().set (qx::props::rdf, 2);
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.off), { 2, 2, 16, 16 }));
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), iconWithout));
    // A fraction shows that rdf is read as a number: cut to an int it would be 0 and the plate
    // would still fill all 20 pixels.
    b->getProperties().set (qx::props::rdf, 0.5);
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.off), { 0.5f, 0.5f, 19, 19 }));
    // Being unchanged is not enough if the icon was wrong from the start, so the reference itself
    // is checked against the target (0, 2.4, 20, 15.2).
    EXPECT_TRUE (rectsNear (iconWithout, fittedBox (qxtest::iconPath ("svgAdd").getBounds(), iconButtonTarget (20, 20))));
}

TEST (IconButtonLook, ScaleBelowOneShrinksTheIconAboutItsTargetCentreAndOtherwiseChangesNothing)
{
    QxCLAF_IconButton look;
    auto b = qxtest::makeButton (look, "Dice", 40, 30);
    // "Dice" has its own inset of a tenth of the target height: 0.1 * 22.8 = 2.28 off each side of
    // (0, 3.6, 40, 22.8) leaves (2.28, 5.88, 35.44, 18.24).
    const auto target = iconButtonTarget (40, 30).reduced (0.1f * 0.76f * 30);
    const auto box = qxtest::iconPath ("svgDice").getBounds();
    // Values above one count as one, whether given as 1.2 or as the int 3, and a number stored as
    // text works like a number. The void entry leaves the property absent.
    for (const auto& [scale, expected] : { std::pair<juce::var, float> { juce::var(), 1.0f }, { 0.8, 0.8f }, { 1.2, 1.0f },
                                           { "0.5", 0.5f }, { 3, 1.0f } })
    {
        SCOPED_TRACE (scale.toString());
        b->getProperties().remove (qx::props::scale);
        if (! scale.isVoid())
            b->getProperties().set (qx::props::scale, scale);
        EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (box, target, expected)));
    }
}

TEST (IconButtonLook, TheScTextShowsTheJoinedPlugWhileOnAndThePartedPlugWhileOff)
{
    QxCLAF_IconButton look;
    auto b = qxtest::makeButton (look, "sc", 60, 30);
    const auto target = iconButtonTarget (60, 30);
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (qxtest::iconPath ("svgSc").getBounds(), target)));
    // Switching on changes two things at once, the icon and its colour, so the next check looks
    // for the other plug in the lit colour.
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOn), fittedBox (qxtest::iconPath ("svgSc2").getBounds(), target)));
}

TEST (IconButtonLook, ADisabledButtonShowsItsPlateButNoIcon)
{
    QxCLAF_IconButton look;
    auto b = qxtest::makeButton (look, "Trash", 24, 24);
    // Switched on first, so that the off plate below proves that disabling overrides the toggle.
    b->setToggleState (true, juce::dontSendNotification);
    b->setEnabled (false);
    const auto ops = qxtest::recordWhole (*b);
    ASSERT_EQ (ops.size(), 1u); // no on state either: a disabled button is not active
    EXPECT_EQ (ops[0].colour, buttonColours.off);
}

//==============================================================================
TEST (SvgButtonLook, EachKeyDrawsItsIconFittedIntoTheButtonLessOnePercent)
{
    struct Row
    {
        const char* key;
        const char* icon;
    };
    const Row rows[] = { { "power", "onoffSvgData2" },    { "power2", "onoffSvgData3" }, { "menu", "menuSvgData" },
                         { "<", "arrowLeftSvgData" },     { ">", "arrowRightSvgData" },  { "mod", "modSvgData" },
                         { "show", "circleArrowSvgData" }, { "sync", "svgMetronome" },   { "rev", "svgBack" },
                         { "lock", "svgLock" },           { "del", "svgClose2" } };
    QxCLAF_SvgButton look;
    const int w = 30, h = 24;
    // One percent of 24, the shorter side here, is 0.24, which leaves (0.24, 0.24, 29.52, 23.52).
    const auto target = juce::Rectangle<float> (0, 0, (float) w, (float) h).reduced (0.24f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        // The text "x" is not a key: this look takes its icon from the svgname property.
        auto b = qxtest::makeButton (look, "x", w, h);
        b->getProperties().set (qx::props::svgname, row.key);
        const auto icon = qxtest::iconPath (row.icon);
        EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (icon.getBounds(), target)));
        // No plate is painted here, so a background drawn by the look would show up as differing
        // pixels.
        const auto expected = qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) {
            qxtest::paintIconAt (g, icon, target, buttonColours.textOff);
        });
        EXPECT_LE (qxtest::differingPixels (qxtest::paintWhole (*b), expected), 2);
    }

    // No plate, no text, and nothing at all for an unknown or absent key.
    for (const juce::var& key : { juce::var(), juce::var ("Power"), juce::var (""), juce::var ("pause") })
    {
        // The text is a valid key on purpose of this check: an empty drawing shows that the look
        // does not fall back to the text when the property is absent or unknown.
        auto b = qxtest::makeButton (look, "power", w, h);
        if (! key.isVoid())
            b->getProperties().set (qx::props::svgname, key);
        EXPECT_TRUE (qxtest::recordWhole (*b).empty()) << key.toString();
    }
}

TEST (SvgButtonLook, MinimizeShowsTheDownTriangleWhileOnAndTheRightTriangleWhileOff)
{
    QxCLAF_SvgButton look;
    auto b = qxtest::makeButton (look, {}, 20, 20);
    b->getProperties().set (qx::props::svgname, "minimize");
    const auto target = juce::Rectangle<float> (0, 0, 20, 20).reduced (0.2f);
    // The two triangles are told apart by shape: the right-pointing one is taller than wide, 576
    // by 1024, and the down-pointing one has these sides swapped.
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox ({ 0, 0, 576, 1024 }, target)));
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOn), fittedBox ({ 0, 0, 1024, 576 }, target)));
}

TEST (SvgButtonLook, ScaleAppliesInBothDirections)
{
    QxCLAF_SvgButton look;
    auto b = qxtest::makeButton (look, {}, 20, 20);
    b->getProperties().set (qx::props::svgname, "del");
    const auto target = juce::Rectangle<float> (0, 0, 20, 20).reduced (0.2f);
    const auto box = qxtest::iconPath ("svgClose2").getBounds();
    // Values above one enlarge the icon here, whereas the icon button treats them as one.
    for (float scale : { 0.75f, 1.2f, 1.5f })
    {
        b->getProperties().set (qx::props::scale, scale);
        EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (box, target, scale))) << scale;
    }
}

TEST (SvgButtonLook, ADisabledButtonStillShowsItsIconInTheOffColour)
{
    QxCLAF_SvgButton look;
    auto b = qxtest::makeButton (look, {}, 20, 20);
    b->getProperties().set (qx::props::svgname, "power");
    // The lit icon is confirmed first, so the later change of colour can only come from disabling
    // the button, which stays toggled on.
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOn).size(), 1u);
    b->setEnabled (false);
    EXPECT_TRUE (fillsIn (*b, buttonColours.textOn).empty());
    EXPECT_EQ (fillsIn (*b, buttonColours.textOff).size(), 1u);
}

TEST (SvgButtonLook, UnderTheMouseAFrameRoundsTheWholeButton)
{
    QxCLAF_SvgButton look;
    auto b = qxtest::makeButton (look, {}, 20, 20);
    b->getProperties().set (qx::props::svgname, "lock");
    // Without the mouse the edge pixel keeps the backdrop, so the grey found there next must come
    // from the frame.
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (0, 10), black);
    b->setState (juce::Button::buttonOver);
    const auto image = qxtest::paintWhole (*b);
    // One pixel from the middle of each side, which shows that the frame runs round the button and
    // not round the icon.
    for (const auto& p : { juce::Point<int> (0, 10), { 19, 10 }, { 10, 0 }, { 10, 19 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xffaaaaaa)) << p.toString();
    // drawn over the icon: the frame is the last fill
    const auto ops = qxtest::recordWhole (*b);
    ASSERT_FALSE (ops.empty());
    EXPECT_EQ (ops.back().colour, juce::Colour (0xffaaaaaa));
}

//==============================================================================
TEST (PauseButtonLook, TheKeyPicksOneOfFourTransportIconsAndPauseIsTheDefault)
{
    QxCLAF_PauseButton look;
    const int w = 36, h = 24;
    // The cut to a whole number matters: an inset of 2.4 would give a target of 31.2 by 19.2
    // instead of 32 by 20.
    const juce::Rectangle<float> target (2, 2, 32, 20); // m = int (2.4) = 2
    struct Row
    {
        juce::var key;
        const char* icon;
    };
    // An absent key means pause, but a key that is present and unknown, the empty text included,
    // gives no icon. Keys are case-sensitive, so "Pause" is unknown.
    for (const auto& row : { Row { juce::var(), "svgPause" }, Row { "pause", "svgPause" }, Row { "reverse", "svgRev" },
                             Row { "repeat", "svgRpt" }, Row { "trig", "svgTrig" }, Row { "Pause", nullptr },
                             Row { "", nullptr } })
    {
        SCOPED_TRACE (row.key.toString());
        auto b = qxtest::makeButton (look, "x", w, h);
        if (! row.key.isVoid())
            b->getProperties().set (qx::props::svgname, row.key);
        EXPECT_EQ (qxtest::fillsOf (qxtest::recordWhole (*b), buttonColours.off).size(), 1u); // the background, always
        if (row.icon == nullptr)
        {
            EXPECT_TRUE (fillsIn (*b, buttonColours.textOff).empty());
            continue;
        }
        const auto icon = qxtest::iconPath (row.icon);
        EXPECT_TRUE (rectsNear (onlyFillIn (*b, buttonColours.textOff), fittedBox (icon.getBounds(), target)));
        const auto expected = qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) {
            g.setColour (buttonColours.off);
            g.fillRect (0, 0, w, h);
            qxtest::paintIconAt (g, icon, target, buttonColours.textOff);
        });
        EXPECT_LE (qxtest::differingPixels (qxtest::paintWhole (*b), expected), 2);
    }
}

TEST (PauseButtonLook, IconLightsWhileOnOrHeldAndVanishesWhenDisabled)
{
    QxCLAF_PauseButton look;
    auto b = qxtest::makeButton (look, {}, 24, 24);
    // No key is set in this test, so the icon drawn is the default pause icon.
    b->setState (juce::Button::buttonDown);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOn).size(), 1u);
    b->setState (juce::Button::buttonNormal);
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOn).size(), 1u);
    // The button is still toggled on here, yet a single plate in the off colour remains: disabling
    // removes the icon and the on state together.
    b->setEnabled (false);
    const auto ops = qxtest::recordWhole (*b);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, buttonColours.off);
}

TEST (PauseButtonLook, UnderTheMouseAnEnabledButtonIsOutlinedInGrey)
{
    QxCLAF_PauseButton look;
    auto b = qxtest::makeButton (look, {}, 24, 24);
    // An unknown key keeps the icon out of the picture, leaving the background and the outline for
    // the pixel checks.
    b->getProperties().set (qx::props::svgname, "none");
    b->setState (juce::Button::buttonOver);
    const auto image = qxtest::paintWhole (*b);
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 12), juce::Colour (0xff808080), 1));
    EXPECT_TRUE (coloursNear (image.getPixelAt (23, 12), juce::Colour (0xff808080), 1));
    // The second pixel is already plain background, so the outline is one pixel wide.
    EXPECT_EQ (image.getPixelAt (1, 12), buttonColours.off);

    // Disabled, the framework passes no hover; even if it did, no outline.
    b->setEnabled (false);
    // Calling the look directly forces the highlighted flag to true, which the component would not
    // pass while disabled. The red argument must be ignored in favour of the button's own off
    // colour.
    const auto ops = qxtest::record ([&] (juce::Graphics& g) { look.drawButtonBackground (g, *b, juce::Colours::red, true, false); });
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, buttonColours.off);
}

//==============================================================================
TEST (MenuButton2Look, ThreeBarsLightenedThreeSeventhsTowardsWhiteUnderTheMouse)
{
    QxCLAF_MenuButton2 look;
    auto b = qxtest::makeButton (look, {}, 30, 21);
    b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff404040));
    b->getProperties().set (qx::props::svgname, "menu");

    // Target: (0.5, 0.5, 29, 20) less 1 % of 20, less another pixel.
    const auto target = juce::Rectangle<float> (0.5f, 0.5f, 29, 20).reduced (0.2f).reduced (1.0f);
    // In numbers the target above is (0.5, 0.5, 29, 20), then (0.7, 0.7, 28.6, 19.6), then (1.7,
    // 1.7, 26.6, 17.6).
    const auto box = qxtest::iconPath ("svgMenu2").getBounds();
    const auto ops = qxtest::recordWhole (*b);
    ASSERT_EQ (ops.size(), 1u); // no background
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff404040));
    EXPECT_TRUE (rectsNear (ops[0].bounds, fittedBox (box, target)));

    b->setState (juce::Button::buttonOver);
    EXPECT_FALSE (onlyFillIn (*b, juce::Colour (0xff919191)).isEmpty()); // 255 - 191 * 4 / 7 = 145.86 -> 145

    // Each channel on its own, truncated, alpha kept: 255 - 255 * 4 / 7 = 109.29, 255 - 248 * 4 / 7 = 113.29,
    // 255 - 127 * 4 / 7 = 182.43.
    b->setColour (juce::TextButton::textColourOffId, juce::Colour (0x80000780));
    // Truncated, the channels are 109, 113 and 182, or 6d, 71 and b6. The button is still under
    // the mouse from the step before.
    EXPECT_FALSE (onlyFillIn (*b, juce::Colour (0x806d71b6)).isEmpty());
}

TEST (MenuButton2Look, LitWhileOnOrHeldAndEnabledAndStillDrawnWhenDisabled)
{
    QxCLAF_MenuButton2 look;
    auto b = qxtest::makeButton (look, {}, 30, 21);
    b->getProperties().set (qx::props::svgname, "menu");
    b->setState (juce::Button::buttonDown);
    // Held down counts as under the mouse too: lit and lightened (0xe0d040 -> 237, 228, 145).
    EXPECT_FALSE (onlyFillIn (*b, juce::Colour (0xffede491)).isEmpty());
    // Back to normal first, or the hover lightening would change the colour and the plain lit
    // colour would not be found.
    b->setState (juce::Button::buttonNormal);
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOn).size(), 1u);
    // Still toggled on, but a disabled button loses the lit colour and keeps its bars.
    b->setEnabled (false);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOff).size(), 1u);

    // The button is still disabled here, and a disabled one does draw with "menu", so an empty
    // result comes from the key alone.
    for (const juce::var& key : { juce::var(), juce::var ("Menu"), juce::var ("power") })
    {
        // The key "menu" is still set from above and must go, or the absent case would draw the
        // bars.
        b->getProperties().remove (qx::props::svgname);
        if (! key.isVoid())
            b->getProperties().set (qx::props::svgname, key);
        EXPECT_TRUE (qxtest::recordWhole (*b).empty()) << key.toString();
    }
}

//==============================================================================
TEST (ArrowButtonLook, A40By30ButtonFitsItsTriangleIntoTheRoundedTarget)
{
    QxCLAF_ArrowButton look;
    // First inset max (1, 0.3) = 1: (1, 1, 38, 28); then 0.28: (1.28, 1.28, 37.44, 27.44); rounded: (1, 1, 37, 27).
    const juce::Rectangle<float> target (1, 1, 37, 27);
    // Of these texts only "<" gives the left triangle; an unrelated or empty text gives the right
    // one.
    for (const auto& [text, icon] : { std::pair<const char*, const char*> { "<", "lArrowSvgData" }, { ">", "rArrowSvgData" },
                                      { "next", "rArrowSvgData" }, { "", "rArrowSvgData" } })
    {
        SCOPED_TRACE (text);
        auto b = qxtest::makeButton (look, text, 40, 30);
        const auto ops = qxtest::recordWhole (*b);
        ASSERT_EQ (ops.size(), 2u);
        EXPECT_EQ (ops[0].colour, buttonColours.off);
        EXPECT_TRUE (rectsNear (ops[0].bounds, { 0, 0, 40, 30 }));
        EXPECT_EQ (ops[1].colour, buttonColours.textOff);
        EXPECT_TRUE (rectsNear (ops[1].bounds, fittedBox (qxtest::iconPath (icon).getBounds(), target)));
        // The same box in plain numbers, independent of the fitting helper: the full target height
        // of 27, and a width of 22.5 centred on x = 19.5. Both triangles share it, so bounds
        // cannot tell them apart and the pixels below have to.
        EXPECT_TRUE (rectsNear (ops[1].bounds, { 8.25f, 1, 22.5f, 27 }));
    }
    // The two triangles face opposite ways: the left one is widest at its right.
    auto left = qxtest::makeButton (look, "<", 40, 30);
    const auto image = qxtest::paintWhole (*left);
    // (28, 15) lies near the wide right end and is filled, while (10, 4) lies well above the
    // narrow left end and shows background. A triangle facing the other way would have its wide
    // end there.
    EXPECT_EQ (image.getPixelAt (28, 15), buttonColours.textOff);
    EXPECT_EQ (image.getPixelAt (10, 4), buttonColours.off);
}

TEST (ArrowButtonLook, LitOnlyWhileHeldDownNotByTheToggle)
{
    QxCLAF_ArrowButton look;
    auto b = qxtest::makeButton (look, ">", 40, 30);
    // The toggle is on during both checks, so the change of colour comes from the press alone.
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOff).size(), 1u);
    b->setState (juce::Button::buttonDown);
    EXPECT_EQ (fillsIn (*b, buttonColours.textOn).size(), 1u);
}

TEST (ArrowButtonLook, ADisabledButtonShowsOnlyTheTrianglesOutline)
{
    QxCLAF_ArrowButton look;
    auto b = qxtest::makeButton (look, "<", 40, 30);
    const auto solid = qxtest::paintWhole (*b);
    b->setEnabled (false);
    const auto outlined = qxtest::paintWhole (*b);
    // Inside the triangle: solid when enabled, the background when disabled.
    EXPECT_EQ (solid.getPixelAt (22, 15), buttonColours.textOff);
    // The background keeps its normal colour, so it is the missing fill that marks the button as
    // disabled.
    EXPECT_EQ (outlined.getPixelAt (22, 15), buttonColours.off);
    // The outline is there, half a pixel wide: a faint line at the triangle's right edge.
    const auto edge = outlined.getPixelAt (30, 15);
    // The triangle ends at x = 30.75, inside this pixel. A thin line covers it only in part, so
    // its colour must lie off both the background and the full line colour.
    EXPECT_NE (edge, buttonColours.off);
    EXPECT_NE (edge, buttonColours.textOff);
    // No hover frame on a disabled button.
    const auto ops = qxtest::record ([&] (juce::Graphics& g) { look.drawButtonBackground (g, *b, juce::Colours::red, true, false); });
    // Background and triangle outline make two operations; a hover frame would add more, even
    // though the highlighted flag is passed as true.
    EXPECT_EQ (ops.size(), 2u);
}

TEST (ArrowButtonLook, UnderTheMouseAFrameInTheOffTextColourAtHalfAlpha)
{
    QxCLAF_ArrowButton look;
    auto b = qxtest::makeButton (look, ">", 40, 30);
    b->setState (juce::Button::buttonOver);
    const auto ops = qxtest::recordWhole (*b);
    // The background, the triangle, then the frame's strips, all in the frame colour and
    // together covering the whole button.
    ASSERT_GT (ops.size(), 2u);
    // 0x80 is 128 of 255, the half alpha, given as a byte so that the comparison is exact.
    const auto frameColour = buttonColours.textOff.withAlpha ((juce::uint8) 0x80);
    juce::Rectangle<float> frame = ops[2].bounds;
    // Strip 2 already seeds the union but is visited again so that its colour is checked too. The
    // number of strips is left open; what counts is their colour and joint extent.
    for (size_t i = 2; i < ops.size(); ++i)
    {
        EXPECT_EQ (ops[i].colour, frameColour);
        frame = frame.getUnion (ops[i].bounds);
    }
    EXPECT_TRUE (qxtest::rectsNear (frame, { 0, 0, 40, 30 }));
    EXPECT_EQ (ops[1].colour, buttonColours.textOff);
    const auto image = qxtest::paintWhole (*b);
    // The half-clear frame lies over the off background at the edge, so the pixel is their blend,
    // with one step allowed for rounding.
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 15), buttonColours.off.overlaidWith (buttonColours.textOff.withAlpha ((juce::uint8) 0x80)), 1));
}
