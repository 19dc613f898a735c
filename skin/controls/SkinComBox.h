// TSkinComBox: a combo box's edge and drop-down button drawn from the skin's ComboButton,
// SunkEdge and ExtraImages, and the skins of its list's scroll bars.
//
// Three looks, by ComboButton's Style: 1 a flat frame with the button's frame stretched into a
// column at the button side; 2 one image for the whole box (edge, button and a transparent hole
// for the text, made when the skin has a sunken edge); otherwise the sunken edge, the button and
// the arrow glyph drawn one over the other. The button's frame follows the state: 1 normal,
// 2 pressed, 3 disabled, 4 hot or focused. WS_EX_LEFTSCROLLBAR puts the button on the left.
//
// A combo box with a field (CBS_DROPDOWN) keeps the field's messages in view through a
// subscription on that child edit, so that a press in the field shows the button pressed; a
// drop-down list has no field and hooks nothing. The list's scroll bar skins belong to this
// skin: it makes them at attach, and restores and frees them at restore.
//
//   auto* skin = new TSkinComBox(combo);               // owned by the combo box
//   skin->InitControl(form, skinData, false, &form->ControlCanvas());
#pragma once

#include <memory>

#include "skin/controls/SkinControl.h"

class TComboxScrollBar;
class TSkinScrollbarH;

class TSkinComBox : public TSkinControl {
    FV_CLASS(TSkinComBox, TSkinControl)
public:
    explicit TSkinComBox(TComponent* owner);
    ~TSkinComBox() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;
    // Also ends the edit's subscription and restores and frees the list's scroll bar skins.
    void RestoreControl() override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    // Also tells the list's scroll bar skins, which are in no skinned window's list.
    void SkinChanged() override;

    // The child edit's messages reach this skin.
    bool EditHooked() const;

    LONG_PTR Style = 0;    // the window style last read
    LONG_PTR ExStyle = 0;  // the extended style last read
    HWND ListHandle = nullptr;  // a simple combo box's list
    HWND EditHandle = nullptr;  // the child edit while it is hooked
    bool Dropped = false;       // between CBN_DROPDOWN and CBN_CLOSEUP
    TSkinScrollbarH* ListScrollbars = nullptr;   // a simple combo box's list
    TComboxScrollBar* DropScrollbars = nullptr;  // the drop-down list
    COMBOBOXINFO Info{};
    TRect ButtonRect;  // the drop-down button, client coordinates: the hot area

protected:
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    // The new window's style (a combo box is made again when its style changes), edit and lists.
    void WindowRecreated() override;

private:
    bool DropDownKind() const;
    void HookEdit();
    void UnhookEdit();
    void EditWndProc(TChainedMessage& message);
    // Gives the lists GetComboBoxInfo names their scroll bar skins.
    void AttachListScrollbars();
    // Frees the scroll bar skins; restore gives back first what they changed.
    void FreeListScrollbars(bool restore);
    template <class TBarSkin>
    TBarSkin* AttachScrollbarSkin(HWND list, TCanvas* canvas);
    void PaintFlat(HDC dc, const TRect& rect);

    std::unique_ptr<TWindowSubclass> editHook_;
    // Cleared when the skin is freed, so that an edit message that freed it goes no further in it.
    TLiveness editAlive_;
};
