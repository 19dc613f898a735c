// The builder's dialogs wait in local loops for a button of theirs. Such a wait must not outlive
// what it waits on: it ends when the application is terminated or when one of the watched
// components (the dialog, its parent) is destroyed, and it sleeps until a message comes.
#pragma once

#include <functional>

class TControl;

// Handles window messages until done() holds (true), the application is terminated, or dialog or
// one of the controls it sits in (as at the start) is destroyed or, being a form, released
// (false). done() is not asked again
// once one of them has gone.
bool HandleMessagesUntil(TControl* dialog, const std::function<bool()>& done);
