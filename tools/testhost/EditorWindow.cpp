/*
 * Puts a plug-in's editor in a top-level window and photographs that window through ImageMagick's
 * import, run as a child process on the window's X id. Each capture overwrites one PNG file and is
 * read back as a juce::Image. saveWindowScreenshot repeats captures, pumping the message loop
 * between them, until two pictures in a row match and are not one flat colour, or until its
 * deadline passes.
 */
#include "EditorWindow.h"

namespace
{
    // Pictures of different sizes never match; otherwise every pixel is compared.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // Blank means every pixel equals the top-left one, as in a window still filled with one
    // colour.
    bool isBlank (const juce::Image& image)
    {
        const auto first = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != first)
                    return false;

        return true;
    }
}

EditorWindow::EditorWindow (const juce::String& title, std::unique_ptr<juce::Component> editor)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton)
{
    // The system's frame, where there is a window manager; none under a bare X
    // server, so the window is exactly the editor.
    setUsingNativeTitleBar (true);
    // Passing true sizes the window to the editor; the window now owns the editor.
    setContentOwned (editor.release(), true);
    setResizable (false, false);
    setTopLeftPosition (40, 40);
    setVisible (true);
    toFront (true);
}

EditorWindow::~EditorWindow()
{
    // The editor goes first, while its window still exists.
    clearContentComponent();
}

juce::String EditorWindow::getWindowId() const
{
    if (auto* peer = getPeer())
        return "0x" + juce::String::toHexString ((juce::pointer_sized_int) peer->getNativeHandle());

    return {};
}

juce::Image captureWindow (const EditorWindow& window, const juce::File& png, juce::String& error)
{
    const auto id = window.getWindowId();
    if (id.isEmpty())
    {
        error = "the window has no native window";
        return {};
    }

    // Removed first, so the existence check below proves that this run of import wrote the file.
    png.deleteFile();

    juce::ChildProcess import;
    if (! import.start (juce::StringArray { "import", "-window", id, png.getFullPathName() },
                        juce::ChildProcess::wantStdErr))
    {
        error = "could not start ImageMagick's import";
        return {};
    }

    const auto messages = import.readAllProcessOutput();
    if (! import.waitForProcessToFinish (60000) || import.getExitCode() != 0 || ! png.existsAsFile())
    {
        error = "import failed: " + messages.trim();
        return {};
    }

    auto image = juce::ImageFileFormat::loadFrom (png);
    if (! image.isValid())
        error = "import wrote no readable picture";

    return image;
}

bool saveWindowScreenshot (const EditorWindow& window, const juce::File& png, int timeoutMs,
                           bool& settled, juce::String& error)
{
    settled = false;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    auto* messages = juce::MessageManager::getInstance();

    // Time for the plug-in to attach its view and paint once.
    messages->runDispatchLoopUntil (500);

    juce::Image previous;
    for (;;)
    {
        auto image = captureWindow (window, png, error);
        if (! image.isValid())
            return false;

        // A match needs a previous picture, so at least two captures are taken. The deadline is
        // checked only after a capture, so a run may overshoot timeoutMs by one capture and a 300
        // ms wait. On timeout the last picture stays in the file and true is returned with settled
        // false.
        if (previous.isValid() && samePixels (image, previous) && ! isBlank (image))
        {
            settled = true;
            return true;
        }

        if (juce::Time::getMillisecondCounter() > deadline)
            return true;

        previous = image;
        messages->runDispatchLoopUntil (300);
    }
}
