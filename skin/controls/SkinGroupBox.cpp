/*
 * Skins a group box. It fills the face and draws a rounded frame in the skin's shadow colour. The
 * caption then goes over the frame on an opaque face background, which cuts the line where the
 * text runs. In whole-paint mode, set once the control has a control object, BeforeProc takes over
 * WM_PAINT itself, and the box's windowless children are painted afterwards. In plain mode the
 * system's etched frame is first covered by two face rings before the rounded frame is drawn.
 */
#include "skin/controls/SkinGroupBox.h"

#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinSupport.h"

void TSkinGroupBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    // A second call does nothing, so the mode set below is not overridden.
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    // A box skinned without a control object keeps the base class's mode.
    if (Control() != nullptr) SetMode(smWholePaint);
}

bool TSkinGroupBox::BeforeProc(TChainedMessage& message) {
    const bool inherited = TSkinControl::BeforeProc(message);
    // When the base class has already handled the message, its answer is returned unchanged.
    if (!inherited || Mode() != smWholePaint || message.Msg != WM_PAINT) return inherited;
    PaintOnWMPaint(message);
    return false;
}

void TSkinGroupBox::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr) return;
    String caption = GetWindowTextWide(Handle());
    // The window text comes first, and the control's caption is used only when the window has
    // none.
    if (caption.empty() && Control() != nullptr) caption = Control()->Caption();
    if (Control() != nullptr) FillFace(dc, rect);
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(SkinData()->Description().Colours.ButtonShadow)));
    {
        // Restored before the pen is freed, however the painting ends.
        const SavedDCState saved(dc);
        // The window's font is selected first, and the control's font replaces it when there is a
        // control.
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0))) SelectObject(dc, font);
        if (Control() != nullptr) {
            SelectObject(dc, Control()->Font()->Handle());
            SetTextColor(dc, ColorToRGB(Control()->Font()->Color()));
        }
        SIZE zero{};
        GetTextExtentPoint32W(dc, L"0", 1, &zero);
        // The line runs half a text height down, so it meets the caption's middle. A character
        // height of 16 puts it at rect.Top + 7.
        const int top = rect.Top + zero.cy / 2 - 1;
        if (Mode() == smPlain) {  // the system's etched frame, hidden under two rings of face
            RECT ring{rect.Left, top, rect.Right, rect.Bottom};
            FrameRect(dc, &ring, SkinData()->FaceBrush());
            InflateRect(&ring, -1, -1);
            FrameRect(dc, &ring, SkinData()->FaceBrush());
        }
        SelectObject(dc, pen.get());
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The frame is one pixel in from the left, right and bottom edges, with corners of 5.
        RoundRect(dc, rect.Left + 1, top, rect.Right - 1, rect.Bottom - 1, 5, 5);

        // An opaque caption over the line cuts it.
        SetBkColor(dc, ColorToRGB(SkinData()->Description().Colours.ButtonFace));
        SetBkMode(dc, OPAQUE);
        if (!caption.empty()) {
            const bool right = (GetWindowLongAW(Handle(), GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
            // The caption keeps 8 pixels from the left edge, or from the right edge when the box
            // has WS_EX_RIGHT.
            RECT box{right ? rect.Left : rect.Left + 8, rect.Top, right ? rect.Right - 8 : rect.Right, rect.Bottom};
            const UINT flags = DT_SINGLELINE | DT_EXPANDTABS | (right ? BiDiTextFlags(DT_RIGHT) : 0);
            DrawTextWide(dc, caption, box, flags);
        }
    }
    // The children are painted after the saved DC state is restored and only in whole-paint mode.
    if (auto* windowed = dynamic_cast<TWinControl*>(Control()); windowed != nullptr && Mode() == smWholePaint)
        PaintWindowlessChildren(*windowed, dc);
}
