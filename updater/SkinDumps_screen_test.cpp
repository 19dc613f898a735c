// Which control of each window of update.exe gets which control skin, with the skin the program
// carries: the live window against its dump committed in updater/skindumps/.
#include <gtest/gtest.h>

#include <functional>

#include "framework/forms/Forms.h"
#include "framework/rtl/StringUtils.h"
#include "skin/testing/SkinDumps.h"
#include "testing/ControlTestSupport.h"
#include "updater/MainWindow.h"
#include "webupdate/WebUpdateInfo.h"

namespace {

TEST(SkinDumps, EachWindowsControlsGetTheSkinsOfItsDump) {
    // The updater's window carries the skin component; the information dialog is skinned by it.
    TLocal<Tform_MainWindow> main(nullptr);
    TLocal<Tfrm_ShowInfoUpdate> info(nullptr);
    struct TRow {
        const wchar_t* Dump;
        TCustomForm* Window;
    };
    const TRow rows[] = {{L"Tform_MainWindow", &main}, {L"Tfrm_ShowInfoUpdate", &info}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(StringToUtf8(row.Dump));
        std::string failure;
        const std::vector<std::string> lines = DumpOfShownForm(*row.Window, failure);
        EXPECT_EQ(failure, "");
        const std::string difference = CompareWithDumpFile(lines, FOLHAVIDA_SKIN_DUMPS, row.Dump);
        EXPECT_TRUE(difference.empty()) << difference;
        row.Window->Hide();
    }
}

}  // namespace
