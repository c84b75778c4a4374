/*
 * Picks one of three fixed dialogs for an update check's result and shows it as a modal alert
 * window. updateDialogFor returns a pointer into function-local statics, and runUpdateDialog
 * builds the window and its look and feel, runs them and tears them down.
 */
#include "UpdateDialog.h"

#include "CheckRecallUpdates.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The dialogs are statics, so the returned pointer stays valid for the rest of the program.
const UpdateDialog* updateDialogFor (int result)
{
    static const UpdateDialog available { "Plug-in update available",
                                          "Do you want to download the latest version of the plug-in?", true };
    static const UpdateDialog none { "No update available", "Sorry, no updates are available.", false };
    static const UpdateDialog unavailable { "Server is unavailable", "Please check your internet connection.", false };

    switch (result)
    {
        case CheckRecallUpdates::updateAvailable:   return &available;
        case CheckRecallUpdates::noUpdate:          return &none;
        case CheckRecallUpdates::serverUnavailable: return &unavailable;
        default:                                    return nullptr;
    }
}

int runUpdateDialog (const UpdateDialog& dialog)
{
    auto window = std::make_unique<juce::AlertWindow> (dialog.title, dialog.message,
                                                       juce::MessageBoxIconType::NoIcon, nullptr);
    // The window only points at this look and feel, so it must outlive the window.
    auto lookAndFeel = std::make_unique<juce::LookAndFeel_V3>();
    window->setLookAndFeel (lookAndFeel.get());

    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    if (dialog.offersCancel)
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    const int answer = window->runModalLoop();

    // The window is destroyed before the look and feel it still points to.
    window.reset();
    lookAndFeel.reset();
    return answer;
}
