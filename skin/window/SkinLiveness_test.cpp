// The one way a skin object learns, after a call of its own, whether the call freed it.
#include <gtest/gtest.h>

#include <memory>

#include "skin/window/SkinLiveness.h"

TEST(SkinLiveness, ATokenLivesUntilTheObjectEndsOrIsFreedWhicheverComesFirst) {
    struct TCase {
        const char* Name;
        bool End;   // the object's teardown begins (End) before it is freed
        bool Free;
    };
    for (const TCase& c : {TCase{"untouched", false, false}, TCase{"ended", true, false}, TCase{"freed", false, true},
                           TCase{"ended, then freed", true, true}}) {
        SCOPED_TRACE(c.Name);
        auto object = std::make_unique<TLiveness>();
        const TLivenessToken before = object->Token();
        if (c.End) object->End();
        const TLivenessToken after = object->Token();
        if (c.Free) object.reset();
        const bool lives = !c.End && !c.Free;
        EXPECT_EQ(static_cast<bool>(before), lives);
        EXPECT_EQ(static_cast<bool>(after), lives);
    }
}
