// What the skin component asks of the skin manager (SkinManage.h), and nothing more: the component
// sequences its start, switching and refresh (SkinData.cpp), the manager carries them out. The
// manager's module registers its link at start-up; without one every call does nothing and the
// manager never exists, so a component works (unskinned) without it.
//
// UI thread only, like the components that call it.
#pragma once

#include "framework/rtl/WinApi.h"

class TSkinData;

// The manager's deferred actions (each after a delay, in milliseconds).
enum TSkinAction : int {
    saSkinAll = 1,    // skin every window
    saUnskinAll = 2,  // give every window its own look back
    saRefresh = 3,    // draw every skinned window with the current skin
};
constexpr int kSkinActionDelay = 250;

// The manager's State. A component that skins a form of its own raises it by one as it loads, so
// it counts on past msRunning and is kept and compared as a number.
enum TSkinManagerState : int {
    msWaiting = 0,  // no window was activated yet: an action only switches skinning on or off
    msRunning = 1,
    msEnding = 4,   // the manager is being freed
};

class TSkinManagerLink {
public:
    virtual ~TSkinManagerLink() = default;

    // Whether the manager of the application scope in force exists.
    virtual bool Exists() const = 0;
    // Makes the manager when there is none yet; nothing when it exists.
    virtual void Create() = 0;
    // The components the manager serves. RemoveSkinData of one it does not hold does nothing.
    virtual void AddSkinData(TSkinData* data) = 0;
    virtual void RemoveSkinData(TSkinData* data) = 0;
    // The thread's window hook, through which each window is skinned when first activated.
    virtual void InstallHook() = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
    // msWaiting until the first window activation (requests before then only switch Active on).
    virtual int State() const = 0;
    virtual void SetState(int state) = 0;
    // Skins one top-level window now.
    virtual void SkinWindow(HWND window) = 0;
    // The component whose skin the next action uses.
    virtual void SetRequestingSkinData(TSkinData* data) = 0;
    virtual void SetAction(TSkinAction action, int delayMs) = 0;
    // Frees the title-bar button objects of every window skinned with data.
    virtual void ResetTitleButtons(TSkinData* data) = 0;
};

// The link in force: the one the scope in force installed, else the registered one, else one that
// does nothing (Exists() false).
TSkinManagerLink& SkinManagerLink();
// The manager's module registers its link once, at start-up, like the classes it registers; the
// link must last as long as the process.
void RegisterSkinManagerLink(TSkinManagerLink* link);
// Installs link (null: the registered one) for the scope in force (ScopeObject), so that it goes
// with the scope; returns the one it replaces. The link must outlive its installation.
TSkinManagerLink* SetSkinManagerLink(TSkinManagerLink* link);

// Installs a link for one stretch of a scope (a test's recording link) and puts the previous one
// back.
class TSkinManagerLinkOverride {
public:
    explicit TSkinManagerLinkOverride(TSkinManagerLink* link) : previous_(SetSkinManagerLink(link)) {}
    ~TSkinManagerLinkOverride() { SetSkinManagerLink(previous_); }
    TSkinManagerLinkOverride(const TSkinManagerLinkOverride&) = delete;
    TSkinManagerLinkOverride& operator=(const TSkinManagerLinkOverride&) = delete;

private:
    TSkinManagerLink* previous_;
};
