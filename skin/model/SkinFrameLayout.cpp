/*
 * Turns a skin's description and a few facts about a window into frame layout decisions: the four
 * frame sizes, the rectangles of the border pieces, the title bar and the menu strip, where menu
 * items and caption text go, which title-bar buttons show and where they sit, what a released
 * button does, and how the window's region is assembled. Every function is a pure calculation over
 * its arguments, with no shared state. Most placement and region functions take the
 * TSkinFrameMetrics that SkinFrameMetrics computes. SysButtonShow runs both of a button's
 * conditions through ConditionHolds before applying the action's own rules.
 */
#include "skin/model/SkinFrameLayout.h"

#include <algorithm>

#include "skin/model/SkinGeometry.h"

namespace {

// One frame's width of a strip whose frames lie side by side; an empty image gives 0, so a missing
// piece takes no room. For example, a 210-wide strip of 6 frames gives 35.
int FrameWidth(const TSkinImage& image, int frames) { return image.Empty() ? 0 : image.Width / SkinFrameCount(frames); }
// One frame's height of a strip whose frames are stacked, or 0 for an empty image.
int FrameHeight(const TSkinImage& image, int frames) { return image.Empty() ? 0 : image.Height / SkinFrameCount(frames); }

// One of a button's two conditions (second: Visibility1), before the action's own rules.
bool ConditionHolds(int value, bool second, const TSysButtonFacts& f, int action, const TSysButtonQuestion& ask,
                    bool firstHeld) {
    // Values 6 and 8 use this: as the first condition they also need a system menu, while as the
    // second a box alone is enough.
    const bool anyBox = f.MinimizeBox || f.MaximizeBox;
    switch (value) {
    case 0: return true;
    case 1: return f.Maximized;
    case 2: return !f.Maximized;
    case 3: return f.Active;
    case 4: return !f.Active;
    case 5: return false;
    case 6:
    case 8: return second ? anyBox : anyBox && f.SystemMenu;
    case 7: return !f.MaximizeBox;
    case 9: return !f.MinimizeBox;
    // As the second condition, 100 repeats the first condition's result, which SysButtonShow
    // passes in as firstHeld.
    case 100: return second ? firstHeld : f.MdiChildMaximized;
    case 200: return f.FrameKind == fkDialog && !f.DialogClass;
    default: break;
    }
    if (value >= 201 && value <= 999) return true;
    // Values 1000 to 2000 ask the window and hold only on an answer above 0. Without an ask
    // callback they fail. As the second condition they hold without asking. Values such as 10 or
    // 3000 fall through to false.
    if (value >= 1000 && value <= 2000) return second || (ask && ask(value, action) > 0);
    return false;  // -1 among them: never
}

}  // namespace

// Each size is one frame of its piece: the top and bottom strips are divided by height, the sides
// by width.
TSkinFrameMetrics SkinFrameMetrics(const TSkinDescription& skin, TSkinFrameKind frameKind) {
    if (frameKind == fkNone) return {};
    TSkinFrameMetrics m;
    m.Caption = FrameHeight(skin.BorderTop.Image, skin.BorderTop.Frame);
    m.Bottom = FrameHeight(skin.BorderBottom.Image, skin.BorderBottom.Frame);
    m.Left = FrameWidth(skin.BorderLeft.Image, skin.BorderLeft.Frame);
    m.Right = FrameWidth(skin.BorderRight.Image, skin.BorderRight.Frame);
    return m;
}

// bpBottom, and any value outside the enum, fall through to the bottom piece.
const TSkinBorderElement& BorderPieceElement(const TSkinDescription& skin, TSkinBorderPiece piece) {
    switch (piece) {
    case bpLeft: return skin.BorderLeft;
    case bpRight: return skin.BorderRight;
    case bpTop: return skin.BorderTop;
    case bpBottom: break;
    }
    return skin.BorderBottom;
}

// Frame 2 is used only when the window is inactive and the strip has more than one frame; Frame 0
// counts as one frame.
int BorderPieceFrame(bool active, int frameCount) { return active || SkinFrameCount(frameCount) == 1 ? 1 : 2; }

// The sides run the full height and the bottom fills between them. For example, width 300 with
// Right 6 puts the right piece at 294..300.
std::vector<TSkinPiecePlace> SidePiecePlaces(int width, int height, const TSkinFrameMetrics& m) {
    return {
        {bpLeft, Rect(0, 0, m.Left, height)},
        {bpRight, Rect(width - m.Right, 0, width, height)},
        {bpBottom, Rect(m.Left, height - m.Bottom, width - m.Right, height)},
    };
}

