/*
 * Opens a VST3 module's binary directly, calls its entry function and reads the factory's vendor
 * data and each class it lists into a Vst3FactoryInfo. It then calls the exit function and lets
 * the library close when the DynamicLibrary goes out of scope. vst3ModuleBinary finds the binary
 * inside a bundle, vst3ClassIdText turns a 16-byte class id into 32 upper-case hex digits, and
 * findCategory picks a class by category. info.read is set only once a factory was obtained.
 */
#include "Vst3Module.h"

#include "Vst3Interfaces.h"

using namespace Steinberg;

juce::String vst3ClassIdText (const juce::uint8* b)
{
    juce::uint32 words[4];

   #if COM_COMPATIBLE
    // In the COM layout the first four bytes are little-endian: bytes 01 02 03 04 give 0x04030201.
    words[0] = (juce::uint32) b[0] | ((juce::uint32) b[1] << 8) | ((juce::uint32) b[2] << 16) | ((juce::uint32) b[3] << 24);
    // Two little-endian halves, with bytes 4 and 5 on top: bytes 05 06 07 08 give 0x06050807.
    words[1] = ((juce::uint32) b[4] << 16) | ((juce::uint32) b[5] << 24) | (juce::uint32) b[6] | ((juce::uint32) b[7] << 8);
    // The words from here on are read big-endian in both layouts.
    const int firstBigEndian = 2;
   #else
    const int firstBigEndian = 0;
   #endif

    for (int w = firstBigEndian; w < 4; ++w)
        words[w] = ((juce::uint32) b[4 * w] << 24) | ((juce::uint32) b[4 * w + 1] << 16)
                 | ((juce::uint32) b[4 * w + 2] << 8) | (juce::uint32) b[4 * w + 3];

    juce::String text;
    for (auto word : words)
        text << juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8).toUpperCase();
    return text;
}

namespace
{
    juce::String textOf (const char8* text, size_t capacity)
    {
        // strnlen stops at the field's size, so a name that fills its fixed array without a
        // terminator is not read past it.
        return juce::String::fromUTF8 (text, (int) strnlen (text, capacity));
    }

    void readClasses (IPluginFactory& factory, Vst3FactoryInfo& info)
    {
        IPluginFactory2* factory2 = nullptr;
        // The extended factory is optional; when queried successfully it carries a reference,
        // which is released at the end.
        if (factory.queryInterface (IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)) != kResultOk)
            factory2 = nullptr;

        const int count = factory.countClasses();
        for (int i = 0; i < count; ++i)
        {
            PClassInfo classInfo;
            // A class whose info cannot be read is skipped, so classes can hold fewer entries than
            // count.
            if (factory.getClassInfo (i, &classInfo) != kResultOk)
                continue;

            Vst3ClassInfo c;
            c.classId = vst3ClassIdText (reinterpret_cast<const juce::uint8*> (classInfo.cid));
            c.category = textOf (classInfo.category, sizeof (classInfo.category));
            c.name = textOf (classInfo.name, sizeof (classInfo.name));
            c.cardinality = classInfo.cardinality;

            PClassInfo2 classInfo2;
            // Without the extended factory, the extended fields keep their default values.
            if (factory2 != nullptr && factory2->getClassInfo2 (i, &classInfo2) == kResultOk)
            {
                c.subCategories = textOf (classInfo2.subCategories, sizeof (classInfo2.subCategories));
                c.vendor = textOf (classInfo2.vendor, sizeof (classInfo2.vendor));
                c.version = textOf (classInfo2.version, sizeof (classInfo2.version));
                c.sdkVersion = textOf (classInfo2.sdkVersion, sizeof (classInfo2.sdkVersion));
                c.classFlags = classInfo2.classFlags;
            }

            info.classes.push_back (c);
        }

        if (factory2 != nullptr)
            factory2->release();
    }
}

const Vst3ClassInfo* Vst3FactoryInfo::findCategory (const juce::String& category) const
{
    for (const auto& c : classes)
        if (c.category == category)
            return &c;

    return nullptr;
}

juce::File vst3ModuleBinary (const juce::File& bundleOrBinary)
{
    // Anything that is not a directory is taken as the binary itself.
    if (! bundleOrBinary.isDirectory())
        return bundleOrBinary;

   #if JUCE_WINDOWS
    const juce::String architecture = "x86_64-win", extension = ".vst3";
   #else
    const juce::String architecture = "x86_64-linux", extension = ".so";
   #endif

    // For example, Foo.vst3 gives Foo.vst3/Contents/x86_64-linux/Foo.so.
    return bundleOrBinary.getChildFile ("Contents").getChildFile (architecture)
                         .getChildFile (bundleOrBinary.getFileNameWithoutExtension() + extension);
}

Vst3FactoryInfo readVst3Factory (const juce::File& bundleOrBinary)
{
    Vst3FactoryInfo info;
    const auto binary = vst3ModuleBinary (bundleOrBinary);

    juce::DynamicLibrary module;
    // A missing file or a failed open returns the info as it was constructed.
    if (! binary.existsAsFile() || ! module.open (binary.getFullPathName()))
        return info;

    using GetFactory = IPluginFactory* (PLUGIN_API*) ();
    auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));

    // The module counts its entries, so this is safe while another host part holds it.
   #if JUCE_WINDOWS
    using Entry = bool (PLUGIN_API*) ();
    auto entry = reinterpret_cast<Entry> (module.getFunction ("InitDll"));
    auto exit = reinterpret_cast<Entry> (module.getFunction ("ExitDll"));
    // On Windows a module without InitDll counts as entered.
    const bool entered = entry == nullptr || entry();
   #else
    using Entry = bool (PLUGIN_API*) (void*);
    using Exit = bool (PLUGIN_API*) ();
    auto entry = reinterpret_cast<Entry> (module.getFunction ("ModuleEntry"));
    auto exit = reinterpret_cast<Exit> (module.getFunction ("ModuleExit"));
    // Elsewhere, both functions must exist and ModuleEntry must succeed with the library's native
    // handle.
    const bool entered = entry != nullptr && exit != nullptr && entry (module.getNativeHandle());
   #endif

    // The factory is asked for only after a successful entry.
    if (getFactory != nullptr && entered)
    {
        if (auto* factory = getFactory())
        {
            PFactoryInfo factoryInfo;
            if (factory->getFactoryInfo (&factoryInfo) == kResultOk)
            {
                info.vendor = textOf (factoryInfo.vendor, sizeof (factoryInfo.vendor));
                info.url = textOf (factoryInfo.url, sizeof (factoryInfo.url));
                info.email = textOf (factoryInfo.email, sizeof (factoryInfo.email));
                info.flags = factoryInfo.flags;
            }

            readClasses (*factory, info);
            factory->release();
            info.read = true;
        }
    }

    // Exit is called only after a successful entry, and before the library is closed at the end of
    // this function.
    if (entered && exit != nullptr)
        exit();

    return info;
}
