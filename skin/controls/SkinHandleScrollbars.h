// TSkinScrollbarH keeps a horizontal and a vertical scroll panel (SkinScrollPanel.h) over a
// window known only by handle (a simple combo box's list).
#pragma once

#include "skin/controls/SkinPanelOwner.h"
#include "skin/controls/SkinScrollPanel.h"

class TSkinScrollbarH : public TSkinPanelOwner {
    FV_CLASS(TSkinScrollbarH, TSkinPanelOwner)
public:
    explicit TSkinScrollbarH(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScrollbarH() override;

    void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    TWScrollbar* HorzBar = nullptr;  // owned
    TWScrollbar* VertBar = nullptr;  // owned

protected:
    void FreePanels() override;

private:
    void RepositionBars();
};
