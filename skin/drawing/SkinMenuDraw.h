// Menu items drawn by the skin: measuring and drawing of owner-drawn items with the skin's
// [MenuItem] strip (five frames side by side: 1 normal, 2 the separator, 4 selected), or in the
// skin's menu colours when it has none. The skinned window's handlers (TSkinForm's DrawMenuItem,
// MeasureMainMenuItem, MeasureMenuItem) call these with its skin.
#pragma once

#include "framework/graphics/Geometry.h"
#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

class TCanvas;
class TMenuItem;
class TSkinData;

// An item of a form's menu: the framework's own measure (without the item's handler), then the
// skin's [MenuItem] left margin + 10, and 25 more for room of a glyph when the menu has no images.
void MeasureSkinMainMenuItem(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, int& width, int& height);
// An item of a popup or system menu, already measured by the framework: the [MenuItem] left margin,
// then 12 with an image list, 35 without.
void MeasureSkinMenuItem(const TSkinData& skin, const TMenuItem& item, int& width);

// The item in rect on canvas: its [MenuItem] frame (4 when selected, else 1) over the popup
// window's cached background (or the skin's Menu colour), then its glyph, caption and short-cut;
// a "-" item draws the separator over the background. Without [MenuItem], DrawSkinMenuItemPlain.
void DrawSkinMenuItem(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);
// The same for a stand-in of an item only a native menu knows, over the background of the window
// showing popup; its "-" is drawn as a caption.
void DrawSkinNativeMenuItem(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected,
                            HMENU popup);
// The item over the skin's Hilight colour when selected, else its Menu colour.
void DrawSkinMenuItemPlain(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);
// Frame 2 of [MenuItem] (its bottom rows when rect is lower) in three slices, magenta left out.
void DrawSkinMenuSeparator(TSkinData& skin, TCanvas& canvas, const TRect& rect);
// Glyph box (image, or a check mark), caption and short-cut of the item in rect.
void DrawSkinMenuItemContent(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected,
                             const TRect& rect);
// The same mirrored, for a right-to-left menu: the glyph box at the right, the caption
// right-aligned before it, the short-cut from the left.
void DrawSkinMenuItemContentRTL(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected,
                                const TRect& rect);
// The caption in the skin's menu text colours (flags with DT_CALCRECT measure into rect); "-"
// draws an etched line.
void DrawSkinMenuItemText(const TSkinData& skin, const TMenuItem& item, TCanvas& canvas, UINT flags, bool selected,
                          TRect& rect, String text);

// Every item of menu and of its submenus becomes owner-drawn.
void MakePopupOwnerDrawn(HMENU menu);
