/*
 * Gives the editor tests four things: a private home folder, message-loop pumping, an editor open
 * in a window, and xdotool runs off the message thread. TemporaryHome saves HOME and
 * XDG_CONFIG_HOME, points both into a fresh folder for its lifetime, then puts them back and
 * deletes the folder. OpenPanel owns one processor and holds a raw pointer to the editor the
 * processor made; the processor must be told before that editor is deleted. waitForTick and
 * bringToFront dereference that pointer, so they need an open editor. Xdotool::run pumps the
 * message loop while a background thread runs the command, and joins that thread on destruction.
 */
#include "EditorTestSupport.h"

#include "VelmoraAudioProcessor.h"

#include <cstdlib>

namespace
{
    // present tells an unset variable from one set to the empty string, so that restore can unset
    // it instead of setting it empty.
    std::string environment (const char* name, bool& present)
    {
        const char* value = std::getenv (name);
        present = value != nullptr;
        return present ? value : "";
    }

    // setenv's last argument 1 overwrites whatever the test left in place.
    void restore (const char* name, bool present, const std::string& value)
    {
        if (present)
            setenv (name, value.c_str(), 1);
        else
            unsetenv (name);
    }
}

TemporaryHome::TemporaryHome()
{
    // Saved before anything changes, so the destructor can put them back.
    previousHome = environment ("HOME", hadHome);
    previousConfig = environment ("XDG_CONFIG_HOME", hadConfig);

    // Inside the run's own temporary folder when the test script gives one.
    juce::File parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (const char* runHome = std::getenv ("QUORVEL_TEST_HOME"))
        parent = juce::File (runHome);

    // getNonexistentChildFile picks a name not yet used in parent, so earlier homes never share a
    // folder. createDirectory also makes the missing parent folder.
    folder = parent.getNonexistentChildFile ("editor-home", "");
    folder.getChildFile (".config").createDirectory();

    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    // The variables are restored before the folder they pointed into is deleted.
    restore ("HOME", hadHome, previousHome);
    restore ("XDG_CONFIG_HOME", hadConfig, previousConfig);
    folder.deleteRecursively();
}

juce::File TemporaryHome::settingsFile (const std::string& productName) const
{
    auto maker = folder.getChildFile (".config").getChildFile ("Quorvel");
    // An empty product name puts Settings.txt directly in the Quorvel folder.
    return (productName.empty() ? maker : maker.getChildFile (productName)).getChildFile ("Settings.txt");
}

void TemporaryHome::writeSettings (const std::string& text, const std::string& productName) const
{
    const auto file = settingsFile (productName);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (text.data(), text.size());
}

std::string TemporaryHome::readSettings (const std::string& productName) const
{
    juce::MemoryBlock bytes;
    // A missing file and an empty one both give "".
    if (! settingsFile (productName).loadFileAsData (bytes))
        return {};
    return bytes.toString().toStdString();
}

bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds)
{
    // The condition is tested before the clock on every pass, so it gets one last check after the
    // bound has passed.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Each pass dispatches messages for up to 10 ms, letting timers and async notifications
        // run between checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

OpenPanel::OpenPanel (std::unique_ptr<PanelAudioProcessor> processor)
    : instance (processor != nullptr ? std::move (processor) : std::make_unique<VelmoraAudioProcessor>())
{
    openEditor();
}

void OpenPanel::openEditor()
{
    // The cast yields null for an editor that is not a PanelEditor; the method then returns early
    // and isOpen stays false.
    panelEditor = dynamic_cast<PanelEditor*> (instance->createEditorIfNeeded());
    if (panelEditor == nullptr)
        return;

    // A window of its own, without decoration: screen and editor coordinates differ
    // by the window's position only.
    panelEditor->setTopLeftPosition (40, 40);
    // Style flags 0 give a native window with no title bar or border.
    panelEditor->addToDesktop (0);
    panelEditor->setVisible (true);
    pumpUntil ([this] { return panelEditor->isShowing(); }, 5000);
}

OpenPanel::~OpenPanel()
{
    closeEditor();
}

void OpenPanel::closeEditor()
{
    if (panelEditor == nullptr)
        return;

    // The processor is told first so it drops its record of the active editor; a later openEditor
    // then makes a new editor.
    instance->editorBeingDeleted (panelEditor);
    delete panelEditor;
    // Nulling the pointer makes a second close, such as the destructor's after an explicit close,
    // do nothing.
    panelEditor = nullptr;
}

bool OpenPanel::bringToFront()
{
    panelEditor->toFront (true);
    return pumpUntil ([this]
    {
        auto* peer = panelEditor->getPeer();
        return peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess();
    }, 5000);
}

bool OpenPanel::waitForTick()
{
    auto& knob = panelEditor->getKnob (0);
    // Clamping gives the value the tick will show even when the state is out of range (12 on 0–10
    // gives 10).
    const double stored = juce::jlimit (knob.getMinimum(), knob.getMaximum(), (double) state().getKnobValue (0));
    // The nudge goes to the far end from that value: on 0–10 a stored 0 gives 10, anything else
    // gives 0.
    const double away = stored == knob.getMinimum() ? knob.getMaximum() : knob.getMinimum();

    // No notification, so the nudge never reaches the state.
    knob.setValue (away, juce::dontSendNotification);
    // Marks the state changed so the next tick writes the stored values back into the controls.
    state().setStateChanged();
    return pumpUntil ([&] { return knob.getValue() != away; });
}

juce::Point<int> OpenPanel::screenPoint (juce::Component& c, juce::Point<int> local) const
{
    return c.localPointToGlobal (local);
}

juce::Point<int> OpenPanel::screenCentre (juce::Component& c) const
{
    return c.getScreenBounds().getCentre();
}

Xdotool::Xdotool (const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    // The command is captured by value because the thread outlives the constructor's locals.
    thread = std::thread ([this, command]
    {
        // code is stored before done, so once isDone() is true exitCode() holds the result of
        // std::system.
        code = std::system (command.c_str());
        done = true;
    });
}

Xdotool::~Xdotool()
{
    thread.join();
}

int Xdotool::run (const std::string& arguments)
{
    Xdotool tool (arguments);
    // exitCode() is read before the destructor runs. If xdotool has not finished within 60 s this
    // returns -1, and the destructor then blocks until it finishes.
    pumpUntil ([&] { return tool.isDone(); }, 60000);
    return tool.exitCode();
}

std::string pointerAt (juce::Point<int> screen)
{
    // --sync waits for the pointer to move, so it must not start where it ends.
    return "mousemove 0 0 mousemove --sync " + std::to_string (screen.x) + " " + std::to_string (screen.y);
}
