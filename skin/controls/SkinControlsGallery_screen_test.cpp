// A form of skinned buttons, check boxes, radio buttons, containers, combo boxes, scroll bars,
// edits, date pickers and progress bars in each of their states, with our skin and with the probe
// skin, written as screenshots for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/controls/Buttons.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/DateTimePicker.h"
#include "framework/controls/Edit.h"
#include "framework/controls/RichEdit.h"
#include "framework/rtl/Format.h"
#include "skin/controls/SkinBitButton.h"
#include "skin/controls/SkinCheckBox.h"
#include "skin/controls/SkinComBox.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinDateTime.h"
#include "skin/controls/SkinEdit.h"
#include "skin/controls/SkinGroupBox.h"
#include "skin/controls/SkinMenuButton.h"
#include "skin/controls/SkinProgress.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

// Fixture that builds the gallery once per skin: `BuildForm` makes a fresh host and registers
// every skin in `list_`. `exceptions_` records anything thrown while the forms are built and
// shown.
class SkinControlsGallery : public ::testing::Test {
protected:
    // Opens a controls scope only when none is current, so an enclosing scope is reused. The
    // pointer is parked in the screen's bottom-right corner so that no control starts out hot and
    // the screenshots show resting states.
    SkinControlsGallery() {
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    }

