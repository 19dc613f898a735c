// What a skinned window's frame shows, and where: the four frame sizes, the rectangles of the
// border pieces and their frames, where the caption text goes, which title-bar buttons show and
// where, what a button's release does, and which areas make up the window's region. Pure
// decisions over the skin's description and a few facts about the window; TSkinForm measures
// the text, paints and acts (SkinFormFrame.cpp).
//
// Frame coordinates have their origin at the window's top-left corner, as in the window's DC.
// The title bar spans the caption height between the side pieces, which run the window's full
// height; the menu strip lies under the title bar, the bottom piece between the side pieces.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/graphics/Geometry.h"
#include "skin/model/SkinDescription.h"

inline bool RectContains(const TRect& r, const TPoint& p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The kind of a skinned window's frame, from its style.
enum TSkinFrameKind : int {
    fkSizeable = 0,  // WS_THICKFRAME
    fkFixed = 1,
    fkNone = 2,      // no full caption: the skin draws no frame
    fkDialog = 3,    // a modal frame, or a dialog's class
};

// The frame's sizes: the side pieces' frame width, the top piece's frame height (the caption)
// and the bottom piece's.
struct TSkinFrameMetrics {
    int Left = 0, Caption = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TSkinFrameMetrics&, const TSkinFrameMetrics&) = default;
};
// From the border pieces' images: the top and bottom pieces stack their frames, the sides lie
// side by side; a Frame below 1 counts as 1. All 0 for a window without frame (fkNone).
TSkinFrameMetrics SkinFrameMetrics(const TSkinDescription& skin, TSkinFrameKind frameKind);

enum TSkinBorderPiece { bpLeft = 1, bpRight = 2, bpTop = 3, bpBottom = 4 };
// The piece's element in the description.
const TSkinBorderElement& BorderPieceElement(const TSkinDescription& skin, TSkinBorderPiece piece);
// Frame 1 while the window is active or when the strip has one frame, else 2.
int BorderPieceFrame(bool active, int frameCount);
// Top and bottom pieces stack their frames.
inline bool BorderPieceVertical(TSkinBorderPiece piece) { return piece == bpTop || piece == bpBottom; }

struct TSkinPiecePlace {
    TSkinBorderPiece Piece;
    TRect Rect;
    friend bool operator==(const TSkinPiecePlace&, const TSkinPiecePlace&) = default;
};
// The side and bottom pieces of a width x height window in painting order: left, right, bottom.
std::vector<TSkinPiecePlace> SidePiecePlaces(int width, int height, const TSkinFrameMetrics& metrics);
// The title bar's piece: between the side pieces, or the whole width for a minimized window.
TRect TitleRect(int width, const TSkinFrameMetrics& metrics, bool minimized);
// The menu strip under the title bar (empty without a menu bar).
TRect MenuStripRect(int width, const TSkinFrameMetrics& metrics, int menuBarHeight);

// Frame coordinates of a point, given its offsets from the window's corner and from its client
// area's corner. A normal or maximized window's frame lies around its client area: the left
// border beside it, the caption and the menu strip above it. A minimized window is its title bar
// alone, with neither client area nor menu strip to measure from: its corner is the origin.
TPoint FramePoint(TPoint fromWindow, TPoint fromClient, const TSkinFrameMetrics& metrics, int menuBarHeight,
                  bool minimized);

// What the window's own procedure found at a point: nothing of the window, its caption, or another
// part (a border, a corner, the client area).
enum class TDefaultHit { Nowhere, Caption, Other };
// What the skinned frame makes of it (frame coordinates). Where the default found the caption or
// nothing, the three top rows keep its answer, below them lies the caption, and under the caption
// the menu strip when the window has one; other parts keep the default's answer. A minimized window
// is a bar of title alone, without borders to size or a menu strip: all of it is caption.
enum class TFrameHit { Default, Caption, MenuBar };
TFrameHit FrameHitAt(TPoint point, TDefaultHit byDefault, int captionHeight, int menuBarHeight, bool minimized);

// The menu bar. Items run from the bar's left edge (its right edge for a right-to-left menu),
// the first one past the MenuBar element's margin plus 4 (its right margin plus 8 from the right),
// at 12 when the bar is narrower than that; without the element, at 6.
int MenuBarItemStart(int barWidth, const TSkinElement* menuBar, bool rightToLeft);
struct TMenuBarItemFacts {
    bool Visible = true;
    bool EmptyCaption = false;
    int TextWidth = 0;  // the caption as drawn, accelerator marks left out
};
// Each item's bounds in the bar (frame coordinates): empty for an invisible item; a visible one is
// its text's width + 10 wide (0 with an empty caption) and the bar's height less one high, the
// items side by side from start.
std::vector<TRect> MenuBarItemBounds(const TRect& bar, const std::vector<TMenuBarItemFacts>& items, int start,
                                     bool rightToLeft);

// Where the caption's text goes in the title rectangle: what the text needs (width and height)
// placed by the Title element's alignment and shifts, clipped at the right, its backing margins
// included. captionClip: the left edge of the rightmost right-aligned button at the last layout,
// which clips the caption of a popup window.
struct TCaptionFacts {
    bool RightToLeft = false;
    bool Popup = false;  // WS_POPUP
    int CaptionClip = 0;
    TSkinFrameKind FrameKind = fkSizeable;
};
TRect CaptionTextPlacement(const TRect& title, int textWidth, int textHeight, const TSkinTitleElement& element,
                           const TCaptionFacts& facts);

