// Menu items measured and drawn by the skin on a memory DC, with the probe skin (whose [MenuItem]
// frames name themselves) and its menu colours set apart.
#include "skin/drawing/SkinMenuDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/Menus.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/ImageList.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/TestPixels.h"

namespace {

// The five colours all differ, so an exact pixel count shows which of them the code chose.
constexpr TColor kMenu = 0x283C50;        // RGB(80, 60, 40)
constexpr TColor kHilight = 0x1E5A0A;     // RGB(10, 90, 30)
constexpr TColor kMenuText = 0x8C0A1E;    // RGB(30, 10, 140)
constexpr TColor kHilightText = 0x0AC8C8; // RGB(200, 200, 10)
constexpr TColor kShadow = 0x0A5A5A;      // RGB(90, 90, 10)
constexpr int kLeftWidth = 2;             // the probe's [MenuItem] left margin

// withMenuItem false sets the [MenuItem] image to empty; the load must then leave MenuItem unset,
// which sends drawing down the plain path.
std::unique_ptr<TSkinData> ProbeData(bool withMenuItem) {
    TProbeSkinOptions options;
    options.Settings = {{"Colours", "Menu", "80 60 40"},          {"Colours", "Hilight", "10 90 30"},
                        {"Colours", "MenuText", "30 10 140"},     {"Colours", "HilightText", "200 200 10"},
                        {"Colours", "ButtonShadow", "90 90 10"}};
    if (!withMenuItem) options.Settings.push_back({"MenuItem", "Image", ""});
    const std::vector<Byte> bytes = MakeProbeSkin(options);
    auto data = std::make_unique<TSkinData>(nullptr);
    // The skin's bytes go into the SkinImage stream, and the position is rewound to 0 so that
    // LoadSkin reads from the start.
    data->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    data->SkinImage().SetPosition(0);
    EXPECT_TRUE(data->LoadSkin());
    EXPECT_EQ(data->Description().MenuItem.has_value(), withMenuItem);
    return data;
}

// Only exact matches are counted, with no tolerance; the checks below rely on thresholds such as
// more than 5 pixels rather than on exact totals.
int Count(TBitmap& image, const TRect& area, TColor colour) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (static_cast<COLORREF>(DibPixel(image, x, y)) == static_cast<COLORREF>(ColorToRGB(colour))) ++count;
    return count;
}

// A handler of its own that a measuring must leave out, and find in place afterwards.
struct TOwnMeasure {
    // Adding 1000 makes any call of this handler during skin measuring show up as a width that is
    // 1000 too large.
    void Measure(TObject*, TCanvas*, int& width, int&) { width += 1000; }
};

TEST(SkinMenuDraw, MeasuringAddsTheSkinsRoom) {
    const std::unique_ptr<TSkinData> withElement = ProbeData(true);
    const std::unique_ptr<TSkinData> without = ProbeData(false);
    // 16 by 16 images set the glyph room the popup and main measures expect when a menu has
    // images.
    TLocal<TImageList> images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    struct TCase {
        const char* Name;
        bool Main;
        bool Images;
        bool Element;
        int Added;
    };
    // The Added values follow the code's arithmetic; with a left margin of 2, a main item without
    // images expects 2 + 10 + 25 = 37.
    const TCase cases[] = {
        {"main, no images", true, false, true, kLeftWidth + 10 + 25},
        {"main, images", true, true, true, kLeftWidth + 10},
        {"main, no images, no [MenuItem]", true, false, false, 10 + 25},
        {"popup, no images", false, false, true, kLeftWidth + 35},
        {"popup, images", false, true, true, kLeftWidth + 12},
        {"popup, no images, no [MenuItem]", false, false, false, 35},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TPopupMenu> menu(nullptr);
        if (c.Images) menu.SetImages(&images);
        auto* item = new TMenuItem(&menu);
        item->SetCaption(L"&Abrir arquivo");
        menu.Items()->Add(item);
        TBitmap scratch(1, 1);
        int ownWidth = 0, ownHeight = 0;
        // Measuring first on a 1-by-1 scratch canvas gives the framework's own width, the base
        // that each case adds to.
        item->MeasureItem(scratch.Canvas(), ownWidth, ownHeight);
        const TSkinData& skin = c.Element ? *withElement : *without;
        int width = ownWidth, height = ownHeight;
        if (c.Main) {
            TOwnMeasure own;
            item->OnMeasureItem = TMenuMeasureItemEvent(&own, &TOwnMeasure::Measure);
            // The main path measures on its own, so it starts from zero; the installed handler
            // would make a width 1000 too large if it ran.
            width = height = 0;
            MeasureSkinMainMenuItem(skin, *item, scratch.Canvas(), width, height);
            // The handler must be back in place after measuring, and the height must equal the
            // framework's.
            EXPECT_EQ(item->OnMeasureItem, TMenuMeasureItemEvent(&own, &TOwnMeasure::Measure)) << "handler put back";
            EXPECT_EQ(height, ownHeight);
        } else {
            // The popup path only adds to a width the framework has already measured.
            MeasureSkinMenuItem(skin, *item, width);
        }
        EXPECT_EQ(width, ownWidth + c.Added);
    }
}

