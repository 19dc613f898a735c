/*
 * Covers a media player with a panel that draws its buttons in skin faces. Attach places the panel
 * in the player's parent at the player's bounds and brings it to the front. Each paint re-reads
 * the player's button sets as text and splits the width evenly among the visible buttons. Clicks
 * on the panel are routed to the player's window, with the release passed on only when it matches
 * the press. TSkinMP creates the panel on first init, keeps its bounds and visibility in step with
 * the player, and deletes it on restore. Notification drops the pointer when the panel is freed
 * elsewhere.
 */
#include "skin/controls/SkinMediaPlayer.h"

#include "framework/classes/PropertyAccess.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// Indexed by button number in TMPBtnType order; both tables must keep that order.
const wchar_t* const kButtonNames[kSkinMediaButtonCount] = {L"MPPLAY", L"MPPAUSE", L"MPSTOP", L"MPNEXT", L"MPPREV",
                                                            L"MPSTEP", L"MPBACK", L"MPRECORD", L"MPEJECT"};
const wchar_t* const kButtonIdents[kSkinMediaButtonCount] = {L"btPlay", L"btPause", L"btStop", L"btNext", L"btPrev",
                                                             L"btStep", L"btBack", L"btRecord", L"btEject"};

// The program's bitmap resource of that name, when it has one.
void LoadResourceGlyph(const String& name, TBitmap& glyph) {
    const HMODULE module = GetModuleHandleW(nullptr);
    // A missing resource leaves the glyph empty, and so does a load that fails.
    if (FindResourceW(module, name.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP)) == nullptr) return;
    // Loaded as a DIB section at the bitmap's own size (0,0).
    UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (bitmap) glyph.SetHandle(std::move(bitmap));
}

// A set property as its description writes it ("[btPlay, btStop]"); empty when there is none.
String SetPropText(TObject* object, const wchar_t* name) {
    // A player without the property, or a read that throws, gives empty text, and then no button
    // matches.
    try {
        return GetPropValue(object, name);
    } catch (const Exception&) {
        return String();
    }
}

// A plain substring search. For example, "[btPlay, btStop]" names buttons 0 and 2. None of the
// nine identifiers contains another, so no button matches by accident.
bool Names(const String& setText, int button) { return setText.find(kButtonIdents[button]) != String::npos; }

}  // namespace

// All glyphs load once here, not at each paint.
TWMediaPlayer::TWMediaPlayer(TComponent* owner) : TCustomControl(owner) {
    for (int i = 0; i < kSkinMediaButtonCount; ++i) {
        TPlayerButton& button = PlayerButtons[static_cast<std::size_t>(i)];
        LoadResourceGlyph(String(L"EN_") + kButtonNames[i], button.EnabledGlyph);
        LoadResourceGlyph(String(L"DI_") + kButtonNames[i], button.DisabledGlyph);
        LoadResourceGlyph(String(L"CL_") + kButtonNames[i], button.ColoredGlyph);
    }
}

TWMediaPlayer::~TWMediaPlayer() = default;

void TWMediaPlayer::Attach(TSkinMP* skin, TControl* player) {
    Player = player;
    SkinMP = skin;
    SkinData = skin->SkinData();
    if (SkinData != nullptr) SetTag(SkinData->DisableTag());  // the dispatch never skins the panel
    // The panel shares the player's parent, so the player's Left and Top place it correctly.
    AlignToPlayer(player);
    SetParent(player->Parent());
    BringToFront();
}

void TWMediaPlayer::AlignToPlayer(TControl* player) {
    if (player != nullptr) SetBounds(player->Left(), player->Top(), player->Width(), player->Height());
}

void TWMediaPlayer::ReadButtons() {
    // Read at every paint, so property changes show at the next repaint.
    const String visible = SetPropText(Player, L"VisibleButtons");
    const String enabled = SetPropText(Player, L"EnabledButtons");
    const String colored = SetPropText(Player, L"ColoredButtons");
    VisibleCount = 0;
    for (int i = 0; i < kSkinMediaButtonCount; ++i) {
        TPlayerButton& button = PlayerButtons[static_cast<std::size_t>(i)];
        button.Visible = Names(visible, i);
        button.Enabled = Names(enabled, i);
        button.Colored = Names(colored, i);
        if (button.Visible) ++VisibleCount;
    }
}

int TWMediaPlayer::ButtonAt(int x) const {
    std::array<bool, kSkinMediaButtonCount> visible{};
    for (std::size_t i = 0; i < visible.size(); ++i) visible[i] = PlayerButtons[i].Visible;
    // Relies on ButtonWidth as the last Paint set it.
    return SkinMediaButtonAt(x, visible, ButtonWidth);
}

