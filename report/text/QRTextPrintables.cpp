/*
 * Printable text controls for a report: a caption label, a label showing system data such as the
 * time or page number, and a label showing an evaluated expression. Each keeps the caption it
 * shows at design time apart from printText_, which FormatLines breaks into formattedLines_
 * whenever the text, font or parent changes. Paint draws those lines on the control's own canvas
 * at the display zoom, while PrintAt places them on the printer's page canvas and the export
 * filter in 0.1 mm units. A label short of height can ask its band for room, and if lines are left
 * over it stays unfinished so the next PrintAt continues from currentLine_. TQRSysData and TQRExpr
 * set the text just before printing and then hand over to the base PrintAt, and TQRExpr needs
 * PrepareForRun to compile its expression and register for the notifications that drive its
 * aggregates.
 */
#include "report/text/QRTextPrintables.h"

#include <algorithm>
#include <cmath>

#include "framework/classes/Filer.h"
#include "framework/classes/Reader.h"
#include "framework/classes/Writer.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/ScreenMetrics.h"
#include "framework/rtl/DateTime.h"
#include "framework/rtl/FloatFormat.h"
#include "framework/rtl/Format.h"
#include "report/bands/QRBands.h"
#include "report/bands/QRReport.h"
#include "report/filters/QRExportFilter.h"
#include "report/printables/QRCanvasFont.h"
#include "report/printables/QRShape.h"
#include "report/printer/QRPrinter.h"

namespace {

// Scales value by numerator/denominator and rounds to the nearest integer, halves away from zero;
// a zero denominator gives -1. For example, 123 pixels at zoom 150 gives 184.5, which rounds to
// 185.
int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// A frame width (points) in 0.1 mm.
Extended FrameWidthInTenths(const TQRFrame& frame) { return std::round(frame.Width() / 72.0 * 254); }

// Swaps left and right justification for right-to-left controls; centred text stays centred. The
// result picks both how an auto-sized label moves and where printed lines are anchored.
TAlignment Mirrored(TAlignment alignment, bool rightToLeft) {
    if (!rightToLeft) return alignment;
    if (alignment == taLeftJustify) return taRightJustify;
    if (alignment == taRightJustify) return taLeftJustify;
    return alignment;
}

// The editors the builder's family named (SetQRTextPropertyEditors).
TQRPrintableEditorClass labelEditor = nullptr;
TQRPrintableEditorClass exprEditor = nullptr;

}  // namespace

// Until this is called, or when it is given null, PropertyEditorClass falls back to the base
// class's editor.
void SetQRTextPropertyEditors(TQRPrintableEditorClass label, TQRPrintableEditorClass expr) {
    labelEditor = label;
    exprEditor = expr;
}

// ---- TQRCustomLabel ----

void TQRCustomLabel::Publish(TPublisher<TQRCustomLabel>& p) {
    p.Property(L"Alignment", &TQRCustomLabel::Alignment, &TQRCustomLabel::SetAlignment).Default(taLeftJustify);
    p.Property(L"AlignToBand", &TQRCustomLabel::AlignToBand, &TQRCustomLabel::SetAlignToBand).Default(false);
    p.Property(L"AutoSize", &TQRCustomLabel::AutoSize, &TQRCustomLabel::SetAutoSize).Default(true);
    p.Property(L"Transparent", &TQRCustomLabel::Transparent, &TQRCustomLabel::SetTransparent).Default(false);
    // A mode of the label's own is written even when left to right: read back, it must not give
    // way to the parent's.
    p.Property(L"BiDiMode", &TQRCustomLabel::BiDiMode, &TQRCustomLabel::SetBiDiMode).Stored(&TControl::IsBiDiModeStored);
    p.Property(L"ParentBiDiMode", &TQRCustomLabel::ParentBiDiMode, &TQRCustomLabel::SetParentBiDiMode).Default(true);
    p.Property(L"ExportAs", &TQRCustomLabel::ExportAs, &TQRCustomLabel::SetExportAs).Default(exptText);
    p.Event(L"OnPrint", &TQRCustomLabel::OnPrint);
}

