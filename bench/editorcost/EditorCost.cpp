// qx_editor_cost: what the open editor costs the message thread, as a user meets it.
//
// For each case it builds the processor in this process, prepared at 48 kHz, loads a state or a
// preset, plays audio through it on its own thread at real-time pace (silence, a test signal or
// the groove), and opens the editor in a real top-level window on the display (run it under Xvfb:
// the framework's software renderer paints the window on the message thread, as on a Linux
// desktop). Once the editor's
// staged start-up is over it waits a warm-up, then takes the message thread's CPU time over the
// measured span. The same case then runs again without the editor (the processor's own timers
// and the signal alone), and the difference is the editor's own share, in percent of one core.
//
//   qx_editor_cost [--case NAME]... [--warmup S] [--seconds S] [--scale S] [--editor-only]
//   qx_editor_cost --write-busy-rack FILE
//
// Cases: default-silence, default-signal, busy-silence, busy-signal, demo-groove (all by
// default). The busy rack is bench/data/busy-rack.qxzelmarfr (three lanes of six units, eight
// modulation sources, the first lane in focus); --write-busy-rack writes it again from the
// benchmarks' heavy rack. --editor-only skips the runs without the editor (for a profiler).

#include <algorithm>
#include <cxxabi.h>
#include <ctime>
#include <map>
#include <iostream>
#include <memory>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "HeavyRack.h"
#include "core/PluginProcessor.h"
#include "core/QxPresetOperations.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxDeviceCache.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"
#include "platform/QxXml.h"
#include "qxhost/OfflineHost.h"
#include "qxsnap/QxSnapshot.h"

#ifndef QX_EDITOR_COST_DATA_DIR
#define QX_EDITOR_COST_DATA_DIR "."
#endif
#ifndef QX_EDITOR_COST_EXAMPLES_DIR
#define QX_EDITOR_COST_EXAMPLES_DIR "."
#endif

namespace juce
{
// The framework's own step of its message loop (its Linux event loop): waits for the next event
// and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace qxbench
{
/** Creates the window manager's atoms on the X server before the framework connects (WmAtoms.cpp). */
void createWindowManagerAtoms();
} // namespace qxbench

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Signal
{
    silence,
    testMix,
    groove
};

struct Case
{
    juce::String name;
    juce::File preset; // none: the default state
    Signal signal;
};

struct Options
{
    juce::StringArray caseNames;
    double warmupSeconds = 3.0;
    double seconds = 10.0;
    std::optional<float> scale; // none: the scale the editor opens at by default
    bool editorOnly = false;
    bool paintReport = false;
};

/** CPU seconds of the calling thread. */
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** CPU seconds of the whole process. */
double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** CPU seconds of the X server that serves $DISPLAY, when it runs on this machine (its lock file
    names it); none otherwise. */
std::optional<double> xServerCpuSeconds()
{
    auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (! display.startsWithChar (':'))
        return std::nullopt;
    const auto number = display.substring (1).upToFirstOccurrenceOf (".", false, false);
    const auto pid = juce::File ("/tmp/.X" + number + "-lock").loadFileAsString().trim();
    if (pid.isEmpty() || ! pid.containsOnly ("0123456789"))
        return std::nullopt;
    const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
    // Fields after the command's closing parenthesis: state is the 3rd field, utime the 14th.
    auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    fields.removeEmptyStrings();
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = (double) sysconf (_SC_CLK_TCK);
    return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / ticks;
}

/** Runs the message loop for a while, blocking between events as a host's loop does (the
    framework's runDispatchLoopUntil polls every millisecond, which would cost more than an idle
    editor). A one-shot timer wakes the loop at the end. */
void pump (double seconds)
{
    struct Wake : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } wake;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * seconds;
    wake.startTimer (juce::jmax (1, juce::roundToInt (1000.0 * seconds)));
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

qx::snap::SignalThread::Generator generatorFor (Signal signal)
{
    switch (signal)
    {
        case Signal::silence:
            return [] (juce::AudioBuffer<float>&, juce::int64) {}; // the thread clears each block
        case Signal::testMix:
            return qx::snap::SignalThread::testMix (sampleRate);
        case Signal::groove:
        {
            // Eight seconds of the groove (four bars at 120 bpm, twice), played round and round.
            auto groove = std::make_shared<juce::AudioBuffer<float>> (OfflineHost::makeGroove (sampleRate, 8.0));
            return [groove] (juce::AudioBuffer<float>& block, juce::int64 first) {
                const juce::int64 length = groove->getNumSamples();
                for (int ch = 0; ch < 2; ++ch)
                {
                    auto* out = block.getWritePointer (ch);
                    const auto* in = groove->getReadPointer (ch);
                    for (int i = 0; i < block.getNumSamples(); ++i)
                        out[i] = in[(first + i) % length];
                }
            };
        }
    }
    return {};
}

bool loadPreset (AudioPluginAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }
    auto xml = qx::parseXmlFromBytes (bytes.getData(), bytes.getSize());
    if (! processor.loadStateFromXML (xml.get(), false, file.getFileNameWithoutExtension()))
    {
        error = "not a preset of this plug-in: " + file.getFullPathName();
        return false;
    }
    return true;
}

