#pragma once

#include <atomic>
#include <functional>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class AudioPluginAudioProcessorEditor;

/** The snapshot command: builds the processor and its editor in this process (no bundle, no
    host), prepared at 48 kHz, loads a state blob or a preset before opening the editor or some
    time after, runs the message loop for a while, and writes the editor as a PNG image and,
    optionally, the bounds of every showing component. Needs no display. Message thread only. */
namespace qx::snap
{
struct Options
{
    juce::File stateFile;  // --state: host state bytes, as the host saves them
    juce::File presetFile; // --preset: a preset file
    int loadAfterMs = -1;  // --load-after: load this long after opening (-1: before opening)
    double scale = 1.0;    // --scale: window int(1276 s) x int(836 s)
    int runMs = 3500;      // --ms: time from opening to the snapshot
    juce::File outFile;    // --out: the PNG
    juce::File layoutFile; // --layout: one line per showing component
    bool signal = false;   // --signal: play the test signal through the processor meanwhile
    bool help = false;     // --help (or -h): print the help text and do nothing else
};

/** Plays a signal through a processor on its own thread, as a host's audio thread does, in
    blocks at real-time pace (or as fast as it can), while the message thread runs the editor's
    timers. The generator fills each block's first two channels from the sample index given; the
    side-chain channel stays silent. Stops in its destructor. */
class SignalThread : public juce::Thread
{
public:
    using Generator = std::function<void (juce::AudioBuffer<float>& block, juce::int64 firstSample)>;

    SignalThread (AudioPluginAudioProcessor& processor, double sampleRate, int blockSize, Generator generator, bool realTimePace = true);
    ~SignalThread() override;

    void run() override;

    /** Blocks processed so far. */
    juce::int64 getBlocksProcessed() const noexcept { return blocksProcessed.load(); }

    /** A sine of the given frequency and peak amplitude on both channels. */
    static Generator sine (double hz, float amplitude, double sampleRate);

    /** The picture's signal: a chord of low, middle and high partials over a soft noise floor,
        about -10 dBFS at its peaks, the right channel a little quieter than the left. */
    static Generator testMix (double sampleRate);

private:
    AudioPluginAudioProcessor& processor;
    const double sampleRate;
    const int blockSize;
    Generator generator;
    const bool realTime;
    std::atomic<juce::int64> blocksProcessed { 0 };
};

/** Reads the arguments (without the program name). */
juce::Result parseArguments (const juce::StringArray& args, Options& options);

/** The usage text. */
juce::String usage();

/** The usage text with what each option does, what the command leaves alone and its exit
    statuses (--help prints it). */
juce::String helpText();

/** One line per showing component of the editor (the editor first, then its children depth
    first, back to front): class name, component ID or name ("-" when both are empty, blanks
    as '_'), and x, y, width, height in base units (editor pixels divided by its scale). */
juce::StringArray layoutLines (AudioPluginAudioProcessorEditor& editor);

/** What one run produced. */
struct Snapshot
{
    juce::Image image;
    juce::StringArray layout;
};

/** Builds processor and editor, loads, runs the message loop (with the test signal playing when
    asked) and captures the editor. The processor keeps its settings in memory: it starts at the
    default settings and never writes the settings file (a picture's scale is not a user's
    resize). */
juce::Result takeSnapshot (const Options& options, Snapshot& result);

/** The whole command: returns the exit status (0 done, 1 bad arguments, 2 state or preset not
    loaded, 3 a file not written); messages go to err, the help text to out. Besides the files
    asked for, it writes nothing that outlasts it: the default preset folder lies below a private
    folder deleted at the end. */
int run (const juce::StringArray& args, juce::String& err, juce::String& out);
int run (const juce::StringArray& args, juce::String& err);
} // namespace qx::snap
