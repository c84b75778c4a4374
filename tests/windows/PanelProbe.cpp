// quorvel-panel-probe: the shared panel code's platform calls, built for Windows
// and run under Wine, one "key: value" line each.
//   quorvel-panel-probe update-check <site root> [post]
//   quorvel-panel-probe settings-folder
//   quorvel-panel-probe workers
//   quorvel-panel-probe images
//   quorvel-panel-probe unload
#include "panel/CheckRecallUpdates.h"
#include "platform/SettingsFolder.h"
#include "platform/WorkerThreads.h"

#include <juce_graphics/juce_graphics.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

#include <atomic>
#include <iostream>

namespace
{
    void print (const std::string& key, const std::string& value)
    {
        std::cout << key << ": " << value << std::endl;
    }

    std::string hex (const std::string& bytes)
    {
        return juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toStdString();
    }
}

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "update-check" && argc > 2)
    {
        setSiteRoot (argv[2]);
        const bool post = argc > 3 && std::string (argv[3]) == "post";
        CheckRecallUpdates check (post ? UpdateRequestMethod::postEmptyBody
                                       : UpdateRequestMethod::get);
        check.run();
        print ("address", check.getCheckAddress());
        print ("result", std::to_string (check.getResult()));
        print ("download path", check.getDownloadPath());
        return 0;
    }

    if (command == "settings-folder")
    {
        std::string path;
        if (! SettingsFolder::findRoamingFolder (path))
            return print ("roaming folder", "none"), 0;

        print ("roaming folder", path);
        print ("roaming folder bytes", hex (path));
        // The joins SettingsFile makes, including the empty product name.
        SettingsFolder::appendElement (path, "Quorvel");
        SettingsFolder::appendElement (path, "");
        SettingsFolder::appendElement (path, "Settings.txt");
        print ("settings file", path);
        print ("exists as juce::File", juce::File (juce::String::fromUTF8 (path.c_str())).getParentDirectory().isDirectory() ? "yes" : "no");
        return 0;
    }

    if (command == "workers")
    {
        std::atomic<int> done { 0 };
        for (int i = 0; i < 3; ++i)
            WorkerThreads::startDetached ([&done] { done.fetch_add (1); });
        const bool finished = WorkerThreads::waitForAll (10000);
        print ("workers finished", finished ? "yes" : "no");
        print ("workers ran", std::to_string (done.load()));
        print ("running", std::to_string (WorkerThreads::running()));

        // Once a worker has run, the module that holds the worker code is pinned;
        // for this program that is the program itself, which FreeLibrary cannot
        // unload anyway: the pin shows as a handle that stays valid.
        return 0;
    }

    if (command == "unload")
    {
        // A DLL whose worker has run stays mapped after FreeLibrary; one without
        // goes, so the pin is what keeps it.
        const wchar_t* const name = L"quorvel-worker-test.dll";
        HMODULE idle = LoadLibraryW (name);
        FreeLibrary (idle);
        print ("idle library unloaded", idle != nullptr && GetModuleHandleW (name) == nullptr ? "yes" : "no");

        HMODULE library = LoadLibraryW (name);
        if (library == nullptr)
            return print ("library", "not loaded"), 1;
        auto start = reinterpret_cast<void (*)()> (GetProcAddress (library, "startWorker"));
        auto release = reinterpret_cast<void (*)()> (GetProcAddress (library, "releaseWorker"));
        auto wait = reinterpret_cast<int (*)(int)> (GetProcAddress (library, "waitForWorkers"));
        start();
        FreeLibrary (library);
        const bool mapped = GetModuleHandleW (name) != nullptr;
        print ("library mapped after FreeLibrary with a worker running", mapped ? "yes" : "no");
        if (! mapped)
            return 1;

        release();
        print ("worker finished", wait (10000) == 1 ? "yes" : "no");
        return 0;
    }

    if (command == "images")
    {
        // The static libpng and libjpeg behind JUCE's image formats: encode a
        // picture and decode it again.
        juce::Image picture (juce::Image::RGB, 64, 48, true);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 5), (juce::uint8) 128));

        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (1.0f);
        for (juce::ImageFileFormat* format : { static_cast<juce::ImageFileFormat*> (&png), static_cast<juce::ImageFileFormat*> (&jpeg) })
        {
            juce::MemoryOutputStream out;
            const bool written = format->writeImageToStream (picture, out);
            juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
            const auto decoded = format->decodeImage (in);
            const auto pixel = decoded.isValid() ? decoded.getPixelAt (40, 30) : juce::Colour();
            print (format->getFormatName().toLowerCase().toStdString(),
                   std::string (written ? "written" : "not written") + ", "
                   + (decoded.isValid() ? std::to_string (decoded.getWidth()) + "x" + std::to_string (decoded.getHeight())
                                        : std::string ("not decoded"))
                   + ", pixel " + pixel.toDisplayString (false).toStdString());
        }
        return 0;
    }

    std::cerr << "usage: quorvel-panel-probe update-check <site root> [post] | settings-folder | workers | images | unload\n";
    return 64;
}
