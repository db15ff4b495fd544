#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "ProcessorHarness.h"

namespace qxtest
{
/** Plays a prepared processor the way a host's audio device does: blocks on a thread of their
    own at real-time pace, while the test's own thread stays the message thread and may set
    states, open editors or pump the message loop meanwhile. The input comes from a function of
    the sample index; the first output channel is kept. */
class RealtimeHost
{
public:
    RealtimeHost (AudioPluginAudioProcessor& processor, double rate, int blockSize, double seconds,
                  std::function<float (int)> inputAt)
        : proc (processor), sampleRate (rate), block (blockSize), total ((int) (seconds * rate)),
          input (std::move (inputAt)), output ((size_t) total, 0.0f)
    {
    }

    ~RealtimeHost() { join(); }

    void start()
    {
        thread = std::thread ([this] { run(); });
    }

    void join()
    {
        if (thread.joinable())
            thread.join();
    }

    /** Samples whose blocks have been processed so far. */
    int rendered() const noexcept { return done.load (std::memory_order_acquire); }

    /** Runs the message loop until the audio has reached sample position at (false if it ended
        first, or after a minute). */
    bool pumpUntilRendered (int at) const
    {
        return ProcessorHarness::pumpUntil ([&] { return rendered() >= at || finished.load(); }, 60000) && rendered() >= at;
    }

    /** Runs the message loop until the whole render is done. */
    void pumpUntilFinished()
    {
        ProcessorHarness::pumpUntil ([&] { return finished.load(); }, 120000);
        join();
    }

    const std::vector<float>& out() const noexcept { return output; }

private:
    void run()
    {
        const int channels = std::max ({ proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels(), 2 });
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        const auto t0 = std::chrono::steady_clock::now();
        for (int start = 0; start < total; start += block)
        {
            // A device asks for a block once the previous one has been played.
            const auto due = t0 + std::chrono::duration<double> ((double) start / sampleRate);
            std::this_thread::sleep_until (std::chrono::time_point_cast<std::chrono::steady_clock::duration> (due));
            const int len = std::min (block, total - start);
            buffer.setSize (channels, len, false, false, true);
            buffer.clear();
            for (int i = 0; i < len; ++i)
            {
                const float x = input (start + i);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            proc.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + len, output.begin() + start);
            done.store (start + len, std::memory_order_release);
        }
        finished = true;
    }

    AudioPluginAudioProcessor& proc;
    const double sampleRate;
    const int block, total;
    std::function<float (int)> input;
    std::vector<float> output;
    std::atomic<int> done { 0 };
    std::atomic<bool> finished { false };
    std::thread thread;
};
} // namespace qxtest
