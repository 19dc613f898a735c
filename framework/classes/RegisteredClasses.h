// Every class registered for creation by name (ClassRegistry.h), for checks that each one is
// handled somewhere. Kept apart from ClassRegistry.h, which most of the program includes, since
// only such checks need it.
#pragma once

#include <vector>

#include "framework/classes/ClassInfo.h"

// In no particular order.
std::vector<TClass> RegisteredClasses();
