// quorvel-testhost: loads a built plug-in file as a host does and shows what a
// host sees: its identity, its audio, its state and its editor.
#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "PassThrough.h"
#include "SettingsHome.h"
#include "StateForms.h"

#include <X11/Xlib.h>

#include <iostream>
#include <optional>

namespace
{
    // Printed after any argument error, below the message.
    const char* const usage =
        "usage: quorvel-testhost <plug-in file> [options]\n"
        "  <plug-in file>           a VST3 bundle (.vst3), a VST 2.4 library (.so) or an AAX\n"
        "                           stand-in module (.aaxdll)\n"
        "  --info                   identity and channel layouts (also when nothing else is asked)\n"
        "  --audio                  audio through 1/1 and 2/2; fails if a sample changed\n"
        "  --load-state <file>      a state file of either format, converted as a host converts\n"
        "                           when one build replaces the other\n"
        "  --save-state <file>      the state as a host of this format keeps it\n"
        "  --bypass on|off          set the host's bypass switch and read it back\n"
        "  --editor [seconds]       open the editor; it closes after the seconds or when closed\n"
        "  --screenshot <png>       open the editor, wait until it has painted, save its window\n"
        "  --scale <text>           before loading: a settings file holding this text, in a\n"
        "                           temporary home folder (HOME and XDG_CONFIG_HOME)\n"
        "  --settings-folder <name> the product's settings folder (default: the file's name)\n";

    // Filled by parse; each optional records whether its option was given at all, apart from its
    // value.
    struct Options
    {
        juce::File plugin;
        bool info = false, audio = false, editor = false;
        double editorSeconds = 0;   // 0: until the window is closed
        std::optional<juce::File> loadState, saveState, screenshot;
        std::optional<juce::String> scale, settingsFolder;
        std::optional<bool> bypass;
    };

