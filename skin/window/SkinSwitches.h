// The switch sets of the skin component: which kinds of window and control are skinned, and how.
// Plain enumerations, so that the decisions made by them build without the Windows headers.
#pragma once

#include <cstdint>

#include "framework/classes/Properties.h"
#include "framework/classes/Set.h"

// Which kinds of window and control are skinned (the set is stored as 3 bytes: member n is bit n).
FV_ENUM(TSkinControlType, xcMainMenu, xcPopupMenu, xcMenuItem, xcToolbar, xcControlbar, xcCombo, xcCheckBox,
        xcRadioButton, xcProgress, xcScrollbar, xcEdit, xcButton, xcBitBtn, xcSpeedButton, xcSpin, xcPanel,
        xcGroupBox, xcStatusBar, xcTab, xcTrackBar, xcSystemMenu, xcFastReport)
using TSkinControlTypes = TSet<TSkinControlType>;

// Behaviour switches (stored as 2 bytes). xoMenuMerge and xoFormScrollbar have no effect.
FV_ENUM(TSkinOption, xoMDIScrollbar, xoMenuMerge, xoTransparent, xoPreview, xoParentBackGround, xoNoFocusRect,
        xoToolbarBK, xoMDIChildBorder, xoMenuBG, xoFormScrollbar)
using TSkinOptions = TSet<TSkinOption>;

// The scope of a skin component: the whole program, its owner form only, dialogs, or a library.
FV_ENUM(TSkinFormType, sfMainform, sfOnlyThisForm, sfDialog, sfDLL)

// Every member but xcMenuItem and xcFastReport.
inline constexpr TSkinControlTypes kDefaultSkinControls =
    TSkinControlTypes::FromBits((std::uint64_t{1} << (xcFastReport + 1)) - 1) - TSkinControlTypes{xcMenuItem, xcFastReport};
inline constexpr TSkinOptions kDefaultSkinOptions{xoPreview, xoToolbarBK};
