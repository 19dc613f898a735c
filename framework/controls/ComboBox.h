// The combo box over the system's COMBOBOX: a field with a list, simple or dropped down.
#pragma once

#include <memory>

#include "framework/controls/Control.h"
#include "framework/rtl/StringList.h"

FV_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList)

// Items are kept by the control and copied into the window whenever either exists or changes.
class TComboBox : public TWinControl {
    FV_CLASS(TComboBox, TWinControl)
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    static void Publish(TPublisher<TComboBox>& p);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    TStringList* Items() const { return items_.get(); }
    // -1: nothing selected (the field is empty).
    int ItemIndex() const;
    void SetItemIndex(int value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool DroppedDown() const;
    void SetDroppedDown(bool value);

    String GetText() const override;
    void SetText(const String& text) override;

    // The selection or the typed text changed by the user.
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void SetBounds(int left, int top, int width, int height) override;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;
    virtual void Change();

private:
    void ItemsChanged(TObject*);
    void FillWindow();

    TComboBoxStyle style_ = csDropDown;
    std::unique_ptr<TStringList> items_;
    int itemIndex_ = -1;  // kept while there is no window
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    bool filling_ = false;
};