// Labels start opaque, so Paint and PrintAt fill their background with Color.
TQRCustomLabel::TQRCustomLabel(TComponent* owner) : TQRPrintable(owner) { SetTransparent(false); }

TQRCustomLabel::~TQRCustomLabel() = default;

// Null when there is no parent report or it is not a TCustomQRReport; measurement then falls back
// to a bitmap for widths and zero for heights.
TCustomQRReport* TQRCustomLabel::LabelReport() const { return dynamic_cast<TCustomQRReport*>(ParentReport()); }

void TQRCustomLabel::SetAutoStretch(bool value) {
    autoStretch_ = value;
    Invalidate();
}

void TQRCustomLabel::SetWordWrap(bool value) {
    wordWrap_ = value;
    Invalidate();
}

// Sets the caption and the text to print together; TQRExpr later replaces only the print text. The
// lines are broken again at once, so the next paint or print sees them.
void TQRCustomLabel::SetLabelCaption(const String& value) {
    caption_ = value;
    printText_ = value;
    formatted_ = false;
    FormatLines();
    Invalidate();
}

// On a report this gives the width in display pixels at the zoom, so 200 at zoom 50 gives 100. Off
// a report the width is measured unzoomed on a 1x1 bitmap carrying the label's font.
int TQRCustomLabel::LineWidth(const String& text) {
    if (TCustomQRReport* report = LabelReport())
        return MulDivRound(report->TextWidthOf(*Font(), text), DisplayZoom(), 100);
    // Off a report the label is measured without making its window.
    TBitmap surface(1, 1);
    surface.Canvas().SetFont(*Font());
    return surface.Canvas().TextWidth(text);
}

// One line's height, measured with W at the zoom, plus one pixel; off a report it is zero, so
// GrowToOneLine changes nothing.
int TQRCustomLabel::OneLineHeight() {
    TCustomQRReport* report = LabelReport();
    return report != nullptr ? report->TextHeightOf(*Font(), L"W") * DisplayZoom() / 100 + 1 : 0;
}

void TQRCustomLabel::GrowToOneLine() {
    int line = OneLineHeight();
    if (Height() < line) SetHeight(line);
}

// Without a parent, no lines are broken: formattedLines_ keeps its old contents and the label only
// counts as formatted.
void TQRCustomLabel::FormatLines() {
    if (Parent() == nullptr) {
        formatted_ = true;
        return;
    }
    const bool onReport = LabelReport() != nullptr;
    TQRLineBreakOptions options{Width(), autoSize_, wordWrap_};
    formattedLines_ = BreakIntoLines(printText_, options, [this](const String& text) { return LineWidth(text); });
    // Skipped while bounds are being set below, so growing the height cannot start another resize.
    if (!updatingBounds_ && onReport) GrowToOneLine();
    if (autoSize_ && !updatingBounds_ && onReport) {
        // The auto-size width is the widest line plus one frame width for each drawn side edge.
        // For example, lines of 80 and 120 with a frame of 2 on both sides give 124.
        int w = 0;
        for (const String& line : formattedLines_) w = std::max(w, LineWidth(line));
        if (Frame()->DrawLeft()) w += Frame()->Width();
        if (Frame()->DrawRight()) w += Frame()->Width();
        // Raises updatingBounds_ for the rest of this block and lowers it on every exit, even if a
        // setter throws. Any FormatLines call reached while the bounds change therefore skips
        // resizing.
        struct TGuard {
            bool& flag;
            explicit TGuard(bool& f) : flag(f) { flag = true; }
            ~TGuard() { flag = false; }
        } guard(updatingBounds_);
        // The label keeps its anchored edge. For example, a right-justified label at Left 10 with
        // Width 100 and w 60 moves to Left 50; a centred one moves by half the difference.
        switch (Mirrored(Alignment(), UseRightToLeftAlignment())) {
        case taRightJustify: SetLeft(Left() + Width() - w); break;
        case taCenter: SetLeft(Left() + (Width() - w) / 2); break;
        case taLeftJustify: break;
        }
        SetWidth(w);
        GrowToOneLine();
    }
    formatted_ = true;
}