/** A host's window around the editor: a top-level window on the desktop (plain, as a virtual
    display without a window manager offers no decorations) holding the editor, its size the
    editor's. */
class HostWindow : public juce::Component,
                   private juce::ComponentListener
{
public:
    explicit HostWindow (juce::Component& e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
        setBounds (editor.getLocalBounds().withPosition (20, 20));
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (editor.getWidth(), editor.getHeight());
    }

    juce::Component& editor;
};

/** What painting costs, per kind of component: every component of the editor that has no picture
    cache of its own gets a stand-in that paints it exactly as the framework would and counts the
    calls and the message thread's CPU time spent inside (children included). */
class PaintSpy
{
public:
    struct Entry
    {
        juce::int64 calls = 0;
        double inclusiveSeconds = 0.0, childSeconds = 0.0;
    };

    void install (juce::Component& c)
    {
        if (c.getCachedComponentImage() == nullptr)
            c.setCachedComponentImage (new Stand (*this, c));
        for (auto* child : c.getChildren())
            install (*child);
    }

    void uninstall (juce::Component& c)
    {
        if (dynamic_cast<Stand*> (c.getCachedComponentImage()) != nullptr)
            c.setCachedComponentImage (nullptr);
        for (auto* child : c.getChildren())
            uninstall (*child);
    }

    void print (double seconds) const
    {
        std::vector<std::pair<juce::String, Entry>> rows (entries.begin(), entries.end());
        std::sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b) {
            return a.second.inclusiveSeconds - a.second.childSeconds > b.second.inclusiveSeconds - b.second.childSeconds;
        });
        std::cout << "\nPaints per second and own painting time (ms per s, children excluded), by component class:\n";
        for (size_t i = 0; i < rows.size() && i < 40; ++i)
        {
            const auto& e = rows[i].second;
            std::cout << "  " << juce::String (1000.0 * (e.inclusiveSeconds - e.childSeconds) / seconds, 3).paddedLeft (' ', 8) << " ms/s "
                      << juce::String ((double) e.calls / seconds, 1).paddedLeft (' ', 8) << " /s  " << rows[i].first << "\n";
        }
    }

    void reset() { entries.clear(); }

private:
    struct Stand : juce::CachedComponentImage
    {
        Stand (PaintSpy& s, juce::Component& c) : spy (s), owner (c) {}
        void paint (juce::Graphics& g) override
        {
            if (name.isEmpty())
            {
                name = className (owner);
                if (dynamic_cast<juce::Drawable*> (&owner) != nullptr && owner.getParentComponent() != nullptr)
                    name << " in " << className (*owner.getParentComponent());
            }
            auto& entry = spy.entries[name];
            const double before = threadCpuSeconds();
            const double childBefore = spy.childTime;
            spy.childTime = 0.0;
            owner.paintEntireComponent (g, false);
            const double spent = threadCpuSeconds() - before;
            ++entry.calls;
            entry.inclusiveSeconds += spent;
            entry.childSeconds += spy.childTime;
            spy.childTime = childBefore + spent;
        }
        bool invalidateAll() override { return true; }
        bool invalidate (const juce::Rectangle<int>&) override { return true; }
        void releaseResources() override {}
        PaintSpy& spy;
        juce::Component& owner;
        juce::String name;
    };

    static juce::String className (const juce::Component& c)
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status);
        juce::String name (status == 0 && demangled != nullptr ? demangled : typeid (c).name());
        std::free (demangled);
        return name;
    }

    std::map<juce::String, Entry> entries;
    double childTime = 0.0;
};

