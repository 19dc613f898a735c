#include "skin/SkinRegistration.h"

#include "framework/forms/FormsRegistration.h"
#include "skin/SkinData.h"

void RegisterSkinClasses() {
    RegisterFormsClasses();
    RegisterClasses<TSkinData>();
}
