/*
 * Loads a VST3 module with dlopen and drives its objects through the bare interfaces. The
 * constructor does the whole start-up in a fixed order and stops at the first step that fails,
 * leaving a text in error and isLoaded() false. Whatever it had obtained by then stays in the
 * members, and the destructor undoes just those parts in roughly the opposite order. Check
 * isLoaded() before setState or getState, as both use the component without testing it.
 */
#pragma once

#include <dlfcn.h>

#include <cstring>
#include <functional>

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>

namespace qxtest
{
/** A bare VST3 host on the SDK's interfaces, for what the framework's own hosting does not let a
    test do: the component handler, through which the plug-in calls back into the host, is the
    test's own. It loads a bundle's module, creates the component and its controller, connects
    them, sets the processing up and activates the component; no audio, no editor. Calls come from
    the thread that makes them, as a host's would. */
class RawVst3Host
{
public:
    /** The host's side of the plug-in's callbacks; onRestart runs inside restartComponent, on
        whatever thread the plug-in calls it. */
    struct Handler : Steinberg::Vst::IComponentHandler
    {
        explicit Handler (std::function<void (Steinberg::int32)> restart) : onRestart (std::move (restart)) {}

        // Fixed at construction, so a callback from another thread never meets a function that is
        // being replaced.
        const std::function<void (Steinberg::int32)> onRestart;

        // Edits are accepted and dropped: the plug-in sees success, but no value is kept.
        Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
        {
            // Calling an empty std::function throws, and the default constructor argument is an
            // empty one.
            if (onRestart)
                onRestart (flags);
            // Reached only after onRestart returns, so the plug-in's call waits for as long as the
            // test's function takes.
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IComponentHandler::iid)
                || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
            {
                *obj = this;
                return Steinberg::kResultOk;
            }
            *obj = nullptr;
            // The pointer is cleared as well, so a caller that ignores the result does not go on
            // with an old value.
            return Steinberg::kNoInterface;
        }
        // The count is a constant because the object is a member of the host: its life ends with
        // the host, and no number of release calls may delete it.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
        Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    };

