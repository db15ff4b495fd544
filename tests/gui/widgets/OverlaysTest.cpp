#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "gui/widgets/BlurComp.h"
#include "gui/widgets/QxMessageWindow.h"
#include "gui/widgets/QxShadowPnl.h"

namespace
{
QxMessageWindow makeWindow (const juce::String& second)
{
    return QxMessageWindow ("Preset folder not found", second, 0.15f, juce::Colour (0xff505050), juce::Colour (0xffdddddd),
                            juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000));
}

// 700 x 280: a margin of int(280 x 0.13) = 36 on every side, then the bottom 10 % (20 px) off;
// a second text takes the lower half of what remains.
TEST (QxMessageWindow, TextAreas)
{
    auto one = makeWindow ({});
    one.setSize (700, 280);
    EXPECT_EQ (one.getTextArea(), juce::Rectangle<int> (36, 36, 628, 188));
    EXPECT_TRUE (one.getSecondTextArea().isEmpty());
    EXPECT_FLOAT_EQ (one.getSizeValue(), 0.15f);

    auto two = makeWindow ("/some/folder");
    two.setSize (700, 280);
    EXPECT_EQ (two.getTextArea(), juce::Rectangle<int> (36, 36, 628, 94));
    EXPECT_EQ (two.getSecondTextArea(), juce::Rectangle<int> (36, 130, 628, 94));
    EXPECT_FLOAT_EQ (two.getSizeValue(), 0.33f);

    auto tiny = makeWindow ("x");
    tiny.setSize (5, 3);
    EXPECT_GE (tiny.getTextArea().getWidth(), 0);
    EXPECT_GE (tiny.getSecondTextArea().getHeight(), 0);
}

TEST (QxMessageWindow, PaintsALightBorderAroundADarkPanel)
{
    auto window = makeWindow ({});
    window.setSize (700, 280);
    const auto image = qxtest::snapshotOf (window);
    EXPECT_EQ (image.getPixelAt (350, 0), juce::Colour (0xffa8a9a3));
    EXPECT_EQ (image.getPixelAt (0, 140), juce::Colour (0xffa8a9a3));
    EXPECT_EQ (image.getPixelAt (10, 140), juce::Colour (0xff141516)); // left of the text area
    EXPECT_EQ (image.getPixelAt (350, 270), juce::Colour (0xff141516)); // below it
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);                  // outside the rounded corner
}

TEST (BlurComp, ShowsBlackWithoutImageAndStretchesItsImage)
{
    BlurComp layer;
    layer.setSize (100, 60);
    auto plain = qxtest::snapshotOf (layer);
    EXPECT_EQ (plain.getPixelAt (50, 30), juce::Colour (0xff000000));

    juce::Image quadrants (juce::Image::ARGB, 2, 2, true);
    quadrants.setPixelAt (0, 0, juce::Colours::red);
    quadrants.setPixelAt (1, 0, juce::Colours::green);
    quadrants.setPixelAt (0, 1, juce::Colours::blue);
    quadrants.setPixelAt (1, 1, juce::Colours::white);
    layer.image = quadrants;
    const auto image = qxtest::snapshotOf (layer);
    // Corners, away from the interpolated middle.
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (97, 2), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (2, 57), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (97, 57), juce::Colours::white);
}

// Both side edges darken and fade out inwards; the middle of a wide panel stays clear.
TEST (QxShadowPnl, ShadesBothSideEdges)
{
    QxShadowPnl panel;
    panel.setSize (400, 50);
    juce::Image image (juce::Image::ARGB, 400, 50, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        panel.paintEntireComponent (g, false);
    }
    const int left = image.getPixelAt (6, 25).getRed(), inner = image.getPixelAt (60, 25).getRed();
    const int right = image.getPixelAt (393, 25).getRed(), middle = image.getPixelAt (200, 25).getRed();
    EXPECT_LT (left, inner);
    EXPECT_LT (inner, 255);
    EXPECT_NEAR (left, right, 2);
    EXPECT_EQ (middle, 255);
}

