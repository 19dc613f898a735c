// A dialog made from a template, without a framework form, skinned with our skin the way the
// skin manager skins a system dialog: which child gets which skin, by control id and window
// class, against the dump committed in skin/skindumps/.
#include <gtest/gtest.h>

#include <memory>

#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/SkinDumps.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kDumpDialog = 4100;  // SkinDumpDialog.rc

INT_PTR CALLBACK DumpDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

TEST(SkinDumpDialog, EachChildGetsTheSkinOfItsClassAndStyle) {
    const std::unique_ptr<TSkinData> skin = LoadOurSkinData();
    UniqueWindow dialog(CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDumpDialog), nullptr,
                                           &DumpDialogProc, 0));
    ASSERT_NE(dialog.get(), nullptr) << "the template made no dialog: error " << GetLastError();
    SendDlgItemMessageW(dialog.get(), 121, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Um"));
    ShowWindow(dialog.get(), SW_SHOW);
    CreateSkinManager();  // the frame is composed in its scratch bitmap
    auto skinned = std::make_unique<TSkinForm>(nullptr);
    skinned->SetWindowHandle(dialog.get());
    skinned->SetWindowClassName(L"#32770");
    skinned->AttachWindow(skin.get());
    PostMessageW(dialog.get(), CM_SKINSTART, 0, 1000);
    ASSERT_TRUE(PumpUntil([&] { return skinned->SkinState() == ssRunning; })) << "the start never ran";
    PaintAllOnce(dialog.get());
    const std::string difference = CompareWithDumpFile(SkinDump(*skinned), FOLHAVIDA_SKIN_DUMPS, L"SkinDumpDialog");
    EXPECT_TRUE(difference.empty()) << difference;
    SaveScreenshot(*WindowImage(dialog.get()));
    skinned->Unskin();
}

}  // namespace