TRect TitleRect(int width, const TSkinFrameMetrics& m, bool minimized) {
    return minimized ? Rect(0, 0, width, m.Caption) : Rect(m.Left, 0, width - m.Right, m.Caption);
}

// With menuBarHeight 0 the rectangle has zero height.
TRect MenuStripRect(int width, const TSkinFrameMetrics& m, int menuBarHeight) {
    return Rect(m.Left, m.Caption, width - m.Right, m.Caption + menuBarHeight);
}

TPoint FramePoint(TPoint fromWindow, TPoint fromClient, const TSkinFrameMetrics& m, int menuBarHeight,
                  bool minimized) {
    if (minimized) return fromWindow;
    // The client offset is shifted by the left border, the caption and the menu strip. For
    // example, client point (56, -10) with Left 4, Caption 31 and a 19-pixel strip gives (60, 40).
    return Point(fromClient.X + m.Left, fromClient.Y + m.Caption + menuBarHeight);
}

TFrameHit FrameHitAt(TPoint point, TDefaultHit byDefault, int captionHeight, int menuBarHeight, bool minimized) {
    // A minimized bar is all caption, even where the default found a border; only Nowhere keeps
    // the default.
    if (minimized) return byDefault == TDefaultHit::Nowhere ? TFrameHit::Default : TFrameHit::Caption;
    // Points with Y up to 3 keep the default's answer, as do borders and the client area.
    if (byDefault == TDefaultHit::Other || point.Y <= 3) return TFrameHit::Default;
    // Y equal to captionHeight still counts as caption; the menu strip starts one row below it.
    if (menuBarHeight > 0 && point.Y > captionHeight) return TFrameHit::MenuBar;
    return TFrameHit::Caption;
}

int MenuBarItemStart(int barWidth, const TSkinElement* menuBar, bool rightToLeft) {
    if (menuBar == nullptr) return 6;
    // Margins of 7 (left) and 9 (right) give starts of 11 left to right and 17 right to left.
    const int start = rightToLeft ? menuBar->RightWidth + 8 : menuBar->LeftWidth + 4;
    // A bar narrower than the start falls back to 12; a bar exactly as wide keeps the start.
    return barWidth < start ? 12 : start;
}

std::vector<TRect> MenuBarItemBounds(const TRect& bar, const std::vector<TMenuBarItemFacts>& items, int start,
                                     bool rightToLeft) {
    std::vector<TRect> bounds;
    bounds.reserve(items.size());
    // x is the running edge: the next item's left edge when left to right, its right edge when
    // right to left.
    int x = rightToLeft ? bar.Right - start : bar.Left + start;
    const int bottom = bar.Bottom - 1;
    for (const TMenuBarItemFacts& item : items) {
        // An invisible item keeps its slot with an empty rectangle, so bounds index like items,
        // but it takes no room.
        if (!item.Visible) {
            bounds.push_back(TRect{});
            continue;
        }
        // An empty caption still gets a zero-wide rectangle at the current edge.
        const int width = item.EmptyCaption ? 0 : item.TextWidth + 10;
        if (rightToLeft) {
            x -= width;
            bounds.push_back(Rect(x, bar.Top, x + width, bottom));
        } else {
            bounds.push_back(Rect(x, bar.Top, x + width, bottom));
            x += width;
        }
    }
    return bounds;
}

TRect CaptionTextPlacement(const TRect& title, int textWidth, int textHeight, const TSkinTitleElement& element,
                           const TCaptionFacts& facts) {
    TRect t = Rect(title.Left, title.Top, title.Left + textWidth + element.TextBackLeft + element.TextBackRight,
                   title.Top + textHeight);
    // Right-to-left captions always align right, whatever the element's alignment says.
    const int alignment = facts.RightToLeft ? 2 : element.TextAlignment;
    int dx = 0;
    // For a title 292 wide and a box 100 wide, centring gives dx 96, and right alignment with
    // RightWidth 20 gives dx 172. An unknown alignment leaves the box at the title's left.
    switch (alignment) {
    case 0: dx = element.LeftWidth; break;
    case 1: dx = (title.Width() - t.Width()) / 2; break;
    case 2: dx = title.Width() - t.Width() - element.RightWidth; break;
    default: break;
    }
    // Both halves truncate toward zero: a title 31 high, text 13 high and TopHeight 2 give dy 9 +
    // 1 = 10.
    const int dy = (title.Height() - t.Height()) / 2 + element.TopHeight / 2;
    t = Rect(t.Left + dx, t.Top + dy, t.Right + dx, t.Bottom + dy);
    // A popup clips 5 pixels before its rightmost right-aligned button, and only when the clip is
    // above 5; otherwise it is not clipped. Other windows clip RightWidth before the title's right
    // edge.
    if (facts.Popup) {
        if (facts.CaptionClip > 5) t.Right = std::min(t.Right, facts.CaptionClip - 5);
    } else {
        t.Right = std::min(t.Right, title.Right - element.RightWidth);
    }
    // This checks the element's own alignment, not the right-to-left override.
    if (facts.FrameKind == fkDialog && element.TextAlignment == 0) t.Left -= 16;
    return t;
}

