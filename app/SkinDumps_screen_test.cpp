// Which control of each window of Folhavida.exe gets which control skin, with the skin the
// program carries: the live window against its dump committed in app/skindumps/.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/Curriculo.h"
#include "app/CurriculoFill.h"
#include "app/CurriculoTemplate.h"
#include "app/MainForm.h"
#include "app/PhotoForm.h"
#include "app/ResumeData.h"
#include "app/SaveForm.h"
#include "app/StyleForm.h"
#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"
#include "framework/graphics/Picture.h"
#include "framework/rtl/StringUtils.h"
#include "report/bands/QRReport.h"
#include "report/printer/QRPrinter.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/testing/SkinDumps.h"
#include "testing/ControlTestSupport.h"

namespace {

std::vector<std::string> DumpOf(TCustomForm& form) {
    std::string failure;
    std::vector<std::string> lines = DumpOfShownForm(form, failure);
    EXPECT_EQ(failure, "");
    return lines;
}

template <class TWindow>
std::vector<std::string> DumpOfNew(TWindow*& window) {
    Application().CreateForm(window);
    std::vector<std::string> lines = DumpOf(*window);
    window->Hide();
    return lines;
}

// Runs once the report's preview is up (the report's own loop then waits for it to close); the
// report tells again as the preview closes.
struct TWhilePreviewShows : TObject {
    std::function<void(TCustomQRReport&)> Act;
    void Run(TObject* sender) {
        if (auto act = std::exchange(Act, nullptr)) act(*dynamic_cast<TCustomQRReport*>(sender));
    }
};

class SkinDumps : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window carries the skin component: the skin manager lives as long as it.
        Application().CreateForm(Form1);
        Form1->edt_nome->SetText(L"João Conceição");
    }
    void TearDown() override {
        Application().DestroyComponents();
        Form1 = nullptr;
        impressao = nullptr;
        frm_salvar = nullptr;
        frm_foto = nullptr;
    }

    // The résumé's preview, as "Gerar Currículo" shows it, dumped and closed.
    static std::vector<std::string> DumpOfPreview() {
        auto* curriculo = new TCurriculo(&Application());
        curriculo->SetShowProgress(false);
        std::vector<std::string> lines;
        TWhilePreviewShows whileShown;
        whileShown.Act = [&lines](TCustomQRReport& report) {
            TQRPrinter* printer = report.ReportPrinter();
            auto* preview = printer != nullptr ? dynamic_cast<TCustomForm*>(printer->PreviewForm()) : nullptr;
            ASSERT_NE(preview, nullptr) << "no preview window";
            lines = DumpOf(*preview);
            preview->Close();
        };
        curriculo->AfterPreview = TNotifyEvent(&whileShown, &TWhilePreviewShows::Run);
        TCurriculoTemplate output(*curriculo);
        TPicture photo;
        output.Apply(FillCurriculo(ReadResumeData(*Form1), TFillVariant::Default, {}), photo, [](TFillStep) {});
        output.ShowPreview();
        curriculo->AfterPreview = nullptr;
        return lines;
    }
};

TEST_F(SkinDumps, EachWindowsControlsGetTheSkinsOfItsDump) {
    struct TRow {
        const wchar_t* Dump;
        std::function<std::vector<std::string>()> Lines;
    };
    const TRow rows[] = {
        {L"TForm1",
         [] {
             std::vector<std::string> lines = DumpOf(*Form1);
             SaveScreenshot(*WindowImage(Form1->Handle()), L"TForm1");
             return lines;
         }},
        {L"Timpressao", [] { return DumpOfNew(impressao); }},
        {L"Tfrm_salvar", [] { return DumpOfNew(frm_salvar); }},
        {L"Tfrm_foto", [] { return DumpOfNew(frm_foto); }},
        {L"TQRStandardPreview", [] { return DumpOfPreview(); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(StringToUtf8(row.Dump));
        const std::string difference = CompareWithDumpFile(row.Lines(), FOLHAVIDA_SKIN_DUMPS, row.Dump);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

}  // namespace
