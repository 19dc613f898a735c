// Test support for the control skins: the skinned window's list as a skin sees it, a loaded
// skin (the probe skin or ours), and small test-only controls that publish, under the names the
// skins read, the properties of control kinds neither program has (a media player, check boxes
// that carry glyph properties of their own) or that the framework's controls lack (a speed
// button's Down, a stand-alone scroll-bar control).
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/SpeedButton.h"
#include "framework/controls/StdCtrls.h"
#include "framework/graphics/Bitmap.h"
#include "framework/rtl/StringList.h"
#include "skin/controls/SkinControl.h"
#include "skin/controls/SkinMediaPlayer.h"
#include "skin/testing/ProbeSkin.h"

class TSkinData;

// The skinned window's list, as far as a skin sees it.
class TTestSkinList : public TSkinControlList {
public:
    void AddSkinControl(TSkinControl* skin) override { Skins.push_back(skin); }
    void RemoveSkinControl(TSkinControl* skin) override;
    TBitmap* ScratchBitmap() override { return &Scratch; }
    std::vector<TSkinControl*> Skins;
    TBitmap Scratch;
};

// A skin component holding the probe skin (with options) or our own skin, loaded.
std::unique_ptr<TSkinData> LoadProbeSkinData(const TProbeSkinOptions& options = {});
std::unique_ptr<TSkinData> LoadOurSkinData();

// A speed button that publishes Down, as tool-bar speed buttons of other libraries do.
class TTestDownSpeedButton : public TSpeedButton {
    FV_CLASS(TTestDownSpeedButton, TSpeedButton)
public:
    explicit TTestDownSpeedButton(TComponent* owner) : TSpeedButton(owner) {}
    static void Publish(TPublisher<TTestDownSpeedButton>& p);
    bool Down() const { return down_; }
    void SetDown(bool value);

private:
    bool down_ = false;
};

// A push button that records the timer ticks that reach it.
class TTestTimerButton : public TButton {
    FV_CLASS(TTestTimerButton, TButton)
public:
    explicit TTestTimerButton(TComponent* owner) : TButton(owner) {}
    std::vector<WPARAM> Ticks;
    void WndProc(TMessage& message) override;
};

// A media player: VisibleButtons, EnabledButtons, ColoredButtons, and the left presses and
// releases that reach its window (x of each).
class TTestMediaPlayer : public TCustomControl {
    FV_CLASS(TTestMediaPlayer, TCustomControl)
public:
    explicit TTestMediaPlayer(TComponent* owner);
    static void Publish(TPublisher<TTestMediaPlayer>& p);
    TMPBtnSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TMPBtnSet value) { visible_ = value; }
    TMPBtnSet EnabledButtons() const { return enabled_; }
    void SetEnabledButtons(TMPBtnSet value) { enabled_ = value; }
    TMPBtnSet ColoredButtons() const { return colored_; }
    void SetColoredButtons(TMPBtnSet value) { colored_ = value; }
    std::vector<int> Presses, Releases;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;

private:
    TMPBtnSet visible_ = TMPBtnSet{btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject};
    TMPBtnSet enabled_ = visible_;
    TMPBtnSet colored_ = visible_;
};

// A check box that carries its own glyph strip: CustomGlyphs, UseCustomGlyphs and
// transparentcolor; counts the times UseCustomGlyphs turned true (a reload of the glyphs).
class TTestGlyphCheckBox : public TCustomControl {
    FV_CLASS(TTestGlyphCheckBox, TCustomControl)
public:
    explicit TTestGlyphCheckBox(TComponent* owner);
    static void Publish(TPublisher<TTestGlyphCheckBox>& p);
    TBitmap* CustomGlyphs() const { return glyphs_.get(); }
    bool UseCustomGlyphs() const { return use_; }
    void SetUseCustomGlyphs(bool value);
    int TransparentColour() const { return transparent_; }
    void SetTransparentColour(int value) { transparent_ = value; }
    int Reloads = 0;

private:
    std::unique_ptr<TBitmap> glyphs_ = std::make_unique<TBitmap>();
    bool use_ = false;
    int transparent_ = 0;
};

// The Properties object of the next control: a Glyph bitmap.
class TTestGlyphProperties : public TPersistent {
    FV_CLASS(TTestGlyphProperties, TPersistent)
public:
    static void Publish(TPublisher<TTestGlyphProperties>& p);
    TBitmap* Glyph() const { return glyph_.get(); }

private:
    std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
};

// A check box whose Properties object holds its Glyph.
class TTestPropertiesCheckBox : public TCustomControl {
    FV_CLASS(TTestPropertiesCheckBox, TCustomControl)
public:
    explicit TTestPropertiesCheckBox(TComponent* owner) : TCustomControl(owner) {}
    static void Publish(TPublisher<TTestPropertiesCheckBox>& p);
    TTestGlyphProperties* Properties() const { return properties_.get(); }

private:
    std::unique_ptr<TTestGlyphProperties> properties_ = std::make_unique<TTestGlyphProperties>();
};

// A tab set: Tabs, TabIndex, StartMargin, EndMargin, FirstIndex. Paints itself red, so that
// what the skin leaves shows.
class TTestTabSet : public TCustomControl {
    FV_CLASS(TTestTabSet, TCustomControl)
public:
    explicit TTestTabSet(TComponent* owner);
    static void Publish(TPublisher<TTestTabSet>& p);
    TStringList* Tabs() const { return tabs_.get(); }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int value) { tabIndex_ = value; }
    int StartMargin() const { return startMargin_; }
    void SetStartMargin(int value) { startMargin_ = value; }
    int EndMargin() const { return endMargin_; }
    void SetEndMargin(int value) { endMargin_ = value; }
    int FirstIndex() const { return firstIndex_; }
    void SetFirstIndex(int value) { firstIndex_ = value; }

protected:
    void Paint() override;

private:
    std::unique_ptr<TStringList> tabs_ = std::make_unique<TStringList>();
    int tabIndex_ = -1, startMargin_ = 5, endMargin_ = 5, firstIndex_ = 0;
};

// A page control that draws its tabs on the bitmaps TabBackGround and TabBackGroundActive.
class TTestAdvPageControl : public TPageControl {
    FV_CLASS(TTestAdvPageControl, TPageControl)
public:
    explicit TTestAdvPageControl(TComponent* owner) : TPageControl(owner) {}
    static void Publish(TPublisher<TTestAdvPageControl>& p);
    TBitmap* TabBackGround() const { return background_.get(); }
    TBitmap* TabBackGroundActive() const { return activeBackground_.get(); }

private:
    std::unique_ptr<TBitmap> background_ = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> activeBackground_ = std::make_unique<TBitmap>();
};

FV_ENUM(TTestScrollBarKind, sbHorizontal, sbVertical)

// A stand-alone scroll-bar control (the system's "SCROLLBAR" class) with its Kind published. It
// moves its thumb by a line for an arrow, as its owner would, and records the scroll codes.
class TTestScrollBar : public TWinControl {
    FV_CLASS(TTestScrollBar, TWinControl)
public:
    explicit TTestScrollBar(TComponent* owner) : TWinControl(owner) {}
    static void Publish(TPublisher<TTestScrollBar>& p);
    TTestScrollBarKind Kind() const { return kind_; }
    void SetKind(TTestScrollBarKind value);
    std::vector<int> ScrollCodes;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;

private:
    TTestScrollBarKind kind_ = sbHorizontal;
};
