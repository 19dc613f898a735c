// Single-line edits over the system's EDIT: TCustomEdit for controls built on it (a masked
// edit), TEdit with its properties published.
#pragma once

#include "framework/controls/Control.h"

FV_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)

class TCustomEdit : public TWinControl {
    FV_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* owner);

    // 0: no limit beyond the system's.
    int MaxLength() const { return maxLength_; }
    virtual void SetMaxLength(int value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Selects the whole text when the focus arrives.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    // Changed by the user since the text was last set from code.
    bool Modified() const;
    void SetModified(bool value);

    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    void SelectAll();
    void Clear() { SetText(L""); }

    TNotifyEvent OnChange;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;
    void DoEnter() override;
    // The text changed (by the user or from code).
    virtual void Change();
    // The limit given to the window.
    virtual int WindowMaxLength() const { return maxLength_; }
    void ApplyMaxLength();

private:
    int maxLength_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool modified_ = false;
};

class TEdit : public TCustomEdit {
    FV_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* owner);
    static void Publish(TPublisher<TEdit>& p);
};
