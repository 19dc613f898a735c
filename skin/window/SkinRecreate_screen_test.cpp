// A control whose window the framework makes again (RecreateWnd, a property that changes the
// window's style) keeps its skin: the same skin takes the new window over and paints it, and it
// stays once in its skinned window's list. Freed with its control, or released by the unskin, it
// follows no window any more.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/DateTimePicker.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/WindowCreatedSubscription.h"
#include "framework/controls/WindowProcLink.h"
#include "framework/forms/Form.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "skin/controls/SkinComBox.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinDateTime.h"
#include "skin/window/SkinForm.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinUpDown.h"
#include "skin/testing/SkinFixtures.h"
#include "skin/testing/StartSkinForm.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

#include <commctrl.h>  // after the Windows headers

namespace {

// Looks up the probe layout's element number for a skin entry name. An unknown name gives 0.
int ElementOf(const std::string& entry) {
    for (const TSkinLayoutRow& row : SkinLayout())
        if (row.Entry == entry) return row.Element;
    return 0;
}

// How many pixels of the window's client area the probe skin's element painted.
int ElementPixels(HWND window, const std::string& entry) {
    const int element = ElementOf(entry);
    auto image = ScreenImage(window);
    int count = 0;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            // Each screen pixel is decoded as a probe colour. A pixel counts only when it decodes
            // and names the entry's element, so ordinary system colours never count.
            const auto pixel = DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(*image, x, y))));
            count += pixel && pixel->Element == element ? 1 : 0;
        }
    return count;
}

// The skins the skinned window lists for control.
std::vector<TSkinControl*> SkinsOf(TSkinForm& skinned, TControl* control) {
    // Collects every entry, not just the first, so a skin listed twice shows as a size of 2.
    std::vector<TSkinControl*> found;
    for (TSkinControl* skin : skinned.ControlSkins())
        if (skin->Control() == control) found.push_back(skin);
    return found;
}

template <class T>
T* AddTo(TWinControl& parent, TComponent& owner, int left, int top, int width, int height) {
    // The owner (the form) frees the control. The parent only decides where the window lives, for
    // example on a page of a page control.
    auto* control = new T(&owner);
    control->SetParent(&parent);
    control->SetBounds(left, top, width, height);
    return control;
}

class SkinRecreate : public ::testing::Test {
protected:
    // A fresh probe skin for each test, released after the test body's form and controls are gone.
    void SetUp() override { skin_ = LoadProbeSkinData(); }
    void TearDown() override { skin_.reset(); }

    TColor Shadow() const { return static_cast<TColor>(ColorToRGB(skin_->Description().Colours.ButtonShadow)); }

    // The edit skin's ring: the outer pixel in the middle of the left edge is the shadow colour.
    std::string Ringed(TWinControl& control) const {
        auto image = WindowImage(control.Handle());
        // Column 0 at half the height, which is (0, 11) for a 23-pixel edit. A tolerance of 0
        // demands the exact shadow colour.
        const TColor pixel = DibPixel(*image, 0, control.Height() / 2);
        return ColorsNear(pixel, Shadow(), 0) ? "" : "no shadow ring around " + StringToUtf8(control.Name());
    }

    std::unique_ptr<TSkinData> skin_;
    // Each test ends by requiring its Messages to be empty.
    ExceptionRecorder exceptions_;
};