void TQRCustomLabel::SetName(const String& name) {
    // A label read with an empty caption keeps it: the name stands in only for a new label.
    // The reader names a component as it creates it, before marking it loading; its owner is
    // being read then.
    auto reading = [](const TComponent* c) {
        return c != nullptr && (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading));
    };
    const bool loading = reading(this) || reading(Owner());
    // A caption still equal to the old name follows a rename; a caption edited to anything else is
    // kept.
    if (!loading && (caption_.empty() || caption_ == Name())) SetLabelCaption(name);
    TQRPrintable::SetName(name);
}

// Lines are broken again after reparenting because measurement depends on the parent report.
void TQRCustomLabel::SetParent(TWinControl* parent) {
    TQRPrintable::SetParent(parent);
    FormatLines();
}

void TQRCustomLabel::FontChanged() {
    TQRPrintable::FontChanged();
    // A new font changes every line's width and height, so the lines are broken again.
    formatted_ = false;
    FormatLines();
}

// The font size is also streamed under its own name; a size read back is held in storedFontSize_
// until Loaded.
void TQRCustomLabel::DefineProperties(TFiler& filer) {
    TQRPrintable::DefineProperties(filer);
    filer.DefineProperty(
        L"FontSize", [this](TReader& reader) { storedFontSize_ = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(Font()->Size()); }, true);
}

void TQRCustomLabel::Loaded() {
    TQRPrintable::Loaded();
    // Applied after everything has been read, so a stored size wins over the font read before it;
    // zero means none was read.
    if (storedFontSize_ > 0) Font()->SetSize(storedFontSize_);
}

// Resetting the caption restores printText_ and breaks the lines again with the run's
// measurements.
void TQRCustomLabel::PrepareForRun() {
    TQRPrintable::PrepareForRun();
    SetLabelCaption(caption_);
}

// anchorX and y are in 0.1 mm. anchorX is the left edge, the right edge or the midpoint, depending
// on alignment, so the device x moves back by the full or half text width. Canvas drawing needs
// canvas output, a page canvas and a nonempty line.
void TQRCustomLabel::PrintLine(const String& line, Extended anchorX, Extended y, TAlignment alignment) {
    IQRReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (report->CanvasOutput() && printer != nullptr && printer->PageCanvas() != nullptr && !line.empty()) {
        TCanvas& canvas = *printer->PageCanvas();
        int x = printer->ToDeviceX(anchorX);
        int width = canvas.TextWidth(line);
        if (alignment == taRightJustify) x -= width;
        if (alignment == taCenter) x -= width / 2;
        canvas.Brush().SetStyle(bsClear);
        // The page canvas is shared by every label: its flags go back as they were.
        struct TFlagsKept {
            TCanvas& canvas;
            UINT flags;
            ~TFlagsKept() { canvas.SetTextFlags(flags); }
        } kept{canvas, canvas.TextFlags()};
        // RTL reading is set or cleared for each label, so the previous label's setting never
        // carries over; the destructor restores the original flags even if TextOut throws.
        const UINT reading = static_cast<UINT>(ETO_RTLREADING);
        canvas.SetTextFlags(UseRightToLeftReading() ? kept.flags | reading : kept.flags & ~reading);
        canvas.TextOut(x, printer->ToDeviceY(y), line);
    }
    // The export filter gets every line, including empty ones and lines the canvas did not draw.
    if (TQRExportFilter* filter = report->ExportFilter())
        filter->PlaceText(anchorX, y, Font(), Color(), alignment, line);
}

