#pragma once

// A host's side of QuorvelAax.h: loads an .aaxdll, drives its entry points in the
// order a host does and hands out instances and editor views as C++ objects.
// Plain C++ with no JUCE, so any host program can use it.
//
//     std::string error;
//     auto module = quorvel::aax::Module::load (path, error);      // starts and registers
//     auto instance = module->createInstance (module->findComponent (2, 2), error);
//     instance->prepare (44100.0, 512);
//     instance->process (inputs, outputs, numSamples);
//     auto view = instance->createView (error);
//     view->attach ((void*) parentWindow, [] (int w, int h) { /* resize the window */ });
//
// Instances and views keep their module loaded; the module shuts down and unloads
// when the last of them and the last Module pointer are gone.

#include "QuorvelAax.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::aax
{
    struct Component
    {
        QaaxStemFormat inputStemFormat = QAAX_STEM_NONE;
        QaaxStemFormat outputStemFormat = QAAX_STEM_NONE;
        uint32_t inputChannels = 0;
        uint32_t outputChannels = 0;
        uint32_t typeId = 0;
    };

    struct Parameter
    {
        std::string identifier;
        std::string name;
        uint32_t numSteps = 0;
        double defaultValue = 0.0;
    };

    struct Description
    {
        std::string effectIdentifier;
        std::vector<std::string> effectNames;
        std::vector<std::string> packageNames;
        std::string manufacturerName;
        uint32_t packageVersion = 0;
        uint32_t manufacturerId = 0;
        uint32_t productId = 0;
        uint32_t category = 0;
        std::vector<Component> components;
        std::vector<Parameter> parameters;

        // The parameter of that name, or null.
        const Parameter* findParameter (const std::string& parameterName) const;
    };

    struct EntryPoints
    {
        QaaxGetSDKVersionFunction getSDKVersion = nullptr;
        QaaxStartupFunction startup = nullptr;
        QaaxShutdownFunction shutdown = nullptr;
        QaaxRegisterPluginFunction registerPlugin = nullptr;
        QaaxRegisterComponentFunction registerComponent = nullptr;
        QaaxGetClassFactoryFunction getClassFactory = nullptr;
        QaaxCanUnloadNowFunction canUnloadNow = nullptr;
    };

    // "QAAX_OK", "QAAX_ERR_NOT_PREPARED" ...
    std::string resultName (QaaxResult);

    class Instance;
    class View;
    struct LoadedLibrary;

    class Module
    {
    public:
        // Loads the file, checks its interface version, calls ACFStartup and
        // collects the description and its components. Null with a reason if any
        // step fails.
        static std::shared_ptr<Module> load (const std::string& path, std::string& error);

        ~Module();

        const Description& getDescription() const noexcept   { return description; }
        uint64_t getInterfaceVersion() const noexcept         { return interfaceVersion; }
        const EntryPoints& getEntryPoints() const noexcept    { return entryPoints; }

        // ACFCanUnloadNow: no instance, view or other object of the module lives.
        bool canUnloadNow() const;

        // The index of the component with these channel counts, or -1.
        int findComponent (uint32_t inputChannels, uint32_t outputChannels) const;

        std::unique_ptr<Instance> createInstance (int componentIndex, std::string& error);

    private:
        Module() = default;

        std::shared_ptr<LoadedLibrary> library;   // shared with instances and views
        EntryPoints entryPoints;
        uint64_t interfaceVersion = 0;
        Description description;
    };

    class Instance
    {
    public:
        ~Instance();

        const Component& getComponent() const noexcept   { return component; }

        QaaxResult prepare (double sampleRate, int maximumBlockSize);
        QaaxResult process (const float* const* inputs, float* const* outputs, int numSamples);

        QaaxResult getParameter (const std::string& identifier, double& normalisedValue) const;
        QaaxResult setParameter (const std::string& identifier, double normalisedValue);

        QaaxResult saveChunk (std::vector<uint8_t>& chunk) const;
        QaaxResult loadChunk (const void* data, size_t size);

        // The editor, not yet placed anywhere; null with a reason if none is made.
        std::unique_ptr<View> createView (std::string& error);

    private:
        friend class Module;
        Instance (std::shared_ptr<LoadedLibrary>, QaaxEffect*, Component);

        std::shared_ptr<LoadedLibrary> library;
        QaaxEffect* effect;
        Component component;
    };

    class View
    {
    public:
        using SizeChanged = std::function<void (int width, int height)>;

        ~View();   // frees the editor

        QaaxResult getSize (int& width, int& height) const;

        // Places the editor in the window (an X11 Window id on Linux, an HWND on
        // Windows). sizeChanged is called on the module's message thread when the
        // editor changes its own size.
        QaaxResult attach (void* nativeParent, SizeChanged sizeChanged = {});
        QaaxResult detach();

    private:
        friend class Instance;
        View (std::shared_ptr<LoadedLibrary>, QaaxGui*);

        std::shared_ptr<LoadedLibrary> library;
        QaaxGui* gui;
        std::unique_ptr<SizeChanged> sizeChanged;
    };
}
