// A label: text drawn on the parent's window, sized to the text unless AutoSize is off.
#pragma once

#include "framework/controls/Control.h"

FV_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)

class TLabel : public TGraphicControl {
    FV_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* owner);
    static void Publish(TPublisher<TLabel>& p);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    // Sizes the label to its text (the width stays when WordWrap is on).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    // The parent's background shows through instead of Color.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // '&' underlines the next character (drawn, not a shortcut); "&&" is one '&'.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);

    void SetText(const String& text) override;

protected:
    void Paint() override;
    void FontChanged() override;
    void Loaded() override;

private:
    unsigned DrawFlags() const;
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
};
