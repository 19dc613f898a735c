// List views: TSkinListView gives a list view the scroll-bar panels of TSkinScrollbar and skins
// its header; TSkinHeader paints a header control's sections from the skin's Headerbar image,
// the section under the pointer in the hot frame (frame 2, the others frame 1).
#pragma once

#include <vector>

#include "framework/rtl/WinApi.h"
#include "skin/controls/SkinScrollbar.h"

#include <commctrl.h>  // after the Windows headers

class TSkinHeader : public TSkinControl {
    FV_CLASS(TSkinHeader, TSkinControl)
public:
    explicit TSkinHeader(TComponent* owner) : TSkinControl(owner) {}
    ~TSkinHeader() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    std::vector<TRect> SectionRects;  // each section narrowed by 3 at both sides
    int HotIndex = -1;

private:
    void PaintSection(TCanvas& canvas, int index, const TRect& rect, HIMAGELIST images);
};

class TSkinListView : public TSkinScrollbar {
    FV_CLASS(TSkinListView, TSkinScrollbar)
public:
    explicit TSkinListView(TComponent* owner) : TSkinScrollbar(owner) {}

    void InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;

    TSkinHeader* Header = nullptr;  // owned by this skin's owner

protected:
    void Notification(TComponent* component, TOperation operation) override;
};