// The skin is the same object before and after, active, on the new window, once in the list,
// and the skin's pixels are on the screen again.
TEST_F(SkinRecreate, AControlsWindowMadeAgainIsSkinnedAgainByTheSameSkin) {
    // For each control kind: how to make it, a change that gives it a new window, and the check
    // that the skin shows.
    struct TKind {
        const char* Name;
        std::function<TWinControl*(TForm&)> Make;
        std::function<void(TWinControl&)> Remake;
        // Empty when the skin shows on the control; otherwise what is missing.
        std::function<std::string(TWinControl&, TSkinControl&, TSkinForm&)> SkinShown;
    };
    // Builds a SkinShown check that needs only some pixel of the named element in the control's
    // window.
    const auto pixelsOf = [](const char* entry) {
        return [entry](TWinControl& control, TSkinControl&, TSkinForm&) -> std::string {
            return ElementPixels(control.Handle(), entry) > 0 ? "" : std::string("no pixel of ") + entry;
        };
    };
    // Each Remake must end with a new window handle; the loop asserts it.
    const TKind kinds[] = {
        {"edit", [](TForm& form) { return AddTo<TEdit>(form, form, 10, 10, 160, 23); },
         [](TWinControl& c) { static_cast<TEdit&>(c).SetCharCase(ecUpperCase); },
         [this](TWinControl& c, TSkinControl&, TSkinForm&) { return Ringed(c); }},
        {"button", [](TForm& form) { return AddTo<TButton>(form, form, 10, 10, 100, 30); },
         [](TWinControl& c) { c.RecreateWnd(); }, pixelsOf("buttons")},
        {"check box",
         [](TForm& form) {
             auto* box = AddTo<TCheckBox>(form, form, 10, 10, 140, 20);
             box->SetCaption(L"Possui CNH");
             return box;
         },
         [](TWinControl& c) { static_cast<TCheckBox&>(c).SetAlignment(taLeftJustify); }, pixelsOf("checkbox")},
        {"combo box",
         [](TForm& form) {
             auto* combo = AddTo<TComboBox>(form, form, 10, 10, 160, 24);
             combo->SetStyle(csDropDown);
             combo->Items()->Add(L"Solteiro");
             return combo;
         },
         [](TWinControl& c) { static_cast<TComboBox&>(c).SetStyle(csDropDownList); },
         [](TWinControl& c, TSkinControl& skin, TSkinForm&) -> std::string {
             auto& combo = static_cast<TSkinComBox&>(skin);
             // The low two style bits hold the combo box's drop-down kind. A skin that kept
             // csDropDown while the window is now a drop-down list fails here.
             if ((combo.Style & 3) != (GetWindowLongPtrW(c.Handle(), GWL_STYLE) & 3)) return "the old style";
             if (ElementPixels(c.Handle(), "comboboxbtn") == 0) return "no pixel of the button";
             return "";
         }},
        {"page control",
         [](TForm& form) {
             auto* pages = AddTo<TPageControl>(form, form, 10, 10, 300, 120);
             for (const wchar_t* caption : {L"Dados Principais", L"Endereço"}) {
                 auto* sheet = new TTabSheet(&form);
                 sheet->SetPageControl(pages);
                 sheet->SetCaption(caption);
             }
             pages->SetActivePageIndex(0);
             // An edit on the first page: the page control made again must bring back the skins of
             // its pages and of this nested edit.
             auto* edit = AddTo<TEdit>(*pages->Pages(0), form, 10, 10, 150, 23);
             edit->SetName(L"OnPage");
             return pages;
         },
         [](TWinControl& c) { c.RecreateWnd(); },
         [&](TWinControl& c, TSkinControl&, TSkinForm& skinned) -> std::string {
             if (ElementPixels(c.Handle(), "tab") == 0) return "no pixel of the tabs";
             // The pages and what is on them were made again with the page control.
             auto& pages = static_cast<TPageControl&>(c);
             for (int i = 0; i < pages.PageCount(); ++i) {
                 const std::vector<TSkinControl*> sheet = SkinsOf(skinned, pages.Pages(i));
                 // Each page needs exactly one skin, active and on the page's current window.
                 if (sheet.size() != 1 || !sheet[0]->Active() || sheet[0]->Handle() != pages.Pages(i)->Handle())
                     return "page " + std::to_string(i) + " lost its skin";
             }
             // Found by name through the owner, because Make keeps no pointer to the edit.
             auto* onPage = static_cast<TWinControl*>(c.Owner()->FindComponent(L"OnPage"));
             return SkinsOf(skinned, onPage).size() == 1 ? Ringed(*onPage) : "the edit on the page lost its skin";
         }},
        {"page control with more tabs than fit",
         [](TForm& form) {
             // 200 pixels wide with six captions, so the tab control shows its own up-down.
             auto* pages = AddTo<TPageControl>(form, form, 10, 10, 200, 120);
             for (const wchar_t* caption : {L"Dados Principais", L"Endereço", L"Experiências", L"Escolaridade",
                                            L"Cursos", L"Documentos"}) {
                 auto* sheet = new TTabSheet(&form);
                 sheet->SetPageControl(pages);
                 sheet->SetCaption(caption);
             }
             pages->SetActivePageIndex(0);
             return pages;
         },
         [](TWinControl& c) { c.RecreateWnd(); },
         [](TWinControl& c, TSkinControl&, TSkinForm& skinned) -> std::string {
             // Forces a paint, so the tab control's up-down exists and its skin is listed before
             // the count.
             c.Repaint();
             const HWND upDown = FindWindowExW(c.Handle(), nullptr, UPDOWN_CLASSW, nullptr);
             if (upDown == nullptr) return "the tab control made no up-down";
             int spins = 0;
             // Counts across the whole list: one leftover skin from the old window plus one for
             // the new window would give 2.
             for (TSkinControl* skin : skinned.ControlSkins()) spins += dynamic_cast<TSkinUpDown*>(skin) != nullptr;
             if (spins != 1) return std::to_string(spins) + " up-down skins listed";
             for (TSkinControl* skin : skinned.ControlSkins())
                 if (dynamic_cast<TSkinUpDown*>(skin) != nullptr && skin->Handle() != upDown)
                     return "the up-down skin is the old window's";
             return ElementPixels(c.Handle(), "tab") > 0 ? "" : "no pixel of the tabs";
         }},
        {"date picker", [](TForm& form) { return AddTo<TDateTimePicker>(form, form, 10, 10, 160, 23); },
         [](TWinControl& c) { static_cast<TDateTimePicker&>(c).SetDateFormat(dfLong); },
         [this](TWinControl& c, TSkinControl& skin, TSkinForm&) -> std::string {
             TArrowButton* arrow = static_cast<TSkinDateTime&>(skin).ArrowButton;
             // The arrow button must be bound to the new picker window, not the one destroyed.
             if (arrow == nullptr || arrow->PickerHandle != c.Handle()) return "the arrow follows the old window";
             // WS_CLIPCHILDREN keeps the picker's own painting out of the arrow child's area, and
             // the new window must have it again.
             if ((GetWindowLongPtrW(c.Handle(), GWL_STYLE) & WS_CLIPCHILDREN) == 0) return "the picker paints over its arrow";
             return Ringed(c);
         }},
        {"up-down picker",
         [](TForm& form) {
             auto* picker = AddTo<TDateTimePicker>(form, form, 10, 10, 160, 23);
             picker->SetDateMode(dmUpDown);
             return picker;
         },
         [](TWinControl& c) { static_cast<TDateTimePicker&>(c).SetDateFormat(dfLong); },
         [this](TWinControl& c, TSkinControl&, TSkinForm& skinned) -> std::string {
             c.Repaint();  // the spin child is skinned at the first paint
             std::vector<TSkinUpDown*> spins;
             for (TSkinControl* skin : skinned.ControlSkins())
                 if (auto* spin = dynamic_cast<TSkinUpDown*>(skin)) spins.push_back(spin);
             if (spins.size() != 1) return std::to_string(spins.size()) + " up-down skins listed";
             // The up-down is a child of the picker, so its parent must be the new picker window.
             if (GetParent(spins[0]->Handle()) != c.Handle()) return "the up-down skin is the old window's";
             return Ringed(c);
         }},
    };
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        // A new form for each kind, freed at the end of the iteration, so no kind sees another
        // kind's skins.
        TLocal<TForm> form(nullptr);
        form.SetBounds(60, 60, 360, 200);
        TWinControl* control = kind.Make(form);
        control->SetName(L"Skinned");
        form.Show();
        PumpMessages();
        // Skinning starts after the form is shown and its messages are pumped, so every control
        // already has a window.
        TSkinForm* skinned = StartSkinForm(form, skin_.get());
        const std::vector<TSkinControl*> before = SkinsOf(*skinned, control);
        ASSERT_EQ(before.size(), 1u);
        TSkinControl* skin = before[0];
        // Checked before any remake, so a later failure belongs to the remake and not to the
        // start.
        ASSERT_EQ(kind.SkinShown(*control, *skin, *skinned), "") << "skinned at the start";

        // The first time uses the kind's own change and the second a plain RecreateWnd, so the
        // skin must survive more than one new window.
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE("made again, time " + std::to_string(time));
            const HWND old = control->Handle();
            if (time == 1) kind.Remake(*control);
            else control->RecreateWnd();
            // Asserted, because a kind whose change kept the window would prove nothing.
            ASSERT_NE(control->Handle(), old) << "the window was not made again";
            // The skin takes the new window over through messages, so they are pumped before the
            // checks.
            PumpMessages();
            EXPECT_EQ(SkinsOf(*skinned, control), before) << "the same skin, once in the list";
            EXPECT_TRUE(skin->Active());
            EXPECT_EQ(skin->State(), TSkinControlState::Attached);
            EXPECT_EQ(skin->Handle(), control->Handle());
            // Perform reaches the new window, and 1 shows that the skin answers there again.
            EXPECT_EQ(control->Perform(CM_SKINQUERY), 1);
            EXPECT_EQ(kind.SkinShown(*control, *skin, *skinned), "");
        }
        SaveScreenshot(*WindowImage(form.Handle()), Utf8ToString(kind.Name));
        // A new start finds every control skinned: nothing is skinned twice.
        const std::size_t count = skinned->ControlSkins().size();
        // The same message the attach posts. A skinning pass over controls already skinned must
        // add nothing.
        SendMessageW(form.Handle(), CM_SKINSTART, 0, 1000);
        PumpMessages();
        EXPECT_EQ(skinned->ControlSkins().size(), count);
        EXPECT_EQ(SkinsOf(*skinned, control), before);
    }
    // Checked once after all kinds, so an exception in any kind's handlers fails the test.
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// A scrolling control's window made again gets a scroll-bar skin made anew: the old skin asks the
// skinned window for it, which it finds through the list it is in.
TEST_F(SkinRecreate, AScrollingControlsWindowMadeAgainGetsItsScrollBarSkinMadeAnew) {
    TLocal<TForm> form(nullptr);
    form.SetBounds(60, 60, 360, 200);
    // Twenty items in 80 pixels of height, so the list box has a vertical scroll bar to skin.
    auto* list = AddTo<TListBox>(form, form, 10, 10, 160, 80);
    for (int i = 0; i < 20; ++i) list->Items()->Add(L"Item " + IntToStr(i));
    form.Show();
    PumpMessages();
    TSkinForm* skinned = StartSkinForm(form, skin_.get());
    const std::vector<TSkinControl*> before = SkinsOf(*skinned, list);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_NE(dynamic_cast<TSkinScrollbar*>(before[0]), nullptr);
    constexpr int kOldSkin = 4321;
    // The tag marks the old skin object. A different tag afterwards shows that the listed skin was
    // replaced rather than reused.
    before[0]->SetTag(kOldSkin);

    const HWND old = list->Handle();
    list->RecreateWnd();
    ASSERT_NE(list->Handle(), old) << "the window was not made again";
    PumpMessages();
    const std::vector<TSkinControl*> after = SkinsOf(*skinned, list);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0]->Tag(), kOldSkin) << "the old skin stayed";
    EXPECT_NE(dynamic_cast<TSkinScrollbar*>(after[0]), nullptr);
    EXPECT_EQ(after[0]->Handle(), list->Handle());
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// A combo box with a field: its skin hooks the field (a subclass) and follows the control's windows
// (a subscription); both go when the control is freed, and when the window is unskinned.
TEST_F(SkinRecreate, AFreedControlOrAnUnskinLeavesNoSubscriptionAndNoSubclassBehind) {
    for (const bool unskin : {false, true}) {
        SCOPED_TRACE(unskin ? "unskinned" : "control freed");
        // The subscription count is global, so it is measured against its value before this pass's
        // form.
        const int following = TWindowCreatedSubscription::Count();
        TLocal<TForm> form(nullptr);
        form.SetBounds(60, 60, 360, 200);
        auto* combo = AddTo<TComboBox>(form, form, 10, 10, 160, 24);
        combo->SetStyle(csDropDown);
        auto* other = AddTo<TButton>(form, form, 10, 60, 100, 30);
        // Because this button stays unskinned, the subscription count rises by the combo box's
        // skin alone.
        other->SetTag(skin_->DisableTag());  // a control no skin follows
        form.Show();
        PumpMessages();
        TSkinForm* skinned = StartSkinForm(form, skin_.get());
        ASSERT_EQ(TWindowCreatedSubscription::Count(), following + 1) << "the combo box's skin follows its windows";

        // Made again once before the checks, so the hook tested below sits on the field of a
        // window made again.
        combo->RecreateWnd();
        PumpMessages();
        // at(0) throws instead of reading an empty list if the combo box has lost its skin.
        auto* skin = dynamic_cast<TSkinComBox*>(SkinsOf(*skinned, combo).at(0));
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->EditHooked());
        const HWND field = skin->EditHandle;
        ASSERT_EQ(GetParent(field), combo->Handle()) << "the new window's field is hooked";

        if (unskin) {
            // Unskinned inside a message (a menu command, say): the released skins live until it is
            // handled, and the window made again meanwhile is none of theirs.
            HWND newField = nullptr;
            bool hooked = false;
            // WM_APP on the other button runs the unskin and the re-creation inside one message
            // handler. Every other message goes on.
            TWindowProcLink command(*other, [&](TChainedMessage& message) {
                if (message.Msg != WM_APP) {
                    message.PassOn();
                    return;
                }
                skinned->Unskin();
                combo->RecreateWnd();
                newField = GetWindow(combo->Handle(), GW_CHILD);
                // Read inside the handler, while the released skins still exist, to see that none
                // of them subclassed the new field.
                hooked = TWindowSubclass::HasRecord(newField);
            });
            SendMessageW(other->Handle(), WM_APP, 0, 0);
            ASSERT_NE(newField, nullptr);
            EXPECT_FALSE(hooked) << "a released skin hooked the new field";
            // After the pump the released skins are gone, and the field must still carry no
            // subclass record.
            PumpMessages();
            EXPECT_FALSE(TWindowSubclass::HasRecord(newField));
            EXPECT_TRUE(skinned->ControlSkins().empty());
            EXPECT_EQ(TWindowCreatedSubscription::Count(), following);
            EXPECT_EQ(combo->Perform(CM_SKINQUERY), 0);
            EXPECT_EQ(ElementPixels(combo->Handle(), "comboboxbtn"), 0) << "the combo box paints as its own";
            delete skinned;
        } else {
            // Freeing the control alone must drop its skin and its subscription while the skinned
            // window stays.
            delete combo;
            PumpMessages();
            EXPECT_EQ(TWindowCreatedSubscription::Count(), following);
            EXPECT_TRUE(SkinsOf(*skinned, combo).empty());
            other->RecreateWnd();  // a window made after the control's end reaches no freed skin
            PumpMessages();
        }
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
