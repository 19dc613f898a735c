// TSkinForm's owner-drawn menus: which menus the skin draws, and its handlers.
#include <functional>

#include "framework/controls/Menus.h"
#include "framework/forms/Application.h"
#include "framework/forms/Form.h"
#include "skin/SkinData.h"
#include "skin/SkinForm.h"
#include "skin/SkinMenuDraw.h"

namespace {

// Visits every descendant of item, depth first and each before its own children, but not item
// itself.
void ForEachItem(TMenuItem* item, const std::function<void(TMenuItem*)>& action) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        action(child);
        ForEachItem(child, action);
    }
}

}  // namespace

void TSkinForm::SetMainMenusOwnerDraw(TComponent* form, bool on) {
    if (form == nullptr) return;
    // Both handlers are bound to this form.
    const TMenuDrawItemEvent draw(this, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(this, &TSkinForm::MeasureMainMenuItem);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* menu = dynamic_cast<TMainMenu*>(form->Components(i));
        if (menu == nullptr) continue;
        // The top-level items are the skin-drawn bar's; only those below get handlers.
        for (int top = 0; top < menu->Items()->Count(); ++top) {
            ForEachItem(menu->Items()->Items(top), [&](TMenuItem* item) {
                // Switching on leaves an item that already has a draw handler untouched. Switching
                // off clears both handlers, whoever set them.
                if (on && !item->OnDrawItem) {
                    item->OnDrawItem = draw;
                    item->OnMeasureItem = measure;
                } else if (!on) {
                    item->OnDrawItem = nullptr;
                    item->OnMeasureItem = nullptr;
                }
            });
        }
        // When the owner-draw flag already has the wanted value, the menu is rebuilt so the native
        // menu picks up the changed handlers; otherwise the setter applies the flag.
        if (menu->OwnerDraw() == on) menu->RebuildMenu();
        else menu->SetOwnerDraw(on);
    }
}

void TSkinForm::SetPopupMenusOwnerDraw(TComponent* component, bool on) {
    // Menus are left alone for the one class named here.
    if (component == nullptr || skinData_ == nullptr || className_ == L"TwwRichEditForm") return;
    const TMenuDrawItemEvent draw(this, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(this, &TSkinForm::MeasureMenuItem);
    for (int i = 0; i < component->ComponentCount(); ++i) {
        TComponent* owned = component->Components(i);
        // Forms owned by the component are searched for their own popup menus.
        if (dynamic_cast<TCustomForm*>(owned) != nullptr) {
            SetPopupMenusOwnerDraw(owned, on);
            continue;
        }
        auto* menu = dynamic_cast<TPopupMenu*>(owned);
        // A popup is skipped when the skin does not cover popup menus, or when its tag equals the
        // skin's disable tag.
        if (menu == nullptr || !skinData_->SkinControls().Contains(xcPopupMenu) || menu->Tag() == skinData_->DisableTag())
            continue;
        ForEachItem(menu->Items(), [&](TMenuItem* item) {
            if (on) {
                item->OnDrawItem = draw;
                // The draw handler is always replaced, but a measure handler set elsewhere is
                // kept.
                if (!item->OnMeasureItem) item->OnMeasureItem = measure;
            } else {
                item->OnDrawItem = nullptr;
                item->OnMeasureItem = nullptr;
            }
        });
        if (menu->OwnerDraw() == on) menu->RebuildMenu();
        else menu->SetOwnerDraw(on);
    }
}

void TSkinForm::SetItemTreeHandlers(TMenuItem* item, bool on) {
    if (item == nullptr) return;
    // Unlike ForEachItem, this covers item itself as well. Switching off clears only the draw
    // handler.
    const auto apply = [&](TMenuItem* target) {
        if (on) {
            target->OnDrawItem = TMenuDrawItemEvent(this, &TSkinForm::DrawMenuItem);
            target->OnMeasureItem = TMenuMeasureItemEvent(this, &TSkinForm::MeasureMainMenuItem);
        } else {
            target->OnDrawItem = nullptr;
        }
    };
    apply(item);
    ForEachItem(item, apply);
}

void TSkinForm::MeasureMainMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr || canvas == nullptr || skinData_ == nullptr) return;
    MeasureSkinMainMenuItem(*skinData_, *item, *canvas, width, height);
}

// Only the width is measured; the framework's height stays as it is.
void TSkinForm::MeasureMenuItem(TObject* sender, TCanvas*, int& width, int&) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr || skinData_ == nullptr) return;
    MeasureSkinMenuItem(*skinData_, *item, width);
}

void TSkinForm::DrawMenuItem(TObject* sender, TCanvas* canvas, TRect rect, bool selected) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr || canvas == nullptr || skinData_ == nullptr) return;
    // The framework hands over the menu's DC as it is: the items are drawn in the menu font.
    canvas->Font().Assign(*Screen().MenuFont());
    DrawSkinMenuItem(*skinData_, *item, *canvas, rect, selected);
}