TEST(SkinMenuDraw, ItemsShowTheirFrameOrColourTextAndMark) {
    const std::unique_ptr<TSkinData> withElement = ProbeData(true);
    const std::unique_ptr<TSkinData> without = ProbeData(false);
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    constexpr int kWidth = 140, kHeight = 20;
    struct TCase {
        const char* Name;
        const wchar_t* Caption;
        bool Element, Selected, Enabled, Checked;
        int Frame;            // the [MenuItem] frame at the right end, 0: a plain colour
        TColor Background;    // that plain colour
        TColor Text;          // the caption's colour, clNone for none
    };
    // Frame 0 marks the plain cases, which are checked against the Background colour rather than a
    // probe frame.
    const TCase cases[] = {
        {"normal", L"&Abrir", true, false, true, false, 1, 0, kMenuText},
        {"selected", L"&Abrir", true, true, true, false, 4, 0, kHilightText},
        {"disabled", L"&Abrir", true, false, false, false, 1, 0, kShadow},
        {"separator", L"-", true, false, true, false, 2, 0, clNone},
        {"checked", L"&Abrir", true, false, true, true, 1, 0, kMenuText},
        {"plain", L"&Abrir", false, false, true, false, 0, kMenu, kMenuText},
        {"plain, selected", L"&Abrir", false, true, true, false, 0, kHilight, kHilightText},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TPopupMenu> menu(nullptr);
        auto* item = new TMenuItem(&menu);
        item->SetCaption(c.Caption);
        item->SetEnabled(c.Enabled);
        item->SetChecked(c.Checked);
        menu.Items()->Add(item);
        TBitmap image(kWidth, kHeight, pf24bit);
        TCanvas& canvas = image.Canvas();
        DrawSkinMenuItem(c.Element ? *withElement : *without, *item, canvas, Rect(0, 0, kWidth, kHeight), c.Selected);

        // The pixel 6 from the right edge at mid-height lies past the caption. The probe skin's
        // frame colours let DecodeProbeColour report which [MenuItem] frame was drawn there.
        const TColor end = DibPixel(image, kWidth - 6, kHeight / 2);
        if (c.Frame != 0) {
            const auto p = DecodeProbeColour(static_cast<std::uint32_t>(end));
            ASSERT_TRUE(p.has_value()) << "no [MenuItem] pixel at the right end";
            EXPECT_EQ(p->Frame, c.Frame);
        } else {
            EXPECT_EQ(static_cast<COLORREF>(end), static_cast<COLORREF>(ColorToRGB(c.Background)));
        }
        // The text starts past the glyph box: 1 + the left margin + 16 + 3.
        const int textLeft = 1 + (c.Element ? kLeftWidth : 0) + 16 + 3;
        // Each text colour must cover more than 5 pixels right of textLeft only when it is the
        // case's colour, and must never appear left of it.
        for (const TColor colour : {kMenuText, kHilightText, kShadow}) {
            const bool expected = colour == c.Text;
            EXPECT_EQ(Count(image, Rect(textLeft, 0, kWidth, kHeight), colour) > 5, expected) << std::hex << colour;
            EXPECT_EQ(Count(image, Rect(0, 0, textLeft, kHeight), colour), 0) << "left of the text";
        }
        // The glyph box for a margin of 2 spans (3, 1) to (19, 17); button-text pixels there count
        // as the check mark only when the item is checked.
        const TRect box = Rect(1 + kLeftWidth, 1, 1 + kLeftWidth + 16, 17);
        EXPECT_EQ(Count(image, box, static_cast<TColor>(buttonText)) > 3, c.Checked) << "check mark";
    }
}

