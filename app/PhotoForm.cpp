/*
 * Lists the video capture devices of one device category in a menu, builds a DirectShow preview
 * graph for the device picked there, and copies a grabbed frame into the main form's picture.
 * Construction binds the components and then fills the Devices menu from a system device
 * enumerator. Each menu item's tag is its device's index in that enumerator. A click stores that
 * device's moniker in the filter, renders the preview stream through the sample grabber into the
 * video window, and runs the graph. If that fails, the graph is deactivated and the menu is
 * rebuilt once the click is over; closing the form also deactivates the graph.
 */
#include "app/PhotoForm.h"

#include "app/MainForm.h"
#include "capture/DSErrors.h"
#include "capture/DeviceFilter.h"
#include "capture/DirectShow.h"
#include "capture/FilterGraph.h"
#include "capture/SampleGrabber.h"
#include "capture/SysDevEnum.h"
#include "capture/VideoWindow.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Menus.h"
#include "framework/controls/UiThread.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"

Tfrm_foto* frm_foto = nullptr;

String NoCameraMessage() {
    return L"Nenhuma WebCam foi encontrada! Conecte uma WebCam ao computador e abra o Folhavida novamente.";
}

// category_ starts at the video input category; ListDevicesOf replaces it and lists again.
Tfrm_foto::Tfrm_foto(TComponent* owner) : TForm(owner), category_(CLSID_VideoInputDeviceCategory) {
    ReadForm([this] {
        FV_BIND(VideoWindow);
        FV_BIND(FilterGraph);
        FV_BIND(Filter);
        FV_BIND(SampleGrabber);
        FV_BIND(MainMenu1);
        FV_BIND(Devices);
        FV_BIND(BitBtn3);
        FV_BIND(BitBtn1);
        // Called only after the binds above, since it fills the bound Devices menu.
        RefreshDevices();
    });
}

Tfrm_foto::~Tfrm_foto() = default;

void Tfrm_foto::Publish(TPublisher<Tfrm_foto>& p) {
    p.Handler(L"BitBtn3Click", &Tfrm_foto::BitBtn3Click);
    p.Handler(L"FormCloseQuery", &Tfrm_foto::FormCloseQuery);
}

// Zero whenever the enumerator could not be made, so an absent camera reads as no devices.
int Tfrm_foto::DeviceCount() const { return devices_ ? devices_->FilterCount() : 0; }

void Tfrm_foto::RefreshDevices() {
    // The old items and enumerator go first, so a failed enumeration leaves an empty menu and
    // DeviceCount at 0 rather than stale entries.
    Devices->Clear();
    devices_.reset();
    // Start-up never ends for want of a camera: without a device list the menu stays empty.
    try {
        devices_ = std::make_unique<TSysDevEnum>(category_);
    } catch (...) {
        return;
    }
    for (int i = 0; i < devices_->FilterCount(); ++i) {
        auto* item = new TMenuItem(Devices);
        item->SetCaption(devices_->FilterEntry(i).FriendlyName);
        // The tag is the index DeviceClick hands to ChooseDevice and on to MonikerAt.
        item->SetTag(i);
        item->OnClick = TNotifyEvent(this, &Tfrm_foto::DeviceClick);
        Devices->Add(item);
    }
}

void Tfrm_foto::ListDevicesOf(const GUID& category) {
    category_ = category;
    RefreshDevices();
}

void Tfrm_foto::ChooseDevice(int index) {
    try {
        // The graph is reset and made inactive before the new moniker is stored, so reactivating
        // it builds the filter for the new device.
        FilterGraph->ResetGraph();
        FilterGraph->SetActive(false);
        // With no enumerator an empty moniker is stored, which leaves no provided filter and ends
        // in the not-found error below.
        TComPtr<IMoniker> moniker = devices_ ? devices_->MonikerAt(index) : TComPtr<IMoniker>();
        Filter->BaseFilter()->StoreMoniker(moniker.Get());
        FilterGraph->SetActive(true);
        // A device that is gone has no filter; the system's builder must not be asked without one.
        if (Filter->ProvidedFilter() == nullptr) CheckDSResult(VFW_E_NOT_FOUND);
        TComPtr<ICaptureGraphBuilder2> builder = FilterGraph->Query<ICaptureGraphBuilder2>();
        CheckDSResult(builder ? builder->RenderStream(&PIN_CATEGORY_PREVIEW, nullptr, Filter->ProvidedFilter(),
                                                      SampleGrabber->ProvidedFilter(), VideoWindow->ProvidedFilter())
                              : E_NOINTERFACE);
        FilterGraph->RunGraph();
    } catch (...) {
        // The device may be gone: the next choice is offered from the devices there are now.
        try {
            FilterGraph->SetActive(false);
        } catch (...) {
        }
        // The graph is left inactive, and the original exception still reaches the caller.
        throw;
    }
}

void Tfrm_foto::DeviceClick(TObject* Sender) {
    const int index = static_cast<TMenuItem*>(Sender)->Tag();
    try {
        ChooseDevice(index);
    } catch (...) {
        // The menu is rebuilt once the click that is running now is over.
        if (!refresher_) refresher_ = std::make_unique<TUiPoster>();
        // Posted rather than called here, because RefreshDevices frees the menu items, the clicked
        // one among them.
        refresher_->Post([this] { RefreshDevices(); });
        throw;
    }
}

bool Tfrm_foto::GrabInto(TPicture& photo) {
    TBitmap frame;
    // When no frame can be grabbed, the photo is left as it was.
    if (!SampleGrabber->GrabBitmap(&frame)) return false;
    photo.Assign(frame);
    return true;
}

void Tfrm_foto::BitBtn3Click(TObject*) {
    // Does nothing while the main form does not exist, and a failed grab is ignored.
    if (Form1 != nullptr) GrabInto(*Form1->Image1->Picture());
}

void Tfrm_foto::FormCloseQuery(TObject*, bool& CanClose) {
    // Closing is always allowed; a failure while stopping the graph goes to the application's
    // exception handler and does not hold the form open.
    CanClose = true;
    try {
        FilterGraph->SetActive(false);
    } catch (...) {
        Application().HandleException(this);
    }
}
