/*
 * Skins a container only by giving it the skin's ButtonFace colour and giving back its own colour
 * on restore; it joins none of its messages.
 */
#include "skin/controls/SkinBox.h"

#include "skin/window/SkinData.h"

void TSkinBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    auto* control = dynamic_cast<TControl*>(Owner());
    if (control == nullptr) return;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // Binds to the control's window when it already has one, otherwise to the skin's own handle.
    Bind(skinData, canvas, control,
         windowed != nullptr && windowed->HandleAllocated() ? windowed->Handle() : Handle());
    // Attached again (a new skin): recoloured again, listed and saved once.
    if (Form() == nullptr) Enlist(form);
    if (!useSkinColor || SkinData() == nullptr) return;
    // The control's colour is saved only before the first recolouring, so a second skin never
    // saves the first skin's colour as the original.
    if (!ColorApplied()) SaveControlColor();
    Control()->SetColor(SkinData()->Description().Colours.ButtonFace);
}

void TSkinBox::RestoreControl() {
    if (ColorApplied() && Control() != nullptr) {
        // Parent background is switched off before the saved colour returns.
        SwitchParentBackground(false);
        Control()->SetColor(SavedColor());
    }
    // The state becomes Restored even when no colour was ever applied.
    SetState(TSkinControlState::Restored);
}

void TSkinBox::AfterProc(TChainedMessage&) {}