void TQRCustomLabel::PrintAt(int xOffset, int yOffset) {
    if (!ShouldPrint()) return;
    // Printing outside a run prepares the label first, so its text and lines are set up.
    if (QRPrinter() == nullptr) PrepareForRun();
    IQRReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (report == nullptr || printer == nullptr) return;
    TCanvas* canvas = printer->PageCanvas();
    // Line height in 0.1 mm is the canvas pixels divided by YFactor; 47 pixels at 2.362 gives
    // about 19.9. The screen fallback turns 16 pixels at 96 ppi into 16*254/96, about 42.3.
    auto lineHeight = [&]() -> Extended {
        if (canvas != nullptr && printer->YFactor() > 0) {
            UseFont(*canvas, *Font());
            return canvas->TextHeight(L"W") / printer->YFactor();
        }
        // No page to measure on (an export that lays out no pages): the screen height in 0.1 mm.
        TCustomQRReport* qr = LabelReport();
        int pixels = qr != nullptr ? qr->TextHeightOf(*Font(), L"W") : 0;
        return static_cast<Extended>(pixels) * 254 / ScreenMetrics::PixelsPerInch();
    };
    const TQRPrintableSize& size = *Size();
    Extended lh = lineHeight();
    Extended x = size.StoredValue(TQRPrintableSize::iLeft) + xOffset;
    Extended y = size.StoredValue(TQRPrintableSize::iTop) + yOffset;
    Extended w = size.StoredValue(TQRPrintableSize::iWidth);
    Extended h = size.StoredValue(TQRPrintableSize::iHeight);
    const Extended widthBefore = w;

    String savedText;
    bool textChanged = false;
    // OnPrint may change the text, font or height, so the line height and height are read again. A
    // changed text prints this time only and is restored below.
    if (OnPrint) {
        String value = printText_;
        OnPrint(this, value);
        lh = lineHeight();
        h = size.StoredValue(TQRPrintableSize::iHeight);
        if (value != printText_) {
            savedText = printText_;
            textChanged = true;
            printText_ = value;
            formatted_ = false;
        }
    }
    FormatLines();
    // The width is read again because FormatLines may have auto-sized the label.
    w = size.StoredValue(TQRPrintableSize::iWidth);

    const TColor white = static_cast<TColor>(0xFFFFFF);
    // Exports get a background rectangle only for opaque labels whose colour is not white.
    if (report->Exporting() && !Transparent() && Color() != white) {
        TLocal<TQRShape> background(nullptr);
        background.Brush()->SetColor(Color());
        background.Brush()->SetStyle(bsSolid);
        background.Pen()->SetStyle(psClear);
        background.SetBounds(printer->ToDeviceX(x), printer->ToDeviceY(y), printer->ToDeviceWidth(w),
                             printer->ToDeviceHeight(h));
        report->ExportFilter()->PlaceGraphic(&background, background.Left(), background.Top());
    }
    const bool onCanvas = report->CanvasOutput() && canvas != nullptr;
    // Fills from top to bottom across the label's width; it is used for the body and again for
    // each strip the band grows.
    auto fill = [&](Extended top, Extended bottom) {
        canvas->Pen().SetWidth(0);
        canvas->Brush().SetColor(Color());
        canvas->Brush().SetStyle(bsSolid);
        canvas->FillRect(Rect(printer->ToDeviceX(x), printer->ToDeviceY(top), printer->ToDeviceX(x + w),
                              printer->ToDeviceY(bottom)));
    };
    if (onCanvas && !Transparent()) fill(y, y + h);

    // Converts points to 0.1 mm (1 pt is about 3.53 tenths), so a 2 pt frame rounds to 7.
    const Extended frameWidth = FrameWidthInTenths(*Frame());
    if (Frame()->HasAnyLine()) {
        if (Frame()->DrawTop()) y += frameWidth;
        if (Frame()->DrawLeft()) x += frameWidth;
    }
    const TAlignment alignment = Mirrored(Alignment(), UseRightToLeftAlignment());
    // When auto-size widened the label by gained, the text start moves left by gained for right
    // justification or by half of it for centring.
    if (autoSize_) {
        Extended gained = w - widthBefore;
        if (Alignment() == taRightJustify) x -= gained;
        if (Alignment() == taCenter) x -= gained / 2;
    }
    // The point PrintLine aligns to: with x 100 and w 400, it is 100, 500 or 300 for left, right
    // or centre.
    Extended anchor = x;
    if (alignment == taRightJustify) anchor = x + w;
    if (alignment == taCenter) anchor = x + w / 2;

    // A line prints only while its bottom stays within y + h + 1. With h 50 and lh 20, two lines
    // fit from y, since a third would end at 60, past 51.
    Extended bottom = y + h + 1;
    Extended cy = y;
    Extended extra = 0;
    // A label that finished last time starts again from its first line; an unfinished one
    // continues where it stopped.
    if (PrintFinished()) currentLine_ = 0;
    auto* band = dynamic_cast<TQRCustomBand*>(Parent());
    const int count = static_cast<int>(formattedLines_.size());
    while (currentLine_ < count) {
        if (cy + lh > bottom) {
            // Without AutoStretch, a band parent, or room the band can grant, the remaining lines
            // are left unprinted.
            if (!autoStretch_ || band == nullptr || !band->CanGrowBand(lh)) break;
            Extended before = extra;
            bool grown = false;
            // extra is the total room added below the label; only the new strip between the old
            // and the new extra is filled.
            band->GrowBand(extra, grown, lh);
            if (extra <= before) break;  // the band did not give the room after all
            bottom = y + h + 1 + extra;
            if (onCanvas && !Transparent()) fill(y + h + before, y + h + extra);
            // If the room is still short of a line, the loop asks the band again.
            if (cy + lh > bottom) continue;
        }
        PrintLine(formattedLines_[static_cast<std::size_t>(currentLine_)], anchor, cy, alignment);
        cy += lh;
        ++currentLine_;
    }
    // The label is unfinished only when lines remain and AutoStretch is on; otherwise the leftover
    // lines are dropped and the next print starts over.
    SetPrintFinished(!(currentLine_ < count && autoStretch_));
    if (textChanged) printText_ = savedText;

    // The frame spans from its outer top-left edge down to the bottom of any grown room.
    if ((onCanvas || report->Exporting()) && canvas != nullptr && Frame()->HasAnyLine()) {
        TRect r = Rect(printer->ToDeviceX(x - frameWidth), printer->ToDeviceY(y - frameWidth),
                       printer->ToDeviceX(x + w), printer->ToDeviceY(y + h + extra));
        Frame()->PaintFrame(*canvas, r, printer->XFactor(), printer->YFactor());
    }
}

