#include "skin/SkinRegistration.h"

#include "framework/forms/FormsRegistration.h"
#include "skin/SkinData.h"
#include "skin/SkinManage.h"

void RegisterSkinClasses() {
    RegisterFormsClasses();
    RegisterClasses<TSkinData>();
    InstallSkinManager();  // the first skin component that loads makes the manager
}
