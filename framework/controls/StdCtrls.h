// The standard controls, one header each: labels (Label.h), edits (Edit.h), push buttons
// (Button.h), check boxes (CheckBox.h), radio buttons (RadioButton.h), group boxes (GroupBox.h)
// and combo boxes (ComboBox.h). The windowed ones superclass the system controls (EDIT, BUTTON,
// COMBOBOX) under a window class named after their framework class. This header brings them all.
#pragma once

#include "framework/controls/Button.h"
#include "framework/controls/CheckBox.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/GroupBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/RadioButton.h"
