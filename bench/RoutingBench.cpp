// Cost of the routing strip on the message thread: one spectrum tick with a new spectrum (the
// copy from the analyser and both paths, 2048 bins), one meter tick, the analyser's grid image
// at scale 4, and a paint of the whole strip at scale 1 with lit meters, without (0) and with (1)
// a spectrum.

#include <cmath>
#include <memory>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "gui/routing/RoutingMainPanel.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
/** A spectrum like music's: falling with frequency, with a few peaks. */
std::vector<float> musicLikeSpectrum()
{
    // One value per analyser bin, the count `setSpectrum` is later given as `bins.size()`. The
    // fixed seed makes the spectrum the same on every run, so timings can be compared.
    std::vector<float> bins ((size_t) Analyser<float>::numBins);
    juce::Random random (3);
    // The first factor halves by bin 20: 0.3 / (1 + 0.05 * 20) = 0.15, which the random factor of
    // 0.5 to 1.5 spreads over 0.075 to 0.225. Bins 5, 102, 199 and so on get 0.2 on top as peaks.
    for (size_t i = 0; i < bins.size(); ++i)
        bins[i] = (0.3f / (1.0f + 0.05f * (float) i)) * (0.5f + random.nextFloat()) + (i % 97 == 5 ? 0.2f : 0.0f);
    return bins;
}

struct Strip
{
    Strip()
    {
        processor.prepareToPlay (48000.0, 512);
        strip = std::make_unique<RoutingMainPanel> (processor.apvts, processor.masterData, processor.masterTree, processor.undoManager,
                                                    processor.inLevTracker, processor.outLevTracker);
        strip->setBounds (0, 0, 1264, 240);
    }
    ~Strip() { processor.releaseResources(); }

    // Declared first, so the time scale is in force before the processor and the panel are
    // constructed and until both are gone.
    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    // Holds references into the processor, so it must stay declared after it: members are
    // destroyed in reverse order, the panel first. It is a pointer because it is built only after
    // `prepareToPlay`.
    std::unique_ptr<RoutingMainPanel> strip;
};

void BM_SpectrumTickWithNewData (benchmark::State& state)
{
    Strip s;
    auto& display = s.strip->analyzPanel.display;
    Analyser<float> analyser;
    analyser.setupAnalyser (48000.0, false);
    std::vector<float> tone ((size_t) Analyser<float>::fftLen);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin (0.07f * (float) i) + 0.1f * std::sin (0.9f * (float) i);
    const float* channels[] = { tone.data() };
    std::vector<float> bins ((size_t) Analyser<float>::numBins);
    for (auto _ : state)
    {
        // Feeding and analysing a full FFT length stays off the clock; only the read of the result
        // and the display's path building are timed.
        state.PauseTiming();
        analyser.addAudioData (channels, 1, Analyser<float>::fftLen);
        analyser.analysePending();
        state.ResumeTiming();
        double rate = 0.0;
        if (analyser.readSpectrum (bins.data(), rate))
            display.setSpectrum (bins.data(), (int) bins.size(), rate, Analyser<float>::fftLen);
    }
}
BENCHMARK (BM_SpectrumTickWithNewData)->Unit (benchmark::kMicrosecond);

void BM_MeterTick (benchmark::State& state)
{
    LevTracker tracker;
    LevMeter meter (tracker);
    meter.setBounds (0, 0, 29, 192);
    std::vector<float> block (64);
    float* channels[] = { block.data(), block.data() };
    // Climbs by 0.01 from 0.1 until it passes 0.9, then starts again, so no two successive ticks
    // see the same level. Filling and tracking the 64 samples is part of the measured time.
    float level = 0.1f;
    for (auto _ : state)
    {
        // A new level each tick: the meter converts it and asks for a repaint.
        level = level > 0.9f ? 0.1f : level + 0.01f;
        std::fill (block.begin(), block.end(), level);
        tracker.trackBlock (juce::dsp::AudioBlock<const float> (channels, 2, block.size()));
        meter.timerCallback();
    }
}
BENCHMARK (BM_MeterTick)->Unit (benchmark::kMicrosecond);

void BM_MeterTickSteady (benchmark::State& state)
{
    LevTracker tracker;
    LevMeter meter (tracker);
    meter.setBounds (0, 0, 29, 192);
    // Takes the meter's first update out of the loop. The tracker is never fed, so the timed
    // callbacks find nothing new.
    meter.timerCallback();
    for (auto _ : state)
        meter.timerCallback();
}
BENCHMARK (BM_MeterTickSteady)->Unit (benchmark::kMicrosecond);

void BM_GridImageScale4 (benchmark::State& state)
{
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    for (auto _ : state)
    {
        // A new image is made and released on every pass, so its allocation counts towards the
        // time.
        auto image = AnalyzDispPanel::makeGridImage (734, 150, 4.0f, theme->colours[2]);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (BM_GridImageScale4)->Unit (benchmark::kMillisecond);

void BM_WholeStripPaint (benchmark::State& state)
{
    Strip s;
    auto& strip = *s.strip;
    strip.analyzPanel.showHandles();
    const auto bins = musicLikeSpectrum();
    // With argument 0 the display never receives a spectrum, which gives the cost of the strip
    // without the curves.
    if (state.range (0) != 0)
        strip.analyzPanel.display.setSpectrum (bins.data(), (int) bins.size(), 48000.0, Analyser<float>::fftLen);
    std::vector<float> block (64, 0.4f);
    float* channels[] = { block.data(), block.data() };
    // The trackers must be fed before the meter callbacks below, which pick the levels up;
    // otherwise the meters would be painted unlit.
    s.processor.inLevTracker.trackBlock (juce::dsp::AudioBlock<const float> (channels, 2, block.size()));
    s.processor.outLevTracker.trackBlock (juce::dsp::AudioBlock<const float> (channels, 2, block.size()));
    strip.meterPanel.inMeter.timerCallback();
    strip.meterPanel.outMeter.timerCallback();
    strip.bandSelnPanel.bandChanged();

    juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        strip.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_WholeStripPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