    // Returns 0 for every X error so that Xlib carries on; main installs it.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    // Empty if the arguments make sense, else what is wrong with them.
    juce::String parse (int argc, char** argv, Options& options)
    {
        // argv[0] is skipped; the rest are taken as UTF-8.
        juce::StringArray args;
        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));

        // Relative file arguments are resolved against the directory the tool was started in.
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            // Whether a next argument exists that an option could take as its value.
            const bool hasValue = i + 1 < args.size();

            if (a == "--info")
                options.info = true;
            else if (a == "--audio")
                options.audio = true;
            else if (a == "--editor")
            {
                options.editor = true;
                // Seconds are optional: the next argument is consumed only if it is made of digits
                // and dots, so "--editor 5" sets 5 while "--editor --audio" keeps --audio.
                if (hasValue && args[i + 1].containsOnly ("0123456789."))
                    options.editorSeconds = args[++i].getDoubleValue();
            }
            else if (a == "--load-state" || a == "--save-state" || a == "--screenshot")
            {
                if (! hasValue)
                    return a + " needs a file";
                // A reference to the optional chosen by name, so the three file options share one
                // branch.
                auto& option = a == "--load-state" ? options.loadState
                             : a == "--save-state" ? options.saveState : options.screenshot;
                option = cwd.getChildFile (args[++i]);
            }
            else if (a == "--bypass")
            {
                // Any value other than exactly "on" or "off" is refused.
                if (! hasValue || (args[i + 1] != "on" && args[i + 1] != "off"))
                    return a + " needs on or off";
                options.bypass = args[++i] == "on";
            }
            else if (a == "--scale" || a == "--settings-folder")
            {
                if (! hasValue)
                    return a + " needs a value";
                (a == "--scale" ? options.scale : options.settingsFolder) = args[++i];
            }
            else if (a.startsWith ("-"))
                return "unknown option " + a;
            else if (options.plugin == juce::File())
                options.plugin = cwd.getChildFile (a);
            else
                return "more than one plug-in file";
        }

        // Options alone are not enough; a plug-in file is required.
        if (options.plugin == juce::File())
            return "no plug-in file";

        // --info is the default when no other action was asked for.
        if (! (options.audio || options.editor || options.loadState || options.saveState || options.screenshot || options.bypass))
            options.info = true;

        return {};
    }

    // Splits the code into four bytes from the most significant one down, so 0x41424344 gives
    // "ABCD".
    juce::String fourCharacters (int code)
    {
        juce::String text;
        for (int shift = 24; shift >= 0; shift -= 8)
            text << (char) ((code >> shift) & 0xff);
        return text;
    }

    // Packs up to three dotted parts into one byte each: "1.2.3" gives 0x010203, "1.2" gives
    // 0x010200, and "1.300" keeps only 300 & 0xff = 0x2C.
    int versionNumberOf (const juce::String& version)
    {
        const auto parts = juce::StringArray::fromTokens (version, ".", {});
        int number = 0;
        for (int i = 0; i < 3; ++i)
            number = (number << 8) | (i < parts.size() ? (parts[i].getIntValue() & 0xff) : 0);
        return number;
    }

    // The VST 2.4 id is the plug-in code, which JUCE's VST3 class ids carry in
    // their digits 6 to 13.
    int uniqueIdOf (const PluginIdentity& identity)
    {
        // A reported unique id is kept, as is 0 when the class id is not 32 hex digits long.
        if (identity.uniqueId != 0 || identity.componentClassId.length() != 32)
            return identity.uniqueId;

        // Eight hex digits are read as 64-bit and cut to 32 bits, so ids with the top bit set come
        // out negative.
        return (int) (juce::uint32) identity.componentClassId.substring (6, 14).getHexValue64();
    }

    // The layouts shown by --info; --audio tests only the first two.
    const ChannelLayout layoutsToAsk[] { { 1, 1 }, { 2, 2 }, { 1, 2 }, { 2, 1 } };

    void printIdentity (HostedPlugin& plugin)
    {
        const auto id = plugin.getIdentity();
        std::cout << "format:      " << id.format << "\n"
                  << "name:        " << id.name << "\n"
                  << "vendor:      " << id.vendor << "\n"
                  << "version:     " << id.version;
        // The packed version is shown only when the plug-in reports one.
        if (id.versionNumber != 0)
            std::cout << " (0x" << juce::String::toHexString (id.versionNumber) << ")";
        std::cout << "\n";

        // Shown as four characters and as eight hex digits.
        if (id.uniqueId != 0)
            std::cout << "unique id:   '" << fourCharacters (id.uniqueId) << "' (0x"
                      << juce::String::toHexString (id.uniqueId).paddedLeft ('0', 8) << ")\n";
        if (id.componentClassId.isNotEmpty())
            std::cout << "class id:    " << id.componentClassId
                      << (id.format == "VST3" ? " (component)\n" : " (the VST3 component that replaces it)\n");
        if (id.controllerClassId.isNotEmpty())
            std::cout << "             " << id.controllerClassId << " (controller)\n";
        if (id.category.isNotEmpty())
            std::cout << "category:    " << id.category << "\n";
        // Extra details are padded to the same column as the fixed labels.
        for (const auto& [label, text] : id.details)
            std::cout << (label + ":").paddedRight (' ', 13) << text << "\n";

        std::cout << "layouts:    ";
        for (size_t i = 0; i < std::size (layoutsToAsk); ++i)
        {
            const auto layout = layoutsToAsk[i];
            std::cout << (i == 0 ? " " : ", ") << layout.inputs << "/" << layout.outputs
                      << (plugin.supportsLayout (layout) ? " yes" : " no");
        }
        std::cout << "\n";
    }

    bool runAudio (HostedPlugin& plugin)
    {
        bool allPassed = true;

        // Both layouts are always run, so a failure in 1/1 still reports 2/2.
        for (auto layout : { ChannelLayout { 1, 1 }, ChannelLayout { 2, 2 } })
        {
            const auto result = runPassThrough (plugin, layout);
            std::cout << "audio " << layout.inputs << " in/" << layout.outputs << " out: ";

            // Only the first failing check is reported, in the order: layout refused, input
            // changed, extra outputs not cleared.
            if (! result.prepared)
                std::cout << "layout refused\n";
            else if (! result.inputsUnchanged)
                std::cout << "CHANGED at " << result.firstDifference << "\n";
            else if (! result.extraOutputsCleared)
                std::cout << "extra outputs NOT cleared\n";
            else
                std::cout << "passed unchanged\n";

            allPassed = allPassed && result.passed();
        }

        return allPassed;
    }

    // Converts the file's state to the form this plug-in's format expects before handing it over;
    // a state already in that form is passed on as it is.
    bool loadState (HostedPlugin& plugin, const juce::File& file)
    {
        juce::MemoryBlock state;
        if (! file.loadFileAsData (state))
        {
            std::cerr << "cannot read " << file.getFullPathName() << "\n";
            return false;
        }

        const auto id = plugin.getIdentity();
        juce::String form = "as it is";

        // A VST 2.4 chunk and an AAX chunk are both the plug-in's document itself.
        if (id.format != "VST3" && StateForms::isVst3Wrapped (state))
        {
            state = StateForms::chunkFromVst3State (state);
            form = "its chunk, taken from the VST3 form";
        }
        else if (id.format == "VST3" && ! StateForms::isVst3Wrapped (state))
        {
            // The wrapper needs the VST 2.4 id and a packed version, derived from the identity
            // when the plug-in does not report them.
            state = StateForms::vst3StateFromChunk (state, uniqueIdOf (id), versionNumberOf (id.version));
            form = "wrapped in the VST3 form";
        }

        plugin.setState (state);
        std::cout << "state loaded from " << file.getFullPathName() << " (" << form << ")\n";
        return true;
    }

    bool saveState (HostedPlugin& plugin, const juce::File& file)
    {
        // Written exactly as the plug-in returns it, without conversion.
        const auto state = plugin.getState();
        if (! file.replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << "state saved to " << file.getFullPathName() << " (" << (int) state.getSize() << " bytes)\n";
        return true;
    }

    bool setBypass (HostedPlugin& plugin, bool on)
    {
        // A false return is taken to mean that the plug-in has no bypass.
        if (! plugin.setBypass (on))
        {
            std::cerr << "the plug-in has no bypass\n";
            return false;
        }

        // An empty optional means the bypass could not be read, and the comparison below then
        // fails.
        const auto now = plugin.getBypass();
        std::cout << "bypass:      set " << (on ? "on" : "off") << ", reads "
                  << (now ? (*now ? "on" : "off") : "nothing") << "\n";
        return now == on;
    }

    // Opens the editor in a window, takes the screenshot if asked, prints the editor's size and
    // then, with --editor, stays open for the given seconds or until the window is closed.
    bool runEditor (HostedPlugin& plugin, const Options& options)
    {
        if (! plugin.hasEditor())
        {
            std::cerr << "the plug-in has no editor\n";
            return false;
        }

        auto editor = plugin.createEditor();
        if (editor == nullptr)
        {
            std::cerr << "the plug-in made no editor\n";
            return false;
        }

        // The window takes ownership of the editor.
        EditorWindow window (plugin.getIdentity().name, std::move (editor));
        auto* messages = juce::MessageManager::getInstance();
        bool ok = true;

        if (options.screenshot)
        {
            bool settled = false;
            juce::String error;
            ok = saveWindowScreenshot (window, *options.screenshot, 20000, settled, error);

            if (ok)
                std::cout << "screenshot:  " << options.screenshot->getFullPathName()
                          << (settled ? "" : " (the picture was still changing)") << "\n";
            else
                std::cerr << "no screenshot: " << error << "\n";
        }
        else
        {
            // Without a screenshot, 300 ms of message dispatch gives the window time to appear
            // before its size is read.
            messages->runDispatchLoopUntil (300);
        }

        if (auto* shown = window.getEditor())
            std::cout << "editor:      " << shown->getWidth() << "x" << shown->getHeight() << "\n";

        // With --screenshot alone, the window closes as soon as the picture is saved.
        if (options.editor)
        {
            // With editorSeconds at 0 or below the loop ends only when the window is closed; it
            // checks every 50 ms.
            const auto end = juce::Time::getMillisecondCounterHiRes() + options.editorSeconds * 1000.0;
            while (! window.wasClosed() && (options.editorSeconds <= 0 || juce::Time::getMillisecondCounterHiRes() < end))
                messages->runDispatchLoopUntil (50);
        }

        return ok;
    }

    // Runs the asked steps in a fixed order: state is loaded before bypass and audio, saved after
    // audio, and the editor comes last.
    int run (const Options& options)
    {
        // The home must exist before loadPlugin, so that the plug-in already sees the redirected
        // HOME and XDG_CONFIG_HOME while loading.
        std::unique_ptr<SettingsHome> home;
        if (options.scale)
        {
            home = std::make_unique<SettingsHome>();
            // By default the folder is the plug-in file's name without its extension: "Foo.vst3"
            // gives "Foo".
            const auto folder = options.settingsFolder.value_or (options.plugin.getFileNameWithoutExtension());
            if (! home->writeSettings (folder, options.scale->toStdString()))
            {
                std::cerr << "cannot write the settings file\n";
                return 1;
            }
            std::cout << "settings:    " << home->settingsFile (folder).getFullPathName() << " holds \"" << *options.scale << "\"\n";
        }

        juce::String error;
        auto plugin = loadPlugin (options.plugin, error);
        if (plugin == nullptr)
        {
            std::cerr << "cannot load " << options.plugin.getFullPathName() << ": " << error << "\n";
            return 1;
        }

        // Each step is written as step && ok, so a step still runs after an earlier one failed.
        bool ok = true;
        if (options.info)
            printIdentity (*plugin);
        if (options.loadState)
            ok = loadState (*plugin, *options.loadState) && ok;
        if (options.bypass)
            ok = setBypass (*plugin, *options.bypass) && ok;
        if (options.audio)
            ok = runAudio (*plugin) && ok;
        if (options.saveState)
            ok = saveState (*plugin, *options.saveState) && ok;
        if (options.editor || options.screenshot)
            ok = runEditor (*plugin, options) && ok;

        // The plug-in is destroyed before the settings home restores the variables and deletes its
        // folder.
        plugin.reset();
        return ok ? 0 : 1;
    }
}

// Exits with 2 for bad arguments, 1 when a step fails, and 0 otherwise.
int main (int argc, char** argv)
{
    // As JUCE applications do: the plug-in may use X from threads of its own, and
    // without a window manager Xlib's default handler ends the process on a
    // harmless error.
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    Options options;
    const auto error = parse (argc, argv, options);
    if (error.isNotEmpty())
    {
        std::cerr << error << "\n\n" << usage;
        return 2;
    }

    int result = 0;
    {
        // JUCE's GUI support lives only for the duration of run; DeletedAtShutdown objects are
        // deleted while it is still alive.
        juce::ScopedJuceInitialiser_GUI juce;
        result = run (options);
        juce::DeletedAtShutdown::deleteAll();
    }
    return result;
}
