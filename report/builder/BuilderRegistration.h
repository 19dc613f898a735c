#pragma once

// Registers the builder's dialog classes (the layers below first) and names the text and
// expression labels' property editors, which live here, to their classes.
void RegisterReportBuilderClasses();