    // Only the captioned kinds go through here. Edits, pickers, progress bars, combos and the
    // status bar call `host_->Add` directly, because they have no caption to set.
    template <class T>
    T* Add(int left, int top, int width, int height, const String& caption, TWinControl* parent = nullptr) {
        T* control = host_->Add<T>(left, top, width, height, parent);
        control->SetCaption(caption);
        return control;
    }
    // Windowed controls get their handle before the skin is made, so `InitControl` finds a window
    // to work on. The skin is created with the control as its owner and is not kept here.
    // `skinData_` must already be set.
    template <class TSkin>
    void Skin(TControl* control) {
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->HandleNeeded();
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData_, false, nullptr);
    }
    // Speed buttons take `InitSpeedButton`, which has no use-skin-colour flag, in place of
    // `InitControl`.
    void SkinSpeedButton(TSpeedButton* button) {
        auto* skin = new TSkinSpeedButton(button);
        skin->InitSpeedButton(&list_, skinData_, nullptr);
    }

    // Every kind in its states, skinned with skinData.
    void BuildForm(TSkinData& skinData) {
        // Set before any `Skin` or `SkinSpeedButton` call, since both helpers read it.
        skinData_ = &skinData;
        host_ = std::make_unique<TestHost>(640, 400);
        // The root takes the skin's button face, so the controls sit on the skin's own background
        // rather than the system's.
        host_->Root().SetColor(skinData.Description().Colours.ButtonFace);

        // A 32x16 strip that `SetNumGlyphs(2)` splits into two 16-pixel cells. The green square
        // lies in the first cell and the grey one in the second, each 10x10 on a fuchsia ground.
        TBitmap glyph(32, 16);
        glyph.Canvas().Brush().SetColor(clFuchsia);
        glyph.Canvas().FillRect(Rect(0, 0, 32, 16));
        glyph.Canvas().Brush().SetColor(clGreen);
        glyph.Canvas().FillRect(Rect(3, 3, 13, 13));
        glyph.Canvas().Brush().SetColor(clGray);
        glyph.Canvas().FillRect(Rect(19, 3, 29, 13));

        auto* normal = Add<TButton>(10, 10, 90, 25, L"Normal");
        auto* focused = Add<TButton>(110, 10, 90, 25, L"Com foco");
        auto* disabled = Add<TButton>(210, 10, 90, 25, L"Desabilitado");
        disabled->SetEnabled(false);
        auto* twoLines = Add<TButton>(310, 10, 90, 40, L"Gerar||Currículo");
        auto* menu = Add<TButton>(410, 10, 100, 25, L"Opções");
        // All four plain buttons share `TSkinButton`, while `menu` gets `TSkinMenuButton`.
        for (TButton* b : {normal, focused, disabled, twoLines}) Skin<TSkinButton>(b);
        Skin<TSkinMenuButton>(menu);

        auto* bit = Add<TBitBtn>(10, 60, 90, 30, L"Salvar");
        auto* bitRight = Add<TBitBtn>(110, 60, 90, 30, L"Abrir");
        bitRight->SetLayout(blGlyphRight);
        auto* bitTop = Add<TBitBtn>(210, 60, 90, 44, L"Foto");
        bitTop->SetLayout(blGlyphTop);
        auto* bitDisabled = Add<TBitBtn>(310, 60, 90, 30, L"Imprimir");
        bitDisabled->SetEnabled(false);
        for (TBitBtn* b : {bit, bitRight, bitTop, bitDisabled}) {
            b->SetGlyph(glyph);
            b->SetNumGlyphs(2);
            Skin<TSkinBitButton>(b);
        }
        auto* flat = Add<TTestDownSpeedButton>(410, 60, 60, 24, L"Plano");
        flat->SetFlat(true);
        auto* raised = Add<TTestDownSpeedButton>(480, 60, 60, 24, L"Botão");
        auto* down = Add<TTestDownSpeedButton>(550, 60, 60, 24, L"Preso");
        down->SetDown(true);
        for (TSpeedButton* b : {static_cast<TSpeedButton*>(flat), static_cast<TSpeedButton*>(raised),
                                static_cast<TSpeedButton*>(down)})
            SkinSpeedButton(b);

        // Each check state is shown enabled and then disabled, one row per entry. Rows are 22
        // pixels apart from top 120, so the six rows end with `top` at 120 + 6*22 = 252, where the
        // left-text box goes.
        struct TBoxState {
            const wchar_t* Caption;
            TCheckBoxState State;
            bool Enabled;
        };
        const TBoxState boxes[] = {{L"Desmarcada", cbUnchecked, true},  {L"Marcada", cbChecked, true},
                                   {L"Indefinida", cbGrayed, true},     {L"Desabilitada", cbUnchecked, false},
                                   {L"Marcada, desab.", cbChecked, false}, {L"Indefinida, desab.", cbGrayed, false}};
        int top = 120;
        for (const TBoxState& b : boxes) {
            auto* box = Add<TCheckBox>(10, top, 150, 17, b.Caption);
            box->SetAllowGrayed(true);
            box->SetState(b.State);
            box->SetEnabled(b.Enabled);
            Skin<TSkinCheckBox>(box);
            top += 22;
        }
        auto* leftText = Add<TCheckBox>(10, top, 150, 17, L"Texto à esquerda");
        leftText->SetAlignment(taLeftJustify);
        leftText->SetChecked(true);
        Skin<TSkinCheckBox>(leftText);

        // Each radio gets its own borderless panel because radios sharing one parent uncheck one
        // another, and two of the four must stay checked. Panel tops run 22, 46, 70 and 94, so the
        // last one ends at 114 inside the 125-high group.
        auto* group = Add<TGroupBox>(180, 115, 200, 125, L"Escolaridade");
        const std::pair<bool, bool> radios[] = {{false, true}, {true, true}, {false, false}, {true, false}};
        top = 22;
        for (const auto& [checked, enabled] : radios) {
            auto* panel = host_->Add<TPanel>(8, top, 180, 20, group);  // a group of its own each
            panel->SetBevelOuter(bvNone);
            panel->SetColor(skinData.Description().Colours.ButtonFace);
            auto* radio = Add<TRadioButton>(0, 1, 175, 17, checked ? L"Escolhida" : L"Não escolhida", panel);
            radio->SetChecked(checked);
            radio->SetEnabled(enabled);
            Skin<TSkinRadioButton>(radio);
            top += 24;
        }
        // The group is skinned after its panels and radios exist.
        Skin<TSkinGroupBox>(group);

        // Thirty unwrapped lines, each longer than 220 pixels of text, give both scroll bars
        // something to scroll.
        auto* notes = host_->Add<TRichEdit>(400, 115, 220, 120);
        notes->SetScrollBars(ssBoth);
        notes->SetWordWrap(false);
        String text;
        for (int i = 1; i <= 30; ++i) text += L"Curso de aperfeiçoamento profissional número " + IntToStr(i) + L"\r\n";
        notes->SetText(text);
        Skin<TSkinScrollbar>(notes);
        auto* edit = host_->Add<TEdit>(10, 290, 120, 23);
        edit->SetText(L"Maria da Silva");
        Skin<TSkinEdit>(edit);
        auto* picker = host_->Add<TDateTimePicker>(140, 290, 120, 23);
        Skin<TSkinDateTime>(picker);
        // The up-down picker is skinned as an edit rather than with `TSkinDateTime`, so no arrow
        // button is laid over it.
        auto* upDownPicker = host_->Add<TDateTimePicker>(270, 290, 120, 23);
        upDownPicker->SetDateMode(dmUpDown);
        Skin<TSkinEdit>(upDownPicker);
        int left = 10;
        // Three bars side by side at left 10, 210 and 410, each 190 wide, showing positions 0, 40
        // and 100.
        for (const int position : {0, 40, 100}) {
            auto* progress = host_->Add<TProgressBar>(left, 350, 190, 18);
            progress->SetPosition(position);
            Skin<TSkinProgress>(progress);
            left += 200;
        }

        // A drop-down list, an editable drop-down and a disabled list, at tops 250, 282 and 314.
        const std::pair<TComboBoxStyle, bool> combos[] = {{csDropDownList, true}, {csDropDown, true}, {csDropDownList, false}};
        top = 250;
        for (const auto& [style, enabled] : combos) {
            auto* combo = host_->Add<TComboBox>(400, top, 150, 24);
            combo->SetStyle(style);
            combo->Items()->Add(L"Ensino médio");
            combo->Items()->Add(L"Superior");
            combo->SetItemIndex(0);
            combo->SetEnabled(enabled);
            Skin<TSkinComBox>(combo);
            top += 32;
        }

        // The second panel gets a width but no text, so the status bar shows an empty panel too.
        auto* bar = host_->Add<TStatusBar>(0, 0, 640, 19);
        TStatusPanel* first = bar->Panels()->Add();
        first->SetWidth(280);
        first->SetText(L"Pronto");
        bar->Panels()->Add()->SetWidth(120);
        Skin<TSkinStatusBar>(bar);

        // Focus is given after all skinning, then messages are pumped so that focus and painting
        // settle before the screenshot.
        focused->SetFocus();
        PumpMessages();
    }

    // Stays empty when an outer scope already exists.
    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    // Not owning: it points at skin data owned by the test, which outlives every build.
    TSkinData* skinData_ = nullptr;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

// Passes only if each screenshot was saved and nothing threw. Judging the images is left to a
// person.
TEST_F(SkinControlsGallery, EveryStateWithOurSkinAndTheProbeSkin) {
    const std::unique_ptr<TSkinData> ours = LoadOurSkinData();
    const std::unique_ptr<TSkinData> probe = LoadProbeSkinData();
    ASSERT_TRUE(ours && probe);
    // Each pass builds a whole new form on the given skin. At the end of a pass `host_.reset()`
    // destroys that form while both skin data objects are still alive.
    for (const auto& [name, skin] : {std::pair{L"ours", ours.get()}, std::pair{L"probe", probe.get()}}) {
        BuildForm(*skin);
        // Repainted just before capture so the image shows the settled state.
        host_->Root().Repaint();
        auto shot = WindowImage(host_->Window());
        const String path = SaveScreenshot(*shot, name);
        EXPECT_FALSE(path.empty());
        host_.reset();
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
