// Controls: windowless (TControl, TGraphicControl) and windowed (TWinControl, TCustomControl).
//
// Every message a control handles passes through its WindowProc, a comparable method pointer
// that defaults to the virtual WndProc; other code (the skin engine) joins it through a
// TWindowProcLink, which may end in any order, rather than putting back a saved one over whatever
// was installed since. Perform goes through WindowProc too. A subclass handles a message
// by overriding WndProc, switching on Msg and passing everything else to the inherited WndProc;
// what nobody handles reaches DefaultHandler (the window class's original procedure).
//
// Windowed controls create their window on first need (Handle()). Each framework class registers
// a window class of its own name; a control that wraps a system control names it in
// CreateParams through CreateSubClass (superclassing):
//
//     void TEdit::CreateParams(TCreateParams& params) {
//         TWinControl::CreateParams(params);
//         CreateSubClass(params, L"EDIT");
//         params.Style |= ES_AUTOHSCROLL | WS_TABSTOP;
//     }
//
// Parents reflect WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, scrolling and WM_CTLCOLOR*
// to the child control they concern as CN_ messages (Messages.h); the default CN_CTLCOLOR*
// answer uses the control's Font colour and Color. Keys are offered to the focused control as
// CN_KEYDOWN / CN_CHAR before dispatch (IsKeyMessage); what the control does not want becomes
// CM_DIALOGKEY / CM_DIALOGCHAR to its root (Tab moves the focus, the rest is broadcast, so a
// default button can answer Enter).
//
// Framework messages (CM_*, CN_*) travel by Perform: they reach WindowProc, never a
// window-procedure subclass. Code that must see them links into WindowProc (WindowProcLink.h);
// a window the framework did not make is joined through WindowSubclass.h.
//
// No exception leaves a window procedure: it is handed to the exception handler of the
// application (ControlsHost.h).
//
// The classes have a header each (ControlBase.h, GraphicControl.h, WinControl.h,
// CustomControl.h); this one brings them all.
#pragma once

#include "framework/controls/ControlBase.h"
#include "framework/controls/CustomControl.h"
#include "framework/controls/GraphicControl.h"
#include "framework/controls/WinControl.h"
