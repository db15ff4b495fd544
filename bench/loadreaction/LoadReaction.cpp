// How soon a state set while the audio plays is heard, and where the time goes: the plug-in plays
// at real-time pace on an audio thread of its own (as a host's device drives it), an empty rack
// passes a constant level with an impulse every millisecond; one second in, the host's thread
// sets a state whose lane holds an all-wet delay of about half a second. From the output:
//   call      how long the host's setState call took;
//   quiet     from the call to the end of the lane's fade out, the output silent (the engine's
//             own fade after a load starts with the next block, the lane's 30 ms with it): what
//             lies beyond the fade is the time before it (a rebuild, a hand-over, a wait);
//   first     from the call to the first impulse that comes back from the loaded delay (the new
//             chain runs from then on);
// each the median, the lowest and the highest over the runs. Through the built bundle (the
// framework's VST3 hosting, the bundle's own message thread) or in-process.
//
//   qx_load_reaction [--in-process] [--bundle PATH] [--rate HZ] [--block N] [--runs N] [--busy N]
//
// --busy N keeps N more threads computing meanwhile (a loaded machine).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "effects/DlEngineBase.h"
#include "engine/FxTypes.h"
#include "qxhost/OfflineHost.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int delayId = qx::fx::SmpDl * 1000 + 100;
constexpr float delayTime = 0.8f; // about half a second, free time
constexpr float level = 0.25f;    // the constant the empty rack passes
constexpr float impulse = 0.5f;   // on top of it, once a millisecond

/** A one-band state (lanes in series) whose lane 0 holds an all-wet delay, or nothing. */
juce::MemoryBlock makeState (bool withDelay)
{
    AudioPluginAudioProcessor p;
    auto& tree = p.masterTree;
    tree.setProperty ("Z_a", 0, nullptr);
    tree.setProperty ("Z_h", 1, nullptr);
    std::vector<int> ids;
    if (withDelay)
    {
        juce::ValueTree child ("F" + juce::String (delayId));
        child.setProperty ("a", 1, nullptr);
        child.setProperty ("b", 0.0, nullptr);
        child.setProperty ("e", (double) delayTime, nullptr);
        child.setProperty ("h", 0.0, nullptr);
        child.setProperty ("l", 1.0, nullptr);
        tree.appendChild (child, nullptr);
        ids.push_back (delayId);
    }
    tree.setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx (ids), nullptr);
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

struct Run
{
    double callMs = 0.0, quietMs = -1.0, firstMs = -1.0;
};

/** One load while playing, through `player` (prepared, playing the empty state). */
Run measureOnce (juce::AudioProcessor& player, const juce::MemoryBlock& loaded, double rate, int block)
{
    const int total = (int) (2.2 * rate);
    const int loadAt = (int) rate;
    const int period = std::max (1, (int) std::lround (0.001 * rate));
    auto inputAt = [&] (int i) { return level + (i % period == 0 ? impulse : 0.0f); };

    std::vector<float> out ((size_t) total, 0.0f);
    std::vector<Clock::time_point> due ((size_t) (total / block + 2)), started (due.size());
    std::atomic<int> rendered { 0 };

    std::thread audio ([&] {
        const int channels = std::max ({ player.getTotalNumInputChannels(), player.getTotalNumOutputChannels(), 2 });
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        const auto t0 = Clock::now();
        for (int start = 0, k = 0; start < total; start += block, ++k)
        {
            due[(size_t) k] = t0 + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> ((double) start / rate));
            std::this_thread::sleep_until (due[(size_t) k]);
            started[(size_t) k] = Clock::now();
            const int len = std::min (block, total - start);
            buffer.setSize (channels, len, false, false, true);
            buffer.clear();
            for (int i = 0; i < len; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, inputAt (start + i));
            player.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + len, out.begin() + start);
            rendered.store (start + len, std::memory_order_release);
        }
    });

    // The host's thread: it pumps its messages until the audio reaches the load, then loads.
    while (rendered.load (std::memory_order_acquire) < loadAt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    const auto callStart = Clock::now();
    player.setStateInformation (loaded.getData(), (int) loaded.getSize());
    const auto callEnd = Clock::now();
    while (rendered.load (std::memory_order_acquire) < total)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    audio.join();

    Run r;
    r.callMs = std::chrono::duration<double, std::milli> (callEnd - callStart).count();
    // Where the call starts in the audio: the first block that started after it.
    int callSample = total;
    for (size_t k = 0; k < started.size() && (int) k * block < total; ++k)
        if (started[k] >= callStart)
        {
            callSample = (int) k * block;
            break;
        }
    const auto ms = [&] (int samples) { return 1000.0 * samples / rate; };

    // Silence: the first sample between impulses that passes less than a thousandth of the constant.
    for (int i = callSample; i < total; ++i)
        if (i % period != 0 && std::abs (out[(size_t) i]) < level * 0.001f)
        {
            r.quietMs = ms (i - callSample);
            break;
        }

    // The first impulse the loaded delay echoes (and every later one too).
    const int lag = (int) std::lround (DelayDataBase::freeTimeSec (delayTime) * rate);
    auto echoed = [&] (int t) {
        float peak = 0.0f;
        for (int i = std::max (0, t + lag - 2); i <= std::min (total - 1, t + lag + 2); ++i)
            peak = std::max (peak, std::abs (out[(size_t) i]));
        return peak > 0.5f * impulse;
    };
    for (int t = callSample - (callSample % period); t + lag + 2 < total; t += period)
        if (echoed (t))
        {
            r.firstMs = ms (t - callSample);
            break;
        }
    return r;
}

