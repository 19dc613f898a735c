// Test support: which control of a skinned window got which control skin, as text that a test
// compares with a golden file committed beside it.
//
// A window with a framework form is dumped along its control tree, parent before children and
// children in their order, one line per control, indented two spaces a level:
//   PageControl1 TPageControl -> TSkinTab
//     TabSheet1 TTabSheet -> TSkinTabSheet
//       Label3 TLabel -> -
//       cbx_sexo TComboBox -> TSkinComBox
//         [ComboLBox] -> TComboxScrollBar
//       Memo TRichEdit -> TSkinScrollbar
//         overlay TWScrollbar
// A bracketed line is a window of the control's that has no framework control of its own but
// carries a skin (a drop-down list, an up-down inside a picker or a tab control, a header); an
// overlay line is a control a skin laid over its control to draw on it. A window without a form
// (a dialog made from a template) is dumped along its child windows instead, each by control id,
// window class and text:
//   1001 Button "Caixa" -> TSkinCheckBox
// Nothing in a dump depends on handles, screen positions or timing; skins that a control gets
// at its first paint are there once the window has been painted (PaintAllOnce). The root line
// of a skinned form names its skinned window's object (TSkinForm).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "framework/rtl/System.h"

class TSkinForm;
class TWinControl;

std::vector<std::string> SkinDump(TSkinForm& skinned);
// The same for a form the skin manager did not skin: its root line names no skin.
std::vector<std::string> UnskinnedDump(TWinControl& form);

class TCustomForm;

// Shows and activates form as a program does, waits (10 s at most) until the skin manager has
// skinned it or passed it over, shows each of its pages once, paints it once and dumps it. failure says what did not happen.
std::vector<std::string> DumpOfShownForm(TCustomForm& form, std::string& failure);

// Paints the window and every child now and lets the messages that follow run.
void PaintAllOnce(HWND window);

// Compares lines with the golden file folder\name.txt (UTF-8, one line each). Empty when they
// match; otherwise what differs, as a unified diff of the lines. With the environment variable
// FOLHAVIDA_WRITE_DUMPS=1 the file is written from lines instead, and the answer is empty.
// folder may be a POSIX path (the source tree as the build names it): it is read through Z:.
std::string CompareWithDumpFile(const std::vector<std::string>& lines, const String& folder, const String& name);

// The unified diff (context lines around each change) that turns expected into actual.
std::string UnifiedLineDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                            const std::string& expectedName, const std::string& actualName);
