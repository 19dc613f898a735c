// The skin engine's window messages and the control tags it gives a meaning; the switch sets of
// the skin component come with it (SkinSwitches.h).
//
// Messages 0x3401-0x3523 travel between the engine's own objects and a host program; the four
// from 0xBC4A serve callers outside that render a skinned window and answer only when lParam
// carries kSkinHandshake, which they then return. Append new numbers at the end of their group.
#pragma once

#include "framework/rtl/WinApi.h"
#include "skin/window/SkinSwitches.h"

constexpr UINT CM_SKINRECOLOR = 0x3401;         // re-apply the skin's colours to a window
constexpr UINT CM_SKINNCPAINT = 0x3502;         // repaint the skinned frame now
constexpr UINT CM_SKINSTART = 0x3503;           // posted after attach (wParam 0, lParam 1000)
constexpr UINT CM_SKINTABCLOSE = 0x3507;        // wParam the tab control, lParam the tab; 0 frees the page
constexpr UINT CM_SKINBUTTONACTION = 0x3514;    // a title-bar button with an Action of its own released
constexpr UINT CM_SKINBUTTONVISIBLE = 0x3515;   // visibility question of a title-bar button
constexpr UINT CM_SKINMDIREDRAW = 0x3516;       // to the MDI client: redraw the frame window
constexpr UINT CM_SKINSCROLLBARRESET = 0x3517;  // wParam the control whose scroll-bar skin is made anew
constexpr UINT CM_SKINOPENMENUITEM = 0x3518;    // lParam a screen point: open the menu-bar item there
constexpr UINT CM_SKINENABLE = 0x3519;          // wParam > 0 switches a control's skin on, 0 off
constexpr UINT CM_SKINQUERY = 0x3523;           // answer 1: already skinned

constexpr UINT CM_SKINPAINTCLIENT = 0xBC4A;     // paint the client area into the DC in wParam
constexpr UINT CM_SKINPAINTFRAME = 0xBC4B;      // paint the frame into the DC in wParam
constexpr UINT CM_SKINPING = 0xBC4D;            // answers kSkinHandshake when asked with it
constexpr UINT CM_SKINDONE = 0xBC4E;            // a window tells itself its skinning is complete

constexpr LPARAM kSkinHandshake = 0x41A2;

// Control tags with a meaning to the engine (besides the component's DisableTag).
constexpr int kSkinTagParentBackground = 5555;  // button, check box, radio button: parent's background behind it
constexpr int kSkinTagTabCloseBoxes = 7777;     // page control: its tabs get close boxes
constexpr int kSkinTagSystemMenu = 33333;       // the system-menu popup
