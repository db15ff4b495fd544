#include <gtest/gtest.h>

#include "gui/widgets/QxDeviceCache.h"
#include "gui/widgets/QxPathLayers.h"

namespace
{
/** An opaque panel with a rounded frame, a curve and a line of text: the kind of still picture a
    cache keeps. */
struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colour (0xff252627));
        g.setColour (juce::Colour (0xff4f7862));
        g.fillRoundedRectangle (3.5f, 4.25f, 120.0f, 50.0f, 6.0f);
        juce::Path curve;
        curve.startNewSubPath (10.0f, 90.0f);
        curve.cubicTo (40.0f, 20.0f, 90.0f, 130.0f, 140.0f, 60.0f);
        g.setColour (juce::Colours::white);
        g.strokePath (curve, juce::PathStrokeType (1.5f));
        g.drawText ("Drive 12 dB", juce::Rectangle<float> (8.0f, 100.0f, 120.0f, 16.0f), juce::Justification::centredLeft);
    }
    int paints = 0;
};

/** A child whose colour a test changes. */
struct Patch : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour { 0xffc76e68 };
};

/** Records the areas that repaints of the component and its children mark. */
struct RepaintRecorder : juce::CachedComponentImage
{
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}
    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}
    juce::Component& owner;
    std::vector<juce::Rectangle<int>> areas;
};

/** The window: a backdrop holding the panel at an odd place. */
struct Scene
{
    Scene (bool cached)
    {
        backdrop.setBounds (0, 0, 300, 220);
        backdrop.addAndMakeVisible (panel);
        panel.setBounds (37, 23, 160, 130);
        panel.setOpaque (true);
        panel.addAndMakeVisible (patch);
        patch.setBounds (130, 10, 20, 20);
        // Inside a cached panel a static path draws in place; without the cache, the framework's
        // own drawable is the reference.
        if (cached)
            shape = std::make_unique<QxStaticPath>();
        else
            shape = std::make_unique<juce::DrawablePath>();
        shape->setFill (juce::Colour (0xffcccccc));
        juce::Path p;
        p.addEllipse (136.0f, 96.0f, 9.0f, 9.0f);
        p.addRectangle (100.0f, 100.0f, 50.0f, 1.0f);
        shape->setPath (p);
        panel.addAndMakeVisible (*shape);
        live.setFill (juce::Colours::yellow);
        panel.addAndMakeVisible (live);
        if (cached)
        {
            cache = new QxDeviceCache (panel);
            panel.setCachedComponentImage (cache);
        }
    }

    /** The backdrop drawn as a window at a scale and sub-pixel offset draws it. */
    /** Only a region of that window repainted, as the window system repaints: into an image of
        the region's size, the window's origin moved to its corner. */
    juce::Image renderRegion (float scale, juce::Point<float> offset, juce::Rectangle<int> region)
    {
        juce::Image im (juce::Image::ARGB, region.getWidth(), region.getHeight(), true, juce::SoftwareImageType());
        juce::LowLevelGraphicsSoftwareRenderer context (im, -region.getPosition(), juce::RectangleList<int> (region.withZeroOrigin()));
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (scale).translated (offset));
        g.fillAll (juce::Colours::black);
        backdrop.paintEntireComponent (g, false);
        return im;
    }

    juce::Image render (float scale, juce::Point<float> offset)
    {
        juce::Image im (juce::Image::ARGB, (int) std::ceil (300 * scale) + 2, (int) std::ceil (220 * scale) + 2, true, juce::SoftwareImageType());
        juce::Graphics g (im);
        g.addTransform (juce::AffineTransform::scale (scale).translated (offset));
        g.fillAll (juce::Colours::black);
        backdrop.paintEntireComponent (g, false);
        return im;
    }

    juce::Component backdrop;
    Panel panel;
    Patch patch;
    std::unique_ptr<juce::DrawablePath> shape;
    QxLivePath live;
    QxDeviceCache* cache = nullptr;
};

/** The largest difference of any channel between two images of one size, and how many pixels
    differ at all. */
std::pair<int, int> difference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0, count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen())),
                                      juce::jmax (std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha())));
            largest = juce::jmax (largest, d);
            count += d > 0 ? 1 : 0;

        }
    return { largest, count };
}

juce::Path dot (float x, float y)
{
    juce::Path p;
    p.addEllipse (x, y, 7.0f, 7.0f);
    return p;
}

const float scales[] = { 1.0f, 0.7f, 2.0f, 0.5f, 1.37f };
const juce::Point<float> offsets[] = { { 0.0f, 0.0f }, { 0.3f, 0.6f }, { 11.0f, 5.0f } };
} // namespace

