/*
 * Implements the test skin list and the test-only controls. Loaded writes packed skin bytes into a
 * fresh TSkinData's image and loads them, giving null when loading fails. Each test control
 * publishes its properties under the names the skins read. Several record the messages that reach
 * them (timer ticks, left presses and releases, scroll codes) so that tests can check them. The
 * media player and the tab set paint themselves red, so any area a skin leaves unpainted shows.
 */
#include "skin/testing/SkinTestControls.h"

#include <algorithm>

#include "skin/window/SkinData.h"
#include "skin/testing/SkinFixtures.h"

namespace {

// When LoadSkin reports failure, the caller gets null rather than a half-loaded component, and the
// unique_ptr frees the component here.
std::unique_ptr<TSkinData> Loaded(const std::vector<Byte>& packed) {
    auto skinData = std::make_unique<TSkinData>(nullptr);
    skinData->SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    if (!skinData->LoadSkin()) return nullptr;
    return skinData;
}

}  // namespace

// std::erase removes every copy of the pointer, not only the first one.
void TTestSkinList::RemoveSkinControl(TSkinControl* skin) { std::erase(Skins, skin); }

std::unique_ptr<TSkinData> LoadProbeSkinData(const TProbeSkinOptions& options) {
    return Loaded(MakeProbeSkin(options));
}

std::unique_ptr<TSkinData> LoadOurSkinData() { return Loaded(OurPackedSkin()); }

void TTestDownSpeedButton::Publish(TPublisher<TTestDownSpeedButton>& p) {
    // The default agrees with down_'s initial value of false.
    p.Property(L"Down", &TTestDownSpeedButton::Down, &TTestDownSpeedButton::SetDown).Default(false);
}

void TTestDownSpeedButton::SetDown(bool value) {
    down_ = value;
    // Invalidating makes the control repaint at once in its new state.
    Invalidate();
}

void TTestTimerButton::WndProc(TMessage& message) {
    // Records the WParam (the timer id) of every WM_TIMER before the button's own handling runs,
    // so the tick is recorded whatever that handling does.
    if (message.Msg == WM_TIMER) Ticks.push_back(message.WParam);
    TButton::WndProc(message);
}

TTestMediaPlayer::TTestMediaPlayer(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 253, 30); }

void TTestMediaPlayer::Publish(TPublisher<TTestMediaPlayer>& p) {
    p.Property(L"VisibleButtons", &TTestMediaPlayer::VisibleButtons, &TTestMediaPlayer::SetVisibleButtons);
    p.Property(L"EnabledButtons", &TTestMediaPlayer::EnabledButtons, &TTestMediaPlayer::SetEnabledButtons);
    p.Property(L"ColoredButtons", &TTestMediaPlayer::ColoredButtons, &TTestMediaPlayer::SetColoredButtons);
}

void TTestMediaPlayer::WndProc(TMessage& message) {
    // The x of each left press and release is stored before the default handling, so a test can
    // tell which part of the strip a click reached.
    if (message.Msg == WM_LBUTTONDOWN) Presses.push_back(message.XPos());
    if (message.Msg == WM_LBUTTONUP) Releases.push_back(message.XPos());
    TCustomControl::WndProc(message);
}

void TTestMediaPlayer::Paint() {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(ClientRect());
}

TTestGlyphCheckBox::TTestGlyphCheckBox(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 100, 17); }

void TTestGlyphCheckBox::Publish(TPublisher<TTestGlyphCheckBox>& p) {
    p.Property(L"CustomGlyphs", &TTestGlyphCheckBox::CustomGlyphs);
    p.Property(L"UseCustomGlyphs", &TTestGlyphCheckBox::UseCustomGlyphs, &TTestGlyphCheckBox::SetUseCustomGlyphs)
        .Default(false);
    p.Property(L"transparentcolor", &TTestGlyphCheckBox::TransparentColour, &TTestGlyphCheckBox::SetTransparentColour)
        .Default(0);
}

void TTestGlyphCheckBox::SetUseCustomGlyphs(bool value) {
    // Only a change from false to true counts. Setting true twice counts once, and setting false
    // lets the next true count again.
    if (value && !use_) ++Reloads;
    use_ = value;
}

void TTestGlyphProperties::Publish(TPublisher<TTestGlyphProperties>& p) {
    p.Property(L"Glyph", &TTestGlyphProperties::Glyph);
}

void TTestPropertiesCheckBox::Publish(TPublisher<TTestPropertiesCheckBox>& p) {
    p.Property(L"Properties", &TTestPropertiesCheckBox::Properties);
}

TTestTabSet::TTestTabSet(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 21); }

void TTestTabSet::Publish(TPublisher<TTestTabSet>& p) {
    p.Property(L"Tabs", &TTestTabSet::Tabs);
    // Each default agrees with the initial value of its field in the header.
    p.Property(L"TabIndex", &TTestTabSet::TabIndex, &TTestTabSet::SetTabIndex).Default(-1);
    p.Property(L"StartMargin", &TTestTabSet::StartMargin, &TTestTabSet::SetStartMargin).Default(5);
    p.Property(L"EndMargin", &TTestTabSet::EndMargin, &TTestTabSet::SetEndMargin).Default(5);
    p.Property(L"FirstIndex", &TTestTabSet::FirstIndex, &TTestTabSet::SetFirstIndex).Default(0);
}

void TTestTabSet::Paint() {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(ClientRect());
}

void TTestAdvPageControl::Publish(TPublisher<TTestAdvPageControl>& p) {
    p.Property(L"TabBackGround", &TTestAdvPageControl::TabBackGround);
    p.Property(L"TabBackGroundActive", &TTestAdvPageControl::TabBackGroundActive);
}

void TTestScrollBar::Publish(TPublisher<TTestScrollBar>& p) {
    p.Property(L"Kind", &TTestScrollBar::Kind, &TTestScrollBar::SetKind).Default(sbHorizontal);
}

void TTestScrollBar::SetKind(TTestScrollBarKind value) {
    // An unchanged kind returns early, so no window is rebuilt for nothing.
    if (value == kind_) return;
    kind_ = value;
    // SBS_VERT and SBS_HORZ are creation styles, so a new kind needs a new window. A control
    // without a handle picks the kind up in CreateParams when its window is made.
    if (HandleAllocated()) RecreateWnd();
}

void TTestScrollBar::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // The window is the system's own scroll-bar class, subclassed, so the system draws it and
    // sends its scroll notifications.
    CreateSubClass(params, L"SCROLLBAR");
    params.Style |= kind_ == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TTestScrollBar::WndProc(TMessage& message) {
    if (message.Msg == CN_VSCROLL || message.Msg == CN_HSCROLL) {
        const int code = LOWORD(message.WParam);
        ScrollCodes.push_back(code);
        // Only the line arrows move the thumb: SB_LINEDOWN adds 1, SB_LINEUP subtracts 1 and every
        // other code leaves the position, so from position 5 a line down gives 6. Result 0 and the
        // early return keep the message from TWinControl's handling.
        const int step = code == SB_LINEDOWN ? 1 : code == SB_LINEUP ? -1 : 0;
        if (step != 0) SetScrollPos(Handle(), SB_CTL, GetScrollPos(Handle(), SB_CTL) + step, TRUE);
        message.Result = 0;
        return;
    }
    TWinControl::WndProc(message);
}
