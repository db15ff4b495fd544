#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The spectrum display of the analyser: a grid of frequency and level lines with the labels
    "100", "1K" and "10K", drawn once per size and window scale into an image of the window's
    pixels (copied, never resampled, on each paint), and over it the input spectrum as a
    translucent fill with a thin outline. A spectrum equal to the one shown repaints nothing.

    Every 33 ms (from one second after it is built) it asks the processor's analyser, found
    through the editor above it, for a new spectrum; the analyser hands out each published
    spectrum once, as a copy, and the paths are built from that copy after the analyser's lock
    is released. The curve spans ten octaves from 20 Hz over the width, and -80 dB to 0 dB from
    the bottom to the top. Message thread only. */
class AnalyzDispPanel : public QxGuiBase,
                        public juce::Timer
{
public:
    explicit AnalyzDispPanel (juce::AudioProcessorValueTreeState& apvts);
    ~AnalyzDispPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** Builds the two spectrum paths from magnitudes (linear, normalised) of n bins, bin i
        standing for i x sampleRate / fftSize Hz. A bin that is not a positive finite number
        lies at the bottom; levels above 0 dB at the top. No usable rate, size or bin gives
        empty paths. */
    void setSpectrum (const float* magnitudes, int numBins, double sampleRate, int fftSize);

    /** The shape of a spectrum (before its outline is stroked) inside a rectangle. */
    static juce::Path spectrumShape (const float* magnitudes, int numBins, double sampleRate, int fftSize, juce::Rectangle<float> area);

    /** The same into a path given (its storage kept), of each column of columnWidth units
        only the highest and the lowest point (columns of one unit: the shape above). A window
        that shows the display smaller than its size has fewer pixel columns than units: the
        display passes the width of a pixel there, and the curve keeps its look at a fraction of
        the work. */
    static void spectrumShape (const float* magnitudes, int numBins, double sampleRate, int fftSize, juce::Rectangle<float> area,
                               juce::Path& shape, float columnWidth = 1.0f);

    /** The grid image for a size at a pixel scale (at least 1 x 1 pixels), the grid's top left
        offset by a fraction of a pixel (0 to 1 each way) so that the image lands on the pixels
        the display covers in a window. */
    static juce::Image makeGridImage (int width, int height, float scale, juce::Colour background, juce::Point<float> offset = {});

    /** x of a frequency on the grid (log scale, 20 Hz to 20 kHz over the width). */
    static float gridX (float hz, float width) noexcept;

    /** The display scale of the primary screen, 1 without a display. */
    static float displayScale();

    /** How many spectra were turned into paths so far. */
    int numSpectraDrawn = 0;

    QxLivePath spectrumFill, spectrumOutline;
    juce::Image background;
    float backgroundScale = 1.0f;
    juce::Point<float> backgroundOffset; // the grid's sub-pixel offset in the image

    static constexpr int timerStartDelayMs = 1000;
    static constexpr int timerIntervalMs = 33;
    static constexpr float floorDb = -80.0f;

private:
    std::vector<float> bins;
    juce::Path shapeScratch, outlineScratch; // reused: a new spectrum allocates nothing
    juce::Rectangle<int> area;
    float inverseScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyzDispPanel)
};
