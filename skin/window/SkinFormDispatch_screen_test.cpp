// The controls of a skinned window get their control skins at the start: a form with one control
// of each kind, skinned with the probe skin, and the skin class each control ended up with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/Buttons.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/DateTimePicker.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/RichEdit.h"
#include "framework/controls/SpeedButton.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Form.h"
#include "framework/rtl/StringUtils.h"
#include "skin/controls/SkinBitButton.h"
#include "skin/controls/SkinBox.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/controls/SkinGroupBox.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTabControl.h"
#include "skin/controls/SkinTabSheet.h"
#include "skin/controls/SkinUpDown.h"
#include "skin/testing/SkinTestControls.h"
#include "skin/testing/StartSkinForm.h"
#include "testing/ControlTestSupport.h"

namespace {

// Before each test SetUp loads the probe skin and TearDown releases it. form_ names the form that
// Add makes the owner of every new control, so Prepare, AddTwoPages or the test itself sets it
// before the first Add. exceptions_ gathers the messages that the tests expect to stay empty.
class SkinFormDispatch : public ::testing::Test {
protected:
    void SetUp() override { skin_ = LoadProbeSkinData(); }
    void TearDown() override { skin_.reset(); }

    template <class T>
    T* Add(TWinControl& parent, const wchar_t* name, int left, int top, int width = 90, int height = 24) {
        // The owner is form_, not parent: a check box placed inside a group box is still one of
        // the form's components, so SkinClasses finds it by walking the form. Without a width and
        // height the control is 90×24.
        auto* control = new T(form_);
        control->SetName(name);
        control->SetParent(&parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Hands the form and the fixture's skin data to StartSkinForm; tests read the attached skins
    // from the returned TSkinForm.
    TSkinForm* Skin(TForm& form) { return StartSkinForm(form, skin_.get()); }

    // A form with a page control of two pages, for the caller to fill and show.
    struct TTwoPages {
        TPageControl* Pages;
        TTabSheet* First;
        TTabSheet* Second;
    };
    // form_ is set first so that the page control and both sheets belong to the form. The page
    // control is 40 narrower and 60 shorter than the form: a 480×340 form gets a 440×280 page
    // control at (8,8).
    TTwoPages AddTwoPages(TForm& form, int width, int height) {
        form_ = &form;
        form.SetBounds(60, 60, width, height);
        auto* pages = Add<TPageControl>(form, L"Pages", 8, 8, width - 40, height - 60);
        return {pages, Add<TTabSheet>(*pages, L"First", 0, 0), Add<TTabSheet>(*pages, L"Second", 0, 0)};
    }

    // Control name -> the class of its skin ("" when it has none).
    static std::map<std::string, std::string> SkinClasses(TSkinForm& skinned, TForm& form) {
        std::map<std::string, std::string> result;
        // Walks the components the form owns rather than its child windows, so nested controls
        // count; components that are not controls are skipped.
        for (int i = 0; i < form.ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(form.Components(i));
            if (control == nullptr) continue;
            std::string skinClass;
            // Every skin is checked, as the Control or as the Overlay it covers; when several
            // skins match one control, the class of the last one in the list wins.
            for (TSkinControl* skin : skinned.ControlSkins())
                if (skin->Control() == control || skin->Overlay() == control) skinClass = StringToUtf8(skin->ClassName());
            result[StringToUtf8(control->Name())] = skinClass;
        }
        return result;
    }

    // Builds a 520×360 form with one control of each kind, plus a check box nested in a group box
    // and a button nested in a panel. It then shows the form and pumps messages, so the windows
    // exist before skinning starts.
    void Prepare(TForm& form) {
        form_ = &form;
        form.SetBounds(60, 60, 520, 360);
        Add<TButton>(form, L"Button", 8, 8);
        Add<TBitBtn>(form, L"BitBtn", 108, 8);
        Add<TCheckBox>(form, L"CheckBox", 208, 8);
        Add<TRadioButton>(form, L"RadioButton", 308, 8);
        Add<TSpeedButton>(form, L"SpeedButton", 408, 8, 24, 24);
        auto* group = Add<TGroupBox>(form, L"GroupBox", 8, 40, 200, 80);
        Add<TCheckBox>(*group, L"CheckInGroup", 10, 20);
        auto* panel = Add<TPanel>(form, L"Panel", 220, 40, 200, 80);
        Add<TButton>(*panel, L"ButtonInPanel", 10, 10);
        // The tests expect this tag-99 button to get no skin at all, and they expect the tag to be
        // checked before any OnSkinControl handler.
        Add<TButton>(form, L"Disabled", 8, 130)->SetTag(99);
        Add<TLabel>(form, L"Label", 108, 130);
        Add<TEdit>(form, L"Edit", 208, 130);
        Add<TComboBox>(form, L"ComboBox", 308, 130, 120, 24);
        Add<TListBox>(form, L"ListBox", 8, 160, 120, 60);
        Add<TProgressBar>(form, L"ProgressBar", 8, 230, 120, 16);
        Add<TDateTimePicker>(form, L"DatePicker", 140, 160, 120, 23);
        // Same class as DatePicker but in up-down mode, which the expected map pairs with
        // TSkinEdit instead of TSkinDateTime.
        Add<TDateTimePicker>(form, L"UpDownPicker", 140, 190, 120, 23)->SetDateMode(dmUpDown);
        Add<TStatusBar>(form, L"StatusBar", 0, 0, 100, 20)->SetAlign(alBottom);
        form.Show();
        PumpMessages();
    }

    // Owned here; the TSkinForm receives only a raw pointer through Skin.
    std::unique_ptr<TSkinData> skin_;
    // Not owning; only the owner that Add gives to new controls.
    TForm* form_ = nullptr;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinFormDispatch, EachControlGetsTheSkinItsClassCallsFor) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = Skin(form);
    // Every control of Prepare's form has a row, with "" for those left unskinned; because whole
    // maps are compared below, a control added to Prepare needs a row here too.
    const std::map<std::string, std::string> expected{
        {"Button", "TSkinButton"},           {"BitBtn", "TSkinBitButton"},
        {"CheckBox", "TSkinCheckBox"},       {"RadioButton", "TSkinRadioButton"},
        {"SpeedButton", "TSkinSpeedButton"}, {"GroupBox", "TSkinGroupBox"},
        {"CheckInGroup", "TSkinCheckBox"},   {"Panel", "TSkinBox"},
        {"ButtonInPanel", "TSkinButton"},    {"Disabled", ""},
        {"ComboBox", "TSkinComBox"},
        {"Label", ""},                       {"StatusBar", "TSkinStatusBar"},
        {"ListBox", "TSkinScrollbar"},
        {"Edit", "TSkinEdit"},               {"ProgressBar", "TSkinProgress"},
        {"DatePicker", "TSkinDateTime"},     {"UpDownPicker", "TSkinEdit"},
    };
    EXPECT_EQ(SkinClasses(*skinned, form), expected);
    SaveScreenshot(*WindowImage(form.Handle()));
    // The lookup is guarded so that a missing panel fails the comparison with clNone instead of
    // dereferencing null.
    EXPECT_EQ(form.FindComponent(L"Panel") != nullptr ? static_cast<TControl*>(form.FindComponent(L"Panel"))->Color()
                                                       : clNone,
              skin_->Description().Colours.ButtonFace)
        << "a panel takes the skin's face colour";

    // The picker in up-down mode has its spin skinned at its first paint.
    static_cast<TWinControl*>(form.FindComponent(L"UpDownPicker"))->Repaint();
    // The Repaint above is expected to add exactly one up-down skin, for the spin of the up-down
    // picker.
    const auto& skins = skinned->ControlSkins();
    EXPECT_EQ(std::count_if(skins.begin(), skins.end(),
                            [](TSkinControl* skin) { return dynamic_cast<TSkinUpDown*>(skin) != nullptr; }),
              1);

    // A second start skins nothing twice.
    const std::size_t count = skinned->ControlSkins().size();
    // SendMessageW is synchronous, so the size can be compared right after it returns.
    SendMessageW(form.Handle(), CM_SKINSTART, 0, 1000);
    EXPECT_EQ(skinned->ControlSkins().size(), count);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// The switches and Skin3rd lines are changed before Skin is called, because the dispatch reads
// them when skinning starts.
TEST_F(SkinFormDispatch, SwitchesAndSkin3rdLinesDecide) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinControlTypes switches = skin_->SkinControls();
    switches.Exclude(xcBitBtn);
    switches.Exclude(xcPanel);
    skin_->SetSkinControls(switches);
    // This line must also reach CheckInGroup, the check box inside the group box.
    skin_->Skin3rd()->Add(L"TCheckBox=nil");
    // The list box, which by default gets TSkinScrollbar, is mapped onto the push-button skin.
    skin_->Skin3rd()->Add(L"TListBox=button");
    TSkinForm* skinned = Skin(form);
    const std::map<std::string, std::string> classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("BitBtn"), "") << "a bit button without its switch is no push button";
    EXPECT_EQ(classes.at("Button"), "TSkinButton");
    EXPECT_EQ(classes.at("CheckBox"), "");
    EXPECT_EQ(classes.at("CheckInGroup"), "");
    EXPECT_EQ(classes.at("GroupBox"), "") << "a group box goes with xcPanel";
    EXPECT_EQ(classes.at("Panel"), "");
    // The panel's switch decides only the panel's own skin, not its children's.
    EXPECT_EQ(classes.at("ButtonInPanel"), "TSkinButton") << "a control inside an unskinned panel is skinned all the same";
    EXPECT_EQ(classes.at("ListBox"), "TSkinButton");
}

// Frees the control after the one it is asked about, once.
struct TFreeNext : TObject {
    TForm* Form = nullptr;
    const wchar_t* Victim = L"";
    int Calls = 0;
    // Called once for each control the dispatch asks about. Only for the control named Button with
    // class name TBUTTON does it delete Victim; after that FindComponent returns null, so the
    // delete happens once. Setting skin to null lets the usual dispatch go on, which is why the
    // check box still gets TSkinCheckBox.
    void Handle(TComponent*, TSkinData*, TControl*, TControl* control, const String& className, TComponent*& skin) {
        ++Calls;
        if (className == L"TBUTTON" && control->Name() == L"Button")
            if (TComponent* victim = Form->FindComponent(Victim)) delete victim;
        skin = nullptr;
    }
};

TEST_F(SkinFormDispatch, AnOnSkinControlHandlerThatFreesTheNextControlLeavesTheRestSkinned) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TFreeNext handler;
    handler.Form = &form;
    handler.Victim = L"BitBtn";
    skin_->OnSkinControl = TOnSkinControl(&handler, &TFreeNext::Handle);
    TSkinForm* skinned = Skin(form);
    // More than five calls shows that the walk went on past the control that was freed during it.
    EXPECT_GT(handler.Calls, 5);
    EXPECT_EQ(form.FindComponent(L"BitBtn"), nullptr);
    const std::map<std::string, std::string> classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("CheckBox"), "TSkinCheckBox");
    EXPECT_EQ(classes.at("StatusBar"), "TSkinStatusBar");
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// Hands every button the same skin object.
struct TShareSkin : TObject {
    TSkinButton* Shared = nullptr;
    // Leaves skin untouched for other classes, so their usual dispatch goes on.
    void Handle(TComponent*, TSkinData*, TControl*, TControl*, const String& className, TComponent*& skin) {
        if (className == L"TBUTTON") skin = Shared;
    }
};