// Draws at design time in control pixels, with the font scaled by the display zoom: 10 pt at zoom
// 150 becomes 15.
void TQRCustomLabel::Paint() {
    TCanvas& canvas = Canvas();
    canvas.SetFont(*Font());
    canvas.Font().SetSize(MulDivRound(Font()->Size(), DisplayZoom(), 100));
    TQRPrintable::Paint();
    // Lines may be stale after a change that cleared formatted_.
    if (!formatted_) FormatLines();
    TRect r = ClientRect();
    if (!Transparent()) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(r);
    }
    int x = 0, y = 0;
    // The top edge shifts the text only when the frame has a positive width.
    if (Frame()->DrawTop() && Frame()->Width() > 0) y += Frame()->Width();
    if (Frame()->DrawLeft()) x += Frame()->Width();
    canvas.Brush().SetStyle(bsClear);
    const int lineHeight = canvas.TextHeight(L"W");
    for (std::size_t i = 0; i < formattedLines_.size(); ++i) {
        const String& line = formattedLines_[i];
        if (line.empty()) continue;
        int lx = x;
        int width = canvas.TextWidth(line);
        if (Alignment() == taRightJustify) lx = x + r.Right - width;
        if (Alignment() == taCenter) lx = x + r.Right / 2 - width / 2;
        canvas.TextOut(lx, y + static_cast<int>(i) * lineHeight, line);
    }
}

// ---- TQRLabel ----

