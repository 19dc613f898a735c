// Registers the skin engine's classes (with the forms layer's) for stored descriptions. Safe to
// call more than once.
#pragma once

void RegisterSkinClasses();
