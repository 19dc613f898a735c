// The text label's settings as a person fills them: numbers are applied with the text; an empty
// Width shows the conversion error and changes nothing, the text included.
#include "report/builder/QRPropertyEditors.h"

#include <gtest/gtest.h>

#include "framework/controls/MaskEdit.h"
#include "report/builder/QRBuilderScreenSupport_test.h"
#include "report/text/QRTextPrintables.h"

namespace {
TQRLabelEditorForm* SettingsForm() {
    for (int i = 0; i < Application().ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TQRLabelEditorForm*>(Application().Components(i))) return form;
    return nullptr;
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM param) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

// The system's message box of this thread, or null.
HWND MessageBoxWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}
}  // namespace

TEST(QRPropertyEditorsScreen, NumbersAreAppliedAnEmptyWidthChangesNothing) {
    struct TRow {
        const char* Name;
        const wchar_t* Width;
        bool Applied;
    };
    for (const TRow& row : {TRow{"numbers", L"50", true}, TRow{"empty width", L"", false}}) {
        SCOPED_TRACE(row.Name);
        TLocal<TQRLabel> label{nullptr};
        label.AssignCaption(L"Old");
        const Extended width = label.Size()->Width();
        TQRLabelEditor editor(&label);
        TQRLabelEditorForm* f = nullptr;
        bool errorShown = false;
        std::vector<TUiScript::TStep> steps{
            {"the settings form",
             [&] { return (f = SettingsForm()) != nullptr && Usable(f->OKBtn) && f->Value->Text() == L"Old"; },
             [&] {
                 SaveWindow(*f, L"TextSettings");
                 f->Value->SetText(L"New");
                 f->WidthEdit->SetText(row.Width);
                 ClickButton(f->OKBtn);
             }},
        };
        if (!row.Applied)
            steps.push_back({"the conversion error", [&] { return MessageBoxWindow() != nullptr; },
                             [&] {
                                 errorShown = true;
                                 PostMessageW(MessageBoxWindow(), WM_COMMAND, IDOK, 0);
                             }});
        TUiScript script(std::move(steps));
        EXPECT_EQ(editor.ShowEditor(), row.Applied);
        EXPECT_EQ(script.Unfinished(), "");
        EXPECT_EQ(errorShown, !row.Applied);
        EXPECT_EQ(label.Caption(), row.Applied ? L"New" : L"Old");
        if (row.Applied)
            EXPECT_EQ(label.Size()->Width(), 50);
        else
            EXPECT_EQ(label.Size()->Width(), width);
    }
}
