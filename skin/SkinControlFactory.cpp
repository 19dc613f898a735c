/*
 * Turns a TSkinDecision into a new skin object. MakeControlSkin switches on the decision's kind,
 * and the FV_CONTROL_SKINS list pairs each kind with the skin class that NewSkin constructs with
 * the given owner. SkinClassChainOf gives the chain of class names, own class first, that the
 * dispatch rules test.
 */
#include "skin/SkinControlFactory.h"

#include <type_traits>

#include "framework/controls/Control.h"
#include "skin/SkinAdvancedPages.h"
#include "skin/SkinBitButton.h"
#include "skin/SkinBox.h"
#include "skin/SkinButton.h"
#include "skin/SkinCheckBox.h"
#include "skin/SkinComBox.h"
#include "skin/SkinDateTime.h"
#include "skin/SkinDialogBox.h"
#include "skin/SkinDispatchRules.h"
#include "skin/SkinEdit.h"
#include "skin/SkinGroupBox.h"
#include "skin/SkinHandleScrollbars.h"
#include "skin/SkinListView.h"
#include "skin/SkinMediaPlayer.h"
#include "skin/SkinMenuButton.h"
#include "skin/SkinProgress.h"
#include "skin/SkinScrollBarControl.h"
#include "skin/SkinScrollbar.h"
#include "skin/SkinSizer.h"
#include "skin/SkinSpeedButton.h"
#include "skin/SkinStatusBar.h"
#include "skin/SkinTabButtons.h"
#include "skin/SkinTabControl.h"
#include "skin/SkinTabSet.h"
#include "skin/SkinTabSheet.h"
#include "skin/SkinTrackBar.h"
#include "skin/SkinUpDown.h"

namespace {

// The skin, and what the decision says of the few kinds that read more than their owner.
template <class T>
TSkinControl* NewSkin(const TSkinDecision& decision, TComponent* owner, TControl*) {
    auto* skin = new T(owner);
    if constexpr (std::is_same_v<T, TSkinObjImage>) skin->GlyphKind = decision.GlyphKind;
    if constexpr (std::is_same_v<T, TSkinBitButton>) skin->GraphicPropName = decision.GraphicPropName;
    if constexpr (std::is_same_v<T, TSkinAdvPage>) skin->PageKind = decision.PageKind;
    return skin;
}

// A list view's scroll-bar skin also skins its header.
template <>
TSkinControl* NewSkin<TSkinScrollbar>(const TSkinDecision&, TComponent* owner, TControl* control) {
    if (control != nullptr && SkinClassIs(SkinClassChainOf(*control), L"TCustomListView"))
        return new TSkinListView(owner);
    return new TSkinScrollbar(owner);
}

}  // namespace

TSkinControl* MakeControlSkin(const TSkinDecision& decision, TComponent* owner, TControl* control) {
    switch (decision.Kind) {
    case TSkinKind::None: return nullptr;
#define FV_SKIN_KIND(kind, skinClass) \
    case TSkinKind::kind: return NewSkin<skinClass>(decision, owner, control);
        FV_CONTROL_SKINS(FV_SKIN_KIND)
#undef FV_SKIN_KIND
    }
    // Reached for a kind that the switch has no case for.
    return nullptr;
}

std::vector<String> SkinClassChainOf(const TPersistent& object) {
    std::vector<String> names;
    // Walks from the object's own class up to the root through Parent, so front() is the most
    // derived name, which SkinClassNamed relies on; any object yields at least its own class.
    for (TClass c = object.ClassType(); c != nullptr; c = c->Parent) names.emplace_back(c->Name);
    return names;
}