struct Measurement
{
    double messageThreadMsPerS = 0.0;
    double processMsPerS = 0.0;
    std::optional<double> xServerMsPerS;
    int editorWidth = 0, editorHeight = 0;
};

/** One run: the case with or without the editor; false with a message when it cannot run. */
bool runOnce (const Case& c, const Options& options, bool withEditor, Measurement& result, juce::String& error)
{
    auto processor = std::make_unique<AudioPluginAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    if (options.scale.has_value())
        processor->windowScale = *options.scale;
    if (c.preset != juce::File() && ! loadPreset (*processor, c.preset, error))
        return false;

    // Audio runs in every case, silence included, as in a host whose transport plays.
    auto signal = std::make_unique<qx::snap::SignalThread> (*processor, sampleRate, blockSize, generatorFor (c.signal));
    signal->startThread (juce::Thread::Priority::high);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    if (withEditor)
    {
        editor.reset (processor->createEditorIfNeeded());
        auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
        if (e == nullptr)
        {
            error = "the processor built no editor";
            return false;
        }
        window = std::make_unique<HostWindow> (*editor);
        // The staged start-up: the main panel a second after opening, then its sections.
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while ((e->getMainPanel() == nullptr || qx::delayed::numPending() > 0) && juce::Time::getMillisecondCounter() < deadline)
            pump (0.02);
        result.editorWidth = editor->getWidth();
        result.editorHeight = editor->getHeight();
    }
    else
        pump (3.0); // the processor's own start-up timers, as with the editor

    pump (options.warmupSeconds);

    PaintSpy spy;
    if (options.paintReport && editor != nullptr)
        spy.install (*editor);

    const double thread0 = threadCpuSeconds(), process0 = processCpuSeconds();
    const auto x0 = xServerCpuSeconds();
    const double wall0 = juce::Time::getMillisecondCounterHiRes();
    pump (options.seconds);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wall0) * 0.001;
    const double thread1 = threadCpuSeconds(), process1 = processCpuSeconds();
    const auto x1 = xServerCpuSeconds();

    result.messageThreadMsPerS = 1000.0 * (thread1 - thread0) / wall;
    result.processMsPerS = 1000.0 * (process1 - process0) / wall;
    if (x0.has_value() && x1.has_value())
        result.xServerMsPerS = 1000.0 * (*x1 - *x0) / wall;

    if (options.paintReport && editor != nullptr)
    {
        spy.print (wall);
        if (auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get()))
            if (auto* cache = dynamic_cast<QxDeviceCache*> (e->background.getCachedComponentImage()))
                std::cout << "  background picture: made " << cache->numFullRenders << " times, parts drawn again " << cache->numPartialRenders
                          << " times\n";
        spy.uninstall (*editor);
    }

    window.reset();
    if (editor != nullptr)
        processor->editorBeingDeleted (editor.get());
    editor.reset();
    signal.reset();
    processor->releaseResources();
    return true;
}

juce::String percent (double msPerS) { return juce::String (msPerS / 10.0, 2) + " %"; }

juce::String pad (const juce::String& s, int width) { return s.paddedRight (' ', width); }

int writeBusyRack (const juce::File& target)
{
    AudioPluginAudioProcessor processor;
    qxrack::addHeavyRack (processor.masterTree);
    processor.setPresetName ("Busy rack");
    auto xml = processor.getXmlStateForSaveingPreset();
    if (xml == nullptr || ! QxPresetOperations::writePresetFile (*xml, target))
    {
        std::cerr << "cannot write " << target.getFullPathName() << std::endl;
        return 1;
    }
    std::cout << "wrote " << target.getFullPathName() << std::endl;
    return 0;
}

