/*
 * Screen tests for TSkinComBox on real combo boxes. Each test loads a probe skin whose ComboButton
 * Style is 0 (the layered look), 1 (the flat look) or 2 (one image, given by adding a sunken
 * edge). It then reads the window's pixels and decodes which frame of which element was drawn
 * there. The tests cover the button frame for each state, side and look, and the hooking and
 * unhooking of the edit. They also cover hot tracking, a simple combo's invisible button, the
 * Dropped flag and the lists' scroll-bar skins. The skins are owned by their combo boxes and are
 * freed with them.
 */
#include "skin/controls/SkinComBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/controls/ComboBox.h"
#include "framework/controls/ControlsScope.h"
#include "skin/controls/SkinComboxScrollBar.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinHandleScrollbars.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

// Looks up an element's number by its layout entry name, giving 0 when the entry is absent.
int ElementOf(const std::string& entry) {
    for (const TSkinLayoutRow& row : SkinLayout())
        if (row.Entry == entry) return row.Element;
    return 0;
}

// These lookups run once, at static initialization.
const int kButtonElement = ElementOf("comboboxbtn");
const int kGlyphElement = ElementOf("extraimages");
const int kArrowElement = ElementOf("scrollbararrow");
const int kVertThumbElement = ElementOf("scrollbarvthumb");

std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// The frame of the element's strip the window shows at (x, y); 0 for any other pixel.
int FrameAt(HWND window, int element, int x, int y) {
    auto image = ScreenImage(window);
    const auto pixel = ProbeAt(*image, x, y);
    return pixel && pixel->Element == element ? pixel->Frame : 0;
}

// Probe options whose only change is ComboButton's Style.
TProbeSkinOptions WithComboStyle(const char* style) {
    TProbeSkinOptions options;
    options.Settings = {{"ComboButton", "Style", style}};
    return options;
}

class SkinComBoxScreen : public ::testing::Test {
protected:
    SkinComBoxScreen() {
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        host_ = std::make_unique<TestHost>(480, 360);
        // Style 0 is neither 1 nor 2, so PaintControl draws the edge, the button and the glyph in
        // layers.
        layered_ = LoadProbeSkinData(WithComboStyle("0"));
    }
    ~SkinComBoxScreen() override {
        host_.reset();
        layered_.reset();
    }

    TComboBox* AddCombo(int left, int top, TComboBoxStyle style, int items = 3) {
        auto* combo = host_->Add<TComboBox>(left, top, 140, 24);
        combo->SetStyle(style);
        for (int i = 0; i < items; ++i) combo->Items()->Add(L"Item " + std::to_wstring(i + 1));
        // The window must exist before the skin is attached, because InitControl attaches nothing
        // to a combo without a handle.
        combo->HandleNeeded();
        return combo;
    }

