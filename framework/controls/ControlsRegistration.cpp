/*
 * Registers the class of every control this layer offers, with the graphics classes registered
 * first through RegisterGraphicsClasses. The classes are grouped by the header that declares them,
 * and RegisterControlsClasses is the single entry point to call before any of them is needed.
 */
#include "framework/controls/ControlsRegistration.h"

#include "framework/controls/Buttons.h"
#include "framework/controls/ColorBox.h"
#include "framework/controls/ComCtrls.h"
#include "framework/controls/Control.h"
#include "framework/controls/DateTimePicker.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/FileCtrl.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/Menus.h"
#include "framework/controls/RichEdit.h"
#include "framework/controls/ScrollBox.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/Timer.h"
#include "framework/controls/ToolBar.h"
#include "framework/controls/SpeedButton.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/DrawGrid.h"
#include "framework/controls/StringGrid.h"
#include "framework/controls/Splitter.h"
#include "framework/graphics/GraphicsRegistration.h"

void RegisterControlsClasses() {
    RegisterGraphicsClasses();
    // The base classes of the control hierarchy come ahead of the controls built on them.
    RegisterClasses<TControl, TGraphicControl, TWinControl, TCustomControl>();
    // A new control class is registered only when it is listed in a RegisterClasses call here.
    RegisterClasses<TLabel, TCustomEdit, TEdit, TButton, TCheckBox, TRadioButton, TGroupBox, TComboBox>();
    RegisterClasses<TBitBtn>();
    RegisterClasses<TColorBox>();
    RegisterClasses<TDirectoryListBox, TDriveComboBox>();
    RegisterClasses<TCustomMaskEdit, TMaskEdit>();
    RegisterClasses<TRichEdit>();
    RegisterClasses<TDateTimePicker>();
    RegisterClasses<TTabSheet, TPageControl, TStatusPanel, TStatusPanels, TStatusBar, TProgressBar>();
    RegisterClasses<TPanel, TBevel, TImage>();
    RegisterClasses<TMenuItem, TMenu, TMainMenu, TPopupMenu>();
    RegisterClasses<TTimer>();
    RegisterClasses<TToolButton, TToolBar, TSpeedButton, TListBox, TDrawGrid, TSplitter>();
    // TInplaceEdit is registered next to TStringGrid, so both are known together.
    RegisterClasses<TInplaceEdit, TStringGrid, TScrollBox>();
}
