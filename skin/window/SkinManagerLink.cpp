/*
 * Picks the skin manager link in force, in three tiers: the link installed in the current scope's
 * TLinkSlot, then the process-wide registered link, then a static link whose calls all do nothing.
 * SetSkinManagerLink changes only the scope's slot, so an override never disturbs the registered
 * link.
 */
#include "skin/window/SkinManagerLink.h"

#include <utility>

#include "framework/classes/ComponentScope.h"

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
    // Reports msWaiting, so a caller sees the absent manager as never started.
    int State() const override { return msWaiting; }
    void SetState(int) override {}
    void SkinWindow(HWND) override {}
    void SetRequestingSkinData(TSkinData*) override {}
    void SetAction(TSkinAction, int) override {}
    void ResetTitleButtons(TSkinData*) override {}
};

TNoSkinManager noManager;
TSkinManagerLink* registered = nullptr;

struct TLinkSlot {
    TSkinManagerLink* Installed = nullptr;
};

}  // namespace

TSkinManagerLink& SkinManagerLink() {
    if (TSkinManagerLink* installed = ScopeObject<TLinkSlot>().Installed) return *installed;
    return registered != nullptr ? *registered : noManager;
}

void RegisterSkinManagerLink(TSkinManagerLink* link) { registered = link; }

TSkinManagerLink* SetSkinManagerLink(TSkinManagerLink* link) {
    // Hands back the slot's previous value so a caller can put it back; null empties the slot,
    // letting the registered link show through.
    return std::exchange(ScopeObject<TLinkSlot>().Installed, link);
}
