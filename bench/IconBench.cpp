// Icon painting cost: what a look pays for one icon on every paint (parse the bytes into a fresh
// path, fit it into the target, fill it), at the sizes the interface uses (24 px) and large (200 px).
//
//   IconPaint/<name>/<px>     one icon, one paint
//   IconPaintAll/<px>         every artwork once per iteration; the "perIcon" counter is the mean
//   IconParseAll              parsing alone, every artwork once per iteration

#include <benchmark/benchmark.h>

#include "gui/lookandfeel/QxIcons.h"

#include <set>

namespace
{
namespace icons = qx::icons;

/** The entries with artwork of their own (second names repeat bytes already measured). */
std::vector<const icons::IconEntry*> artworks()
{
    std::vector<const icons::IconEntry*> list;
    std::set<const unsigned char*> seen;
    for (const auto& e : icons::catalogueEntries)
        if (seen.insert (e.data).second)
            list.push_back (&e);
    return list;
}

/** One paint as a component's paint call makes it: a fresh context, the icon parsed, fitted and
    filled. (A context reused for thousands of fills is not what a paint sees, and the software
    renderer slows down on some of them.) */
void paintOnce (juce::Image& image, const icons::IconEntry& e, juce::Rectangle<float> target)
{
    juce::Graphics g (image);
    icons::drawIcon (g, e.data, e.size, target, juce::Colours::white);
}

void BM_IconPaint (benchmark::State& state, const icons::IconEntry* entry, int px)
{
    juce::Image image (juce::Image::ARGB, px + 4, px + 4, true);
    const juce::Rectangle<float> target (2.0f, 2.0f, (float) px, (float) px);
    for (auto _ : state)
        paintOnce (image, *entry, target);
}

void BM_IconPaintAll (benchmark::State& state)
{
    const int px = (int) state.range (0);
    const auto list = artworks();
    juce::Image image (juce::Image::ARGB, px + 4, px + 4, true);
    const juce::Rectangle<float> target (2.0f, 2.0f, (float) px, (float) px);
    for (auto _ : state)
        for (const auto* e : list)
            paintOnce (image, *e, target);
    state.counters["perIcon"] = benchmark::Counter ((double) list.size(),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_IconPaintAll)->Arg (24)->Arg (200)->Unit (benchmark::kMicrosecond);

void BM_IconParseAll (benchmark::State& state)
{
    const auto list = artworks();
    for (auto _ : state)
        for (const auto* e : list)
        {
            auto path = icons::loadIcon (e->data, e->size);
            benchmark::DoNotOptimize (path);
        }
    state.counters["perIcon"] = benchmark::Counter ((double) list.size(),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_IconParseAll)->Unit (benchmark::kMicrosecond);

const bool registered = []
{
    for (const auto* e : artworks())
        for (int px : { 24, 200 })
            benchmark::RegisterBenchmark ((juce::String ("IconPaint/") + e->name + "/" + juce::String (px)).toRawUTF8(), BM_IconPaint, e, px)
                ->Unit (benchmark::kMicrosecond)
                ->MinTime (0.05);
    return true;
}();
} // namespace
