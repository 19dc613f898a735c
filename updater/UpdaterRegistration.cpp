#include "updater/UpdaterRegistration.h"

#include "updater/MainWindow.h"
#include "skin/window/SkinRegistration.h"
#include "updater/MessageWindow.h"
#include "webupdate/WebUpdateRegistration.h"

void RegisterUpdaterClasses() {
    RegisterWebUpdateClasses();
    // The main window holds the skin component.
    RegisterSkinClasses();
    RegisterClasses<Tform_MainWindow, TForm_Message>();
}
