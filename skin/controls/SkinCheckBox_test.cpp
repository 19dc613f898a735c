/*
 * Unit tests for TSkinObjImage, which fills a control's glyph bitmaps from the probe skin's check
 * and radio strips. SlotFrames samples the middle pixel of each 13-pixel slot of a strip, so a
 * test can compare which probe frame, or the magenta key, sits in each slot. The cases cover
 * custom check and radio glyphs together with a skin change and a restore. They also cover a
 * properties glyph keyed on magenta, and a control or skin for which nothing is filled.
 */
#include "skin/controls/SkinCheckBox.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/rules/SkinControlRules.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/TestPixels.h"

namespace {

constexpr int kFrameSize = 13;  // the probe skin's check and radio frames

// What each slot of a glyph strip holds: the probe frame of element, or 0 for magenta.
std::vector<int> SlotFrames(TBitmap& strip, int element) {
    std::vector<int> frames;
    // The sampling starts at 6 (13 / 2) and steps by 13, so each sample falls in the middle of a
    // slot, both across and down.
    for (int x = kFrameSize / 2; x < strip.Width(); x += kFrameSize) {
        const auto colour = static_cast<std::uint32_t>(ColorToRGB(DibPixel(strip, x, kFrameSize / 2)));
        const auto pixel = DecodeProbeColour(colour);
        // -1 stands for any colour that is neither this element's probe colour nor magenta. A
        // frame copied from the wrong strip therefore fails the comparison instead of reading as
        // 0.
        frames.push_back(pixel && pixel->Element == element ? pixel->Frame : colour == 0xFF00FF ? 0 : -1);
    }
    return frames;
}

class SkinObjImageTest : public ::testing::Test {
protected:
    std::unique_ptr<TSkinData> skinData_ = LoadProbeSkinData();
    TTestSkinList list_;
};

TEST_F(SkinObjImageTest, AControlsCustomGlyphsTakeTheSkinsFramesAndReload) {
    struct TCase {
        int Kind;
        int Element;
        std::vector<int> Slots;
    };
    // The check glyphs have nine slots: frames 1 and 2 followed by a magenta slot, twice, then 3,
    // 4 and magenta. The radio glyphs have six slots and no magenta.
    const TCase cases[] = {{kSkinCustomCheckGlyphs, 10, {1, 2, 0, 1, 2, 0, 3, 4, 0}},
                           {kSkinCustomRadioGlyphs, 11, {1, 2, 1, 2, 3, 4}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto box = std::make_unique<TTestGlyphCheckBox>(nullptr);
        auto* skin = new TSkinObjImage(box.get());
        skin->GlyphKind = c.Kind;
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        EXPECT_EQ(list_.Skins.back(), skin);
        // Stops the case here if the width is wrong, since the slot comparison would then compare
        // the wrong number of slots.
        ASSERT_EQ(box->CustomGlyphs()->Width(), kFrameSize * static_cast<int>(c.Slots.size()));
        EXPECT_EQ(SlotFrames(*box->CustomGlyphs(), c.Element), c.Slots);
        EXPECT_EQ(box->TransparentColour(), 0xFF00FF);
        EXPECT_TRUE(box->UseCustomGlyphs());
        EXPECT_EQ(box->Reloads, 1) << "switched off and on once";

        // A skin change reloads the glyphs once more.
        skin->SkinChanged();
        EXPECT_EQ(box->Reloads, 2);
        // Restoring switches the custom glyphs back off.
        skin->RestoreControl();
        EXPECT_FALSE(box->UseCustomGlyphs());
    }
}

TEST_F(SkinObjImageTest, APropertiesGlyphTakesTheCheckFramesWithMagentaAsItsKey) {
    auto box = std::make_unique<TTestPropertiesCheckBox>(nullptr);
    auto* skin = new TSkinObjImage(box.get());
    skin->GlyphKind = kSkinPropertiesCheckGlyph;
    skin->InitControl(&list_, skinData_.get(), false, nullptr);
    TBitmap& glyph = *box->Properties()->Glyph();
    // The properties glyph has six slots: 1, 2 and magenta, twice.
    EXPECT_EQ(SlotFrames(glyph, 10), (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(glyph.TransparentColor(), static_cast<TColor>(0xFF00FF));
    // The key colour is set, but the bitmap's own Transparent flag stays off.
    EXPECT_FALSE(glyph.Transparent());
    skin->RestoreControl();
    // Restoring leaves the glyph empty.
    EXPECT_TRUE(glyph.Empty());
}

TEST_F(SkinObjImageTest, AControlWithoutTheGlyphPropertiesOrASkinWithoutTheStripIsLeftAlone) {
    auto plain = std::make_unique<TTestTimerButton>(nullptr);
    auto* skin = new TSkinObjImage(plain.get());
    skin->GlyphKind = kSkinCustomCheckGlyphs;
    skin->InitControl(&list_, skinData_.get(), false, nullptr);  // nothing to fill, nothing raised
    EXPECT_TRUE(skin->Initialized());

    TProbeSkinOptions options;
    // An empty CheckButton setting gives a skin with no check strip.
    options.Settings = {{"Buttons", "CheckButton", ""}};
    const std::unique_ptr<TSkinData> noStrip = LoadProbeSkinData(options);
    auto box = std::make_unique<TTestGlyphCheckBox>(nullptr);
    auto* boxSkin = new TSkinObjImage(box.get());
    boxSkin->GlyphKind = kSkinCustomCheckGlyphs;
    boxSkin->InitControl(&list_, noStrip.get(), false, nullptr);
    // With no strip, nothing is filled and the control is not reloaded.
    EXPECT_TRUE(box->CustomGlyphs()->Empty());
    EXPECT_EQ(box->Reloads, 0);
}

}  // namespace
