// A sheet of what a loaded skin component hands the drawing code: a 400 x 300 frame active and
// inactive, push buttons in their five frames, check boxes and radio buttons, tabs, progress at
// 0, 50 and 100 %, scroll bars, combo buttons, menu items (in their frames, and in a popup:
// normal, selected, separator) and the tool-bar gradient, drawn from the component's elements
// with the skin primitives. Written into "screens" for a person to look at, for our skin and for
// the probe skin; on the probe skin every sampled piece must name the element and frame it was
// drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/Colors.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kSheetWidth = 900;
constexpr int kSheetHeight = 760;

// Where a piece of the sheet was drawn from: the archive entry and the frame.
struct TSample {
    std::string Entry;
    int Frame;
    TPoint Centre;
};

TRect Margins(const TSkinElement& element) {
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

class TSheet {
public:
    explicit TSheet(TSkinData& data) : data_(data), image_(kSheetWidth, kSheetHeight, pf24bit) {
        const UniqueBrush white(CreateSolidBrush(RGB(255, 255, 255)));
        const RECT all{0, 0, kSheetWidth, kSheetHeight};
        FillRect(Dc(), &all, white.get());
        SetBkMode(Dc(), TRANSPARENT);
    }

    TBitmap& Image() { return image_; }
    const std::vector<TSample>& Samples() const { return samples_; }

    void Draw() {
        const TSkinDescription& d = data_.Description();
        Frame(Bounds(10, 20, 400, 300), true);
        Frame(Bounds(470, 20, 400, 300), false);
        Label(10, 2, L"active");
        Label(470, 2, L"inactive");

        int y = 340;
        Label(10, y, L"buttons, frames 1-5");
        for (int f = 1; f <= d.Buttons.Frame; ++f)
            Nine(d.Buttons, Images(d.Buttons).Bitmap, Bounds(10 + (f - 1) * 85, y + 16, 75, 23), f, d.Buttons.Frame,
                 false);
        Label(450, y, L"check boxes, radio buttons");
        for (int f = 1; f <= d.Buttons.CheckFrame; ++f)
            Whole(Images(d.Buttons).CheckBitmap, Bounds(450 + (f - 1) * 18, y + 16, 13, 13), f, d.Buttons.CheckFrame,
                  d.Buttons.CheckImage.Entry);
        for (int f = 1; f <= d.Buttons.RadioFrame; ++f)
            Whole(Images(d.Buttons).RadioBitmap, Bounds(450 + (f - 1) * 18, y + 34, 13, 13), f, d.Buttons.RadioFrame,
                  d.Buttons.RadioImage.Entry);

        y = 410;
        if (d.Tabs) {
            Label(10, y, L"tabs, frames 1-5");
            for (int f = 1; f <= d.Tabs->Frame; ++f)
                Nine(*d.Tabs, Images(*d.Tabs).Bitmap, Bounds(10 + (f - 1) * 70, y + 16, 64, 20), f, d.Tabs->Frame, false);
        }
        if (d.Progress) {
            Label(450, y, L"progress 0 / 50 / 100 %");
            for (int i = 0; i < 3; ++i) Progress(Bounds(450 + i * 145, y + 16, 135, 21), i * 50);
        }

        y = 470;
        Label(10, y, L"scroll bars");
        ScrollBar(Bounds(10, y + 16, 300, 17));
        Label(450, y, L"combo buttons, frames 1-4");
        if (d.ComboButton)
            for (int f = 1; f <= d.ComboButton->Frame; ++f)
                Whole(Images(*d.ComboButton).Bitmap, Bounds(450 + (f - 1) * 22, y + 16, 15, 16), f, d.ComboButton->Frame,
                      d.ComboButton->Image.Entry);

        y = 530;
        if (d.MenuItem) {
            Label(10, y, L"menu items, frames 1-5");
            for (int f = 1; f <= d.MenuItem->Frame; ++f)
                Nine(*d.MenuItem, Images(*d.MenuItem).Bitmap, Bounds(10, y + 16 + (f - 1) * 22, 160, 18), f,
                     d.MenuItem->Frame, false);
        }
        if (d.MenuItem) {
            Label(190, y, L"popup menu");
            Menu(*d.MenuItem, Bounds(190, y + 16, 130, 3 + 20 + 20 + 8 + 20 + 3));
        }
        Label(450, y, L"tool-bar gradient");
        TSkinElement& gradient = data_.Elements().ToolbarGradient;
        DrawSkinFrame(Dc(), Bounds(450, y + 16, 300, 40), Images(gradient).Bitmap, 1, 1, false);
    }

private:
    HDC Dc() { return image_.Canvas().Handle(); }
    TSkinElementBitmaps& Images(const TSkinElement& element) { return data_.Elements().Images(element); }

    void Label(int x, int y, const wchar_t* text) {
        TextOutW(Dc(), x, y, text, static_cast<int>(wcslen(text)));
    }

    void Nine(const TSkinElement& element, TBitmap& strip, const TRect& r, int frame, int frames, bool vertical) {
        DrawSkinImage(Dc(), r, strip, Margins(element), frame, frames, element.Trans == 1, element.Tile == 1, vertical);
        if (!element.Image.Empty()) samples_.push_back({element.Image.Entry, frame, Centre(r)});
    }

    void Whole(TBitmap& strip, const TRect& r, int frame, int frames, const std::string& entry) {
        DrawSkinFrame(Dc(), r, strip, frame, frames, true);
        if (!entry.empty()) samples_.push_back({entry, frame, Centre(r)});
    }

    // A popup menu as the skinned menus draw it: the background nine-sliced to the popup, the
    // items 3 pixels in, over it. An item is frame 1 of the menu item, 4 when selected; the
    // separator is frame 2, its bottom rows when the row is lower than the image, in three
    // slices (the caps at their own widths, the middle stretched).
    void Menu(const TSkinElement& item, const TRect& popup) {
        const TSkinDescription& d = data_.Description();
        if (d.MenuBackground)
            DrawSkinImage(Dc(), popup, Images(*d.MenuBackground).Bitmap, Margins(*d.MenuBackground), 1, 1, false,
                          d.MenuBackground->Tile == 1, false);
        TBitmap& strip = Images(item).Bitmap;
        struct TMenuRow {
            const wchar_t* Text;  // null: the separator
            bool Selected;
        };
        int top = popup.Top + 3;
        for (const TMenuRow& row : {TMenuRow{L"Abrir", false}, TMenuRow{L"Salvar", true}, TMenuRow{nullptr, false},
                                    TMenuRow{L"Sair", false}}) {
            const TRect r = Rect(popup.Left + 3, top, popup.Right - 3, top + (row.Text ? 20 : 8));
            top = r.Bottom;
            if (!row.Text) {
                Separator(item, strip, r);
                continue;
            }
            Nine(item, strip, r, row.Selected ? 4 : 1, item.Frame, false);
            SetTextColor(Dc(), ColorToRGB(row.Selected ? d.Colours.HilightText : d.Colours.MenuText));
            Label(r.Left + 1 + item.LeftWidth + 16 + 3, r.Top + 3, row.Text);
        }
        SetTextColor(Dc(), RGB(0, 0, 0));
    }

    void Separator(const TSkinElement& item, TBitmap& strip, const TRect& r) {
        if (strip.Empty()) return;
        const int rows = std::min(r.Height(), strip.Height());
        TBitmap bottom(strip.Width(), rows, pf24bit);
        BitBlt(bottom.Canvas().Handle(), 0, 0, strip.Width(), rows, strip.Canvas().Handle(), 0, strip.Height() - rows,
               SRCCOPY);
        TBitmap slices(r.Width(), r.Height(), pf24bit);
        DrawSkinThreeSliceStretch(slices.Canvas().Handle(), Rect(0, 0, r.Width(), r.Height()), bottom, Margins(item), 2,
                                  item.Frame, false);
        TransparentBlit(Dc(), r, slices, kSkinKeyColor);
        samples_.push_back({item.Image.Entry, 2, Centre(r)});
    }

    void Frame(const TRect& r, bool active) {
        const TSkinDescription& d = data_.Description();
        auto frameOf = [&](const TSkinElement& piece) { return active || piece.Frame < 2 ? 1 : 2; };
        auto size = [&](const TSkinElement& piece, bool across) {
            TBitmap& strip = Images(piece).Bitmap;
            return across ? strip.Width() / std::max(piece.Frame, 1) : strip.Height() / std::max(piece.Frame, 1);
        };
        const int caption = size(d.BorderTop, false);
        const int bottom = size(d.BorderBottom, false);
        const int left = size(d.BorderLeft, true);
        const int right = size(d.BorderRight, true);
        const TRect client = Rect(r.Left + left, r.Top + caption, r.Right - right, r.Bottom - bottom);
        const UniqueBrush face(CreateSolidBrush(ColorToRGB(d.Colours.ButtonFace)));
        const RECT c{client.Left, client.Top, client.Right, client.Bottom};
        FillRect(Dc(), &c, face.get());
        // As the skinned window lays them out: the sides the whole height, the title bar and
        // the bottom between them.
        Nine(d.BorderLeft, Images(d.BorderLeft).Bitmap, Rect(r.Left, r.Top, client.Left, r.Bottom),
             frameOf(d.BorderLeft), d.BorderLeft.Frame, false);
        Nine(d.BorderRight, Images(d.BorderRight).Bitmap, Rect(client.Right, r.Top, r.Right, r.Bottom),
             frameOf(d.BorderRight), d.BorderRight.Frame, false);
        Nine(d.BorderBottom, Images(d.BorderBottom).Bitmap, Rect(client.Left, client.Bottom, client.Right, r.Bottom),
             frameOf(d.BorderBottom), d.BorderBottom.Frame, true);
        Nine(d.BorderTop, Images(d.BorderTop).Bitmap, Rect(client.Left, r.Top, client.Right, client.Top),
             frameOf(d.BorderTop), d.BorderTop.Frame, true);
        // The title-bar buttons at their own size from the right, frame 4 for an inactive window;
        // not the MDI child's, which its menu bar draws.
        int x = r.Right - right - 4;
        for (const TSkinSysButtonElement& button : d.SysButtons) {
            TBitmap& strip = Images(button).Bitmap;
            if (strip.Empty() || button.Visibility == 100) continue;
            const int w = strip.Width() / std::max(button.Frame, 1);
            const int h = strip.Height();
            x -= w + 2;
            const TRect at = Bounds(x, r.Top + (caption - h) / 2, w, h);
            const int frame = active || button.Frame < 4 ? 1 : 4;
            DrawSkinFrame(Dc(), at, strip, frame, button.Frame, true);
            samples_.push_back({button.Image.Entry, frame, Centre(at)});
        }
        SetTextColor(Dc(), ColorToRGB(active ? d.Colours.TitleTextActive : d.Colours.TitleTextNoActive));
        Label(r.Left + left + 8, r.Top + caption / 2 - 8, L"Folhavida 3.0");
        SetTextColor(Dc(), ColorToRGB(d.Colours.ButtonText));
        Label(client.Left + 8, client.Top + 8, L"client area in the face colour");
        SetTextColor(Dc(), RGB(0, 0, 0));
    }

    void Progress(const TRect& r, int percent) {
        const TSkinDescription& d = data_.Description();
        const TSkinBorderElement& bar = *d.Progress;
        DrawSkinImage(Dc(), r, Images(bar).Bitmap, Margins(bar), 1, bar.Frame, false, bar.Tile == 1, false);
        if (!d.ProgressChunk || percent == 0) return;
        const TSkinElement& chunk = *d.ProgressChunk;
        const TRect inside = Rect(r.Left + bar.LeftWidth, r.Top + bar.TopHeight, r.Right - bar.RightWidth,
                                  r.Bottom - bar.BottomHeight);
        const TRect filled =
            Rect(inside.Left, inside.Top, inside.Left + (inside.Right - inside.Left) * percent / 100, inside.Bottom);
        DrawSkinImage(Dc(), filled, Images(chunk).Bitmap, Margins(chunk), 1, chunk.Frame, false, chunk.Tile == 1, false);
    }

    void ScrollBar(const TRect& r) {
        const TSkinDescription& d = data_.Description();
        if (d.HorzScroll)
            DrawSkinImage(Dc(), r, Images(*d.HorzScroll).Bitmap, Margins(*d.HorzScroll), 1, d.HorzScroll->Frame, false,
                          d.HorzScroll->Tile == 1, false);
        if (d.Scrollbar) {
            TBitmap& arrows = Images(*d.Scrollbar).Bitmap;
            const int h = r.Bottom - r.Top;
            DrawSkinFrame(Dc(), Bounds(r.Left, r.Top, h, h), arrows, 1, d.Scrollbar->Frame, true);
            DrawSkinFrame(Dc(), Bounds(r.Right - h, r.Top, h, h), arrows, 5, d.Scrollbar->Frame, true);
            // The vertical bar beside it, its arrows further along the strip.
            DrawSkinFrame(Dc(), Bounds(r.Right + 20, r.Top, h, h), arrows, 9, d.Scrollbar->Frame, true);
            DrawSkinFrame(Dc(), Bounds(r.Right + 20, r.Top + 80, h, h), arrows, 13, d.Scrollbar->Frame, true);
        }
        if (d.VertScroll)
            DrawSkinImage(Dc(), Bounds(r.Right + 20, r.Top + 17, 17, 63), Images(*d.VertScroll).Bitmap,
                          Margins(*d.VertScroll), 1, d.VertScroll->Frame, false, d.VertScroll->Tile == 1, false);
        if (d.HorzScrollThumb)
            DrawSkinImage(Dc(), Bounds(r.Left + 60, r.Top, 80, r.Bottom - r.Top), Images(*d.HorzScrollThumb).Bitmap,
                          Margins(*d.HorzScrollThumb), 1, d.HorzScrollThumb->Frame, true, false, false);
        if (d.VertScrollThumb)
            DrawSkinImage(Dc(), Bounds(r.Right + 20, r.Top + 30, 17, 30), Images(*d.VertScrollThumb).Bitmap,
                          Margins(*d.VertScrollThumb), 1, d.VertScrollThumb->Frame, true, false, false);
    }

    TSkinData& data_;
    TBitmap image_;
    std::vector<TSample> samples_;
};

void Load(TSkinData& data, const std::vector<Byte>& packed) {
    data.SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    ASSERT_TRUE(data.LoadSkin());
}

TEST(SkinDataSheet, OurSkin) {
    TLocal<TSkinData> data(nullptr);
    Load(data, OurPackedSkin());
    TSheet sheet(data);
    sheet.Draw();
    SaveScreenshot(sheet.Image(), L"ours");
    // The opaque pieces are drawn: nothing of the white sheet shows through their centres.
    HDC dc = sheet.Image().Canvas().Handle();
    int opaque = 0;
    for (const TSample& s : sheet.Samples()) {
        if (s.Entry.rfind("frame", 0) != 0 && s.Entry != "buttons.bmp") continue;
        EXPECT_NE(GetPixel(dc, s.Centre.X, s.Centre.Y), RGB(255, 255, 255)) << s.Entry << " frame " << s.Frame;
        ++opaque;
    }
    EXPECT_EQ(opaque, 8 + 5);
}

TEST(SkinDataSheet, ProbeSkinPiecesNameTheirElementAndFrame) {
    TLocal<TSkinData> data(nullptr);
    Load(data, MakeProbeSkin());
    TSheet sheet(data);
    sheet.Draw();
    SaveScreenshot(sheet.Image(), L"probe");

    std::map<std::string, int> elementOf;
    for (const TSkinLayoutRow& row : SkinLayout()) elementOf[row.Entry + ".bmp"] = row.Element;
    HDC dc = sheet.Image().Canvas().Handle();
    int checked = 0;
    for (const TSample& s : sheet.Samples()) {
        const auto element = elementOf.find(s.Entry);
        ASSERT_NE(element, elementOf.end()) << s.Entry;
        const auto pixel = DecodeProbeColour(GetPixel(dc, s.Centre.X, s.Centre.Y));
        ASSERT_TRUE(pixel) << s.Entry << " frame " << s.Frame << ": no probe colour";
        EXPECT_EQ(pixel->Element, element->second) << s.Entry;
        EXPECT_EQ(pixel->Frame, s.Frame) << s.Entry;
        ++checked;
    }
    // Four border pieces twice, five buttons, 12 check boxes, 8 radio buttons, five tabs, four
    // combo buttons, five menu items, the menu's three items and separator, title-bar buttons
    // twice.
    EXPECT_GE(checked, 8 + 5 + 12 + 8 + 5 + 4 + 5 + 4 + 2);
}

}  // namespace
