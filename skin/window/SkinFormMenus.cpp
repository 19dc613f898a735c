// TSkinForm's owner-drawn menus: which menus the skin draws, and its handlers.
#include <algorithm>
#include <functional>
#include <memory>

#include "framework/controls/Menus.h"
#include "framework/forms/Application.h"
#include "framework/forms/Form.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/drawing/SkinMenuDraw.h"
#include "skin/window/SkinSupport.h"

namespace {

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
    const TMenuDrawItemEvent draw(this, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(this, &TSkinForm::MeasureMainMenuItem);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* menu = dynamic_cast<TMainMenu*>(form->Components(i));
        if (menu == nullptr) continue;
        // The top-level items are the skin-drawn bar's; only those below get handlers.
        for (int top = 0; top < menu->Items()->Count(); ++top) {
            ForEachItem(menu->Items()->Items(top), [&](TMenuItem* item) {
                if (on && !item->OnDrawItem) {
                    item->OnDrawItem = draw;
                    item->OnMeasureItem = measure;
                } else if (!on) {
                    item->OnDrawItem = nullptr;
                    item->OnMeasureItem = nullptr;
                }
            });
        }
        if (menu->OwnerDraw() == on) menu->RebuildMenu();
        else menu->SetOwnerDraw(on);
    }
}

