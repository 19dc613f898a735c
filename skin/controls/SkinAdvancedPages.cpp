/*
 * Hands the skin's tab faces to a page control that draws its own tabs, by assigning its
 * TabBackGround and TabBackGroundActive bitmap properties looked up by name. InitControl and
 * SkinChanged both go through ApplyTabBackgrounds, and RestoreControl sizes both bitmaps to zero
 * again. The UpDown pointer is cleared when its component is removed or the window is recreated.
 * PaintControl draws nothing and only attaches the up-down child again.
 */
#include "skin/controls/SkinAdvancedPages.h"

#include <utility>

#include "framework/graphics/Bitmap.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/controls/SkinTabControl.h"
#include "skin/controls/SkinUpDown.h"

void TSkinAdvPage::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    // A second InitControl does nothing, so the bitmaps are not rebuilt and the control is not
    // attached twice.
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    ApplyTabBackgrounds();
    MarkAttached();
}

void TSkinAdvPage::ApplyTabBackgrounds() {
    // Only controls marked with kSkinAdvancedPageKind get faces; any other kind, or no skin or
    // control, leaves the bitmaps as they are.
    if (PageKind != kSkinAdvancedPageKind || SkinData() == nullptr || Control() == nullptr) return;
    const auto& tabs = SkinData()->Description().Tabs;
    if (!tabs) return;
    TBitmap& strip = SkinData()->Elements().Images(*tabs).Bitmap;
    // Each property gets its own frame of the Tabs strip: frame 1 for the plain background, frame
    // 2 for the active tab.
    const std::pair<const wchar_t*, int> targets[] = {{L"TabBackGround", 1}, {L"TabBackGroundActive", 2}};
    for (const auto& [name, frame] : targets) {
        auto* target = dynamic_cast<TBitmap*>(GetObjectPropByName(Control(), name, TBitmap::StaticClass()));
        if (target == nullptr) continue;
        // The face is always built at a fixed 100 x 21 size, whatever the control's own size,
        // sliced with the Tabs element's margins and tiled when its Tile is 1.
        const auto face = BuildSkinImage(Rect(0, 0, 100, 21), strip, ElementMargins(*tabs), frame, SkinFrameCount(tabs->Frame),
                                         tabs->Tile == 1, false);
        if (face) target->Assign(*face);
    }
}

void TSkinAdvPage::RestoreControl() {
    TSkinControl::RestoreControl();
    for (const wchar_t* name : {L"TabBackGround", L"TabBackGroundActive"})
        if (auto* target = dynamic_cast<TBitmap*>(GetObjectPropByName(Control(), name, TBitmap::StaticClass())))
            target->SetSize(0, 0);
}

void TSkinAdvPage::SkinChanged() {
    TSkinControl::SkinChanged();
    ApplyTabBackgrounds();
}

bool TSkinAdvPage::AttachUpDown() { return AttachUpDownChild(Handle(), UpDown, Owner(), *this); }

void TSkinAdvPage::WindowRecreated() {
    TakeNewWindow();
    // std::exchange clears UpDown before the release, so the member never points at the skin being
    // released; the next paint attaches the new window's child.
    ReleaseChildSkin(std::exchange(UpDown, nullptr));
    Redraw();
}

void TSkinAdvPage::Notification(TComponent* component, TOperation operation) {
    // Dropping the pointer on removal keeps AttachUpDown from using a freed up-down; the base
    // class still sees the notification afterwards.
    if (operation == opRemove && component == UpDown) UpDown = nullptr;
    TSkinControl::Notification(component, operation);
}

void TSkinAdvPage::PaintControl(HDC, const TRect&) { AttachUpDown(); }