TSysButtonShow SysButtonShow(const TSkinSysButtonElement& button, const TSysButtonFacts& f,
                             const TSysButtonQuestion& ask) {
    TSysButtonShow show;
    // The first condition is evaluated alone so that its result can be handed to the second, where
    // value 100 reuses it.
    const bool first = ConditionHolds(button.Visibility, false, f, button.Action, ask, false);
    show.Visible = first && ConditionHolds(button.Visibility1, true, f, button.Action, ask, first);
    // Close hides without a system menu. Actions 1 and 2 stay visible but are enabled only with
    // their box and a system menu. Actions 3, 11 and 12 hide on dialog frames. Other actions keep
    // the conditions' result.
    switch (button.Action) {
    case 0:
        if (!f.SystemMenu) show.Visible = false;
        break;
    case 1: show.Enabled = f.MaximizeBox && f.SystemMenu; break;
    case 2: show.Enabled = f.MinimizeBox && f.SystemMenu; break;
    case 3:
    case 11:
    case 12:
        if (f.FrameKind == fkDialog) show.Visible = false;
        break;
    default: break;
    }
    return show;
}

TPoint SysButtonSize(const TSkinSysButtonElement& button, int iconSize) {
    // Without an image, only the icon actions get a size (a square of iconSize); every other
    // button is 0 x 0.
    if (button.Image.Empty()) return ShowsWindowIcon(button.Action) ? Point(iconSize, iconSize) : Point(0, 0);
    return Point(FrameWidth(button.Image, button.Frame), button.Image.Height);
}

TRect SysButtonBounds(const TSkinSysButtonElement& b, TPoint size, const TSysButtonPlaceFacts& f) {
    const int w = size.X, h = size.Y;
    TPoint at;
    // Align 0 measures from the window's corner, 1 measures back from its right edge, 2 and 8
    // place the button left of the caption text, 3 and 9 right of it, and 100 in the menu strip.
    // An unknown Align stays at (0, 0).
    switch (b.Align) {
    case 0: at = Point(b.XCoord, b.YCoord); break;
    case 1: at = Point(f.WindowWidth - b.XCoord, b.YCoord); break;
    case 2:
    case 8: at = Point(f.CaptionText.Left - w - b.XCoord, b.YCoord); break;
    case 3:
    case 9: at = Point(f.CaptionText.Right + b.XCoord, b.YCoord); break;
    case 100: {
        // A button taller than the strip rises above it: 31 + (19 - 21) / 2 = 30.
        const int y = f.Metrics.Caption + (f.MenuBarHeight - h) / 2;
        // Left to right, for example, 300 - 17 - 6 - 3 = 274.
        const int x = f.RightToLeft ? b.XCoord + f.MenuBarLeftWidth + f.Metrics.Left
                                    : f.WindowWidth - b.XCoord - f.Metrics.Right - f.MenuBarLeftWidth;
        at = Point(x, y);
        break;
    }
    default: break;
    }
    return Bounds(at.X, at.Y, w, h);
}

std::optional<int> CaptionClipOf(const std::vector<const TSkinSysButtonElement*>& placed,
                                 const std::vector<TRect>& bounds) {
    // Zero doubles as "none found", so a clip at x 0 or further left yields nullopt.
    int clip = 0;
    // placed and bounds are paired by index; the loop stops at the shorter list.
    for (std::size_t i = 0; i < placed.size() && i < bounds.size(); ++i)
        if (placed[i]->Align == 1) clip = std::max(clip, bounds[i].Left);
    if (clip > 0) return clip;
    return std::nullopt;
}

