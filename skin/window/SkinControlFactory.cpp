/*
 * Turns a dispatch decision into a control skin object. MakeControlSkin switches on the decision's
 * kind, with one case for each row that FV_CONTROL_SKINS expands. NewSkin creates the row's class
 * owned by owner and copies in the decision fields that a few classes read. The scroll-bar row is
 * specialised so that list views get the list-view skin. SkinClassChainOf gives the class names
 * that the dispatch rules match against.
 */
#include "skin/window/SkinControlFactory.h"

#include <type_traits>

#include "framework/controls/Control.h"
#include "skin/controls/SkinAdvancedPages.h"
#include "skin/controls/SkinBitButton.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckBox.h"
#include "skin/controls/SkinComBox.h"
#include "skin/controls/SkinDateTime.h"
#include "skin/controls/SkinDialogBox.h"
#include "skin/rules/SkinDispatchRules.h"
#include "skin/controls/SkinEdit.h"
#include "skin/controls/SkinGroupBox.h"
#include "skin/controls/SkinHandleScrollbars.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinMediaPlayer.h"
#include "skin/controls/SkinMenuButton.h"
#include "skin/controls/SkinProgress.h"
#include "skin/controls/SkinScrollBarControl.h"
#include "skin/controls/SkinScrollbar.h"
#include "skin/controls/SkinSizer.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTabButtons.h"
#include "skin/controls/SkinTabControl.h"
#include "skin/controls/SkinTabSet.h"
#include "skin/controls/SkinTabSheet.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/controls/SkinUpDown.h"

namespace {

// The skin, and what the decision says of the few kinds that read more than their owner.
template <class T>
TSkinControl* NewSkin(const TSkinDecision& decision, TComponent* owner, TControl*) {
    auto* skin = new T(owner);
    // if constexpr keeps each assignment only in the instantiation for the one class that has that
    // field, so the other classes need not declare it.
    if constexpr (std::is_same_v<T, TSkinObjImage>) skin->GlyphKind = decision.GlyphKind;
    if constexpr (std::is_same_v<T, TSkinBitButton>) skin->GraphicPropName = decision.GraphicPropName;
    if constexpr (std::is_same_v<T, TSkinAdvPage>) skin->PageKind = decision.PageKind;
    return skin;
}

// A list view's scroll-bar skin also skins its header.
template <>
TSkinControl* NewSkin<TSkinScrollbar>(const TSkinDecision&, TComponent* owner, TControl* control) {
    // A null control (a raw window) always gets the plain scroll-bar skin. A control whose class
    // chain SkinClassIs matches with TCustomListView gets TSkinListView instead.
    if (control != nullptr && SkinClassIs(SkinClassChainOf(*control), L"TCustomListView"))
        return new TSkinListView(owner);
    return new TSkinScrollbar(owner);
}

}  // namespace

TSkinControl* MakeControlSkin(const TSkinDecision& decision, TComponent* owner, TControl* control) {
    switch (decision.Kind) {
    case TSkinKind::None: return nullptr;
// Each FV_CONTROL_SKINS row becomes one case that returns NewSkin of its class.
#define FV_SKIN_KIND(kind, skinClass) \
    case TSkinKind::kind: return NewSkin<skinClass>(decision, owner, control);
        FV_CONTROL_SKINS(FV_SKIN_KIND)
#undef FV_SKIN_KIND
    }
    // Reached only for a kind value that none of the cases names.
    return nullptr;
}

std::vector<String> SkinClassChainOf(const TPersistent& object) {
    std::vector<String> names;
    // Follows the Parent links from the object's own class up to the root, so the first entry is
    // the object's class and the last is the root class.
    for (TClass c = object.ClassType(); c != nullptr; c = c->Parent) names.emplace_back(c->Name);
    return names;
}
