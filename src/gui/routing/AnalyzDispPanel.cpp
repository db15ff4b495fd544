#include "AnalyzDispPanel.h"

#include <cmath>
#include <limits>

#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxDeviceCache.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxFonts.h"

namespace
{
constexpr float gridFrequencies[] = { 30, 40, 50, 60, 70, 80, 90, 200, 300, 400, 500, 600, 700, 800, 900,
                                      2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000 };
constexpr float decades[] = { 100.0f, 1000.0f, 10000.0f };
const char* const decadeLabels[] = { "100", "1K", "10K" };
constexpr float maxImageScale = 8.0f;

float usableScale (float s) noexcept { return std::isfinite (s) ? juce::jlimit (1.0f, maxImageScale, s) : 1.0f; }

/** The scales a grid is made at for a window: a small window's pixels too, never resampled. */
constexpr float minWindowScale = 0.05f;
bool isUsableWindowScale (float s) noexcept { return std::isfinite (s) && s >= minWindowScale && s <= maxImageScale; }

float fraction (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 0.999f, v) : 0.0f; }
} // namespace

AnalyzDispPanel::AnalyzDispPanel (juce::AudioProcessorValueTreeState&) : bins ((size_t) Analyser<float>::numBins, 0.0f)
{
    setInterceptsMouseClicks (true, false);
    setOpaque (true); // the grid covers it
    const auto colour = colorTheme->colours[3];
    spectrumFill.setFill (colour.withAlpha ((juce::uint8) 0x3d));
    spectrumOutline.setFill (colour);
    addAndMakeVisible (spectrumFill);
    addAndMakeVisible (spectrumOutline);
    qx::delayed::call (*this, timerStartDelayMs, [this] { startTimer (timerIntervalMs); });
}

AnalyzDispPanel::~AnalyzDispPanel()
{
    stopTimer();
}

float AnalyzDispPanel::displayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return usableScale ((float) display->scale);
    return 1.0f;
}

float AnalyzDispPanel::gridX (float hz, float width) noexcept
{
    return (std::log (hz) - std::log (20.0f)) / std::log (1000.0f) * width;
}

juce::Image AnalyzDispPanel::makeGridImage (int width, int height, float scale, juce::Colour backgroundColour, juce::Point<float> offset)
{
    const float s = isUsableWindowScale (scale) ? scale : usableScale (scale);
    const float W = (float) juce::jmax (0, width), H = (float) juce::jmax (0, height);
    const float Ws = W * s, Hs = H * s;
    offset = { fraction (offset.x), fraction (offset.y) };
    // Whole pixels: the grid fills the image. Otherwise the image holds the pixels the display
    // covers, its edges partly.
    const bool whole = offset.isOrigin() && Ws == std::floor (Ws) && Hs == std::floor (Hs);
    const int iw = juce::jmax (1, whole ? juce::roundToInt (Ws) : (int) std::ceil (offset.x + Ws));
    const int ih = juce::jmax (1, whole ? juce::roundToInt (Hs) : (int) std::ceil (offset.y + Hs));
    juce::Image image (juce::Image::ARGB, iw, ih, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (offset));

    if (whole)
        g.fillAll (backgroundColour);
    else
    {
        g.setColour (backgroundColour);
        g.fillRect (juce::Rectangle<float> (Ws, Hs));
    }

    g.setColour (juce::Colour (0xff3a3a3a));
    for (int k : { 1, 2, 3, 5, 6, 7 })
        g.drawLine (0.0f, (float) k * Hs / 8.0f, Ws, (float) k * Hs / 8.0f, 0.4f * s);

    g.setColour (juce::Colour (0xff3c3c3c));
    for (float hz : gridFrequencies)
    {
        const float x = gridX (hz, Ws);
        g.drawLine (x, 0.0f, x, Hs, 0.3f * s);
    }

    g.setColour (juce::Colour (0xff707070));
    const auto font = qx::font (qx::FontWeight::medium, 13.5f * s);
    for (size_t i = 0; i < 3; ++i)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, decadeLabels[i], gridX (decades[i], Ws) + 4.0f * s, 0.915f * Hs, 0.05f * Ws, 0.05f * Hs,
                              juce::Justification::centredLeft, 1, 0.7f);
        glyphs.draw (g);
    }

    g.setColour (juce::Colour (0xff404040));
    for (float hz : decades)
    {
        const float x = gridX (hz, Ws);
        g.drawLine (x, 0.0f, x, Hs, 0.6f * s);
    }

    g.setColour (juce::Colour (0xff454545));
    g.drawLine (0.0f, 0.5f * Hs, Ws, 0.5f * Hs, 0.65f * s);

    g.setColour (juce::Colour (0xff353535));
    if (whole)
        g.drawRect (image.getBounds(), 1);
    else
        g.drawRect (juce::Rectangle<float> (Ws, Hs), 1.0f);
    return image;
}

