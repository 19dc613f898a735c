// TSkinTab31 paints a tab set of another library (tabs hanging below a line), through the
// properties it publishes by name (Tabs, TabIndex, StartMargin, EndMargin, FirstIndex), from the
// flipped tab strip: only the tabs that fit whole.
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"

class TSkinTab31 : public TSkinControl {
    FV_CLASS(TSkinTab31, TSkinControl)
public:
    explicit TSkinTab31(TComponent* owner);
    ~TSkinTab31() override;

    // Joins the tab set's window procedure (not its WindowProc) and copies the tab image.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    std::unique_ptr<TBitmap> TabImage;  // the Tabs strip upside down

private:
    void PrepareImage();
};