TSysButtonAction SysButtonActionOf(int action) {
    switch (action) {
    case 0: return TSysButtonAction::Close;
    case 1:
    case 22: return TSysButtonAction::MaximizeOrRestore;
    case 2:
    case 23: return TSysButtonAction::MinimizeOrRestore;
    case 3:
    case 11:
    case 12: return TSysButtonAction::SystemMenu;
    case 7:
    case 60: return TSysButtonAction::MdiChildMinimize;
    case 8:
    case 61: return TSysButtonAction::MdiChildRestore;
    case 9:
    case 62: return TSysButtonAction::MdiChildClose;
    default: break;
    }
    // Any other non-negative code is Custom; negative codes are None.
    return action < 0 ? TSysButtonAction::None : TSysButtonAction::Custom;
}

// Frame 4 is used only when the window is inactive and the strip has at least 4 frames.
int SysButtonFrame(bool active, int frameCount) { return active || SkinFrameCount(frameCount) < 4 ? 1 : 4; }

int SysButtonStateFrame(int state, bool enabled, bool mdiChildButton) {
    if (!enabled) return 1;
    // Only a hot MDI-child button is remapped; pressed and normal keep their own frame numbers.
    if (mdiChildButton && state == 3) return 4;
    return state;
}

TCaptionDoubleClick CaptionDoubleClick(int windowState, bool maximizeBox) {
    // A maximized or minimized window restores regardless of the box.
    if (windowState == 1 || windowState == 2) return TCaptionDoubleClick::Restore;
    return maximizeBox ? TCaptionDoubleClick::Maximize : TCaptionDoubleClick::Default;
}

TCaptionDoubleClick FrameDoubleClick(int hit, int windowState, bool maximizeBox) {
    // The system's hit codes: the caption (2), the sizing borders and corners (10 to 17) and the
    // thin border (18).
    constexpr int kCaption = 2, kLeft = 10, kBottomRight = 17, kBorder = 18;
    // Every other code, such as the menu strip, system buttons, scroll bars, client area or an
    // error, gets the default.
    const bool frame = hit == kCaption || (hit >= kLeft && hit <= kBottomRight) || hit == kBorder;
    return frame ? CaptionDoubleClick(windowState, maximizeBox) : TCaptionDoubleClick::Default;
}

TMdiChildFrameSteps MdiChildFrameSteps(bool maximized, int windowState, bool ownsRegion) {
    TMdiChildFrameSteps steps;
    // Entering maximized mode clears the region only for a child that owns one, and puts the
    // caption back.
    if (maximized) {
        steps.ClearRegion = ownsRegion;
        steps.CaptionStyle = 1;
    } else if (windowState == 2) {
        // Leaving maximized mode, a minimized child only gets its caption back.
        steps.CaptionStyle = 1;
    } else {
        steps.ToNormalState = true;
        steps.UpdateRegion = true;
        steps.CaptionStyle = 0;
        // With its own region, the region update repaints the frame; without one, the frame must
        // be asked for again.
        steps.FrameChanged = !ownsRegion;
    }
    return steps;
}

TSkinRegionPlan SkinRegionPlan(int width, int height, const TSkinFrameMetrics& m, TSkinFrameKind frameKind,
                               const int (&trans)[4]) {
    TSkinRegionPlan plan;
    // Only all-zero Trans values keep the plain window rectangle. A value such as 2 cuts nothing,
    // yet still builds the areas with Whole set.
    plan.WholeWindow = std::all_of(std::begin(trans), std::end(trans), [](int t) { return t == 0; });
    if (plan.WholeWindow) return plan;
    plan.Inner = Rect(m.Left, m.Caption, width - m.Right, height - m.Bottom);
    if (frameKind == fkNone) return plan;
    const TRect left = Rect(0, 0, m.Left, height);
    const TRect right = Rect(width - m.Right, 0, width, height);
    const TRect bottom = Rect(m.Left, height - m.Bottom, width - m.Right, height);
    const TRect top = Rect(m.Left, 0, width - m.Right, m.Caption);
    // trans is ordered left, right, top, bottom, but the areas come out left, right, bottom, top.
    // A piece is cut only with Trans 1 and enough size: the sides need height above 1, the bottom
    // at least 2 rows, and the top more than 1 row and a non-empty rectangle.
    plan.Areas = {
        {bpLeft, left, trans[0] != 1 || height <= 1},
        {bpRight, right, trans[1] != 1 || height <= 1},
        {bpBottom, bottom, trans[3] != 1 || m.Bottom < 2},
        {bpTop, top, trans[2] != 1 || m.Caption <= 1 || top.IsEmpty()},
    };
    return plan;
}