void TSkinForm::SetPopupMenusOwnerDraw(TComponent* component, bool on) {
    if (component == nullptr || skinData_ == nullptr || className_ == L"TwwRichEditForm") return;
    const TMenuDrawItemEvent draw(this, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(this, &TSkinForm::MeasureMenuItem);
    for (int i = 0; i < component->ComponentCount(); ++i) {
        TComponent* owned = component->Components(i);
        if (dynamic_cast<TCustomForm*>(owned) != nullptr) {
            SetPopupMenusOwnerDraw(owned, on);
            continue;
        }
        auto* menu = dynamic_cast<TPopupMenu*>(owned);
        if (menu == nullptr || !skinData_->SkinControls().Contains(xcPopupMenu) || menu->Tag() == skinData_->DisableTag())
            continue;
        ForEachItem(menu->Items(), [&](TMenuItem* item) {
            if (on) {
                item->OnDrawItem = draw;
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

void TSkinForm::DrawPopupItemBySkin(TMenuItem& item) {
    item.OnDrawItem = TMenuDrawItemEvent(this, &TSkinForm::DrawMenuItem);
    item.OnMeasureItem = TMenuMeasureItemEvent(this, &TSkinForm::MeasureMenuItem);
}

void TSkinForm::SetItemTreeHandlers(TMenuItem* item, bool on) {
    if (item == nullptr) return;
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
    // The items become owner-drawn (or not) once their menu is built again.
    if (TMenu* menu = item->GetParentMenu()) menu->RebuildMenu();
}

void TSkinForm::MeasureMainMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr || canvas == nullptr || skinData_ == nullptr) return;
    MeasureSkinMainMenuItem(*skinData_, *item, *canvas, width, height);
}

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

// ---- the window's owner-drawn menu items ----

TMenuItem* TSkinForm::BarMenuItem(UINT command) const {
    TMainMenu* menu = menuBar_ ? menuBar_->Menu() : nullptr;
    if (menu == nullptr && form_ != nullptr) menu = form_->Menu();
    return menu != nullptr ? menu->FindItem(command) : nullptr;
}

namespace {

// An item that is not the form's bar's, with an identifier from 1 to 4095 or of a framework menu,
// belongs to the form's other menus (popup menus, the skinned system menu): the framework measures
// and draws it with its own handlers.
bool IsOtherFrameworkItem(UINT command) {
    return (command >= 1 && command <= 4095) || FindMenuItemByCommand(command) != nullptr;
}

String NativeMenuText(HMENU menu, UINT command) {
    wchar_t text[81] = {};
    const int length = menu != nullptr ? GetMenuStringW(menu, command, text, 80, MF_BYCOMMAND) : 0;
    return length > 0 ? String(text, static_cast<std::size_t>(length)) : String();
}

}  // namespace

// The items of the bar's popups (made owner-drawn when they open) and every owner-drawn item of
// the window's native menus are measured for the skin's drawing.
void TSkinForm::WMMeasureItem(TChainedMessage& m) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
    if (mis == nullptr || mis->CtlType != ODT_MENU || NativeMenu() == nullptr || skinData_ == nullptr) {
        m.PassOn();
        return;
    }
    TMenuItem* item = form_ != nullptr ? BarMenuItem(mis->itemID) : nullptr;
    if (item == nullptr && form_ != nullptr && IsOtherFrameworkItem(mis->itemID)) {
        m.PassOn();
        return;
    }
    const UniqueWindowDC dc = WindowDC(window_);
    TCanvas canvas;
    canvas.SetHandle(dc.get());
    canvas.Font().Assign(*Screen().MenuFont());
    int width = 0, height = 0;
    if (item != nullptr) {
        MeasureMainMenuItem(item, &canvas, width, height);
    } else {
        String text = NativeMenuText(NativeMenu(), mis->itemID);
        if (text.empty()) text = NativeMenuText(systemMenu_->Native(), mis->itemID);
        const HDC handle = canvas.Handle();
        const SelectionGuard font(handle, canvas.Font().Handle());
        RECT r{0, 0, 0, 0};
        DrawTextWide(handle, text.empty() ? String(L" ") : text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
        const std::optional<TSkinElement>& element = skinData_->Description().MenuItem;
        width = (r.right - r.left) + 26 + (element ? element->LeftWidth : 0);
        height = text.empty() ? 8 : (r.bottom - r.top) + 4;
    }
    mis->itemWidth = static_cast<UINT>(std::max(width, 0));
    mis->itemHeight = static_cast<UINT>(std::max(height, 0));
    m.Result = TRUE;
}

void TSkinForm::WMDrawItem(TChainedMessage& m) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    if (dis == nullptr || dis->CtlType != ODT_MENU || NativeMenu() == nullptr || skinData_ == nullptr) {
        m.PassOn();
        return;
    }
    const auto popup = reinterpret_cast<HMENU>(dis->hwndItem);
    if (TSkinManage* manager = SkinManager()) manager->AssignMenuHandle(popup);
    TMenuItem* item = form_ != nullptr ? BarMenuItem(dis->itemID) : nullptr;
    if (item == nullptr && form_ != nullptr && IsOtherFrameworkItem(dis->itemID)) {
        m.PassOn();
        return;
    }
    const TRect rect = Rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const SavedDCState saved(dis->hDC);
    TCanvas canvas;
    canvas.SetHandle(dis->hDC);
    if (item != nullptr) {
        DrawMenuItem(item, &canvas, rect, selected);
    } else {
        const std::unique_ptr<TMenuItem> native = MenuItemFromNative(popup, dis->itemID);
        DrawNativeMenuItem(*native, canvas, rect, selected, popup);
    }
    canvas.SetHandle(nullptr);
    m.Result = TRUE;
}

void TSkinForm::DrawNativeMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected, HMENU popup) {
    if (skinData_ == nullptr) return;
    canvas.Font().Assign(*Screen().MenuFont());
    DrawSkinNativeMenuItem(*skinData_, item, canvas, rect, selected, popup);
}

std::unique_ptr<TMenuItem> TSkinForm::MenuItemFromNative(HMENU menu, UINT command) const {
    auto item = std::make_unique<TMenuItem>(nullptr);
    const String text = NativeMenuText(menu, command);
    item->SetCaption(text.empty() ? String(L"-") : text);
    const UINT state = menu != nullptr ? GetMenuState(menu, command, MF_BYCOMMAND) : static_cast<UINT>(-1);
    if (state != static_cast<UINT>(-1)) {
        item->SetEnabled((state & MF_GRAYED) == 0);
        item->SetChecked((state & MF_CHECKED) != 0);
    }
    return item;
}

namespace {

// The keys held with a typed character: Alt from its key data (the context bit of WM_SYSCHAR),
// Shift and Ctrl from the keyboard.
TShiftState KeyDataShiftState(LPARAM keyData) {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
    if ((keyData & 0x20000000) != 0) shift.Include(ssAlt);
    return shift;
}

}  // namespace

void TSkinForm::DialogCharToMenu(TChainedMessage& m) {
    m.PassOn();  // a control's own accelerator comes first
    if (m.Result != 0) return;
    TMenuBtn* item = menuBar_ ? menuBar_->ItemByAccel(static_cast<wchar_t>(m.WParam)) : nullptr;
    if (item != nullptr && KeyDataShiftState(m.LParam) == TShiftState{ssAlt}) {
        // Posted: the item opens once the key's own processing is over.
        menuBar_->Tracking().SwitchTo(item);
        m.Result = 1;
        return;
    }
    // The framework has no MDI forms, so a dialog's letter has one place to go: the main form,
    // whose own bar may take it. The dialog's answer stays 0 either way.
    TCustomForm* mainForm = Application().MainForm();
    if (form_ != nullptr && mainForm != nullptr && mainForm != form_)
        mainForm->Perform(CM_DIALOGCHAR, m.WParam, m.LParam);
    m.Result = 0;
}

// lParam: a screen point. A title-bar button there comes first and is left alone.
void TSkinForm::OpenMenuItemAt(TChainedMessage& m) {
    m.Result = 0;
    const POINT frame = frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()});
    if (auto* item = dynamic_cast<TMenuBtn*>(frame_->ObjectAt(Point(frame.x, frame.y))))
        item->Bar.Tracking().Track(*item);
}
