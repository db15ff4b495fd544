#include "QxBgComp.h"

#include "QxDeviceCache.h"
#include "platform/QxFonts.h"

namespace
{
/** min(a, b) that never goes below 0: lengths of a shrinking editor collapse to nothing. */
int clampedMin (int a, int b) noexcept { return juce::jmax (0, juce::jmin (a, b)); }

/** A section's title rotated to read upwards and fitted into a column inside its strip. */
juce::Path titleOutline (const juce::String& text, juce::Rectangle<float> strip, float fontHeight)
{
    const float h = strip.getHeight();
    const float boxW = (float) (int) (0.7f * h);
    const auto centre = strip.getCentre();
    const juce::Rectangle<float> box (centre.x - boxW * 0.5f, strip.getY(), boxW, h);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (qx::FontWeight::bold, fontHeight), text, box.getX(), box.getY(), box.getWidth(),
                          box.getHeight(), juce::Justification::centred, 1, 0.9f);
    juce::Path outline;
    glyphs.createPath (outline);
    if (outline.isEmpty())
        return outline;

    outline.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));

    // The column is 12 px narrower than the strip on each side; fitting after the turn makes
    // the capitals as tall as the column is wide, whatever the font height.
    const auto column = strip.reduced (12.0f, 0.0f);
    if (column.getWidth() > 0.0f && column.getHeight() > 0.0f)
        outline.applyTransform (outline.getTransformToScaleToFit (column, true, juce::Justification::centred));
    return outline;
}
} // namespace

QxBgComp::QxBgComp()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (colorTheme->colours[1].isOpaque()); // painting fills it with that colour

    frames.setFill (colorTheme->colours[2]);
    edges.setFill (juce::Colour (0xff000000));
    titles.setFill (juce::Colour (0xffaaaaaa));
    separators.setFill (colorTheme->colours[1]);
    for (auto* d : { &frames, &edges, &titles, &separators })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    // Every repaint of the interface in front passes through this layer: its frames and title
    // outlines are kept as a picture at the window's resolution and copied, not filled again.
    auto* cache = new QxDeviceCache (*this);
    cache->coverAt = [this] (juce::Point<float> point) {
        auto* front = frontLayer.getComponent();
        if (front == nullptr || ! front->isVisible() || front->getBounds() != getBounds() || front->getTransform() != getTransform()
            || front->getAlpha() < 1.0f)
            return juce::Rectangle<int>();
        return qx::gfx::opaqueCoverAt (*front, point);
    };
    setCachedComponentImage (cache);
}

QxBgComp::~QxBgComp() = default;

void QxBgComp::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->colours[1]);
}

void QxBgComp::resized()
{
    const auto& t = *colorTheme;
    const int W = getWidth(), H = getHeight();
    const float Wf = (float) W, Hf = (float) H;

    // Edge lines.
    juce::Path edgePath;
    edgePath.addRectangle (0.0f, 0.0f, Wf, 0.5f);
    edgePath.addRectangle (0.0f, Hf - 0.5f, Wf, 0.5f);

    // Vertical bands, taken from the full height.
    int rest = juce::jmax (0, H);
    const int menuH = clampedMin (rest, t.layout0);
    rest -= menuH;
    rest -= clampedMin (rest, t.layout1); // tooltip bar
    const int routingH = clampedMin (rest, t.layout2);
    rest -= routingH;
    const int modH = clampedMin (rest, t.layout3);
    rest -= modH;
    const int fxH = rest;

    const int yRouting = menuH, yMod = menuH + routingH, yFx = menuH + routingH + modH;
    const int routingFrameH = routingH - clampedMin (routingH, t.layout9);
    const int modFrameH = modH - clampedMin (modH, t.layout9);

    // Horizontal: the routing band is split into the routing and the master areas.
    const int innerW = juce::jmax (0, W - 2 * t.layout8);
    const int x0 = t.layout8;
    const int masterBlock = clampedMin (innerW, t.layout5);
    const int masterGap = clampedMin (masterBlock, t.layout9);

    struct Section
    {
        const char* title;
        int x, y, w, h;
    };
    const Section sections[] = {
        { "ROUTING", x0, yRouting, innerW - masterBlock, routingFrameH },
        { "MASTER", x0 + innerW - masterBlock + masterGap, yRouting, masterBlock - masterGap, routingFrameH },
        { "MOD SOURCE", x0, yMod, innerW, modFrameH },
        { "EFFECT", x0, yFx, innerW, fxH },
    };

    const int stripOffset = t.layout10 + t.layout11;
    framesPath.clear();
    titlesPath.clear();
    separatorsPath.clear();
    laneFrames.fill ({});

    for (size_t i = 0; i < std::size (sections); ++i)
    {
        const auto& s = sections[i];
        sectionFrames[i] = { (float) s.x, (float) s.y, (float) s.w, (float) s.h };

        const int stripW = juce::jmax (0, clampedMin (s.w, stripOffset) - t.layout11);
        const juce::Rectangle<float> strip ((float) s.x, (float) s.y, (float) stripW, (float) s.h);
        if (! strip.isEmpty())
            framesPath.addRoundedRectangle (strip.getX(), strip.getY(), strip.getWidth(), strip.getHeight(), t.layout18, t.layout18,
                                            true, false, true, false);

        const int contentX = s.x + stripOffset;
        const int contentW = juce::jmax (0, s.w - stripOffset);

        if (i < 3)
        {
            if (contentW > 0 && s.h > 0)
                framesPath.addRectangle ((float) contentX, (float) s.y, (float) contentW, (float) s.h);
        }
        else
        {
            // The lane-control column and the three lane frames.
            const int columnW = juce::jmax (0, clampedMin (contentW, t.layout7 + 2) - 2);
            if (columnW > 0 && s.h > 0)
                framesPath.addRectangle ((float) contentX, (float) s.y, (float) columnW, (float) s.h);

            const int laneX = contentX + t.layout7 + 2;
            const int laneW = juce::jmax (0, x0 + innerW - laneX);
            const int f = curFocusedBandIdx;
            if (f >= 0 && f <= 2)
            {
                int r = fxH;
                const int h0 = clampedMin (r, f == 0 ? t.layout21 : t.layout22);
                r -= h0;
                const int second = f == 1 ? t.layout21 : t.layout22;
                const int h1 = juce::jmax (0, clampedMin (r, second + 2) - 2);
                r -= clampedMin (r, second + 2);
                const int h2 = r - clampedMin (r, 2);

                const int y0 = yFx, y1 = y0 + h0 + 2, y2 = y1 + h1 + 2;
                const int heights[] = { h0, h1, h2 }, ys[] = { y0, y1, y2 };
                for (size_t lane = 0; lane < 3; ++lane)
                {
                    laneFrames[lane] = { (float) laneX, (float) ys[lane], (float) laneW, (float) heights[lane] };
                    if (laneW > 0 && heights[lane] > 0)
                        framesPath.addRectangle (laneFrames[lane]);
                }
            }

            // Separators divide the column into three cells of 106 px.
            if (fxH >= 107)
                separatorsPath.addRectangle ((float) contentX, (float) (yFx + 106), (float) columnW, 1.0f);
            if (fxH - 107 >= 107)
                separatorsPath.addRectangle ((float) contentX, (float) (yFx + 213), (float) columnW, 1.0f);
        }

        if (! strip.isEmpty())
            titlesPath.addPath (titleOutline (s.title, strip, t.layout20));
    }

    frames.setPath (framesPath);
    edges.setPath (edgePath);
    titles.setPath (titlesPath);
    separators.setPath (separatorsPath);
}
