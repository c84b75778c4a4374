#pragma once

// The dialog an update check's result shows, and its modal loop.
struct UpdateDialog
{
    const char* title;
    const char* message;
    bool offersCancel;
};

// The dialog for a CheckRecallUpdates result; null for a result that shows none.
const UpdateDialog* updateDialogFor (int result);

// Runs the dialog's modal loop and returns the button's value (1: OK, 0: Cancel).
// The editor that asked may be deleted meanwhile, so nothing of it is used here.
int runUpdateDialog (const UpdateDialog& dialog);
