/*
 * Lets tests look at a painting routine in two ways: as a list of recorded operations or as pixels
 * of a real image. For the first, record runs the routine on a juce::Graphics that wraps a
 * RecordingContext, whose fill and glyph calls append a DrawOp built from the current state;
 * fillsOf and glyphsOf then filter that list. For the second, paintImage rasterises and
 * coloursNear absorbs rounding. The clip is tracked but does not trim recorded bounds.
 */
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Helpers of the look tests: painting into an image, reading pixels, and a graphics context that
// records what a look draws (each fill with its colour and bounds, each glyph with its typeface,
// point size, colour and origin) without rasterising anything.
namespace qxtest
{
struct DrawOp
{
    enum class Kind
    {
        fill,
        glyph
    };
    Kind kind = Kind::fill;
    juce::Rectangle<float> bounds; // in the painting component's coordinates; glyphs: their origin
    juce::Colour colour;
    // Not owned, and the font that held it is gone once record returns. Use it for comparing
    // pointers, not for calls.
    juce::Typeface* typeface = nullptr; // glyphs only
    float points = 0.0f;                // glyphs only: the font's height in points
    bool finite = true;                 // false when the drawn geometry held a NaN or infinity
};

using DrawOps = std::vector<DrawOp>;

class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    DrawOps ops;

    bool isVectorDevice() const override { return false; }
    // The new offset applies before the existing transform, so it counts in local units: under a
    // scale of 2, an origin of (10, 0) lands at x = 20.
    void setOrigin (juce::Point<int> o) override { state.transform = juce::AffineTransform::translation (o.toFloat()).followedBy (state.transform); }
    void addTransform (const juce::AffineTransform& t) override { state.transform = t.followedBy (state.transform); }
    float getPhysicalPixelScaleFactor() override { return std::sqrt (std::abs (state.transform.getDeterminant())); }

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        // The clip is held in the outermost coordinates, so r goes through the transform first and
        // later transform changes leave the stored clip valid.
        state.clip = state.clip.getIntersection (r.toFloat().transformedBy (state.transform));
        return ! state.clip.isEmpty();
    }
    // Lists and paths clip to their bounding box, so the tracked clip can be larger than the true
    // one.
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return clipToRectangle (r.getBounds()); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        state.clip = state.clip.getIntersection (p.getBoundsTransformed (t.followedBy (state.transform)));
    }
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return state.clip.intersects (r.toFloat().transformedBy (state.transform)); }
    juce::Rectangle<int> getClipBounds() const override
    {
        // Goes back to local coordinates and rounds outwards, so the result is not smaller than
        // the clip.
        return state.clip.transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override { return state.clip.isEmpty(); }

    void saveState() override { stack.push_back (state); }
    void restoreState() override
    {
        if (! stack.empty())
        {
            state = stack.back();
            stack.pop_back();
        }
    }
    // The layer's opacity is dropped: colours are recorded as if it were 1. Begin and end must
    // pair up, since they share the stack with saveState.
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }

    void setFill (const juce::FillType& f) override { state.fill = f; }
    void setOpacity (float o) override { state.fill.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override { addFill (r.toFloat(), {}); }
    void fillRect (const juce::Rectangle<float>& r) override { addFill (r, {}); }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        // One operation per rectangle, so a test that counts fills counts the rectangles of a
        // list.
        for (auto& r : list)
            addFill (r, {});
    }
    // The path's bounding box is transformed, not the path, so under rotation the recorded bounds
    // can exceed the real outline.
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { addFill (p.getBounds(), t); }
    // An image is recorded with the current fill colour, not with its own pixels.
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override { addFill (image.getBounds().toFloat(), t); }
    void drawLine (const juce::Line<float>& l) override { addFill ({ l.getStart(), l.getEnd() }, {}); }

    void setFont (const juce::Font& f) override { state.font = f; }
    const juce::Font& getFont() override { return state.font; }
    // The glyph number is ignored, so recordings of two texts differ by the count and origins of
    // their glyphs, not by the characters.
    void drawGlyph (int, const juce::AffineTransform& t) override
    {
        const auto origin = juce::Point<float>().transformedBy (t.followedBy (state.transform));
        DrawOp op;
        op.kind = DrawOp::Kind::glyph;
        op.bounds = { origin.x, origin.y, 0.0f, 0.0f };
        op.colour = state.fill.colour;
        op.typeface = state.font.getTypefacePtr().get();
        op.points = state.font.getHeightInPoints();
        op.finite = std::isfinite (origin.x) && std::isfinite (origin.y);
        ops.push_back (op);
    }

private:
    void addFill (juce::Rectangle<float> r, const juce::AffineTransform& t)
    {
        DrawOp op;
        op.bounds = r.transformedBy (t.followedBy (state.transform));
        op.colour = state.fill.colour;
        // Checked after the transform, so a NaN that comes from the transform is caught too.
        op.finite = std::isfinite (op.bounds.getX()) && std::isfinite (op.bounds.getY()) && std::isfinite (op.bounds.getWidth())
                    && std::isfinite (op.bounds.getHeight());
        ops.push_back (op);
    }

    struct State
    {
        juce::AffineTransform transform;
        // Large enough that clip queries do not reject drawing at test sizes, and finite so that
        // transforming it gives usable numbers.
        juce::Rectangle<float> clip { -100000.0f, -100000.0f, 200000.0f, 200000.0f };
        juce::FillType fill;
        juce::Font font;
    };
    State state;
    std::vector<State> stack;
};

/** What a painting routine draws, as recorded operations. */
inline DrawOps record (const std::function<void (juce::Graphics&)>& paint)
{
    RecordingContext context;
    juce::Graphics g (context);
    paint (g);
    return context.ops;
}

// Matches the colour exactly, alpha included, and keeps the paint order.
inline DrawOps fillsOf (const DrawOps& ops, juce::Colour colour)
{
    DrawOps result;
    for (auto& op : ops)
        if (op.kind == DrawOp::Kind::fill && op.colour == colour)
            result.push_back (op);
    return result;
}

inline DrawOps glyphsOf (const DrawOps& ops)
{
    DrawOps result;
    for (auto& op : ops)
        if (op.kind == DrawOp::Kind::glyph)
            result.push_back (op);
    return result;
}

/** Paints into a new ARGB image of the given size, first filled with the background. */
inline juce::Image paintImage (int width, int height, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The graphics object ends with this block, so its drawing is finished before the image is
        // handed back.
        juce::Graphics g (image);
        g.fillAll (background);
        paint (g);
    }
    return image;
}

/** Passes when every channel of the two colours differs by at most the tolerance. */
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const int diffs[] = { actual.getAlpha() - expected.getAlpha(), actual.getRed() - expected.getRed(),
                          actual.getGreen() - expected.getGreen(), actual.getBlue() - expected.getBlue() };
    for (int d : diffs)
        if (std::abs (d) > tolerance)
            return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not near "
                                                 << expected.toDisplayString (true);
    return ::testing::AssertionSuccess();
}

/** The colour of a fill drawn over an opaque background. */
inline juce::Colour over (juce::Colour background, juce::Colour fill) { return background.overlaidWith (fill); }
} // namespace qxtest
