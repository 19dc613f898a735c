/*
 * Turns the data entered in the main window into a filled résumé template, then previews it or
 * saves it to a file. The template is held through one shared pointer: SetResumeTemplate sets it,
 * and ResumeTemplate hands it out or throws while it is unset. Each run follows the same steps. It
 * reads the form with ReadResumeData, builds a state with FillCurriculo for its variant, applies
 * that state and the window's photo to the template with a per-step callback, and then shows or
 * saves the result. BusyProgress turns those steps into progress percentages for the default and
 * save runs; the styled run reports none.
 */
#include "app/Generation.h"

#include "app/MainForm.h"
#include "app/StyleForm.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/forms/Dialogs.h"
#include "report/printer/QRWaitTrace.h"

namespace {

// Not owned here; stays null until SetResumeTemplate is called, and every run goes through
// ResumeTemplate to reach it.
TResumeTemplate* current = nullptr;

// Shows the main window's progress bar for the time of a run and hides it at the end, a failed
// run included.
class TMainProgress {
public:
    explicit TMainProgress(TProgressBar& bar) : bar_(bar) {
        // Reset before showing, so a bar left at 100 by an earlier run starts empty.
        bar_.SetPosition(0);
        bar_.Show();
    }
    ~TMainProgress() { bar_.Hide(); }
    TMainProgress(const TMainProgress&) = delete;
    TMainProgress& operator=(const TMainProgress&) = delete;
    void Set(int value) { bar_.SetPosition(value); }

private:
    TProgressBar& bar_;
};

}  // namespace

// Gives the bar position for a step, or nullopt to leave the bar where it is. It relies on
// Experience1..Experience5 and Course1..Course5 being consecutive in TFillStep. For example,
// Experience3 gives 35 + 5 * 2 = 45 under Default and 60 + 10 = 70 under Save.
std::optional<int> BusyProgress(TFillVariant variant, TFillStep step) {
    using S = TFillStep;
    const int i = static_cast<int>(step);
    switch (variant) {
    case TFillVariant::Default:
        switch (step) {
        case S::Font: return 10;
        case S::Colour: return 15;
        case S::Counter: return 20;
        case S::Personal: return 25;
        case S::Photo: return 30;
        case S::Course5: return 70;
        case S::Further: return 90;
        default:
            // Experience1..5 give 35, 40, 45, 50, 55; of the courses only Course5 has a figure
            // (70).
            if (step >= S::Experience1 && step <= S::Experience5) return 35 + 5 * (i - static_cast<int>(S::Experience1));
            return std::nullopt;
        }
    case TFillVariant::Save: {
        switch (step) {
        case S::Font: return 40;
        case S::Colour: return 50;
        case S::Photo: return 55;
        case S::Schooling: return 82;
        default: break;
        }
        if (step >= S::Experience1 && step <= S::Experience5) return 60 + 5 * (i - static_cast<int>(S::Experience1));
        constexpr int courses[] = {85, 87, 90, 91, 92};
        // The range check keeps the index at 0..4, so Course1..5 give 85, 87, 90, 91, 92.
        if (step >= S::Course1 && step <= S::Course5) return courses[i - static_cast<int>(S::Course1)];
        return std::nullopt;
    }
    case TFillVariant::Styled: return std::nullopt;
    }
    return std::nullopt;
}

void SetResumeTemplate(TResumeTemplate* resumeTemplate) { current = resumeTemplate; }

TResumeTemplate& ResumeTemplate() {
    // Throws rather than dereferencing null, so a run started before the template exists, or after
    // it is reset, fails with a message.
    if (current == nullptr) throw EInvalidOperation(L"O modelo do currículo não foi criado.");
    return *current;
}

void RequestGeneration(TForm1& form) {
    const int answer = Application().MessageBox(L"Gostaria de configurar cores e estilo do seu Currículo?",
                                                L"Configurações Avançadas", MB_YESNO);
    MarkWait("style question answered");
    // A Yes answer hands over to the modal impressao form; only a No answer runs the default
    // generation here.
    if (answer == IDYES) impressao->ShowModal();
    else RunDefaultGeneration(form);
}

void RunDefaultGeneration(TForm1& form) {
    TResumeTemplate& output = ResumeTemplate();
    // The guard shows the bar at 0 and hides it when the function exits, including when
    // FillCurriculo or Apply throws.
    TMainProgress progress(*form.Progresso);
    progress.Set(5);
    const TCurriculoState state = FillCurriculo(ReadResumeData(form), TFillVariant::Default, {});
    MarkWait("data read");
    output.Apply(state, *form.Image1->Picture(), [&](TFillStep step) {
        if (auto value = BusyProgress(TFillVariant::Default, step)) progress.Set(*value);
    });
    MarkWait("template applied");
    // Set to 100 before the preview is shown; the bar is hidden only after ShowPreview returns and
    // progress goes out of scope.
    progress.Set(100);
    output.ShowPreview();
}

void RunStyledGeneration(TForm1& form, const TResumeStyle& style) {
    TResumeTemplate& output = ResumeTemplate();
    const TCurriculoState state = FillCurriculo(ReadResumeData(form), TFillVariant::Styled, style);
    output.Apply(state, *form.Image1->Picture(), [](TFillStep) {});
    output.ShowPreview();
}

// The caller's progress receives 20 first, then the Save values of the steps (40 to 92), then 95
// once the file is written; it never receives 100 from here.
void RunSave(TForm1& form, const TResumeStyle& style, const String& fileName, const std::function<void(int)>& progress) {
    TResumeTemplate& output = ResumeTemplate();
    progress(20);
    const TCurriculoState state = FillCurriculo(ReadResumeData(form), TFillVariant::Save, style);
    output.Apply(state, *form.Image1->Picture(), [&](TFillStep step) {
        if (auto value = BusyProgress(TFillVariant::Save, step)) progress(*value);
    });
    output.SavePreparedReport(fileName);
    progress(95);
}