void AnalyzDispPanel::resized()
{
    area = getLocalBounds();
    backgroundScale = displayScale();
    inverseScale = 1.0f / backgroundScale;
    backgroundOffset = {};
    background = makeGridImage (getWidth(), getHeight(), backgroundScale, colorTheme->colours[2]);
    spectrumFill.setPath ({});
    spectrumOutline.setPath ({});
}

void AnalyzDispPanel::paint (juce::Graphics& g)
{
    if (area.isEmpty())
        return;
    // The grid is kept in the window's own pixels, at the sub-pixel position the display has
    // there, and copied: the editor scales the whole interface, so a new scale (a resized window)
    // builds it once more.
    const auto device = qx::gfx::deviceTransform (g);
    juce::Point<int> origin;
    const auto aligned = device.has_value() ? qx::gfx::pixelAlignedTransform (*device, area.toFloat(), origin) : std::nullopt;
    if (aligned.has_value() && aligned->mat00 == aligned->mat11 && isUsableWindowScale (aligned->mat00))
    {
        const float s = aligned->mat00;
        const juce::Point<float> offset (fraction (aligned->getTranslationX()), fraction (aligned->getTranslationY()));
        if (! background.isValid() || s != backgroundScale || offset.getDistanceFrom (backgroundOffset) > 1.0f / 1024.0f)
        {
            backgroundScale = s;
            inverseScale = 1.0f / s;
            backgroundOffset = offset;
            background = makeGridImage (getWidth(), getHeight(), s, colorTheme->colours[2], offset);
        }
        qx::gfx::blitAtDevicePixel (g, background, *device, origin);
        return;
    }

    // Not a window or image of the software renderer: the grid at the nearest usable scale,
    // resampled.
    const float wanted = usableScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! background.isValid() || std::abs (wanted - backgroundScale) > 0.01f || ! backgroundOffset.isOrigin())
    {
        backgroundScale = wanted;
        inverseScale = 1.0f / wanted;
        backgroundOffset = {};
        background = makeGridImage (getWidth(), getHeight(), wanted, colorTheme->colours[2]);
    }
    g.drawImageTransformed (background, juce::AffineTransform::scale (inverseScale).translated ((float) area.getX(), (float) area.getY()));
}

void AnalyzDispPanel::timerCallback()
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // Covered by an editor window (or otherwise hidden): the spectrum waits for the next look.
    for (juce::Component* c = this; c != nullptr && c != editor; c = c->getParentComponent())
        if (! c->isVisible())
            return;
    double rate = 0.0;
    // The analyser copies its result under its lock; the paths are built from the copy.
    if (! editor->processor.analyser.readSpectrum (bins.data(), rate))
        return;
    setSpectrum (bins.data(), (int) bins.size(), rate, Analyser<float>::fftLen);
}

juce::Path AnalyzDispPanel::spectrumShape (const float* magnitudes, int numBins, double sampleRate, int fftSize,
                                           juce::Rectangle<float> r)
{
    juce::Path shape;
    spectrumShape (magnitudes, numBins, sampleRate, fftSize, r, shape);
    return shape;
}