//==============================================================================
// A cached panel shows exactly what drawing it in place shows, at every scale and sub-pixel
// position of the window, also after a repaint of a part and a change of its live layer.
TEST (QxDeviceCache, ShowsWhatDrawingInPlaceShows)
{
    for (const float scale : scales)
        for (const auto offset : offsets)
        {
            Scene cached (true), plain (false);
            for (auto* s : { &cached, &plain })
                s->live.setPath (dot (20.0f, 70.0f));
            const auto first = difference (cached.render (scale, offset), plain.render (scale, offset));
            EXPECT_EQ (first.first, 0) << scale << " " << offset.toString() << ": " << first.second << " pixels differ";

            for (auto* s : { &cached, &plain })
            {
                s->patch.colour = juce::Colour (0xff3b8a5f);
                s->patch.repaint();
                s->live.setPath (dot (61.5f, 33.25f));
            }
            const auto second = difference (cached.render (scale, offset), plain.render (scale, offset));
            EXPECT_EQ (second.first, 0) << scale << " " << offset.toString() << ": " << second.second << " pixels differ";
            EXPECT_EQ (cached.cache->numFullRenders, 1) << scale;

            // Regions repainted on their own, the panel's patch and live dot changed again.
            for (auto* s : { &cached, &plain })
            {
                s->patch.colour = juce::Colour (0xff8a3b5f);
                s->patch.repaint();
                s->live.setPath (dot (90.25f, 70.5f));
            }
            const auto whole = plain.render (scale, offset);
            for (const auto region : { juce::Rectangle<int> (50, 30, 97, 61), juce::Rectangle<int> (101, 37, 180, 140) })
            {
                const auto r = (region.toFloat() * scale).getSmallestIntegerContainer();
                // Drawing in place is not the same in a region as in the whole window (the
                // rasteriser works from the region's corner): the picture may differ from the
                // whole window's as much as that, and no more.
                const auto part = difference (cached.renderRegion (scale, offset, r), whole.getClippedImage (r));
                const auto inPlace = difference (plain.renderRegion (scale, offset, r), whole.getClippedImage (r));
                EXPECT_LE (part.first, inPlace.first) << scale << " " << offset.toString() << " region " << r.toString() << ": " << part.second
                                                      << " pixels differ";
            }
            EXPECT_EQ (cached.cache->numFullRenders, 1) << scale << ": regions copy the picture";
        }
}

// An unchanged repaint copies the picture; a child's repaint draws its area again and nothing
// else; a live layer's change leaves the picture alone and is painted over the copy.
TEST (QxDeviceCache, DrawsAgainOnlyWhatChanged)
{
    Scene s (true);
    s.render (1.0f, {});
    ASSERT_EQ (s.cache->numFullRenders, 1);
    const int panelPaints = s.panel.paints;

    s.render (1.0f, {});
    EXPECT_EQ (s.cache->numFullRenders, 1);
    EXPECT_EQ (s.cache->numPartialRenders, 0) << "nothing changed: copied";
    EXPECT_EQ (s.panel.paints, panelPaints);

    s.patch.colour = juce::Colours::blue;
    s.patch.repaint();
    const auto image = s.render (1.0f, {});
    EXPECT_EQ (s.cache->numPartialRenders, 1);
    EXPECT_EQ (image.getPixelAt (37 + 140, 23 + 20), juce::Colours::blue);
    EXPECT_EQ (s.cache->getImage().getPixelAt (140, 20), juce::Colours::blue) << "the picture holds the new colour";

    // The live dot moves: the picture is not drawn again, the window shows the dot where it is now.
    s.live.setPath (dot (60.0f, 60.0f));
    const auto withDot = s.render (1.0f, {});
    s.live.setPath (dot (20.0f, 60.0f));
    const auto moved = s.render (1.0f, {});
    EXPECT_EQ (s.cache->numFullRenders, 1);
    EXPECT_EQ (s.cache->numPartialRenders, 1) << "a live layer's change leaves the picture alone";
    EXPECT_EQ (withDot.getPixelAt (37 + 63, 23 + 63), juce::Colours::yellow);
    EXPECT_NE (moved.getPixelAt (37 + 63, 23 + 63), juce::Colours::yellow) << "the dot left";
    EXPECT_EQ (moved.getPixelAt (37 + 23, 23 + 63), juce::Colours::yellow);
    EXPECT_NE (s.cache->getImage().getPixelAt (23, 63), juce::Colours::yellow) << "the live layer stays out of the picture";

    // A new scale makes the picture again; a move by whole pixels (another area of the window
    // repainted, a scroll) moves the copy.
    const auto atTwo = s.render (2.0f, {});
    EXPECT_EQ (s.cache->numFullRenders, 2);
    const auto shifted = s.render (2.0f, { 3.0f, 1.0f });
    EXPECT_EQ (s.cache->numFullRenders, 2);
    int differing = 0;
    for (int y = 2 * 23; y < 2 * (23 + 130); ++y)
        for (int x = 2 * 37; x < 2 * (37 + 160); ++x)
            differing += shifted.getPixelAt (x + 3, y + 1) != atTwo.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    s.patch.colour = juce::Colours::green;
    s.patch.repaint();
    const auto partAfterMove = s.render (2.0f, { 3.0f, 1.0f });
    EXPECT_EQ (s.cache->numFullRenders, 2);
    EXPECT_EQ (partAfterMove.getPixelAt (2 * (37 + 140) + 3, 2 * (23 + 20) + 1), juce::Colours::green) << "a part drawn again lands in place";
    EXPECT_EQ (partAfterMove.getPixelAt (2 * (37 + 130) + 3 - 1, 2 * (23 + 20) + 1), atTwo.getPixelAt (2 * (37 + 130) - 1, 2 * (23 + 20)))
        << "and beside it the picture is unchanged";
}

