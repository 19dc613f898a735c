// The control skin a decision names, made: the class of the kind's row (FV_CONTROL_SKINS in
// SkinDispatchRules.h) with what the decision says about it.
#pragma once

#include <vector>

#include "framework/rtl/System.h"

class TComponent;
class TControl;
class TPersistent;
class TSkinControl;
struct TSkinDecision;

// The skin, owned by owner; null for TSkinKind::None. control: the control the skin is for, null
// for a window without a framework control.
TSkinControl* MakeControlSkin(const TSkinDecision& decision, TComponent* owner, TControl* control);

// The object's class chain, its own class first: what the rules read of a control.
std::vector<String> SkinClassChainOf(const TPersistent& object);
