/*
 * Checks font comparison and conditional assignment on a small bitmap canvas. Each row changes one
 * field of an Arial 10 font that the canvas already holds. The canvas font must compare different
 * exactly when a field changed, must match after UseFont, and must keep its handle when nothing
 * changed.
 */
#include "report/printables/QRCanvasFont.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/Bitmap.h"

namespace {

TEST(CanvasFont, AnEqualFontKeepsTheCanvasFontAndADifferentOneReplacesIt) {
    struct Row {
        const char* Change;
        std::function<void(TFont&)> Apply;
    };
    const Row rows[] = {
        {"nothing", [](TFont&) {}},
        {"face", [](TFont& f) { f.SetName(L"Courier New"); }},
        {"size", [](TFont& f) { f.SetSize(f.Size() + 2); }},
        {"style", [](TFont& f) { f.SetStyle({fsItalic}); }},
        {"colour", [](TFont& f) { f.SetColor(clRed); }},
        {"character set", [](TFont& f) { f.SetCharset(SYMBOL_CHARSET); }},
        {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Change);
        // Each row gets a fresh bitmap, so a font set by an earlier row is never already on the
        // canvas.
        TBitmap surface(4, 4);
        TCanvas& canvas = surface.Canvas();
        TFont font;
        font.SetName(L"Arial");
        font.SetSize(10);
        UseFont(canvas, font);
        const HFONT before = canvas.Font().Handle();
        row.Apply(font);
        const bool same = SameFont(canvas.Font(), font);
        EXPECT_EQ(same, std::string(row.Change) == "nothing");
        UseFont(canvas, font);
        EXPECT_TRUE(SameFont(canvas.Font(), font));
        if (same) {
            EXPECT_EQ(canvas.Font().Handle(), before) << "an equal font was made again";
        }
    }
}

}  // namespace
