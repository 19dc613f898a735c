// The application scope: everything the framework keeps for one run of a program, or for one
// test, made in a defined order and torn down in the reverse one. A program's wWinMain and each
// window test make one before anything else:
//
//     int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
//         TApplicationScope scope;
//         Application().Initialize();
//         ...
//         Application().Run();
//         return 0;
//     }
//
// It makes, in this order: the component scope (global roots) and the controls scope (window
// classes, menu commands, timers, the utility window) through TControlsScope, then Screen, then
// Application; while it lasts, the system print dialog is the printer layer's print dialog. At
// its end the components still waiting for their release are freed, then the application frees
// its forms (last first) while the screen and every registry still exist, then the engines'
// services go (see TScopeService), then the screen, then the controls scope and the component
// scope.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/ControlsScope.h"
#include "framework/forms/Application.h"
#include "framework/printers/PrintDialog.h"

// A process-wide service of an engine (the skin manager, with its window hook and the windows it
// skinned). It belongs to the application scope, so that the next scope (the next window test)
// starts without one; it is freed after the forms, whose components still reach it while they
// are freed, and before the screen and the registries that it uses to let go of its windows.
class TScopeService {
public:
    TScopeService() = default;
    virtual ~TScopeService() = default;
    TScopeService(const TScopeService&) = delete;
    TScopeService& operator=(const TScopeService&) = delete;
};

class TApplicationScope {
public:
    // Raises EInvalidOperation when a scope exists already.
    TApplicationScope();
    ~TApplicationScope();
    TApplicationScope(const TApplicationScope&) = delete;
    TApplicationScope& operator=(const TApplicationScope&) = delete;

    // The scope in force, or null.
    static TApplicationScope* Current();

    TApplication& Application() { return *application_; }
    TScreen& Screen() { return *screen_; }

    // The service put under key (the address of something of the engine's own), or null. While
    // the scope frees it, it still answers here, so that what its teardown frees reaches it.
    TScopeService* Service(const void* key) const;
    // Keeps service under key until the scope ends (services go last put first). Raises
    // EInvalidOperation when key holds one already, or once the scope has begun to free them.
    TScopeService& PutService(const void* key, std::unique_ptr<TScopeService> service);

private:
    friend class TCustomForm;
    friend TApplication& Application();
    friend TScreen& Screen();
    // A form's destructor: it leaves the screen's list and the application.
    void FormDestroyed(TCustomForm* form);

    TControlsScope controls_;
    std::unique_ptr<TScreen> screen_;
    std::unique_ptr<TApplication> application_;
    TPrintDialogRunner previousPrintDialog_ = nullptr;
    struct TServiceSlot {
        const void* Key;
        std::unique_ptr<TScopeService> Service;
    };
    std::vector<TServiceSlot> services_;
    bool freeingServices_ = false;
};