    /** onRestart: what the host does inside restartComponent (see Handler). */
    RawVst3Host (const juce::File& bundle, double sampleRate, int blockSize, std::function<void (Steinberg::int32)> onRestart = {})
        : handler (std::move (onRestart))
    {
        // The module lies in a folder named after the platform below Contents, hence the recursive
        // search.
        const auto modules = bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
        if (modules.isEmpty())
        {
            error = "no module in " + bundle.getFullPathName();
            return;
        }
        // RTLD_NOW makes an unresolved symbol fail here, with a text from dlerror, and not later
        // in the middle of a call. RTLD_LOCAL keeps the module's symbols from being used to
        // resolve those of libraries loaded later.
        module = dlopen (modules[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            error = dlerror();
            return;
        }
        using Entry = bool (*) (void*);
        using GetFactory = Steinberg::IPluginFactory* (*) ();
        auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        // The order of the tests counts: ModuleEntry is called only when both functions were
        // found, and it is given the handle from dlopen.
        if (entry == nullptr || getFactory == nullptr || ! entry (module))
        {
            error = "no VST3 entry points";
            return;
        }
        // Set only after ModuleEntry succeeded, so the destructor calls ModuleExit for an entry
        // that took place and for no other.
        entered = true;
        factory = getFactory();
        if (factory == nullptr)
        {
            error = "no factory";
            return;
        }

        Steinberg::TUID componentId {};
        bool found = false;
        // Takes the first class in the audio effect category. A factory may list controller
        // classes too, and these are passed over.
        for (Steinberg::int32 i = 0; i < factory->countClasses() && ! found; ++i)
        {
            Steinberg::PClassInfo info;
            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                std::memcpy (componentId, info.cid, sizeof (Steinberg::TUID));
                found = true;
            }
        }
        // The instance comes with a reference that belongs to this host and is given back in the
        // destructor.
        if (! found || factory->createInstance (componentId, Steinberg::Vst::IComponent::iid, (void**) &component) != Steinberg::kResultOk)
        {
            error = "no component";
            return;
        }
        component->initialize (&hostApplication);

        Steinberg::TUID controllerId {};
        // The component names the class of its controller, which is then created as a separate
        // object. If either step fails, the component is already initialized and the destructor
        // still terminates it.
        if (component->getControllerClassId (controllerId) != Steinberg::kResultOk
            || factory->createInstance (controllerId, Steinberg::Vst::IEditController::iid, (void**) &controller) != Steinberg::kResultOk)
        {
            error = "no controller";
            return;
        }
        controller->initialize (&hostApplication);

        // Connection points are optional: if either side has none, its pointer stays null and the
        // two are left unconnected without an error.
        component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentConnection);
        controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerConnection);
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            // Each call tells one side about the other, so both are needed for messages to pass in
            // both directions.
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }
        // From here on a restart request can reach onRestart, even while the constructor is still
        // running.
        controller->setComponentHandler (&handler);

        component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor);
        if (processor == nullptr)
        {
            error = "no audio processor";
            return;
        }
        Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize, sampleRate };
        // VST3 wants the sample rate and block size set while the component is inactive, so this
        // comes before setActive.
        processor->setupProcessing (setup);
        component->setActive (true);
        // The last step of a complete start-up, which is why this flag can also answer isLoaded().
        active = true;
    }

    ~RawVst3Host()
    {
        if (active)
            component->setActive (false);
        // Taken away before the rest is dismantled, because the handler is a member and is gone
        // once this host is destroyed.
        if (controller != nullptr)
            controller->setComponentHandler (nullptr);
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }
        // Checks each side by itself: one of the two may have been obtained without the other, and
        // its reference must still be given back.
        for (auto* connection : { componentConnection, controllerConnection })
            if (connection != nullptr)
                connection->release();
        if (processor != nullptr)
            processor->release();
        if (controller != nullptr)
        {
            // Terminate pairs with the earlier initialize and has to come before the release,
            // after which the object may no longer exist.
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
        // Comes after every release, since the objects' code lives in the module and must not run
        // once it has been shut down.
        if (entered)
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exit();
        // The module stays loaded: the framework's own threads in it may still be winding down.
    }

    bool isLoaded() const noexcept { return active; }

    // Hands the bytes to the component alone; the controller is not called here. Returns false if
    // the component refuses them.
    bool setState (const juce::MemoryBlock& state)
    {
        Steinberg::MemoryStream stream;
        stream.write (const_cast<void*> (state.getData()), (Steinberg::int32) state.getSize(), nullptr);
        // Writing leaves the position at the end, so without going back to the start the plug-in
        // would find nothing to read.
        stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return component->setState (&stream) == Steinberg::kResultOk;
    }

    // An empty block means that the component reported a failure or wrote nothing; the two cannot
    // be told apart here.
    juce::MemoryBlock getState()
    {
        Steinberg::MemoryStream stream;
        if (component->getState (&stream) != Steinberg::kResultOk)
            return {};
        // The block copies the bytes, which it must, as the stream and its memory go away on
        // return.
        return juce::MemoryBlock (stream.getData(), (size_t) stream.getSize());
    }

    // Empty after a complete start-up, otherwise the text of the one step that failed.
    juce::String error;

private:
    struct HostApplication : Steinberg::Vst::IHostApplication
    {
        Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override
        {
            const char* text = "qx raw test host";
            // Runs up to and including the terminating zero: 16 characters make 17 units, well
            // within the 128 of the target.
            for (size_t i = 0; i <= std::strlen (text); ++i)
                name[i] = (Steinberg::Vst::TChar) text[i];
            return Steinberg::kResultOk;
        }
        // Refuses every request, so a plug-in that asks the host for message objects gets a null
        // pointer and has to do without.
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** obj) override
        {
            *obj = nullptr;
            return Steinberg::kResultFalse;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IHostApplication::iid)
                || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
            {
                *obj = this;
                return Steinberg::kResultOk;
            }
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
        Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    };

    // Both objects are handed to the plug-in by address. As members they outlive the destructor's
    // body, in which the plug-in's objects are terminated and released.
    Handler handler;
    HostApplication hostApplication;
    void* module = nullptr;
    bool entered = false, active = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;

    // A copy would hold the same raw pointers and release them a second time.
    JUCE_DECLARE_NON_COPYABLE (RawVst3Host)
};
} // namespace qxtest