    TSkinComBox* SkinOf(TComboBox* combo, TSkinData* skinData) {
        // Owned by the combo box: deleting the combo frees the skin with it.
        auto* skin = new TSkinComBox(combo);
        skin->InitControl(&list_, skinData, false, nullptr);
        return skin;
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> layered_;  // edge, button and glyph drawn one over the other
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinComBoxScreen, EachStateShowsItsButtonFrameOnEitherSideAndInTheFlatLook) {
    const std::unique_ptr<TSkinData> flat = LoadProbeSkinData();  // our description: Style 1
    ASSERT_EQ(flat->Description().ComboButton->Style, 1);
    struct TCase {
        const char* Name;
        bool Down, Hot, Focus, Disabled;
        int Layered, Flat;
    };
    // The two looks differ only for pressed and disabled, which gives 3 in the layered look and 2
    // in the flat one, because the two paint paths apply the press and the disabled state in
    // opposite orders.
    const TCase cases[] = {
        {"normal", false, false, false, false, 1, 1},  {"pressed", true, false, false, false, 2, 2},
        {"hot", false, true, false, false, 4, 4},      {"focused", false, false, true, false, 4, 4},
        {"disabled", false, false, false, true, 3, 3}, {"pressed, disabled", true, false, false, true, 3, 2},
    };
    const int w = GetSystemMetrics(SM_CXHSCROLL);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TComboBox* right = AddCombo(10, 10, csDropDownList);
        TComboBox* left = AddCombo(170, 10, csDropDownList);
        TComboBox* flatRight = AddCombo(10, 50, csDropDownList);
        TComboBox* flatLeft = AddCombo(170, 50, csDropDownList);
        // Set after the handle exists; PaintControl rereads ExStyle on each paint, so the button
        // moves to the left.
        for (TComboBox* combo : {left, flatLeft})
            SetWindowLongPtrW(combo->Handle(), GWL_EXSTYLE,
                              GetWindowLongPtrW(combo->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
        TSkinComBox* skins[] = {SkinOf(right, layered_.get()), SkinOf(left, layered_.get()),
                                SkinOf(flatRight, flat.get()), SkinOf(flatLeft, flat.get())};
        TComboBox* combos[] = {right, left, flatRight, flatLeft};
        for (int i = 0; i < 4; ++i) {
            // The flags are set directly, without any mouse messages.
            skins[i]->SetMouseFlags(static_cast<Byte>((c.Down ? kSkinMouseDown : 0) | (c.Hot ? kSkinMouseHot : 0)));
            combos[i]->SetEnabled(!c.Disabled);
        }
        for (TSkinComBox* skin : skins) skin->Redraw();
        PumpMessages();

        const int width = right->Width(), middle = right->Height() / 2;
        // Each combo box in turn, with the focus when the case asks for it.
        const auto check = [&](int i, const std::function<void()>& expect) {
            // The focus is given to this combo alone, just before its checks, and the combo is
            // redrawn because the focus changed after the last paint.
            if (c.Focus) {
                SetFocus(combos[i]->Handle());
                PumpMessages();
                skins[i]->Redraw();
            }
            expect();
        };
        check(0, [&] {
            // width - 1 lies in the button box. The glyph box ends 2 pixels short of the right
            // edge, so its middle is at width - 2 - w / 2.
            EXPECT_EQ(FrameAt(right->Handle(), kButtonElement, width - 1, middle), c.Layered) << "button, right";
            EXPECT_EQ(FrameAt(right->Handle(), kGlyphElement, width - 2 - w / 2, middle), c.Layered) << "glyph";
            EXPECT_EQ(FrameAt(right->Handle(), kButtonElement, 0, middle), 0) << "no button on the left";
        });
        check(1, [&] {
            EXPECT_EQ(FrameAt(left->Handle(), kButtonElement, 0, middle), c.Layered) << "button, left";
            // On the left side the glyph box spans 2 to w + 2, so its middle is at 2 + w / 2.
            EXPECT_EQ(FrameAt(left->Handle(), kGlyphElement, 2 + w / 2, middle), c.Layered) << "glyph, left";
            EXPECT_EQ(FrameAt(left->Handle(), kButtonElement, width - 1, middle), 0) << "nothing on the right";
        });
        // (width - 6, 6) lies inside the flat look's inner column, which is the rectangle shrunk
        // by 2.
        check(2, [&] { EXPECT_EQ(FrameAt(flatRight->Handle(), kButtonElement, width - 6, 6), c.Flat) << "flat, right"; });
        check(3, [&] { EXPECT_EQ(FrameAt(flatLeft->Handle(), kButtonElement, 6, 6), c.Flat) << "flat, left"; });
        if (c.Name == std::string("normal")) SaveScreenshot(*WindowImage(host_->Window()));
        // The combos are freed with their skins after each case, so the next case starts afresh at
        // the same places.
        for (TComboBox* combo : combos) delete combo;
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// With a sunken edge in the skin, the edge, button and glyph of each state are one image (the
// sunken edge holds it turned, for a button on the left).
TEST_F(SkinComBoxScreen, ASkinWithASunkenEdgeDrawsTheWholeBoxFromOneImagePerState) {
    TProbeSkinOptions options;
    // Giving the skin a sunken edge turns ComboButton's Style to 2, as the next line checks.
    options.Settings = {{"SunkEdge", "Image", "tabsheet.bmp"}};
    const std::unique_ptr<TSkinData> whole = LoadProbeSkinData(options);
    ASSERT_EQ(whole->Description().ComboButton->Style, 2);
    // The button's part of the image is w + 2 wide, with the glyph in its middle.
    const int button = GetSystemMetrics(SM_CXHSCROLL) + 2;  // the button's part of the image
    // Each flags value paired with the frame it should show: no flags give 1, the down flag gives
    // 2.
    const std::pair<Byte, int> cases[] = {{0, 1}, {kSkinMouseDown, 2}};
    for (const auto& [flags, frame] : cases) {
        SCOPED_TRACE(frame);
        TComboBox* right = AddCombo(10, 10, csDropDownList);
        TComboBox* left = AddCombo(170, 10, csDropDownList);
        SetWindowLongPtrW(left->Handle(), GWL_EXSTYLE, GetWindowLongPtrW(left->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
        for (TComboBox* combo : {right, left}) {
            TSkinComBox* skin = SkinOf(combo, whole.get());
            skin->SetMouseFlags(flags);
            skin->Redraw();
        }
        PumpMessages();
        const int width = right->Width(), middle = right->Height() / 2;
        EXPECT_EQ(FrameAt(right->Handle(), kButtonElement, width - 1, middle), frame);
        EXPECT_EQ(FrameAt(right->Handle(), kGlyphElement, width - 1 - button / 2, middle), frame);
        EXPECT_EQ(FrameAt(left->Handle(), kButtonElement, 0, middle), frame) << "left";
        EXPECT_EQ(FrameAt(left->Handle(), kGlyphElement, button / 2, middle), frame) << "left";
        // A third of the way across lies the text area, where the image's magenta hole leaves no
        // probe colour.
        const auto text = ProbeAt(*ScreenImage(right->Handle()), width / 3, middle);
        EXPECT_FALSE(text.has_value()) << "the text shows through the hole";
        delete right;
        delete left;
    }
}

TEST_F(SkinComBoxScreen, ADropDownHooksItsEditUntilRestoreAndADropDownListHooksNothing) {
    TComboBox* dropDown = AddCombo(10, 10, csDropDown);
    TComboBox* dropList = AddCombo(10, 50, csDropDownList);
    const HWND edit = GetWindow(dropDown->Handle(), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(dropList->Handle(), &info));
    // Another layer's subscription on the drop-down list's list: restore must leave it alone.
    int foreignMessages = 0;
    // Subscribed before either skin exists, so that it must survive both skins' restore.
    TWindowSubclass foreign(info.hwndList, nullptr, [&](TChainedMessage& m) {
        ++foreignMessages;
        m.PassOn();
    });
    // The number of subscriptions before the skins are attached.
    const int records = TWindowSubclass::RecordCount();

    TSkinComBox* withEdit = SkinOf(dropDown, layered_.get());
    EXPECT_TRUE(withEdit->EditHooked());
    EXPECT_EQ(withEdit->EditHandle, edit);
    EXPECT_TRUE(TWindowSubclass::HasRecord(edit));
    TSkinComBox* withoutEdit = SkinOf(dropList, layered_.get());
    EXPECT_FALSE(withoutEdit->EditHooked());
    EXPECT_EQ(withoutEdit->EditHandle, nullptr);
    EXPECT_EQ(TWindowSubclass::RecordCount(), records + 2)
        << "the drop-down's edit and its list's bar skin; the drop-down list's list had one already";

    // Restoring removes only the skins' own subscriptions; the foreign one stays attached and
    // still receives messages.
    withEdit->RestoreControl();
    withoutEdit->RestoreControl();
    EXPECT_FALSE(withEdit->EditHooked());
    EXPECT_FALSE(TWindowSubclass::HasRecord(edit)) << "the edit's own procedure is back";
    EXPECT_TRUE(foreign.Attached());
    SendMessageW(info.hwndList, WM_NULL, 0, 0);
    EXPECT_GT(foreignMessages, 0);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinComBoxScreen, APressInTheEditShowsTheButtonPressedUntilRelease) {
    TComboBox* combo = AddCombo(10, 10, csDropDown);
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    PumpMessages();
    const HWND window = combo->Handle();
    const int x = combo->Width() - 1, y = combo->Height() / 2;
    // The normal frame before any press.
    EXPECT_EQ(FrameAt(window, kButtonElement, x, y), 1);
    // Sent straight to the edit: EditWndProc sets the down flag and redraws before SendMessageW
    // returns.
    SendMessageW(skin->EditHandle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_NE(skin->MouseFlags() & kSkinMouseDown, 0);
    EXPECT_EQ(FrameAt(window, kButtonElement, x, y), 2) << "pressed";
    SendMessageW(skin->EditHandle, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(skin->MouseFlags() & kSkinMouseDown, 0);
    // The press gave the edit the focus: the button shows the focused (hot) frame.
    EXPECT_TRUE(PumpUntil([&] { return FrameAt(window, kButtonElement, x, y) == 4; }))
        << FrameAt(window, kButtonElement, x, y);
    SaveScreenshot(*WindowImage(host_->Window()));
}

TEST_F(SkinComBoxScreen, TheButtonIsHotWhileThePointerIsOverItAndNotAfterTheMouseLeaves) {
    TComboBox* combo = AddCombo(10, 10, csDropDownList);
    TComboBox* disabled = AddCombo(10, 50, csDropDownList);
    disabled->SetEnabled(false);
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    TSkinComBox* disabledSkin = SkinOf(disabled, layered_.get());
    PumpMessages();
    const HWND window = combo->Handle();
    const int x = combo->Width() - 1, y = combo->Height() / 2;
    // Written by the first paint, and used below as the hot area.
    const TRect button = skin->ButtonRect;
    ASSERT_FALSE(button.IsEmpty());
    const LPARAM overButton = MAKELPARAM((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    const auto hot = [](TSkinComBox* s) { return (s->MouseFlags() & kSkinMouseHot) != 0; };

    SendMessageW(window, WM_MOUSEMOVE, 0, overButton);
    EXPECT_TRUE(hot(skin));
    EXPECT_EQ(FrameAt(window, kButtonElement, x, y), 4);
    // Twenty pixels left of the button, over the text.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(button.Left - 20, y));
    EXPECT_FALSE(hot(skin)) << "off the button, over the text";
    EXPECT_EQ(FrameAt(window, kButtonElement, x, y), 1);
    SendMessageW(window, WM_MOUSEMOVE, 0, overButton);
    EXPECT_TRUE(hot(skin));
    // CM_MOUSELEAVE is delivered through Perform rather than as a window message.
    combo->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(combo));
    EXPECT_FALSE(hot(skin));
    EXPECT_EQ(FrameAt(window, kButtonElement, x, y), 1);

    // GetComboBoxInfoSafe fills cbSize and the combo's own handle into Info.
    EXPECT_EQ(skin->Info.cbSize, sizeof(COMBOBOXINFO));
    EXPECT_EQ(skin->Info.hwndCombo, window);

    // AfterProc reads WS_DISABLED before marking the button hot, so the disabled combo keeps frame
    // 3.
    SendMessageW(disabled->Handle(), WM_MOUSEMOVE, 0, overButton);
    EXPECT_FALSE(hot(disabledSkin)) << "a disabled combo box is never hot";
    EXPECT_EQ(FrameAt(disabled->Handle(), kButtonElement, x, y), 3);
}

TEST_F(SkinComBoxScreen, ASimpleComboBoxWhoseButtonIsInvisibleGetsNoSkinDrawing) {
    auto* combo = host_->Add<TComboBox>(10, 10, 140, 120);
    combo->SetStyle(csSimple);
    combo->Items()->Add(L"Solteiro");
    combo->HandleNeeded();
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    skin->SetMouseFlags(kSkinMouseHot);
    skin->Redraw();
    PumpMessages();
    // A simple combo's button is reported invisible, so PaintControl returns before drawing
    // anything.
    EXPECT_NE(skin->Info.stateButton & STATE_SYSTEM_INVISIBLE, 0u);
    auto image = ScreenImage(combo->Handle());
    int probes = 0;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) probes += ProbeAt(*image, x, y) ? 1 : 0;
    EXPECT_EQ(probes, 0);
}

TEST_F(SkinComBoxScreen, DroppedHoldsFromDropDownToCloseUp) {
    TComboBox* combo = AddCombo(10, 10, csDropDownList);
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    // Dropped changes only when the CN_COMMAND notification arrives, hence the pumping.
    combo->SetDroppedDown(true);
    EXPECT_TRUE(PumpUntil([&] { return skin->Dropped; }));
    combo->SetDroppedDown(false);
    EXPECT_TRUE(PumpUntil([&] { return !skin->Dropped; }));
}

TEST_F(SkinComBoxScreen, ADropListOfManyItemsGetsItsBarSkinnedUntilRestore) {
    // 26 items are enough to make the drop-down list scroll.
    TComboBox* combo = AddCombo(10, 10, csDropDownList, 26);
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    COMBOBOXINFO info{};
    ASSERT_TRUE(GetComboBoxInfoSafe(combo->Handle(), info));
    ASSERT_NE(skin->DropScrollbars, nullptr);
    EXPECT_EQ(skin->DropScrollbars->Handle(), info.hwndList);
    EXPECT_EQ(skin->DropScrollbars->Owner(), combo) << "owned by the combo box, as the combo's skin is";
    // A drop-down list gets no simple-list bar skin.
    EXPECT_EQ(skin->ListScrollbars, nullptr);

    combo->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; })) << "the list never dropped";
    PumpMessages();
    SCROLLBARINFO bar{};
    ASSERT_TRUE(GetScrollBarInfoSafe(info.hwndList, OBJID_VSCROLL, bar));
    ASSERT_EQ(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "26 items overflow the list";
    RECT window{};
    GetWindowRect(info.hwndList, &window);
    auto image = WindowImage(info.hwndList);
    // The bar's screen coordinates are turned into coordinates within the list window's image.
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - window.left;
    const int top = bar.rcScrollBar.top - window.top;
    const auto element = [&](int y) {
        const auto pixel = ProbeAt(*image, x, y);
        return pixel ? pixel->Element : 0;
    };
    // Four pixels inside each end of the bar, where the arrows are.
    EXPECT_EQ(element(top + 4), kArrowElement) << "the up arrow";
    const int bottom = bar.rcScrollBar.bottom - window.top;
    EXPECT_EQ(element(bottom - 4), kArrowElement) << "the down arrow";
    int skinned = 0, thumb = 0;
    for (int y = top; y < bottom; ++y) {
        skinned += element(y) != 0 ? 1 : 0;
        thumb += element(y) == kVertThumbElement ? 1 : 0;
    }
    EXPECT_EQ(skinned, bottom - top) << "every row of the bar comes from the skin";
    EXPECT_GT(thumb, 0) << "the thumb's edges";
    SaveScreenshot(*image);
    combo->SetDroppedDown(false);

    // Restoring releases the bar skin and clears the field.
    skin->RestoreControl();
    EXPECT_EQ(skin->DropScrollbars, nullptr);
    EXPECT_FALSE(TWindowSubclass::HasRecord(info.hwndList)) << "the list's own procedure is back";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinComBoxScreen, ASimpleComboBoxsListGetsScrollBarPanels) {
    auto* combo = host_->Add<TComboBox>(10, 10, 140, 120);
    combo->SetStyle(csSimple);
    for (int i = 0; i < 26; ++i) combo->Items()->Add(L"Idioma " + std::to_wstring(i + 1));
    combo->HandleNeeded();
    TSkinComBox* skin = SkinOf(combo, layered_.get());
    ASSERT_NE(skin->ListScrollbars, nullptr);
    EXPECT_EQ(skin->DropScrollbars, nullptr);
    // The bar skin is attached to the very list whose handle the skin recorded.
    EXPECT_EQ(skin->ListScrollbars->Handle(), skin->ListHandle);
    EXPECT_NE(skin->ListScrollbars->VertBar, nullptr);
    // The combo box freed with its skins: nothing of them is left to reach.
    delete combo;
    PumpMessages();
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
