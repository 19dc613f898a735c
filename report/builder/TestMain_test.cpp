// Start-up of the builder's tests: each test in an application scope of its own, which the data
// modules belong to.
#include "framework/forms/ApplicationScope.h"
#include "report/builder/BuilderRegistration.h"
#include "testing/ControlTestSupport.h"
#include "testing/ScopePerTest.h"

int main(int argc, char** argv) {
    RegisterReportBuilderClasses();
    RegisterControlTestClasses();
    return RunTestsWithScopePerTest<TApplicationScope>(argc, argv);
}