int run (const juce::StringArray& args)
{
    Options options;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        auto value = [&]() -> juce::String { return i + 1 < args.size() ? args[++i] : juce::String(); };
        if (a == "--write-busy-rack")
            return writeBusyRack (juce::File::getCurrentWorkingDirectory().getChildFile (value()));
        if (a == "--case")
            options.caseNames.add (value());
        else if (a == "--warmup")
            options.warmupSeconds = juce::jlimit (0.0, 600.0, value().getDoubleValue());
        else if (a == "--seconds")
            options.seconds = juce::jlimit (0.5, 3600.0, value().getDoubleValue());
        else if (a == "--scale")
            options.scale = juce::jlimit (0.4f, 4.0f, value().getFloatValue());
        else if (a == "--editor-only")
            options.editorOnly = true;
        else if (a == "--paint-report")
            options.paintReport = true;
        else
        {
            std::cerr << "usage: qx_editor_cost [--case NAME]... [--warmup S] [--seconds S] [--scale S] [--editor-only] [--paint-report]\n"
                         "       qx_editor_cost --write-busy-rack FILE"
                      << std::endl;
            return 1;
        }
    }

    const juce::File data (QX_EDITOR_COST_DATA_DIR), examples (QX_EDITOR_COST_EXAMPLES_DIR);
    const juce::File busy = data.getChildFile ("busy-rack.qxzelmarfr"), demo = examples.getChildFile ("demo.qxzelmarfr");
    const Case all[] = { { "default-silence", {}, Signal::silence },       { "default-signal", {}, Signal::testMix },
                         { "busy-silence", busy, Signal::silence },        { "busy-signal", busy, Signal::testMix },
                         { "demo-groove", demo, Signal::groove } };

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "no display: run it under xvfb-run" << std::endl;
        return 1;
    }

    // The editor remembers its size in the settings file: keep the user's own file out of it.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-editor-cost-" + juce::Uuid().toString());
    home.createDirectory();
    qx::Paths::setOverrideRoot (home);

    struct Row
    {
        juce::String name;
        Measurement with, without;
    };
    std::vector<Row> rows;
    int status = 0;
    for (const auto& c : all)
    {
        if (! options.caseNames.isEmpty() && ! options.caseNames.contains (c.name))
            continue;
        Row row { c.name, {}, {} };
        juce::String error;
        if (! runOnce (c, options, true, row.with, error) || (! options.editorOnly && ! runOnce (c, options, false, row.without, error)))
        {
            std::cerr << c.name << ": " << error << std::endl;
            status = 2;
            continue;
        }
        std::cerr << c.name << " done" << std::endl;
        rows.push_back (row);
    }

    qx::Paths::setOverrideRoot ({});
    home.deleteRecursively();

    std::cout << "Message thread CPU time, in percent of one core, over " << options.seconds << " s after a " << options.warmupSeconds
              << " s warm-up (editor " << (rows.empty() ? 0 : rows.front().with.editorWidth) << " x "
              << (rows.empty() ? 0 : rows.front().with.editorHeight) << ", " << juce::SystemStats::getNumCpus() << " cpus)\n\n";
    std::cout << "| case | editor open | no editor | editor's share | whole process, open | X server, open |\n";
    std::cout << "|---|---|---|---|---|---|\n";
    for (const auto& r : rows)
    {
        const bool baseline = ! options.editorOnly;
        std::cout << "| " << pad (r.name, 15) << " | " << pad (percent (r.with.messageThreadMsPerS), 7) << " | "
                  << pad (baseline ? percent (r.without.messageThreadMsPerS) : juce::String ("-"), 7) << " | "
                  << pad (baseline ? percent (r.with.messageThreadMsPerS - r.without.messageThreadMsPerS) : juce::String ("-"), 7) << " | "
                  << pad (percent (r.with.processMsPerS), 7) << " | "
                  << (r.with.xServerMsPerS.has_value() ? percent (*r.with.xServerMsPerS) : juce::String ("-")) << " |\n";
    }
    std::cout << std::flush;
    return status;
}
} // namespace

int main (int argc, char** argv)
{
    qxbench::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    const int status = run (args);
    juce::DeletedAtShutdown::deleteAll();
    return status;
}
