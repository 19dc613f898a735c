// A container with real scroll bars: its children are laid out in a content area that may be
// larger than the box, and the bars move them. A bar shows only while the content overflows.
#pragma once

#include "framework/controls/Control.h"

class TScrollBox : public TCustomControl {
    FV_CLASS(TScrollBox, TCustomControl)
public:
    explicit TScrollBox(TComponent* owner);

    // How far the content is scrolled, pixels; the setters clamp to the content's extent.
    int HorzPosition() const { return horzPosition_; }
    int VertPosition() const { return vertPosition_; }
    void SetHorzPosition(int position);
    void SetVertPosition(int position);
    // Whether dragging a bar's thumb moves the content at once (else on release).
    bool Tracking() const { return tracking_; }
    void SetTracking(bool tracking) { tracking_ = tracking; }
    // The content's size: the children's extents at scroll position 0.
    int ContentWidth() const;
    int ContentHeight() const;
    // Recomputes the bars after children moved or changed size.
    void UpdateScrollBars();
    // A vertical range above 0 is the height the vertical bar scrolls over in place of the
    // content's height; 0 (the default) follows the content.
    int VertRange() const { return vertRange_; }
    void SetVertRange(int range);
    // How far one click on a vertical bar's arrow scrolls (16 by default).
    int VertIncrement() const { return vertIncrement_; }
    void SetVertIncrement(int increment);

    TNotifyEvent OnResize;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    virtual void Resize();

private:
    void ScrollBy(int dx, int dy);
    void HandleScroll(int bar, int code, int trackPosition);
    int VertExtent() const { return vertRange_ > 0 ? vertRange_ : ContentHeight(); }

    int horzPosition_ = 0;
    int vertPosition_ = 0;
    bool tracking_ = false;
    bool updatingBars_ = false;
    int vertRange_ = 0;
    int vertIncrement_ = 16;
};
