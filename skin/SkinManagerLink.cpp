/*
 * SkinManagerLink returns the link installed through SetSkinManagerLink, or, when none is
 * installed, a static TNoSkinManager whose methods do nothing and which reports no manager,
 * inactive and msWaiting.
 */
#include "skin/SkinManagerLink.h"

namespace {

// No manager: nothing to start, switch or refresh.
class TNoSkinManager final : public TSkinManagerLink {
public:
    bool Exists() const override { return false; }
    void Create() override {}
    void AddSkinData(TSkinData*) override {}
    void RemoveSkinData(TSkinData*) override {}
    void InstallHook() override {}
    bool Active() const override { return false; }
    void SetActive(bool) override {}
    int State() const override { return msWaiting; }
    void SetState(int) override {}
    void SkinWindow(HWND) override {}
    void SetRequestingSkinData(TSkinData*) override {}
    void SetAction(TSkinAction, int) override {}
    void ResetTitleButtons(TSkinData*) override {}
};

TNoSkinManager noManager;
TSkinManagerLink* installed = nullptr;

}  // namespace

TSkinManagerLink& SkinManagerLink() {
    return installed != nullptr ? *installed : noManager;
}

// Stores the pointer without taking ownership and returns the previous link, so a caller can
// reinstall it; nullptr restores TNoSkinManager.
TSkinManagerLink* SetSkinManagerLink(TSkinManagerLink* link) {
    TSkinManagerLink* previous = installed;
    installed = link;
    return previous;
}