void AnalyzDispPanel::spectrumShape (const float* magnitudes, int numBins, double sampleRate, int fftSize, juce::Rectangle<float> r,
                                     juce::Path& shape, float columnWidth)
{
    const float columnsPerUnit = std::isfinite (columnWidth) && columnWidth > 1.0f ? 1.0f / columnWidth : 1.0f;
    shape.clear();
    if (magnitudes == nullptr || numBins <= 0 || fftSize <= 0 || ! std::isfinite (sampleRate) || sampleRate <= 0.0 || r.isEmpty()
        || ! std::isfinite (r.getWidth()) || ! std::isfinite (r.getHeight()))
        return;

    const float x0 = r.getX(), y0 = r.getY(), W = r.getWidth(), H = r.getHeight();
    const double binHz = sampleRate / (double) fftSize;

    // Above about 1 kHz several bins share a pixel column. Of each column's run of bins only the
    // highest and the lowest point are kept, in their order: the drawn curve is the same, and
    // filling and stroking it costs a fraction.
    struct Run
    {
        int column = std::numeric_limits<int>::min();
        juce::Point<float> low, high; // low: the largest y
        int lowIndex = 0, highIndex = 0;
    } run;
    bool started = false;
    const auto emit = [&shape, &started] (juce::Point<float> p) {
        if (! started)
            shape.startNewSubPath (p);
        else
            shape.lineTo (p);
        started = true;
    };
    const auto flush = [&] {
        if (run.column == std::numeric_limits<int>::min())
            return;
        if (run.highIndex == run.lowIndex)
            emit (run.high);
        else if (run.highIndex < run.lowIndex)
        {
            emit (run.high);
            emit (run.low);
        }
        else
        {
            emit (run.low);
            emit (run.high);
        }
    };

    shape.preallocateSpace (3 * numBins + 16);
    for (int i = 0; i < numBins; ++i)
    {
        const double f = (double) i * binHz;
        const float octave = f > 0.01 ? (float) std::log2 (f / 20.0) : 0.0f;
        const float x = x0 + octave * W / 10.0f;
        const float m = magnitudes[i];
        // Not a positive finite number: the bottom. Louder than 0 dB: the top.
        const float level = (std::isfinite (m) && m > 0.0f) ? juce::jlimit (floorDb, 0.0f, 20.0f * std::log10 (m)) - floorDb : 0.0f;
        const float y = y0 + H - level * H / -floorDb;
        const juce::Point<float> p (x, y);

        const int column = (int) std::floor ((x - x0) * columnsPerUnit);
        if (column != run.column)
        {
            flush();
            run.column = column;
            run.low = run.high = p;
            run.lowIndex = run.highIndex = i;
        }
        else
        {
            if (y > run.low.y)
            {
                run.low = p;
                run.lowIndex = i;
            }
            if (y < run.high.y)
            {
                run.high = p;
                run.highIndex = i;
            }
        }
    }
    flush();
    shape.lineTo (x0 + W, y0 + H);
    shape.lineTo (x0, y0 + H);
    shape.lineTo (x0, y0);
    shape.closeSubPath();
}

void AnalyzDispPanel::setSpectrum (const float* magnitudes, int numBins, double sampleRate, int fftSize)
{
    ++numSpectraDrawn;
    // A pixel of the window is 1 / scale units wide where the window shows the display smaller.
    spectrumShape (magnitudes, numBins, sampleRate, fftSize, area.toFloat(), shapeScratch, backgroundScale < 1.0f ? 1.0f / backgroundScale : 1.0f);
    outlineScratch.clear();
    if (! shapeScratch.isEmpty())
        juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outlineScratch, shapeScratch);
    // An unchanged spectrum (silence, a held note) repaints nothing.
    spectrumFill.swapPath (shapeScratch);
    spectrumOutline.swapPath (outlineScratch);
}
