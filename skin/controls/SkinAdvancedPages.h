// TSkinAdvPage serves a page control of another library that draws its own tabs: it hands the
// control the skin's tab faces as its TabBackGround and TabBackGroundActive bitmaps, through the
// properties it publishes by name.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinUpDown;

// The kind of page control that takes tab faces as bitmap properties.
constexpr int kSkinAdvancedPageKind = 4;

class TSkinAdvPage : public TSkinControl {
    FV_CLASS(TSkinAdvPage, TSkinControl)
public:
    explicit TSkinAdvPage(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    // Empties both tab backgrounds again.
    void RestoreControl() override;
    void SkinChanged() override;
    // Paints nothing: looks for the control's up-down child only.
    void PaintControl(HDC dc, const TRect& rect) override;
    // As TSkinTab's.
    bool AttachUpDown();

    int PageKind = 0;  // set by the creator
    TSkinUpDown* UpDown = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The old window's up-down went with it; the next paint finds the new one.
    void WindowRecreated() override;

private:
    void ApplyTabBackgrounds();
};
