/*
 * Loads a plugin shared library, resolves its seven exported entry points and drives them in a
 * fixed order: version check, startup, plugin registration, then one registration call per
 * component. The results are copied into a C++ Description, so callers never touch the C structs
 * the module returned. Module, Instance and View each hold a shared_ptr to the same LoadedLibrary,
 * whose destructor shuts the module down and unmaps it only once the last of them is gone.
 * Instances come from the class factory chosen by a component's typeId, and views come from an
 * instance; both forward every call through the function table of their C object.
 */
#include "AaxLoader.h"

#if defined (_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace quorvel::aax
{
    // The loaded file: shut down and unloaded when nothing of it is in use.
    struct LoadedLibrary
    {
        void* handle = nullptr;
        EntryPoints entryPoints;
        bool started = false;

        // Runs when the last Module, Instance or View holding this library releases it, or when
        // Module::load gives up early.
        ~LoadedLibrary()
        {
            bool unload = true;

            // A module that was never started is only unmapped. If shutdown fails, && skips
            // canUnloadNow and the library stays mapped.
            if (started)
                unload = entryPoints.shutdown() == QAAX_OK && entryPoints.canUnloadNow() == QAAX_OK;

            // A module that refuses to shut down keeps its code mapped: its threads
            // may still run it.
            if (unload && handle != nullptr)
            {
               #if defined (_WIN32)
                FreeLibrary ((HMODULE) handle);
               #else
                dlclose (handle);
               #endif
            }
        }
    };

    namespace
    {
        // Returns null and fills error on failure; the handle is a HMODULE or a dlopen handle,
        // cast to void*.
        void* openLibrary (const std::string& path, std::string& error)
        {
           #if defined (_WIN32)
            if (auto* handle = (void*) LoadLibraryA (path.c_str()))
                return handle;

            error = "cannot load " + path + " (error " + std::to_string (GetLastError()) + ")";
            return nullptr;
           #else
            // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here
            // rather than on a later call. RTLD_LOCAL keeps the module's symbols out of reach of
            // other libraries.
            if (auto* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
                return handle;

            // dlerror can return null, so a fixed reason replaces it.
            const char* reason = dlerror();
            error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
            return nullptr;
           #endif
        }

        // Function must be a function pointer type; the address is cast to it unchecked, so the
        // declared signature must match the export.
        template <typename Function>
        bool findSymbol (void* handle, const char* name, Function& function, std::string& error)
        {
           #if defined (_WIN32)
            auto* address = (void*) GetProcAddress ((HMODULE) handle, name);
           #else
            auto* address = dlsym (handle, name);
           #endif

            if (address == nullptr)
            {
                error = std::string ("entry point ") + name + " missing";
                return false;
            }

            function = reinterpret_cast<Function> (address);
            return true;
        }

        // Turns a null C string from the module into an empty string.
        std::string text (const char* s)   { return s != nullptr ? s : ""; }

        // A null list yields an empty vector whatever count says.
        std::vector<std::string> texts (const char* const* list, uint32_t count)
        {
            std::vector<std::string> result;
            for (uint32_t i = 0; list != nullptr && i < count; ++i)
                result.push_back (text (list[i]));
            return result;
        }

        // context is the heap-held SizeChanged that View::attach hands to the module. An empty
        // function, which attach gets by default, is ignored.
        void tellSizeChanged (void* context, int32_t width, int32_t height)
        {
            auto& sizeChanged = *static_cast<View::SizeChanged*> (context);
            if (sizeChanged)
                sizeChanged (width, height);
        }
    }

    std::string resultName (QaaxResult result)
    {
        switch (result)
        {
            case QAAX_OK:                      return "QAAX_OK";
            case QAAX_BUSY:                    return "QAAX_BUSY";
            case QAAX_ERR_INVALID_ARGUMENT:    return "QAAX_ERR_INVALID_ARGUMENT";
            case QAAX_ERR_NOT_STARTED:         return "QAAX_ERR_NOT_STARTED";
            case QAAX_ERR_NO_SUCH_COMPONENT:   return "QAAX_ERR_NO_SUCH_COMPONENT";
            case QAAX_ERR_NO_SUCH_PARAMETER:   return "QAAX_ERR_NO_SUCH_PARAMETER";
            case QAAX_ERR_BUFFER_TOO_SMALL:    return "QAAX_ERR_BUFFER_TOO_SMALL";
            case QAAX_ERR_NOT_PREPARED:        return "QAAX_ERR_NOT_PREPARED";
            case QAAX_ERR_FAILED:              return "QAAX_ERR_FAILED";
            // Codes without a name read as, for example, "result 42".
            default:                           return "result " + std::to_string (result);
        }
    }

    // Linear search by display name that returns the first match; the pointer stays valid only
    // while this Description is unchanged.
    const Parameter* Description::findParameter (const std::string& parameterName) const
    {
        for (auto& parameter : parameters)
            if (parameter.name == parameterName)
                return &parameter;

        return nullptr;
    }

    //==============================================================================
    std::shared_ptr<Module> Module::load (const std::string& path, std::string& error)
    {
        // Until it is moved into the module at the end, this local pointer is the only owner.
        // Every early return destroys it, which shuts the module down if it was started and
        // unloads the file.
        auto library = std::make_shared<LoadedLibrary>();
        library->handle = openLibrary (path, error);

        if (library->handle == nullptr)
            return {};

        auto& e = library->entryPoints;
        // && stops at the first missing export, so error names only that one.
        if (! (findSymbol (library->handle, "ACFGetSDKVersion", e.getSDKVersion, error)
               && findSymbol (library->handle, "ACFStartup", e.startup, error)
               && findSymbol (library->handle, "ACFShutdown", e.shutdown, error)
               && findSymbol (library->handle, "ACFRegisterPlugin", e.registerPlugin, error)
               && findSymbol (library->handle, "ACFRegisterComponent", e.registerComponent, error)
               && findSymbol (library->handle, "ACFGetClassFactory", e.getClassFactory, error)
               && findSymbol (library->handle, "ACFCanUnloadNow", e.canUnloadNow, error)))
            return {};

        std::shared_ptr<Module> module (new Module());
        module->entryPoints = e;

        if (auto result = e.getSDKVersion (&module->interfaceVersion); result != QAAX_OK)
        {
            error = "ACFGetSDKVersion: " + resultName (result);
            return {};
        }

        // Only the major part is compared, so a module with a different minor version is accepted.
        if (QAAX_INTERFACE_MAJOR (module->interfaceVersion) != QAAX_INTERFACE_MAJOR (QAAX_INTERFACE_VERSION))
        {
            error = "interface version " + std::to_string (module->interfaceVersion) + " is not ours";
            return {};
        }

        if (auto result = e.startup(); result != QAAX_OK)
        {
            error = "ACFStartup: " + resultName (result);
            return {};
        }

        // Set only after a successful startup, so the destructor calls shutdown just for a module
        // that was really started.
        library->started = true;

        const QaaxEffectDescription* d = nullptr;
        // A description smaller than the struct this side knows is rejected, since reading its
        // later fields would run past its end.
        if (auto result = e.registerPlugin (&d); result != QAAX_OK || d == nullptr
                                                 || d->structSize < sizeof (QaaxEffectDescription))
        {
            error = "ACFRegisterPlugin: " + resultName (result);
            return {};
        }

        auto& description = module->description;
        description.effectIdentifier = text (d->effectIdentifier);
        description.effectNames = texts (d->effectNames, d->numEffectNames);
        description.packageNames = texts (d->packageNames, d->numPackageNames);
        description.manufacturerName = text (d->manufacturerName);
        description.packageVersion = d->packageVersion;
        description.manufacturerId = d->manufacturerId;
        description.productId = d->productId;
        description.category = d->category;

        // Parameters are optional: a null array yields none even when numParameters is above zero.
        for (uint32_t i = 0; d->parameters != nullptr && i < d->numParameters; ++i)
            description.parameters.push_back ({ text (d->parameters[i].identifier), text (d->parameters[i].name),
                                                d->parameters[i].numSteps, d->parameters[i].defaultValue });

        // Unlike parameters, every component must register; one failure rejects the whole module.
        for (uint32_t i = 0; i < d->numComponents; ++i)
        {
            const QaaxComponent* c = nullptr;

            if (auto result = e.registerComponent (i, &c); result != QAAX_OK || c == nullptr)
            {
                error = "ACFRegisterComponent " + std::to_string (i) + ": " + resultName (result);
                return {};
            }

            description.components.push_back ({ c->inputStemFormat, c->outputStemFormat,
                                                c->inputChannels, c->outputChannels, c->typeId });
        }

        module->library = std::move (library);
        return module;
    }

    Module::~Module() = default;

    bool Module::canUnloadNow() const
    {
        return entryPoints.canUnloadNow() == QAAX_OK;
    }

    // Returns the first exact match on both counts. -1 passed straight on to createInstance fails
    // there with "no component -1".
    int Module::findComponent (uint32_t inputChannels, uint32_t outputChannels) const
    {
        for (size_t i = 0; i < description.components.size(); ++i)
            if (description.components[i].inputChannels == inputChannels
                 && description.components[i].outputChannels == outputChannels)
                return (int) i;

        return -1;
    }

    std::unique_ptr<Instance> Module::createInstance (int componentIndex, std::string& error)
    {
        // The index is checked in both directions, so -1 from findComponent is caught here.
        if (componentIndex < 0 || (size_t) componentIndex >= description.components.size())
        {
            error = "no component " + std::to_string (componentIndex);
            return {};
        }

        const auto& component = description.components[(size_t) componentIndex];
        const QaaxClassFactory* factory = nullptr;

        if (auto result = entryPoints.getClassFactory (component.typeId, &factory); result != QAAX_OK || factory == nullptr)
        {
            error = "ACFGetClassFactory: " + resultName (result);
            return {};
        }

        QaaxEffect* effect = nullptr;

        if (auto result = factory->createInstance (factory, &effect); result != QAAX_OK || effect == nullptr)
        {
            error = "createInstance: " + resultName (result);
            return {};
        }

        // The instance gets its own reference to the library, so it keeps the module loaded even
        // after every Module pointer is gone.
        return std::unique_ptr<Instance> (new Instance (library, effect, component));
    }

    //==============================================================================
    Instance::Instance (std::shared_ptr<LoadedLibrary> l, QaaxEffect* e, Component c)
        : library (std::move (l)), effect (e), component (c) {}

    Instance::~Instance()
    {
        // destroy runs in the destructor body, before the library member is released, so the
        // module's code is still mapped during the call.
        effect->functions->destroy (effect);
    }

    QaaxResult Instance::prepare (double sampleRate, int maximumBlockSize)
    {
        return effect->functions->prepare (effect, sampleRate, maximumBlockSize);
    }

    QaaxResult Instance::process (const float* const* inputs, float* const* outputs, int numSamples)
    {
        return effect->functions->process (effect, inputs, outputs, numSamples);
    }

    QaaxResult Instance::getParameter (const std::string& identifier, double& normalisedValue) const
    {
        return effect->functions->getParameter (effect, identifier.c_str(), &normalisedValue);
    }

    QaaxResult Instance::setParameter (const std::string& identifier, double normalisedValue)
    {
        return effect->functions->setParameter (effect, identifier.c_str(), normalisedValue);
    }

    QaaxResult Instance::saveChunk (std::vector<uint8_t>& chunk) const
    {
        // The state may grow between asking its size and fetching it: ask again.
        for (;;)
        {
            // The module reports the size it needs in size, whatever the result.
            uint32_t size = 0;
            auto result = effect->functions->saveChunk (effect, chunk.data(), (uint32_t) chunk.size(), &size);

            // Example: with an empty vector the module answers BUFFER_TOO_SMALL and size 300. The
            // vector grows to 300 and the call is repeated; if it then returns OK with size 280,
            // the vector shrinks to 280. Growing only when size exceeds the buffer stops an
            // endless loop.
            if (result == QAAX_ERR_BUFFER_TOO_SMALL && size > chunk.size())
            {
                chunk.resize (size);
                continue;
            }

            // On any other error the vector is left as it was.
            if (result == QAAX_OK)
                chunk.resize (size);

            return result;
        }
    }

    QaaxResult Instance::loadChunk (const void* data, size_t size)
    {
        // The module takes a 32-bit length, so larger data is refused rather than truncated.
        if (size > UINT32_MAX)
            return QAAX_ERR_INVALID_ARGUMENT;

        return effect->functions->loadChunk (effect, data, (uint32_t) size);
    }

    std::unique_ptr<View> Instance::createView (std::string& error)
    {
        QaaxGui* gui = nullptr;

        if (auto result = effect->functions->createGui (effect, &gui); result != QAAX_OK || gui == nullptr)
        {
            error = "createGui: " + resultName (result);
            return {};
        }

        // The view shares the library like the instance does, so the editor can outlive the
        // instance object on this side.
        return std::unique_ptr<View> (new View (library, gui));
    }

    //==============================================================================
    View::View (std::shared_ptr<LoadedLibrary> l, QaaxGui* g)
        : library (std::move (l)), gui (g) {}

    View::~View()
    {
        // As in Instance, the library member is still held while destroy runs.
        gui->functions->destroy (gui);
    }

    QaaxResult View::getSize (int& width, int& height) const
    {
        int32_t w = 0, h = 0;
        auto result = gui->functions->getViewSize (gui, &w, &h);
        // Both outputs are written even when the call fails; they stay 0 unless the module set
        // them.
        width = w;
        height = h;
        return result;
    }

    QaaxResult View::attach (void* nativeParent, SizeChanged newSizeChanged)
    {
        // Detach first: the module may be calling the old callback right now.
        gui->functions->detach (gui);
        // The callback is kept on the heap and owned by the view, so the pointer given to the
        // module as context stays valid until the next attach replaces it.
        sizeChanged = std::make_unique<SizeChanged> (std::move (newSizeChanged));
        // host bundles that context with tellSizeChanged, which calls back into the stored
        // function.
        const QaaxViewHost host { sizeChanged.get(), tellSizeChanged };
        return gui->functions->attach (gui, nativeParent, &host);
    }

    QaaxResult View::detach()
    {
        return gui->functions->detach (gui);
    }
}
