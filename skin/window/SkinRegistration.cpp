#include "skin/window/SkinRegistration.h"

#include "framework/forms/FormsRegistration.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinManage.h"

void RegisterSkinClasses() {
    RegisterFormsClasses();
    RegisterClasses<TSkinData>();
    InstallSkinManager();  // the first skin component that loads makes the manager
}
