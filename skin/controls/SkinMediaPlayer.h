// The media player's skin: TSkinMP lays a TWMediaPlayer panel over the player control (same
// place, same parent, kept there as the player moves and shows or hides) that draws the player's
// visible buttons side by side with the skin's push-button faces. The player's set properties
// VisibleButtons, EnabledButtons and ColoredButtons are read by name.
//
// A press on the panel is passed to the player at once; the release only when it ends over the
// button that was pressed, so the player's own click fires just then. Glyphs come from the
// program's bitmap resources "EN_MPPLAY", "DI_MPPLAY", "CL_MPPLAY" and so on (olive
// transparent); the program ships none, so the panel draws faces only.
#pragma once

#include <array>

#include "framework/classes/Set.h"
#include "framework/controls/CustomControl.h"
#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"
#include "skin/rules/SkinControlRules.h"

FV_ENUM(TMPBtnType, btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject)
using TMPBtnSet = TSet<TMPBtnType>;

class TSkinMP;

class TWMediaPlayer : public TCustomControl {
    FV_CLASS(TWMediaPlayer, TCustomControl)
public:
    explicit TWMediaPlayer(TComponent* owner);
    ~TWMediaPlayer() override;

    struct TPlayerButton {
        bool Visible = false, Enabled = false, Colored = false;
        TBitmap EnabledGlyph, DisabledGlyph, ColoredGlyph;
    };

    void Attach(TSkinMP* skin, TControl* player);
    // Same place and size as the player.
    void AlignToPlayer(TControl* player);
    // The visible button under x (0 .. 8), kSkinNoMediaButton when none.
    int ButtonAt(int x) const;
    void WndProc(TMessage& message) override;

    std::array<TPlayerButton, kSkinMediaButtonCount> PlayerButtons;
    int VisibleCount = 0;
    TSkinData* SkinData = nullptr;
    bool Pressed = false;
    int PressedIndex = kSkinNoMediaButton;
    int HitIndex = kSkinNoMediaButton;
    int ButtonWidth = 0;
    TControl* Player = nullptr;
    TSkinMP* SkinMP = nullptr;

protected:
    void Paint() override;

private:
    void ReadButtons();
    void DrawButton(HDC dc, const TRect& rect, int index);
    // Hands a mouse message to the player's window as it came.
    void PassToPlayer(const TMessage& message);
};

class TSkinMP : public TSkinControl {
    FV_CLASS(TSkinMP, TSkinControl)
public:
    explicit TSkinMP(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void RestoreControl() override;
    void AfterProc(TChainedMessage& message) override;

    TWMediaPlayer* PlayerPanel = nullptr;  // owned by the skinned window (else by this skin)

protected:
    void Notification(TComponent* component, TOperation operation) override;
};