void TQRLabel::Publish(TPublisher<TQRLabel>& p) {
    p.Property(L"AutoStretch", &TQRLabel::AutoStretch, &TQRLabel::SetAutoStretch).Default(false);
    p.Property(L"Caption", &TQRLabel::Caption, &TQRLabel::AssignCaption).Default(L"");
    p.Property(L"WordWrap", &TQRLabel::WordWrap, &TQRLabel::SetWordWrap).Default(true);
}

void TQRLabel::AssignCaption(const String& value) { SetLabelCaption(value); }

// Falls back to the base editor when none has been set.
TQRPrintableEditorClass TQRLabel::PropertyEditorClass() const {
    return labelEditor != nullptr ? labelEditor : TQRCustomLabel::PropertyEditorClass();
}

// ---- TQRSysData ----

namespace {
const wchar_t* KindName(TQRSysDataType kind) {
    switch (kind) {
    case qrsTime: return L"Time";
    case qrsDate: return L"Date";
    case qrsDateTime: return L"Date/Time";
    case qrsPageNumber: return L"Page#";
    case qrsReportTitle: return L"Report title";
    case qrsDetailCount: return L"Detail count";
    case qrsDetailNo: return L"Detail no";
    }
    // A kind outside the listed ones shows as empty parentheses.
    return L"";
}
}  // namespace

void TQRSysData::Publish(TPublisher<TQRSysData>& p) {
    p.Property(L"Data", &TQRSysData::Data, &TQRSysData::SetData).Default(qrsTime);
    p.Property(L"Text", &TQRSysData::Text, &TQRSysData::SetText).Default(L"");
}

TQRSysData::TQRSysData(TComponent* owner) : TQRCustomLabel(owner) { ShowKind(); }

// The design caption names the kind, so Text "Page " with qrsPageNumber shows "Page (Page#)".
void TQRSysData::ShowKind() { SetLabelCaption(text_ + L"(" + KindName(data_) + L")"); }

void TQRSysData::SetData(TQRSysDataType value) {
    data_ = value;
    ShowKind();
}

void TQRSysData::SetText(const String& value) {
    text_ = value;
    ShowKind();
}

// On a report, the caption becomes the live value just before printing: Text "Page " on page 3
// prints "Page 3". Detail count and detail number need a TQRReport; otherwise the previous caption
// prints.
void TQRSysData::PrintAt(int xOffset, int yOffset) {
    TCustomQRReport* report = LabelReport();
    if (report != nullptr) {
        switch (data_) {
        case qrsTime: SetLabelCaption(text_ + FormatDateTime(L"t", Now())); break;
        case qrsDate: SetLabelCaption(text_ + FormatDateTime(L"c", Date())); break;
        case qrsDateTime: SetLabelCaption(text_ + FormatDateTime(L"c", Now())); break;
        case qrsPageNumber: SetLabelCaption(text_ + IntToStr(report->PageNumber())); break;
        case qrsReportTitle: SetLabelCaption(text_ + report->ReportTitle()); break;
        case qrsDetailCount:
            if (dynamic_cast<TQRReport*>(report) != nullptr) SetLabelCaption(text_ + IntToStr(report->MainRecordCount()));
            break;
        case qrsDetailNo:
            if (dynamic_cast<TQRReport*>(report) != nullptr)
                SetLabelCaption(text_ + IntToStr(report->CurrentDetailNumber()));
            break;
        }
    }
    TQRCustomLabel::PrintAt(xOffset, yOffset);
}

// ---- TQRExpr ----

String FormatExprResult(const TQREvResultRecord& result, const String& mask) {
    // Integers and floats go through the mask, and a float mask containing %m goes through Format.
    // Booleans print True or False, and strings and evaluator errors print their text. A thrown
    // formatting error, or an unlisted kind, gives #ERROR.
    try {
        switch (result.Kind) {
        case rkInteger: return FormatFloat(mask, static_cast<Extended>(result.IntValue));
        case rkFloat:
            if (mask.find(L"%m") != String::npos) return Format(mask, {static_cast<Extended>(result.FloatValue)});
            return FormatFloat(mask, result.FloatValue);
        case rkBoolean: return result.BoolValue ? L"True" : L"False";
        case rkString:
        case rkError: return result.Text;
        }
    } catch (const Exception&) {
        // A mask the formatter refuses marks the value; the page still prints.
    }
    return L"#ERROR";
}

