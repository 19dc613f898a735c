#pragma once

// Registers the builder's dialog classes (the layers below first).
void RegisterReportBuilderClasses();
