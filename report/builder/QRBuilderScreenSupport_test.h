// What the builder's screen tests share: a dataset with fields of the test doubles, and a script
// that acts on the dialogs as a person would while they wait in their own loops. The script runs
// on a timer of the UI thread, so each step reads the dialogs directly; its actions only post
// (clicks, keys), so every handler runs in the dialog's own loop. A step that never comes ends
// the application, which ends every wait, and the test fails naming that step.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ListBox.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/Timer.h"
#include "framework/forms/Application.h"
#include "report/bands/QRDataSet.h"
#include "report/builder/QRExpressionBuilder.h"
#include "testing/ControlTestSupport.h"
#include "testing/QRTestDataSet.h"

// A dataset whose fields are the test doubles.
class TFieldsDataSet : public TDataSet {
    FV_CLASS(TFieldsDataSet, TDataSet)
public:
    TFieldsDataSet(TComponent* owner, const String& name) : TDataSet(owner) { SetName(name); }
    FakeField& AddField(const String& name) {
        fields_.push_back(std::make_unique<FakeField>(name, TQRFieldKind::Text));
        return *fields_.back();
    }
    bool Active() const override { return true; }
    void First() override {}
    void Next() override {}
    void Prior() override {}
    bool Eof() const override { return false; }
    int RecordCount() const override { return 1; }

protected:
    int FieldCount() const override { return static_cast<int>(fields_.size()); }
    TQRField* FieldAt(int index) override { return fields_.at(static_cast<size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<FakeField>> fields_;
};

class TUiScript : public TObject {
public:
    struct TStep {
        const char* Name;
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    explicit TUiScript(std::vector<TStep> steps) : steps_(std::move(steps)), timer_(nullptr) {
        start_ = std::chrono::steady_clock::now();
        timer_.SetInterval(15);
        timer_.OnTimer = TNotifyEvent(this, &TUiScript::Tick);
    }
    // Empty when every step ran; else the step it stopped at.
    std::string Unfinished() const { return next_ < steps_.size() ? steps_[next_].Name : ""; }

private:
    void Tick(TObject*) {
        if (next_ >= steps_.size()) {
            timer_.SetEnabled(false);
            return;
        }
        if (steps_[next_].Ready()) {
            start_ = std::chrono::steady_clock::now();
            steps_[next_++].Act();
        } else if (std::chrono::steady_clock::now() - start_ > std::chrono::seconds(30)) {
            timer_.SetEnabled(false);
            PostQuitMessage(0);
        }
    }

    std::vector<TStep> steps_;
    size_t next_ = 0;
    std::chrono::steady_clock::time_point start_;
    TLocal<TTimer> timer_;
};

// The builders alive, the first made first (the application owns them).
inline std::vector<TQRExpressionBuilder*> Builders() {
    std::vector<TQRExpressionBuilder*> found;
    for (int i = 0; i < Application().ComponentCount(); ++i)
        if (auto* builder = dynamic_cast<TQRExpressionBuilder*>(Application().Components(i))) found.push_back(builder);
    return found;
}

inline TQRExpressionBuilder* Builder(size_t level = 0) {
    const auto builders = Builders();
    return level < builders.size() ? builders[level] : nullptr;
}

// A control a person can use: shown and enabled, as is everything it sits in.
inline bool Usable(TControl* control) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed == nullptr || !windowed->HandleAllocated()) return false;
    for (HWND h = windowed->Handle(); h != nullptr && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD); h = GetParent(h))
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) return false;
    return IsWindowVisible(windowed->Handle()) != FALSE;
}

// Whether page is the one in front: usable, and what is at its centre belongs to it.
inline bool InFront(TWinControl* page) {
    if (!Usable(page)) return false;
    RECT r;
    GetWindowRect(page->Handle(), &r);
    const POINT centre{(r.left + r.right) / 2, r.top + 4};
    const HWND at = WindowFromPoint(centre);
    return at == page->Handle() || IsChild(page->Handle(), at);
}

inline void ClickButton(TButton* button) { PostMessageW(button->Handle(), BM_CLICK, 0, 0); }

// Clicks the item of that text in the list, as the mouse would.
inline void ClickItem(TListBox* list, const String& text) {
    const int index = list->Items()->IndexOf(text);
    ASSERT_GE(index, 0) << "no item in the list";
    RECT r{};
    SendMessageW(list->Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list->Handle(), WM_LBUTTONUP, 0, at);
}

inline void SaveWindow(TWinControl& window, const String& name) {
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto image = WindowImage(window.Handle());
    SaveScreenshot(*image, name);
}