// A live path repaints nothing for an equal path, the area the old and the new path cover for a
// new one, and only the area given when the caller knows where they differ.
TEST (QxLivePath, RepaintsOnlyWhatChanged)
{
    juce::Component parent;
    parent.setBounds (0, 0, 200, 100);
    parent.setVisible (true);
    QxLivePath live;
    parent.addAndMakeVisible (live);
    auto* recorder = new RepaintRecorder (parent);
    parent.setCachedComponentImage (recorder);

    auto path = dot (10.0f, 10.0f);
    live.setPath (path);
    recorder->areas.clear();
    auto same = dot (10.0f, 10.0f);
    live.swapPath (same);
    EXPECT_TRUE (recorder->areas.empty()) << "an equal path repaints nothing";

    auto moved = dot (14.0f, 10.0f);
    live.swapPath (moved);
    ASSERT_EQ (recorder->areas.size(), 1u);
    EXPECT_TRUE (recorder->areas[0].contains (juce::Rectangle<int> (10, 10, 11, 7))) << recorder->areas[0].toString();
    EXPECT_LE (recorder->areas[0].getWidth(), 14) << "the old and the new dot, not the whole parent";

    recorder->areas.clear();
    auto far = dot (150.0f, 80.0f);
    live.swapPath (far);
    ASSERT_EQ (recorder->areas.size(), 2u) << "apart: each area on its own";
    for (const auto& a : recorder->areas)
        EXPECT_LE (a.getWidth() * a.getHeight(), 11 * 11) << a.toString();

    recorder->areas.clear();
    juce::Path bar;
    bar.addRectangle (0.0f, 0.0f, 120.0f, 10.0f);
    live.swapPath (bar);
    recorder->areas.clear();
    juce::Path longer;
    longer.addRectangle (0.0f, 0.0f, 130.0f, 10.0f);
    live.swapPath (longer, { 120.0f, 0.0f, 10.0f, 10.0f });
    ASSERT_EQ (recorder->areas.size(), 1u);
    EXPECT_LE (recorder->areas[0].getWidth(), 12) << "only the part that grew: " << recorder->areas[0].toString();
}

// A static path paints nothing again for an equal path.
TEST (QxStaticPath, AnEqualPathRepaintsNothing)
{
    juce::Component parent;
    parent.setBounds (0, 0, 200, 100);
    parent.setVisible (true);
    QxStaticPath shape;
    parent.addAndMakeVisible (shape);
    auto* recorder = new RepaintRecorder (parent);
    parent.setCachedComponentImage (recorder);
    shape.setPath (dot (10.0f, 10.0f));
    recorder->areas.clear();
    shape.setPath (dot (10.0f, 10.0f));
    EXPECT_TRUE (recorder->areas.empty());
    shape.setPath (dot (30.0f, 10.0f));
    EXPECT_FALSE (recorder->areas.empty());
}

// On its own, a static path keeps a picture of its outline and shows what the framework's
// drawable shows: the same pixels, up to the rounding of blending an edge through the picture.
TEST (QxStaticPath, ShowsWhatTheDrawableShows)
{
    for (const float scale : scales)
        for (const auto offset : offsets)
        {
            juce::Path p;
            p.addEllipse (36.0f, 46.5f, 9.0f, 9.0f);
            p.addRoundedRectangle (60.25f, 10.0f, 80.0f, 30.0f, 4.0f);
            p.addRectangle (0.0f, 50.0f, 200.0f, 1.0f);
            auto scene = [&] (juce::DrawablePath& d) {
                Patch back;
                back.colour = juce::Colour (0xff252627);
                back.setBounds (0, 0, 300, 220);
                d.setFill (juce::Colour (0xffcccccc));
                d.setPath (p);
                juce::Component holder;
                holder.setBounds (37, 11, 250, 150);
                holder.addAndMakeVisible (d);
                back.addAndMakeVisible (holder);
                juce::Image im (juce::Image::ARGB, (int) std::ceil (300 * scale) + 12, (int) std::ceil (220 * scale) + 6, true, juce::SoftwareImageType());
                juce::Graphics g (im);
                g.addTransform (juce::AffineTransform::scale (scale).translated (offset));
                back.paintEntireComponent (g, false);
                holder.removeChildComponent (&d);
                return im;
            };
            QxStaticPath cached;
            juce::DrawablePath plain;
            const auto diff = difference (scene (cached), scene (plain));
            EXPECT_LE (diff.first, 2) << scale << " " << offset.toString() << ": " << diff.second << " pixels differ";
        }
}