// The preset-folder message: 700 x 280 base units centred in the editor and scaled by the
// window scale about its centre, the blurred snapshot under it 100 ms later; a click anywhere
// on it closes it and uncovers the interface.
TEST (QxMessageWindow, ClickClosesItAndUncoversTheEditor)
{
    qxtest::EditorFixture fx;
    auto& editor = *fx.editor;
    editor.openPresetFolderNotFoundWndw();
    ASSERT_NE (editor.messageWindow, nullptr);
    auto* window = editor.messageWindow.get();
    EXPECT_EQ (window->getText(), "Preset folder not found");
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (765 / 2 - 350, 501 / 2 - 140, 700, 280));
    const auto onScreen = editor.getLocalArea (window, window->getLocalBounds().toFloat());
    EXPECT_NEAR (onScreen.getWidth(), 700.0f * 0.6f, 0.01f);
    EXPECT_NEAR (onScreen.getCentreX(), 382.5f, 0.6f);
    EXPECT_NEAR (onScreen.getCentreY(), 250.5f, 0.6f);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (editor.dropShadow, nullptr);

    EXPECT_EQ (editor.blurLayer.getParentComponent(), nullptr);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return editor.blurLayer.getParentComponent() == &editor; }));
    EXPECT_TRUE (editor.blurLayer.isVisible());
    EXPECT_EQ (editor.blurLayer.image.getBounds(), editor.getLocalBounds());
    // The window stays above the blur layer.
    EXPECT_GT (editor.getIndexOfChildComponent (window), editor.getIndexOfChildComponent (&editor.blurLayer));

    const juce::Point<float> corner (3.0f, 3.0f);
    window->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), corner,
                                         juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         window, window, juce::Time::getCurrentTime(), corner, juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (editor.messageWindow, nullptr);
    EXPECT_EQ (editor.blurLayer.getParentComponent(), nullptr);
}

// The same click as a user makes it, through the window's peer: the window deletes itself in
// its own mouse-down handler and nothing touches it afterwards (run under the sanitizers).
TEST (QxMessageWindow, RealClickClosesIt)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    qxtest::ignoreXErrors();
    qxtest::EditorFixture fx;
    auto& editor = *fx.editor;
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);

    editor.openPresetFolderNotFoundWndw();
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return editor.blurLayer.getParentComponent() == &editor; }));
    auto* window = editor.messageWindow.get();
    ASSERT_NE (window, nullptr);
    const auto centre = editor.getLocalArea (window, window->getLocalBounds().toFloat()).getCentre();
    ASSERT_EQ (editor.getComponentAt (centre.roundToInt()), window);

    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    EXPECT_EQ (editor.messageWindow, nullptr);
    EXPECT_EQ (editor.blurLayer.getParentComponent(), nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 50);
    qxtest::pump (50);

    // A second click, on the uncovered interface, changes nothing.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 400);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 450);
    EXPECT_EQ (editor.messageWindow, nullptr);
    editor.removeFromDesktop();
}

// A click before the blur layer was due leaves it away for good: nothing is left to cover.
TEST (QxMessageWindow, ClosedBeforeTheBlurIsDueLeavesNoBlur)
{
    qxtest::EditorFixture fx;
    auto& editor = *fx.editor;
    editor.openPresetFolderNotFoundWndw();
    editor.closeMessageWindow();
    qxtest::pump (250);
    EXPECT_EQ (editor.blurLayer.getParentComponent(), nullptr);
}

// A window without an editor among its ancestors ignores clicks.
TEST (QxMessageWindow, ClickWithoutEditorDoesNothing)
{
    auto window = makeWindow ({});
    window.setSize (100, 100);
    const juce::Point<float> p (5.0f, 5.0f);
    window.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window,
                                        &window, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (window.getWidth(), 100);
}
} // namespace