void TQRExpr::Publish(TPublisher<TQRExpr>& p) {
    p.Property(L"AutoStretch", &TQRExpr::AutoStretch, &TQRExpr::SetAutoStretch).Default(false);
    p.Property(L"WordWrap", &TQRExpr::WordWrap, &TQRExpr::SetWordWrap).Default(true);
    p.Property(L"Expression", &TQRExpr::Expression, &TQRExpr::SetExpression).Default(L"");
    p.Property(L"Mask", &TQRExpr::Mask, &TQRExpr::SetMask).Default(L"");
    p.Property(L"ResetAfterPrint", &TQRExpr::ResetAfterPrint, &TQRExpr::SetResetAfterPrint).Default(false);
}

// The label owns its evaluator for its whole life.
TQRExpr::TQRExpr(TComponent* owner) : TQRCustomLabel(owner), evaluator_(std::make_unique<TQREvaluator>()) {}

TQRExpr::~TQRExpr() = default;

TQRPrintableEditorClass TQRExpr::PropertyEditorClass() const {
    return exprEditor != nullptr ? exprEditor : TQRCustomLabel::PropertyEditorClass();
}

// An empty expression shows "(none)" at design time.
void TQRExpr::ShowExpression() {
    SetLabelCaption(expression_.empty() ? String(L"(none)") : expression_);
}

void TQRExpr::SetExpression(const String& value) {
    expression_ = value;
    ShowExpression();
}

// The mask changes only what prints; the caption still shows the expression.
void TQRExpr::SetMask(const String& value) {
    mask_ = value;
    ShowExpression();
}

// Binds the run's data sets and functions when on a report, then compiles. It registers for
// notifications with the master report or sub-detail, or with its own report when it has no master
// and uses aggregates. Aggregates are reset for every run.
void TQRExpr::PrepareForRun() {
    TQRCustomLabel::PrepareForRun();
    TCustomQRReport* report = LabelReport();
    if (report != nullptr) {
        evaluator_->BindDataSets(report->RunDataSets());
        evaluator_->SetEnvironment(report->Functions());
    }
    evaluator_->Compile(expression_);
    if (auto* masterReport = dynamic_cast<TCustomQRReport*>(master_))
        masterReport->AddToNotifyList(this);
    else if (auto* subDetail = dynamic_cast<TQRSubDetail*>(master_))
        subDetail->AddToNotifyList(this);
    else if (master_ == nullptr && report != nullptr && evaluator_->HasAggregates())
        report->AddToNotifyList(this);
    evaluator_->ResetAggregates();
}

void TQRExpr::ReportNotification(TObject* sender, Byte operation) {
    TQRCustomLabel::ReportNotification(sender, operation);
    // Operation 0 adds the current record into the aggregates, but only once the expression is
    // compiled.
    if (operation == 0 && evaluator_->Compiled()) evaluator_->Accumulate();
}

void TQRExpr::PrintAt(int xOffset, int yOffset) {
    if (!ShouldPrint()) return;
    if (QRPrinter() == nullptr) PrepareForRun();
    // An uncompiled expression prints empty text.
    String text = evaluator_->Compiled() ? FormatExprResult(evaluator_->Evaluate(), mask_) : String();
    // The value prints; the caption keeps the expression.
    SetPrintText(text);
    TQRCustomLabel::PrintAt(xOffset, yOffset);
    // With ResetAfterPrint, each printed value covers only what was accumulated since the last
    // print.
    if (resetAfterPrint_) evaluator_->ResetAggregates();
}

// Unbinds the data sets and releases the compiled state, then shows the expression as the design
// caption again.
void TQRExpr::ReleaseAfterRun() {
    evaluator_->BindDataSets(nullptr);
    evaluator_->Release();
    TQRCustomLabel::ReleaseAfterRun();
    ShowExpression();
}
