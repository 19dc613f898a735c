// For tests that skin one form directly: what the skin manager does for a window it skins.
#pragma once

#include <gtest/gtest.h>

#include "framework/forms/Form.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMessages.h"
#include "testing/ControlTestSupport.h"

// Attaches a skinned-window object to the shown form, posts the start and lets the start run.
// The manager is made first: the frame is composed in its scratch bitmap.
inline TSkinForm* StartSkinForm(TCustomForm& form, TSkinData* skinData) {
    CreateSkinManager();
    auto* skinned = new TSkinForm(&form);
    skinned->SetWindowHandle(form.Handle());
    skinned->AttachForm(skinData, &form);
    PostMessageW(form.Handle(), CM_SKINSTART, 0, 1000);
    EXPECT_TRUE(PumpUntil([&] { return skinned->SkinState() == ssRunning; })) << "the start never ran";
    PumpMessages();
    return skinned;
}
