/*
 * Pins down the shared theme record: its colours by position, its layout numbers by type and
 * value, and its lifetime. The record is reached through juce::SharedResourcePointer, which
 * creates it for the first holder, shares it with later ones and deletes it with the last. The
 * lifetime test counts holders, so it needs a process in which nobody else holds the record at
 * that moment; the other tests keep their pointers local for that reason to hold.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "core/PluginSettingState.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

namespace
{
// Used with decltype of a plain member access, which gives the type as declared, const included. A
// member that lost its const would therefore fail, even when read through a const reference.
template <typename Expected, typename Member>
constexpr bool isConst()
{
    return std::is_same_v<Member, const Expected>;
}
} // namespace

// The table is sized by numColours, so a surplus value would not compile, and a missing one would
// leave a 0 at the end, which no opaque colour equals.
TEST (QxZELMAR_ColorTheme, HoldsEveryColourAtItsPosition)
{
    // Equal values (26 and 27, 13 and 8, 15 and 14, 10 and 6, 33 and 30) keep their own places.
    const juce::uint32 expected[QxZELMAR_ColorTheme::numColours] = {
        0xffc0c0c0, 0xff303335, 0xff191a1b, 0xffa9ddb8, 0xff5f9176, 0xff4b4a4a, 0xff3c3c3c, 0xff171819, 0xffd0d0d0, 0xffa0a0a0,
        0xff3c3c3c, 0xffc0c0c0, 0xff121212, 0xffd0d0d0, 0xff393838, 0xff393838, 0xff949494, 0xff00a960, 0xff9fc24d, 0xfff8c100,
        0xffc82c55, 0xfff8a39d, 0xff915da3, 0xff2cb4ad, 0xff7ecef4, 0xfffa8128, 0xffcbd4db, 0xffcbd4db, 0xffc0c0c0, 0xff212223,
        0xff252525, 0xffc0c0c0, 0xffcccccc, 0xff252525, 0xff101112, 0xff808080, 0xffd0d0d0, 0xff292a2b,
    };
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    // Asserted before the loop, which indexes the colours up to numColours.
    ASSERT_EQ (theme->colours.size(), 38u);
    for (int i = 0; i < QxZELMAR_ColorTheme::numColours; ++i)
        EXPECT_EQ (theme->colours[(size_t) i].getARGB(), expected[i]) << "theme colour " << i;
}

TEST (QxZELMAR_ColorTheme, LayoutNumbersHaveTheirValuesAndTypes)
{
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    const QxZELMAR_ColorTheme& t = *theme;

    // Numbers 17 to 20, 23 and 24 are floats, the others ints; read with the other type they
    // would be nonsense.
    static_assert (isConst<int, decltype (t.layout0)>() && isConst<int, decltype (t.layout4)>() && isConst<int, decltype (t.layout16)>());
    static_assert (isConst<float, decltype (t.layout17)>() && isConst<float, decltype (t.layout18)>()
                   && isConst<float, decltype (t.layout19)>() && isConst<float, decltype (t.layout20)>());
    static_assert (isConst<int, decltype (t.layout21)>() && isConst<int, decltype (t.layout22)>());
    static_assert (isConst<float, decltype (t.layout23)>() && isConst<float, decltype (t.layout24)>());

    // Brace initialisation forbids narrowing, so a float among these 17 members would stop the
    // build here. That covers the int members the assertions above leave out.
    const int ints[] = { t.layout0, t.layout1, t.layout2, t.layout3, t.layout4, t.layout5, t.layout6, t.layout7, t.layout8,
                         t.layout9, t.layout10, t.layout11, t.layout12, t.layout13, t.layout14, t.layout15, t.layout16 };
    const int expectedInts[] = { 32, 28, 248, 208, 0, 208, 24, 80, 6, 8, 36, 2, 8, 24, 4, 52, 44 };
    for (size_t i = 0; i < std::size (ints); ++i)
        EXPECT_EQ (ints[i], expectedInts[i]) << "layout number " << i;

    EXPECT_EQ (t.layout17, 2.0f);
    EXPECT_EQ (t.layout18, 4.0f);
    EXPECT_EQ (t.layout19, 2.0f);
    EXPECT_EQ (t.layout20, 20.0f);
    EXPECT_EQ (t.layout21, 200);
    EXPECT_EQ (t.layout22, 58);
    EXPECT_EQ (t.layout23, 40.0f);
    EXPECT_EQ (t.layout24, 2.0f);
}

TEST (QxZELMAR_ColorTheme, TheSettingsStateKeepsOneRecordForEveryEditor)
{
    // Held by a unique_ptr so that the test can end its life halfway through.
    auto settings = std::make_unique<PluginSettingState>();
    const auto* held = &settings->colorTheme.getObject();

    // Two editors opened one after the other while the plug-in lives find the same record.
    for (int editor = 0; editor < 2; ++editor)
    {
        // Lives for one pass of the loop, so the count is 2 each time, the settings and this
        // editor, and falls back to 1 in between.
        const juce::SharedResourcePointer<QxZELMAR_ColorTheme> fromEditor;
        EXPECT_EQ (&fromEditor.getObject(), held);
        EXPECT_EQ (fromEditor.getReferenceCount(), 2);
    }
    EXPECT_EQ (settings->colorTheme.getReferenceCount(), 1);

    // Once the last holder is gone the record goes with it; a later holder builds a fresh one.
    settings.reset();
    // After the reset the old address is dangling and is not used again. A new record may well
    // land at the same address, so the count and the contents are tested instead.
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> later;
    EXPECT_EQ (later.getReferenceCount(), 1);
    EXPECT_EQ (later->colours[6].getARGB(), 0xff3c3c3cu);
    EXPECT_EQ (later->layout13, 24);
}
