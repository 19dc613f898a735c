// Start-up of the skin tests: registration as the program's start-up does it, then each test in
// an application scope of its own.
#include "framework/forms/ApplicationScope.h"
#include "skin/window/SkinRegistration.h"
#include "testing/ControlTestSupport.h"
#include "testing/ScopePerTest.h"

int main(int argc, char** argv) {
    RegisterSkinClasses();
    RegisterControlTestClasses();
    return RunTestsWithScopePerTest<TApplicationScope>(argc, argv);
}
