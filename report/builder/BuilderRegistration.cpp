#include "report/builder/BuilderRegistration.h"

#include "framework/forms/FormsRegistration.h"
#include "report/builder/QREnvironmentEditor.h"
#include "report/builder/QRExpressionBuilder.h"
#include "report/builder/QRPropertyEditors.h"
#include "report/text/QRTextPrintables.h"
#include "report/text/TextRegistration.h"

void RegisterReportBuilderClasses() {
    RegisterFormsClasses();
    RegisterReportTextClasses();
    RegisterClasses<TWordWrapEdit, TQRExpressionBuilder, TQREnvironmentEditor, TQRLabelEditorForm,
                    TQRExprEditorForm>();
    // The text printables name their editors, which live here, a layer above them.
    SetQRTextPropertyEditors(TQRLabelEditor::EditorClass(), TQRExprEditor::EditorClass());
}
