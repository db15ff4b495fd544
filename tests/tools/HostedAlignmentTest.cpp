#include <gtest/gtest.h>

#include "engine/AlignmentFixture.h"
#include "qxhost/OfflineHost.h"

using namespace qxtest;
using namespace qxtest::alignment;

// The built bundle as a host drives it when it reopens a project: the plug-in is created at the
// session's rate, the saved state is set, then the plug-in is activated. Every lane and the dry
// copy come out in time with the latency the host is told, at 44.1 kHz (the wrapper's own rate
// before a host sets one) and at the rates where a look-ahead needs more than a few hundred
// samples of alignment.

namespace
{
struct HostedCase
{
    double rate;
    const char* placement;
    int count;
};

const HostedCase hostedCases[] = {
    { 44100.0, "three_bands_high", 1 },      { 44100.0, "two_bands_low", 1 },  { 44100.0, "two_bands_low", 2 },
    { 44100.0, "one_band_parallel_mid", 1 }, { 96000.0, "two_bands_low", 2 },  { 96000.0, "one_band_parallel_mid", 2 },
    { 192000.0, "three_bands_high", 1 },     { 192000.0, "two_bands_low", 1 }, { 192000.0, "one_band_parallel_mid", 2 },
};

const Placement& placementNamed (const juce::String& name)
{
    for (const auto& p : placements)
        if (name == p.name)
            return p;
    return placements[0];
}

class HostedAlignment : public ::testing::TestWithParam<HostedCase>
{
};
} // namespace

TEST_P (HostedAlignment, CreatedAtTheRateThenStateThenActivated)
{
    const auto& c = GetParam();
    const auto& where = placementNamed (c.placement);
    const int block = 512;
    const int expected = c.count * limiterLatency (c.rate);
    const auto state = OfflineHost::wrapPluginState (makeState (where, c.count, 0.5f));

    juce::String error;
    auto plugin = OfflineHost::create (juce::File (QX_VST3_BUNDLE), c.rate, block, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    plugin->prepareToPlay (c.rate, block);
    // On Linux the framework's wrapper passes a latency on through its own message thread.
    ProcessorHarness::pumpUntil ([&] { return plugin->getLatencySamples() == expected; }, 5000);
    ASSERT_EQ (plugin->getLatencySamples(), expected);

    auto* mix = OfflineHost::ownParameters (*plugin)[27];
    ASSERT_EQ (mix->getName (64), "Master Mix");
    auto renderFn = [&] (const std::vector<float>& x) {
        juce::AudioBuffer<float> in (2, (int) x.size());
        for (int ch = 0; ch < 2; ++ch)
            in.copyFrom (ch, 0, x.data(), (int) x.size());
        const auto out = OfflineHost::render (*plugin, in, block);
        return std::vector<float> (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    };
    expectAligned (measure (renderFn, [&] { mix->setValueNotifyingHost (0.0f); }, c.rate, block, expected), where);
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Bundle, HostedAlignment, ::testing::ValuesIn (hostedCases),
                          [] (const ::testing::TestParamInfo<HostedCase>& info) {
                              return std::string (info.param.placement) + "_x" + std::to_string (info.param.count) + "_"
                                     + std::to_string ((int) info.param.rate);
                          });