TEST_F(SkinFormDispatch, ASkinFromOnSkinControlIsAttachedOnceAndEndsTheDecision) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TShareSkin handler;
    // The shared skin is owned by Button; the handler offers it for every TBUTTON the dispatch
    // asks about.
    handler.Shared = new TSkinButton(form.FindComponent(L"Button"));
    skin_->OnSkinControl = TOnSkinControl(&handler, &TShareSkin::Handle);
    TSkinForm* skinned = Skin(form);
    const auto& skins = skinned->ControlSkins();
    // The same object is offered for several buttons but is expected in the list only once.
    EXPECT_EQ(std::count(skins.begin(), skins.end(), handler.Shared), 1);
    const std::map<std::string, std::string> classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("Button"), "TSkinButton");
    EXPECT_EQ(classes.at("Disabled"), "") << "the disable tag comes before the handler";
    EXPECT_EQ(classes.at("CheckBox"), "TSkinCheckBox");
}

TEST_F(SkinFormDispatch, AScrollBarSkinIsMadeAnewWhenItsControlsWindowIs) {
    TLocal<TForm> form(nullptr);
    form_ = &form;
    form.SetBounds(60, 60, 400, 300);
    // A rich edit with a vertical bar, because the test below needs its VertBar.
    auto* edit = Add<TRichEdit>(form, L"Notes", 10, 10, 240, 120);
    edit->SetScrollBars(ssVertical);
    form.Show();
    PumpMessages();
    TSkinForm* skinned = Skin(form);
    // Returns null both when the edit has no skin and when its skin is not a TSkinScrollbar.
    const auto skinOf = [&]() -> TSkinScrollbar* {
        TSkinScrollbar* found = nullptr;
        for (TSkinControl* skin : skinned->ControlSkins())
            if (skin->Control() == edit) found = dynamic_cast<TSkinScrollbar*>(skin);
        return found;
    };
    TSkinScrollbar* first = skinOf();
    ASSERT_NE(first, nullptr) << "a rich edit gets the scroll-bar skin";

    // Asked for by message, or by a property whose setter makes the window again.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"CM_RECREATEWND", [&] { edit->Perform(CM_RECREATEWND); }},
        {"a property", [&] { edit->SetScrollBars(ssBoth); }},
    };
    // Each way must give the edit a new window and the skin must follow it; SCOPED_TRACE names the
    // way that failed.
    for (const auto& [name, remake] : ways) {
        SCOPED_TRACE(name);
        const HWND before = edit->Handle();
        remake();
        const HWND after = edit->Handle();
        // Without a new handle the checks below would prove nothing, so the iteration stops here.
        ASSERT_NE(after, before);
        // The replacement comes through queued messages, so messages are pumped until the edit's
        // skin reports the new handle.
        ASSERT_TRUE(PumpUntil([&] {
            TSkinScrollbar* skin = skinOf();
            return skin != nullptr && skin->Handle() == after;
        })) << "the skinned window never replaced the skin of the old window";
        TSkinScrollbar* second = skinOf();
        int skinsOfEdit = 0;
        // Counts every skin of the edit, whatever its class, so a leftover skin of the old window
        // is caught.
        for (TSkinControl* skin : skinned->ControlSkins()) skinsOfEdit += skin->Control() == edit ? 1 : 0;
        EXPECT_EQ(skinsOfEdit, 1) << "the old skin left the list";
        ASSERT_NE(second->VertBar, nullptr);
        // The vertical bar must point at the new window, not the destroyed one.
        EXPECT_EQ(second->VertBar->TargetHandle, after);
        EXPECT_TRUE(second->Active());
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinFormDispatch, AHiddenPagesControlsAreSkinnedAsThePageIsFirstShownBeforeItPaints) {
    TLocal<TForm> form(nullptr);
    // The form is 480×340; First is made active before Show, so Second and everything under it
    // stays hidden at skinning.
    const auto [pages, first, second] = AddTwoPages(form, 480, 340);
    Add<TButton>(*first, L"Shown", 8, 8);
    Add<TEdit>(*second, L"Name", 8, 8);
    Add<TButton>(*second, L"Ok", 8, 40);
    auto* inner = Add<TPageControl>(*second, L"Inner", 8, 80, 300, 150);
    auto* innerFirst = Add<TTabSheet>(*inner, L"InnerFirst", 0, 0);
    auto* innerSecond = Add<TTabSheet>(*inner, L"InnerSecond", 0, 0);
    Add<TCheckBox>(*innerFirst, L"Check", 8, 8);
    Add<TEdit>(*innerSecond, L"Deep", 8, 8);
    pages->SetActivePage(first);
    inner->SetActivePage(innerFirst);
    form.Show();
    PumpMessages();
    TSkinForm* skinned = Skin(form);
    // Asks only whether a window exists, so the check does not itself make one.
    const auto windowOf = [&](const wchar_t* name) {
        return static_cast<TWinControl*>(form.FindComponent(name))->HandleAllocated();
    };

    std::map<std::string, std::string> classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("Shown"), "TSkinButton");
    EXPECT_EQ(classes.at("Second"), "TSkinTabSheet") << "a hidden page itself is skinned: it hears its showing";
    for (const char* waiting : {"Name", "Ok", "Inner", "InnerFirst", "Check", "Deep"})
        EXPECT_EQ(classes.at(waiting), "") << waiting << " waits for its page";
    // Name has no window yet, which is why its skin can only come at its page's first showing.
    EXPECT_FALSE(windowOf(L"Name")) << "no window is made for a control not shown";

    // Nothing is dispatched from the queue in between: the skins are there before any paint.
    const std::size_t before = skinned->ControlSkins().size();
    pages->SetActivePage(second);
    classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("Name"), "TSkinEdit");
    EXPECT_EQ(classes.at("Ok"), "TSkinButton");
    EXPECT_EQ(classes.at("Inner"), "TSkinTab");
    EXPECT_EQ(classes.at("Check"), "TSkinCheckBox");
    // InnerSecond is skinned with the page (see the order below), but its hidden controls wait for
    // their own showing.
    EXPECT_EQ(classes.at("Deep"), "") << "the inner hidden page waits for its own showing";
    // Within the page, the walk's order: the form's components as they were made.
    std::vector<std::string> order;
    // Only the skins added by this showing are read, in list order; a skin with no Control is
    // skipped.
    for (std::size_t i = before; i < skinned->ControlSkins().size(); ++i)
        if (TControl* control = skinned->ControlSkins()[i]->Control()) order.push_back(StringToUtf8(control->Name()));
    // InnerSecond is listed although it is hidden: a page is skinned with its parent's showing,
    // while its controls are not.
    const std::vector<std::string> made{"Name", "Ok", "Inner", "InnerFirst", "InnerSecond", "Check"};
    EXPECT_EQ(order, made);

    inner->SetActivePage(innerSecond);
    EXPECT_EQ(SkinClasses(*skinned, form).at("Deep"), "TSkinEdit");
    const std::size_t all = skinned->ControlSkins().size();
    // Showing First and then Second again must add no skin.
    pages->SetActivePage(first);
    pages->SetActivePage(second);
    EXPECT_EQ(skinned->ControlSkins().size(), all) << "a page shown again skins nothing twice";
    SaveScreenshot(*WindowImage(form.Handle()));
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// With xcTab off, Second gets no skin, so nothing would report its showing and its controls are
// skinned at the start.
TEST_F(SkinFormDispatch, AHiddenPageWithoutItsOwnSkinHasItsControlsSkinnedAtTheStart) {
    TLocal<TForm> form(nullptr);
    const auto [pages, first, second] = AddTwoPages(form, 420, 300);
    Add<TButton>(*second, L"Ok", 8, 8);
    pages->SetActivePage(first);
    form.Show();
    PumpMessages();
    TSkinControlTypes switches = skin_->SkinControls();
    switches.Exclude(xcTab);
    skin_->SetSkinControls(switches);
    TSkinForm* skinned = Skin(form);
    const std::map<std::string, std::string> classes = SkinClasses(*skinned, form);
    EXPECT_EQ(classes.at("Second"), "");
    EXPECT_EQ(classes.at("Ok"), "TSkinButton") << "no skin of the page would tell its showing";
}

}  // namespace