TEST(SkinMenuDraw, ARightToLeftMenusItemIsMirrored) {
    const std::unique_ptr<TSkinData> skin = ProbeData(true);
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    constexpr int kWidth = 140, kHeight = 20;
    TLocal<TPopupMenu> menu(nullptr);
    // The right-to-left flag on the parent menu sends DrawSkinMenuItemContent to its mirrored
    // layout.
    menu.SetRightToLeft(true);
    auto* item = new TMenuItem(&menu);
    item->SetCaption(L"&Abrir");
    item->SetChecked(true);
    item->SetShortCut(ShortCut('S', false, true, false));
    menu.Items()->Add(item);
    TBitmap image(kWidth, kHeight, pf24bit);
    DrawSkinMenuItem(*skin, *item, image.Canvas(), Rect(0, 0, kWidth, kHeight), false);

    // The glyph box ends 1 + the left margin before the right edge; the caption ends 3 before it.
    const int boxLeft = kWidth - 1 - kLeftWidth - 16, textRight = boxLeft - 3;
    // With a width of 140, the box starts at 140 - 1 - 2 - 16 = 121 and the caption ends at 118.
    EXPECT_GT(Count(image, Rect(boxLeft, 1, boxLeft + 16, 17), static_cast<TColor>(buttonText)), 3) << "check mark";
    EXPECT_EQ(Count(image, Rect(0, 1, 1 + kLeftWidth + 16, 17), static_cast<TColor>(buttonText)), 0)
        << "no mark on the left";
    EXPECT_GT(Count(image, Rect(textRight - 12, 0, textRight, kHeight), kMenuText), 5) << "the caption's end";
    EXPECT_EQ(Count(image, Rect(textRight, 0, kWidth, kHeight), kMenuText), 0) << "nothing past the caption";
    // The short-cut text starts 11 pixels in from the left edge and should fill some of the 12
    // pixels that follow.
    EXPECT_GT(Count(image, Rect(11, 0, 11 + 12, kHeight), kMenuText), 5) << "the short-cut from the left";
    EXPECT_EQ(Count(image, Rect(0, 0, 11, kHeight), kMenuText), 0) << "nothing before the short-cut";
}

TEST(SkinMenuDraw, APopupBecomesOwnerDrawnToItsDeepestItem) {
    // Three nesting levels, with a separator and a string at the top, check that the recursion
    // reaches the deepest item and also marks separators.
    HMENU top = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU deeper = CreatePopupMenu();
    AppendMenuW(deeper, MF_STRING, 3, L"C");
    AppendMenuW(sub, MF_STRING, 2, L"B");
    AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), L"Mais");
    AppendMenuW(top, MF_STRING, 1, L"A");
    AppendMenuW(top, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");
    MakePopupOwnerDrawn(top);
    for (HMENU menu : {top, sub, deeper}) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
            EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u) << "item " << i;
        }
    }
    // DestroyMenu also destroys the submenus attached to top, so sub and deeper need no calls of
    // their own.
    DestroyMenu(top);
}

}  // namespace
