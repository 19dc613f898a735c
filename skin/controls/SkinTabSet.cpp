/*
 * TSkinTab31 skins a tab set it can reach only through the published properties it looks up by
 * name, so a missing property means no tabs, no selection or zero margins rather than a failure.
 * InitControl binds to the control's handle and then copies the Tabs strip turned upside down;
 * SkinChanged makes that copy again. PaintControl builds the whole row in an off-screen bitmap the
 * size of the rectangle to paint and copies it to the DC in one blit. Tabs are laid out left to
 * right from FirstIndex, each TextWidth + 9 wide, and the row stops at the first tab that would
 * cross the end margin.
 */
#include "skin/controls/SkinTabSet.h"

#include <algorithm>

#include "framework/classes/Properties.h"
#include "framework/rtl/StringList.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/controls/SkinTabControl.h"

namespace {

// The string list a published property holds; null when there is none.
TStrings* GetStringsPropByName(TObject* object, const String& name) {
    // An object that is not a TPersistent (a null one included, since dynamic_cast passes null
    // through) has no published property to read.
    auto* persistent = dynamic_cast<TPersistent*>(object);
    if (persistent == nullptr) return nullptr;
    const TPropInfo* info = FindPropInfo(persistent->ClassType(), name);
    // A property that exists but holds no object, such as an integer, also counts as none.
    if (info == nullptr || !info->GetObject) return nullptr;
    return dynamic_cast<TStrings*>(info->GetObject(object));
}

// An integer property, or fallback when there is none.
int OrdProp(TObject* object, const String& name, int fallback) {
    // A value of -1 is taken to mean no such property and is replaced by fallback, so a property
    // that really holds -1 also yields fallback; with a fallback of -1 the -1 is kept, as TabIndex
    // needs for "no tab chosen".
    const Int64 value = GetOrdPropByName(object, name);
    return value == -1 && fallback != -1 ? fallback : static_cast<int>(value);
}

}  // namespace

// TabImage starts as an empty bitmap, so PaintControl can check it for emptiness before
// InitControl has run.
TSkinTab31::TSkinTab31(TComponent* owner) : TSkinControl(owner), TabImage(std::make_unique<TBitmap>()) {}

TSkinTab31::~TSkinTab31() = default;

void TSkinTab31::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    // A second call does nothing, so the procedure is not joined twice.
    if (Initialized()) return;
    auto* control = dynamic_cast<TWinControl*>(Owner());
    if (control == nullptr) return;
    // Bind records the control and its handle first, because TSkinControl::InitHandle is then
    // given that same Handle().
    Bind(skinData, canvas, control, control->Handle());
    TSkinControl::InitHandle(Handle(), skinData, form, canvas);
    PrepareImage();
}

void TSkinTab31::PrepareImage() {
    // Reset to empty first, so a skin without a Tabs element leaves an empty image and
    // PaintControl paints nothing.
    TabImage = std::make_unique<TBitmap>();
    if (SkinData() == nullptr || !SkinData()->Description().Tabs) return;
    TabImage = CopyTo24Bit(SkinData()->Elements().Images(*SkinData()->Description().Tabs).Bitmap);
    // The tab set's tabs hang below a line, so the strip is flipped; the margins in PaintControl
    // are turned to match.
    if (!TabImage->Empty()) FlipBitmap(*TabImage);
}

void TSkinTab31::SkinChanged() {
    TSkinControl::SkinChanged();
    PrepareImage();
    Redraw();
}

bool TSkinTab31::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        // The tab set still paints (into what is left to paint, nothing), and the skin once more after it.
        PaintOnWMPaint(message);
        return true;
    case WM_ERASEBKGND:
        // PaintControl fills its whole rectangle, so the erase is reported as done without drawing
        // anything.
        message.Result = 1;
        return false;
    default:
        return TSkinControl::BeforeProc(message);
    }
}

void TSkinTab31::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr || !SkinData()->Description().Tabs || TabImage->Empty() || rect.IsEmpty()) return;
    const TSkinBorderElement& tabs = *SkinData()->Description().Tabs;
    TBitmap buffer(rect.Width(), rect.Height());
    TCanvas& canvas = buffer.Canvas();
    // The face colour shows wherever no tab is drawn: before StartMargin, after the last whole
    // tab, and in the end margin.
    FillSolidRect(canvas.Handle(), Rect(0, 0, rect.Width(), rect.Height()), SkinData()->Description().Colours.ButtonFace);
    if (Control() != nullptr) canvas.SetFont(*Control()->Font());

    TStrings* texts = GetStringsPropByName(Control(), L"Tabs");
    const int count = texts != nullptr ? texts->Count() : 0;
    const int selected = OrdProp(Control(), L"TabIndex", -1);
    // A negative EndMargin is clamped to 0; for example, a width of 200 with EndMargin 5 lets tabs
    // run up to x 195.
    const int end = rect.Width() - std::max(0, OrdProp(Control(), L"EndMargin", 0));
    // The margins are turned as for tabs at the bottom, to match the flipped image.
    const TRect margins = TurnedMargins(ElementMargins(tabs), kSkinTabsBottom);
    int x = std::max(0, OrdProp(Control(), L"StartMargin", 0));
    for (int i = std::max(0, OrdProp(Control(), L"FirstIndex", 0)); i < count; ++i) {
        const String text = texts->Strings(i);
        // A text 20 pixels wide gives a tab 29 wide; with StartMargin 5 that tab covers x 5 to 34.
        const int width = canvas.TextWidth(text) + 9;
        if (x + width > end) break;  // the tab set shows a run of whole tabs, as it hit-tests them
        const TRect tab = Rect(x, 0, x + width, rect.Height());
        const bool chosen = i == selected;
        // Frame 2 is used for the chosen tab and frame 1 for the others; when TabIndex is missing,
        // selected stays -1 and every tab gets frame 1.
        DrawSkinImage(canvas.Handle(), tab, *TabImage, margins, chosen ? 2 : 1, SkinFrameCount(tabs.Frame),
                      tabs.Trans == 1, tabs.Tile == 1, false);
        canvas.Font().SetColor(chosen ? TColor(tabs.MouseOverColour2) : TColor(tabs.NormalColour2));
        DrawCaption(canvas, tab, DT_CENTER, true, text);
        x += width;
    }
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
}