void TWMediaPlayer::Paint() {
    ReadButtons();
    const TRect client = ClientRect();
    const TColor face = SkinData != nullptr ? SkinData->Description().Colours.ButtonFace : clBtnFace;
    // With no visible buttons only the face colour is drawn, and ButtonWidth keeps its previous
    // value.
    if (VisibleCount == 0) {
        FillSolidRect(Canvas().Handle(), client, face);
        return;
    }
    // Integer division. For example, 200 px over 3 buttons gives 66 each, and the last 2 px stay
    // plain face.
    ButtonWidth = client.Width() / VisibleCount;
    // Composed offscreen and copied in one BitBlt.
    TBitmap image(client.Width(), client.Height());
    HDC dc = image.Canvas().Handle();
    FillSolidRect(dc, client, face);
    int x = 0;
    for (int i = 0; i < kSkinMediaButtonCount; ++i) {
        if (!PlayerButtons[static_cast<std::size_t>(i)].Visible) continue;
        DrawButton(dc, Bounds(x, 0, ButtonWidth, client.Height()), i);
        x += ButtonWidth;
    }
    BitBlt(Canvas().Handle(), 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
}

void TWMediaPlayer::DrawButton(HDC dc, const TRect& rect, int index) {
    TPlayerButton& button = PlayerButtons[static_cast<std::size_t>(index)];
    // Disabled wins over coloured, and a coloured enabled button uses its CL_ glyph.
    TBitmap& glyph = !button.Enabled ? button.DisabledGlyph : button.Colored ? button.ColoredGlyph : button.EnabledGlyph;
    const bool pressed = Pressed && PressedIndex == index;
    // A disabled button never shows the pressed frame.
    const int frame = !button.Enabled ? kSkinButtonDisabled : pressed ? kSkinButtonPressed : kSkinButtonNormal;
    if (SkinData != nullptr) {
        const TSkinButtonsElement& element = SkinData->Description().Buttons;
        // The face is nine-sliced from the Buttons element's margins. With no skin data only the
        // glyph goes on the plain face fill.
        DrawSkinImage(dc, rect, SkinData->Elements().Images(element).Bitmap,
                      Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight), frame,
                      element.Frame, element.Trans == 1, element.Tile == 1, false);
    }
    if (glyph.Empty()) return;
    const int shift = pressed ? 1 : 0;
    // Centred, and shifted 1 px right and down while pressed. For example, a 16-wide glyph in a
    // 66-wide button sits at Left+25, or Left+26 when pressed.
    const int left = rect.Left + (rect.Width() - glyph.Width()) / 2 + shift;
    const int top = rect.Top + (rect.Height() - glyph.Height()) / 2 + shift;
    TransparentBlit(dc, Bounds(left, top, glyph.Width(), glyph.Height()), glyph, clOlive);
}

void TWMediaPlayer::PassToPlayer(const TMessage& message) {
    // Only a windowed player with a handle gets the message; otherwise it is dropped.
    auto* player = dynamic_cast<TWinControl*>(Player);
    if (player != nullptr && player->HandleAllocated())
        SendMessageW(player->Handle(), message.Msg, message.WParam, message.LParam);
}

void TWMediaPlayer::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        Pressed = true;
        TCustomControl::WndProc(message);
        PassToPlayer(message);
        ReleaseCapture();
        // The button under the press is recorded after the player has received it, and the repaint
        // shows that button pressed.
        PressedIndex = ButtonAt(message.XPos());
        Invalidate();
        return;
    case WM_LBUTTONUP:
        Pressed = false;
        TCustomControl::WndProc(message);
        // The release goes to the player only over the button the press began on. For example,
        // pressing button 2 and releasing on 3 sends the player no button-up.
        HitIndex = ButtonAt(message.XPos());
        if (HitIndex == PressedIndex) PassToPlayer(message);
        PressedIndex = HitIndex;
        // Pressed is already false, so this repaint shows every button released.
        Invalidate();
        return;
    default:
        TCustomControl::WndProc(message);
    }
}

// ---------------------------------------------------------------------------------------------
// TSkinMP

void TSkinMP::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    if (Control() == nullptr) return;
    // The panel is owned by the skinned form when Form() is a component, otherwise by this skin.
    // FreeNotification tells this skin when that owner frees it.
    auto* formComponent = dynamic_cast<TComponent*>(Form());
    PlayerPanel = new TWMediaPlayer(formComponent != nullptr ? formComponent : this);
    PlayerPanel->FreeNotification(this);
    PlayerPanel->Attach(this, Control());
    // Starts shown or hidden as the player is.
    PlayerPanel->SetVisible(Control()->Visible());
    SetOverlay(PlayerPanel);
}

void TSkinMP::RestoreControl() {
    TSkinControl::RestoreControl();
    // While the skin itself is being destroyed, the panel is left for its owner to free.
    if (State() == TSkinControlState::Destroyed || PlayerPanel == nullptr) return;
    TWMediaPlayer* panel = PlayerPanel;
    // The pointer and overlay are cleared before delete, so the free notification that delete
    // raises finds nothing left to clear.
    PlayerPanel = nullptr;
    SetOverlay(nullptr);
    delete panel;
}

void TSkinMP::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        // Any move or resize of the player carries the panel with it.
        if (PlayerPanel != nullptr) PlayerPanel->AlignToPlayer(Control());
        return;
    case CM_VISIBLECHANGED:
        if (PlayerPanel != nullptr && Control() != nullptr) PlayerPanel->SetVisible(Control()->Visible());
        return;
    default:
        TSkinControl::AfterProc(message);
    }
}

void TSkinMP::Notification(TComponent* component, TOperation operation) {
    TSkinControl::Notification(component, operation);
    if (operation == opRemove && component == PlayerPanel) {
        PlayerPanel = nullptr;
        SetOverlay(nullptr);
    }
}
