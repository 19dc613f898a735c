// Every control class the framework registers is either taken by a row of the dispatch table or
// stays unskinned on purpose: a new control class cannot slip through unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/classes/RegisteredClasses.h"
#include "framework/controls/Control.h"
#include "framework/rtl/StringUtils.h"
#include "skin/rules/SkinDispatchRules.h"

namespace {

std::vector<String> AncestryOf(TClass cls) {
    std::vector<String> names;
    for (TClass c = cls; c != nullptr; c = c->Parent) names.emplace_back(c->Name);
    return names;
}

bool OnUnskinnedList(const String& name) {
    return std::any_of(kSkinUnskinnedClasses.begin(), kSkinUnskinnedClasses.end(),
                       [&](const wchar_t* n) { return SameText(name, n); });
}

TEST(SkinFormDispatch, EveryRegisteredControlClassIsInARowOrStaysUnskinnedOnPurpose) {
    std::vector<std::string> uncovered;
    int controls = 0;
    for (TClass cls : RegisteredClasses()) {
        if (!cls->InheritsFrom(TControl::StaticClass())) continue;
        const String name = cls->Name;
        if (name.starts_with(L"TTest")) continue;  // the test support's own controls
        ++controls;
        if (SkinTableRowOf(AncestryOf(cls)) == 0 && !OnUnskinnedList(name)) uncovered.push_back(StringToUtf8(name));
    }
    EXPECT_GT(controls, 30) << "the framework's controls are not registered here";
    std::sort(uncovered.begin(), uncovered.end());
    EXPECT_TRUE(uncovered.empty()) << "in no row and not on the unskinned list: " << testing::PrintToString(uncovered);
}

}  // namespace