struct Stats
{
    double median, low, high;
};

Stats statsOf (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return { v[v.size() / 2], v.front(), v.back() };
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String bundlePath (QX_LOAD_REACTION_BUNDLE);
    bool inProcess = false;
    double rate = 48000.0;
    int block = 512, runs = 10, busy = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String a (argv[i]);
        auto next = [&] { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (a == "--in-process")
            inProcess = true;
        else if (a == "--bundle")
            bundlePath = next();
        else if (a == "--rate")
            rate = next().getDoubleValue();
        else if (a == "--block")
            block = next().getIntValue();
        else if (a == "--runs")
            runs = next().getIntValue();
        else if (a == "--busy")
            busy = next().getIntValue();
        else
        {
            std::cerr << "usage: qx_load_reaction [--in-process] [--bundle PATH] [--rate HZ] [--block N] [--runs N] [--busy N]\n";
            return 1;
        }
    }
    if (rate < 8000.0 || block < 1 || runs < 1)
    {
        std::cerr << "bad rate, block or runs\n";
        return 1;
    }

    std::atomic<bool> stopBusy { false };
    std::vector<std::thread> burners;
    for (int i = 0; i < busy; ++i)
        burners.emplace_back ([&stopBusy] {
            volatile double x = 1.0;
            while (! stopBusy.load (std::memory_order_relaxed))
                x = std::sin (x) + 1.0;
        });

    const auto empty = makeState (false), loaded = makeState (true);
    std::vector<double> calls, quiets, firsts;
    for (int run = 0; run < runs; ++run)
    {
        std::unique_ptr<juce::AudioProcessor> player;
        juce::MemoryBlock start = empty, load = loaded;
        if (inProcess)
        {
            player = std::make_unique<AudioPluginAudioProcessor>();
            player->prepareToPlay (rate, block);
        }
        else
        {
            juce::String error;
            player = OfflineHost::load (juce::File (bundlePath), rate, block, error);
            if (player == nullptr)
            {
                std::cerr << error << "\n";
                return 2;
            }
            start = OfflineHost::wrapPluginState (empty);
            load = OfflineHost::wrapPluginState (loaded);
        }
        player->setStateInformation (start.getData(), (int) start.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
        const auto r = measureOnce (*player, load, rate, block);
        player->releaseResources();
        if (r.quietMs < 0.0 || r.firstMs < 0.0)
        {
            std::cerr << "run " << run << ": the loaded state was not heard\n";
            continue;
        }
        calls.push_back (r.callMs);
        quiets.push_back (r.quietMs);
        firsts.push_back (r.firstMs);
    }
    stopBusy = true;
    for (auto& t : burners)
        t.join();
    if (calls.empty())
        return 3;

    std::cout << (inProcess ? "in-process" : "bundle") << ", " << rate << " Hz, blocks of " << block << ", " << busy
              << " busy threads, " << calls.size() << " runs (median [lowest, highest], ms from the call)\n";
    for (auto [name, values] : { std::pair<const char*, std::vector<double>*> { "call", &calls }, { "quiet", &quiets }, { "first", &firsts } })
    {
        const auto s = statsOf (*values);
        std::cout << "  " << name << "\t" << juce::String (s.median, 1) << "\t[" << juce::String (s.low, 1) << ", "
                  << juce::String (s.high, 1) << "]\n";
    }
    return 0;
}
