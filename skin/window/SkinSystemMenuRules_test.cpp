/*
 * Checks the system-menu item rules against a table: every command, in every window state and with
 * every choice of caption boxes, and then with native grayed, checked and highlighted states on
 * top.
 */
#include "skin/window/SkinSystemMenuRules.h"

#include <gtest/gtest.h>

namespace {

// Each window command's item, in every window state with every choice of caption boxes: enabled
// where the command can act, with its glyph; the window's own grayed state always wins.
TEST(SkinSystemMenuRules, EachItemsStateAndGlyphFollowTheWindowStateAndItsBoxes) {
    struct TExpected {
        UINT Command;
        int Glyph;
        // Enabled by window state (normal, maximized, minimized) without boxes / with the command's box.
        bool Plain[3];
        bool WithBox[3];
    };
    // Each array is indexed by state. For example, SC_MINIMIZE with its box is enabled in state 1
    // (maximized) but not in state 2, since the window is already minimized.
    const TExpected items[] = {
        {SC_RESTORE, smgRestore, {false, true, true}, {false, true, true}},
        {SC_MOVE, smgNone, {true, false, true}, {true, false, true}},
        {SC_SIZE, smgNone, {true, false, true}, {true, false, true}},
        {SC_MINIMIZE, smgMinimize, {false, false, false}, {true, true, false}},
        {SC_MAXIMIZE, smgMaximize, {false, false, false}, {true, false, true}},
        {SC_CLOSE, smgClose, {true, true, true}, {true, true, true}},
        {SC_NEXTWINDOW, smgNone, {true, true, true}, {true, true, true}},
        {0x1234, smgNone, {true, true, true}, {true, true, true}},  // an item the program added
    };
    for (const TExpected& item : items) {
        for (int state = 0; state < 3; ++state) {
            for (int boxes = 0; boxes < 4; ++boxes) {
                // boxes runs from 0 to 3. Bit 0 sets the minimize box and bit 1 the maximize box,
                // so all four choices are covered.
                const TSystemMenuWindowFacts facts{state, (boxes & 1) != 0, (boxes & 2) != 0};
                // Minimize and maximize read their own box. Other commands take WithBox only when
                // both boxes are set, and their two rows match, so the boxes must not change them.
                const bool ownBox = item.Command == SC_MINIMIZE   ? facts.MinimizeBox
                                    : item.Command == SC_MAXIMIZE ? facts.MaximizeBox
                                                                  : boxes == 3;
                // Names the command, state and boxes in any failure, which would otherwise not
                // tell which of the 96 cases failed.
                SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << item.Command << std::dec << ", state "
                                                << state << ", minimize box " << facts.MinimizeBox
                                                << ", maximize box " << facts.MaximizeBox);
                const TSystemMenuItemLook look = SystemMenuItemLook(item.Command, MFS_ENABLED, facts);
                EXPECT_EQ(look.Glyph, item.Glyph);
                EXPECT_EQ(look.Enabled, ownBox ? item.WithBox[state] : item.Plain[state]);
                EXPECT_FALSE(look.Checked);
                // The rules' mask matches either gray bit, so MF_GRAYED and MF_DISABLED each
                // disable the item, with or without a check mark or highlight. The glyph stays
                // unchanged.
                for (const UINT grayed : {UINT(MFS_GRAYED), UINT(MF_GRAYED), UINT(MF_DISABLED),
                                          UINT(MFS_GRAYED | MFS_CHECKED), UINT(MFS_GRAYED | MFS_HILITE)}) {
                    const TSystemMenuItemLook off = SystemMenuItemLook(item.Command, grayed, facts);
                    EXPECT_FALSE(off.Enabled) << "native state 0x" << std::hex << grayed;
                    EXPECT_EQ(off.Glyph, item.Glyph);
                }
            }
        }
    }
}

TEST(SkinSystemMenuRules, ANativeCheckMarkStaysAndAHighlightChangesNothing) {
    const TSystemMenuWindowFacts facts{0, true, true};
    // MFS_CHECKED alone leaves an added item enabled and checked. MFS_HILITE and MFS_DEFAULT are
    // not read, so SC_CLOSE stays enabled with its glyph.
    const TSystemMenuItemLook checked = SystemMenuItemLook(0x1234, MFS_CHECKED, facts);
    EXPECT_TRUE(checked.Checked);
    EXPECT_TRUE(checked.Enabled);
    const TSystemMenuItemLook lit = SystemMenuItemLook(SC_CLOSE, MFS_HILITE | MFS_DEFAULT, facts);
    EXPECT_TRUE(lit.Enabled);
    EXPECT_FALSE(lit.Checked);
    EXPECT_EQ(lit.Glyph, smgClose);
}

}  // namespace