// What decides whether a title-bar button shows.
struct TSysButtonFacts {
    bool Maximized = false;
    bool Active = true;
    bool MinimizeBox = false, MaximizeBox = false, SystemMenu = false;
    TSkinFrameKind FrameKind = fkSizeable;
    bool DialogClass = false;     // "#32770" or "TMessageForm"
    bool MdiChildMaximized = false;  // an MDI child of this frame is maximized under a skin-drawn menu bar
};
// The window's answer to CM_SKINBUTTONVISIBLE (wParam the Visibility, lParam the Action).
using TSysButtonQuestion = std::function<long long(int visibility, int action)>;

struct TSysButtonShow {
    bool Visible = false;
    bool Enabled = true;  // a disabled button is drawn normal and does nothing
    friend bool operator==(const TSysButtonShow&, const TSysButtonShow&) = default;
};
// Both conditions (Visibility, Visibility1), then the action's own rules: close needs a system
// menu, maximize and minimize are enabled by their box and the system menu, the icon and the
// system-menu buttons leave dialog frames. Visibility -1 never holds.
TSysButtonShow SysButtonShow(const TSkinSysButtonElement& button, const TSysButtonFacts& facts,
                             const TSysButtonQuestion& ask);

// Buttons with these actions show the window's icon, at the small-icon size.
inline bool ShowsWindowIcon(int action) { return action == 3 || action == 11; }
// Width and height of a button: one frame of its strip, the icon's size for an icon button;
// nothing (0 x 0) without an image.
TPoint SysButtonSize(const TSkinSysButtonElement& button, int iconSize);

// Where a button goes, by its Align.
struct TSysButtonPlaceFacts {
    int WindowWidth = 0;
    TRect CaptionText;
    TSkinFrameMetrics Metrics;
    int MenuBarHeight = 0;
    int MenuBarLeftWidth = 0;  // the MenuBar element's left margin, 0 without one
    bool RightToLeft = false;
};
TRect SysButtonBounds(const TSkinSysButtonElement& button, TPoint size, const TSysButtonPlaceFacts& facts);
// The caption clip a layout leaves: the largest left edge among the right-aligned (Align 1)
// buttons placed, when above 0.
std::optional<int> CaptionClipOf(const std::vector<const TSkinSysButtonElement*>& placed,
                                 const std::vector<TRect>& bounds);

// What a released title-bar button does.
enum class TSysButtonAction {
    None,  // a negative Action: the button is never hit
    Close,
    MaximizeOrRestore,
    MinimizeOrRestore,
    SystemMenu,
    MdiChildMinimize,
    MdiChildRestore,
    MdiChildClose,
    Custom,  // CM_SKINBUTTONACTION to the window
};
TSysButtonAction SysButtonActionOf(int action);

// A button drawn with the whole title bar: frame 1 while active or for a strip of fewer than 4
// frames, else 4.
int SysButtonFrame(bool active, int frameCount);
// A button repainted in a new state (1 normal, 2 pressed, 3 hot): a disabled one stays normal, a
// hot MDI-child button shows frame 4.
int SysButtonStateFrame(int state, bool enabled, bool mdiChildButton);

// A double click on the caption away from the buttons.
enum class TCaptionDoubleClick { Restore, Maximize, Default };
TCaptionDoubleClick CaptionDoubleClick(int windowState, bool maximizeBox);
// A double click on the frame away from the skin's buttons, by the hit code the message carries:
// the caption and the borders act as the caption; the menu strip keeps its own handling of
// clicks, and the system's buttons, scroll bars and whatever is not the frame are the window's.
TCaptionDoubleClick FrameDoubleClick(int hit, int windowState, bool maximizeBox);

// What an MDI child's frame does when the children's mode changes.
struct TMdiChildFrameSteps {
    bool ClearRegion = false;    // the skin's region would cut the maximized window
    int CaptionStyle = -1;       // -1 untouched, 0 taken out, 1 put back (SetCaptionStyle)
    bool ToNormalState = false;  // WindowState := 0
    bool UpdateRegion = false;
    bool FrameChanged = false;   // the frame is asked for again (no region repaints it)
    friend bool operator==(const TMdiChildFrameSteps&, const TMdiChildFrameSteps&) = default;
};
// maximized: the new mode; windowState: the child's (0 normal, 1 maximized, 2 minimized).
TMdiChildFrameSteps MdiChildFrameSteps(bool maximized, int windowState, bool ownsRegion);

// The areas the window's region is made of: the client rectangle, and (unless the window has no
// frame) each border piece's area, whole or as the piece's opaque pixels.
struct TSkinRegionArea {
    TSkinBorderPiece Piece;
    TRect Rect;
    bool Whole;  // the whole rectangle, else the pixels the piece paints that are not magenta
    friend bool operator==(const TSkinRegionArea&, const TSkinRegionArea&) = default;
};
struct TSkinRegionPlan {
    bool WholeWindow = false;  // no piece is transparent: the region is the window's rectangle
    TRect Inner;
    std::vector<TSkinRegionArea> Areas;
};
// trans: the pieces' Trans, left, right, top, bottom; only 1 cuts a piece to its pixels.
TSkinRegionPlan SkinRegionPlan(int width, int height, const TSkinFrameMetrics& metrics, TSkinFrameKind frameKind,
                               const int (&trans)[4]);
