// A video-input device for tests: an in-process DirectShow source filter with one output pin of
// the capture category (as most cameras have; the capture graph builder puts a smart tee behind
// it for a preview) that delivers the frame-numbered pattern of SyntheticPattern.h, 320 x 240
// RGB24, about 30 frames a second while the graph runs. It is a DLL that the test prefix
// registers as a COM class and as a member of the video-input category (RegisterSyntheticCamera),
// so the program finds it through the system's device enumerator like a real camera.
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksproxy.h>

#include "framework/rtl/ComPtr.h"
#include "capture/testing/SyntheticPattern.h"

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

const GUID PropSetPin = {0x9b00f101, 0x1567, 0x11d1, {0xb3, 0xf1, 0x00, 0xaa, 0x00, 0x37, 0x61, 0xc5}};
constexpr DWORD PropertyPinCategory = 0;

// Writes the one format this pin offers into the caller's structure, overwriting it without
// freeing what it held. The format block comes from CoTaskMemAlloc, so it must end in
// FreeMediaType, as in Connect, or go to a caller that frees it, as in Next and
// ConnectionMediaType.
void FillMediaType(AM_MEDIA_TYPE& type) {
    std::memset(&type, 0, sizeof(type));
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_RGB24;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    type.lSampleSize = static_cast<ULONG>(SyntheticFrameBytes);
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof(VIDEOINFOHEADER);
    type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
    // If the allocation fails, the type is still returned but has no format block (cbFormat 0), so
    // a receiver sees a type without a frame size.
    if (type.pbFormat == nullptr) {
        type.cbFormat = 0;
        return;
    }
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat);
    std::memset(info, 0, sizeof(*info));
    // AvgTimePerFrame is in DirectShow's 100 ns units, so 333333 is 33.3 ms, about 30 frames a
    // second, the same pace as the 33 ms wait in Stream. The bit rate is the frame's bytes times 8
    // bits times 30 frames.
    info->AvgTimePerFrame = 333333;
    info->dwBitRate = static_cast<DWORD>(SyntheticFrameBytes * 8 * 30);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = SyntheticWidth;
    info->bmiHeader.biHeight = SyntheticHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(SyntheticFrameBytes);
}

// Frees only what the type's pointers own, not the structure itself, and nulls them, so a second
// call does nothing.
void FreeMediaType(AM_MEDIA_TYPE& type) {
    CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    if (type.pUnk) {
        type.pUnk->Release();
        type.pUnk = nullptr;
    }
}

// Whether a proposed type fits ours (null fields of a partial type match anything).
bool Accepts(const AM_MEDIA_TYPE* type) {
    // A null proposal, as Connect gets when the caller has no preference, takes our type.
    if (type == nullptr) return true;
    if (!IsEqualGUID(type->majortype, GUID_NULL) && !IsEqualGUID(type->majortype, MEDIATYPE_Video)) return false;
    if (!IsEqualGUID(type->subtype, GUID_NULL) && !IsEqualGUID(type->subtype, MEDIASUBTYPE_RGB24)) return false;
    if (!IsEqualGUID(type->formattype, GUID_NULL) && !IsEqualGUID(type->formattype, FORMAT_VideoInfo)) return false;
    // The header is compared only when a full VIDEOINFOHEADER is present; a shorter or missing
    // block passes on the GUIDs alone. The height's sign is ignored, so a top-down 320 x -240
    // proposal also fits.
    if (IsEqualGUID(type->formattype, FORMAT_VideoInfo) && type->pbFormat != nullptr &&
        type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
        if (info->bmiHeader.biWidth != SyntheticWidth || std::abs(info->bmiHeader.biHeight) != SyntheticHeight ||
            info->bmiHeader.biBitCount != 24)
            return false;
    }
    return true;
}

class TCamFilter;

// Offers exactly one media type. position_ counts from 0 to 1, and each Next hands out a fresh
// CoTaskMem copy that the caller owns.
class TMediaTypeEnum final : public IEnumMediaTypes {
public:
    explicit TMediaTypeEnum(ULONG position = 0) : position_(position) { ++g_objects; }
    ~TMediaTypeEnum() { --g_objects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumMediaTypes)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // Example: Next(2) at position 0 returns one type with fetched 1 and S_FALSE, and a following
    // Next(1) returns none and S_FALSE. An allocation failure also stops early and reports what
    // was fetched.
    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override {
        ULONG n = 0;
        while (n < count && position_ < 1) {
            auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
            if (type == nullptr) break;
            FillMediaType(*type);
            types[n++] = type;
            ++position_;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // Skipping past the single type returns S_FALSE but still moves position_, so Next yields
    // nothing until Reset.
    STDMETHODIMP Skip(ULONG count) override {
        position_ += count;
        return position_ <= 1 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }
    // The clone continues from this enumerator's position and starts with its own count of 1.
    STDMETHODIMP Clone(IEnumMediaTypes** clone) override {
        *clone = new (std::nothrow) TMediaTypeEnum(position_);
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::atomic<ULONG> refs_{1};
    ULONG position_;
};

// The filter's only pin. It is an output pin that pushes samples into the receiver's IMemInputPin,
// and it answers the property query for its category with PIN_CATEGORY_CAPTURE. It keeps no
// reference count of its own.
class TCamPin final : public IPin, public IKsPropertySet {
public:
    explicit TCamPin(TCamFilter& filter) : filter_(filter) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPin
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
    // An output pin only starts connections, so a request to receive one is refused.
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        *pin = TComPtr<IPin>::Share(connected_.Get()).Detach();
        return *pin ? S_OK : VFW_E_NOT_CONNECTED;
    }
    // The connected type is always the fixed one, rebuilt on each call; the caller owns the format
    // block.
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (!connected_) {
            std::memset(type, 0, sizeof(*type));
            return VFW_E_NOT_CONNECTED;
        }
        FillMediaType(*type);
        return S_OK;
    }
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override {
        *direction = PINDIR_OUTPUT;
        return S_OK;
    }
    STDMETHODIMP QueryId(LPWSTR* id) override {
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(L"Capture")));
        if (*id == nullptr) return E_OUTOFMEMORY;
        std::memcpy(*id, L"Capture", sizeof(L"Capture"));
        return S_OK;
    }
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override { return Accepts(type) ? S_OK : S_FALSE; }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override {
        *types = new (std::nothrow) TMediaTypeEnum();
        return *types ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IKsPropertySet: the pin's category.
    STDMETHODIMP Set(REFGUID, DWORD, void*, DWORD, void*, DWORD) override { return E_NOTIMPL; }
    // A size query with null data gets the needed size in returned and S_OK. A buffer smaller than
    // a GUID fails with E_UNEXPECTED.
    STDMETHODIMP Get(REFGUID set, DWORD id, void*, DWORD, void* data, DWORD dataLength, DWORD* returned) override {
        if (!IsEqualGUID(set, PropSetPin)) return E_PROP_SET_UNSUPPORTED;
        if (id != PropertyPinCategory) return E_PROP_ID_UNSUPPORTED;
        if (returned) *returned = sizeof(GUID);
        if (data == nullptr) return S_OK;
        if (dataLength < sizeof(GUID)) return E_UNEXPECTED;
        *static_cast<GUID*>(data) = PIN_CATEGORY_CAPTURE;
        return S_OK;
    }
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* support) override {
        if (!IsEqualGUID(set, PropSetPin)) return E_PROP_SET_UNSUPPORTED;
        if (id != PropertyPinCategory) return E_PROP_ID_UNSUPPORTED;
        // Only get is reported as supported; Set returns E_NOTIMPL.
        if (support) *support = KSPROPERTY_SUPPORT_GET;
        return S_OK;
    }

    // Streaming, driven by the filter's state.
    void StartStreaming();
    void StopStreaming();
    // Pause and Run switch this flag while the thread runs. The thread keeps waking either way,
    // but it delivers samples only while the flag is true.
    void SetRunning(bool running) { running_ = running; }

private:
    void Stream();

    TCamFilter& filter_;
    // Guards connected_, input_, allocator_ and thread_. Stream copies what it needs under it once
    // and then works without it.
    std::recursive_mutex lock_;
    TComPtr<IPin> connected_;
    TComPtr<IMemInputPin> input_;
    TComPtr<IMemAllocator> allocator_;
    std::thread thread_;
    // A manual-reset event that starts unsignalled. StopStreaming sets it to end Stream's loop,
    // and StartStreaming clears it before starting a new thread.
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> running_{false};
    // The frame number passed to the pattern. Only the streaming thread advances it, and it keeps
    // counting across stops and restarts.
    std::uint32_t frame_ = 0;

public:
    // Joins any running thread before closing the event that the thread waits on.
    ~TCamPin() {
        StopStreaming();
        CloseHandle(stop_);
    }
};

// Lists the filter's single pin. The pin is a member of the filter, so the enumerator keeps the
// filter referenced for as long as it can hand out the pin.
class TPinEnum final : public IEnumPins {
public:
    TPinEnum(IBaseFilter* filter, IPin* pin, ULONG position = 0)
        : filter_(TComPtr<IBaseFilter>::Share(filter)), pin_(pin), position_(position) {
        ++g_objects;
    }
    ~TPinEnum() { --g_objects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumPins)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override {
        ULONG n = 0;
        while (n < count && position_ < 1) {
            // Each pin handed out carries a reference, which through the pin's AddRef is a
            // reference on the filter.
            pins[n++] = TComPtr<IPin>::Share(pin_).Detach();
            ++position_;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        position_ += count;
        return position_ <= 1 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumPins** clone) override {
        *clone = new (std::nothrow) TPinEnum(filter_.Get(), pin_, position_);
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::atomic<ULONG> refs_{1};
    TComPtr<IBaseFilter> filter_;  // keeps the pin alive
    IPin* pin_;
    ULONG position_;
};

// The source filter. It holds the pin by value, tracks the graph state, and starts or stops the
// pin's thread when that state changes. Its reference count is also the pin's.
class TCamFilter final : public IBaseFilter {
public:
    // TCamPin only stores the reference here, so passing the filter that is still being built is
    // enough.
    TCamFilter() : pin_(*this) { ++g_objects; }
    // Stops the thread while the pin member still exists.
    ~TCamFilter() {
        pin_.StopStreaming();
        --g_objects;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // IPersist and IMediaFilter are bases of IBaseFilter, so the same pointer serves all four
        // interfaces.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IMediaFilter) ||
            IsEqualIID(iid, IID_IBaseFilter)) {
            *object = static_cast<IBaseFilter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP GetClassID(CLSID* clsid) override {
        *clsid = CLSID_SyntheticCamera;
        return S_OK;
    }
    // Delivery is switched off before the thread is stopped, so no new sample is started while
    // StopStreaming waits.
    STDMETHODIMP Stop() override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        pin_.SetRunning(false);
        pin_.StopStreaming();
        state_ = State_Stopped;
        return S_OK;
    }
    // Leaving Stopped commits the allocator and starts the thread, but while paused the thread
    // delivers nothing. From Running, Pause only stops delivery and keeps the thread.
    STDMETHODIMP Pause() override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (state_ == State_Stopped) pin_.StartStreaming();
        pin_.SetRunning(false);
        state_ = State_Paused;
        return S_OK;
    }
    // From Stopped, Run starts the thread. From Paused the thread already exists, so only delivery
    // is switched on. The start time is ignored, and samples carry no time stamps.
    STDMETHODIMP Run(REFERENCE_TIME) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (state_ == State_Stopped) pin_.StartStreaming();
        pin_.SetRunning(true);
        state_ = State_Running;
        return S_OK;
    }
    STDMETHODIMP GetState(DWORD, FILTER_STATE* state) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        *state = state_;
        // A live source has nothing to show while paused.
        return state_ == State_Paused ? VFW_S_CANT_CUE : S_OK;
    }
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        clock_ = TComPtr<IReferenceClock>::Share(clock);
        return S_OK;
    }
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        *clock = TComPtr<IReferenceClock>::Share(clock_.Get()).Detach();
        return S_OK;
    }
    STDMETHODIMP EnumPins(IEnumPins** pins) override {
        *pins = new (std::nothrow) TPinEnum(this, &pin_);
        return *pins ? S_OK : E_OUTOFMEMORY;
    }
    // Only "Capture", the id QueryId gives, finds the pin; the returned reference is counted on
    // the filter.
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override {
        if (id != nullptr && std::wcscmp(id, L"Capture") == 0) {
            *pin = &pin_;
            pin_.AddRef();
            return S_OK;
        }
        *pin = nullptr;
        return VFW_E_NOT_FOUND;
    }
    // The caller gets its own reference to the graph, although the filter holds none.
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        std::memset(info, 0, sizeof(*info));
        wcsncpy(info->achName, name_, MAX_FILTER_NAME - 1);
        info->pGraph = graph_;
        if (graph_) graph_->AddRef();
        return S_OK;
    }
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        // The graph holds the filter; the filter only remembers the graph.
        graph_ = graph;
        name_[0] = L'\0';
        // Copies at most MAX_FILTER_NAME - 1 characters and terminates the name explicitly,
        // because wcsncpy adds no zero when the name fills the room.
        if (name != nullptr) wcsncpy(name_, name, MAX_FILTER_NAME - 1);
        name_[MAX_FILTER_NAME - 1] = L'\0';
        return S_OK;
    }
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

private:
    // Starts at 1 for the creator. CreateInstance drops that reference after QueryInterface has
    // taken one for the caller.
    std::atomic<ULONG> refs_{1};
    std::recursive_mutex lock_;
    TCamPin pin_;
    FILTER_STATE state_ = State_Stopped;
    TComPtr<IReferenceClock> clock_;
    IFilterGraph* graph_ = nullptr;
    wchar_t name_[MAX_FILTER_NAME] = {};
};

// Both interfaces come from this one object; each cast yields the pointer for that interface's
// table.
STDMETHODIMP TCamPin::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPin)) {
        *object = static_cast<IPin*>(this);
    } else if (IsEqualIID(iid, IID_IKsPropertySet)) {
        *object = static_cast<IKsPropertySet*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The pin lives as long as its filter.
STDMETHODIMP_(ULONG) TCamPin::AddRef() { return filter_.AddRef(); }
// Releasing the last reference through the pin deletes the filter, and the pin with it.
STDMETHODIMP_(ULONG) TCamPin::Release() { return filter_.Release(); }

// The filter pointer in the info carries a reference that the caller must release.
STDMETHODIMP TCamPin::QueryPinInfo(PIN_INFO* info) {
    std::memset(info, 0, sizeof(*info));
    info->pFilter = &filter_;
    filter_.AddRef();
    info->dir = PINDIR_OUTPUT;
    wcsncpy(info->achName, L"Capture", MAX_PIN_NAME - 1);
    return S_OK;
}

// Connects with the fixed type. The receiver first accepts the type; then the pin gets its
// IMemInputPin, takes the receiver's allocator or a new standard one, asks for buffers and
// notifies the receiver. Any failure after ReceiveConnection disconnects the receiver, so neither
// side is left half connected. The fields are set only at the end, so a failed attempt leaves the
// pin unconnected.
STDMETHODIMP TCamPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* proposed) {
    if (receiver == nullptr) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (connected_) return VFW_E_ALREADY_CONNECTED;
    // The proposal only decides whether to go on; the type sent is always ours, even when the
    // proposal was partial.
    if (!Accepts(proposed)) return VFW_E_TYPE_NOT_ACCEPTED;
    AM_MEDIA_TYPE type;
    FillMediaType(type);
    HRESULT hr = receiver->ReceiveConnection(this, &type);
    FreeMediaType(type);
    if (FAILED(hr)) return hr;
    TComPtr<IMemInputPin> input;
    hr = receiver->QueryInterface(IID_IMemInputPin, input.PutVoid());
    TComPtr<IMemAllocator> allocator;
    // A receiver without its own allocator gets the standard memory allocator. If the receiver has
    // no IMemInputPin, hr keeps that failure and every later step is skipped.
    if (SUCCEEDED(hr) && FAILED(input->GetAllocator(allocator.Put())))
        hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                              allocator.PutVoid());
    if (SUCCEEDED(hr)) {
        // Asks for three buffers of one frame each, byte-aligned, with no prefix. The allocator
        // may grant other values, so the granted buffer size is checked against a frame.
        ALLOCATOR_PROPERTIES wanted{3, static_cast<long>(SyntheticFrameBytes), 1, 0}, actual{};
        hr = allocator->SetProperties(&wanted, &actual);
        if (SUCCEEDED(hr) && actual.cbBuffer < static_cast<long>(SyntheticFrameBytes)) hr = VFW_E_SIZENOTSET;
    }
    // FALSE: the samples are not read-only for the receiver.
    if (SUCCEEDED(hr)) hr = input->NotifyAllocator(allocator.Get(), FALSE);
    if (FAILED(hr)) {
        receiver->Disconnect();
        return hr;
    }
    connected_ = TComPtr<IPin>::Share(receiver);
    input_ = std::move(input);
    allocator_ = std::move(allocator);
    return S_OK;
}

// Stops the thread before the connection goes away; with no connection it returns S_FALSE.
STDMETHODIMP TCamPin::Disconnect() {
    StopStreaming();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!connected_) return S_FALSE;
    connected_.Reset();
    input_.Reset();
    allocator_.Reset();
    return S_OK;
}

void TCamPin::StartStreaming() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // Does nothing when a thread already runs or when the pin is unconnected (no allocator). A
    // failed Commit also leaves it stopped, so the filter then reports its new state but sends no
    // frames.
    if (thread_.joinable() || !allocator_) return;
    if (FAILED(allocator_->Commit())) return;
    // The manual-reset event stays set from the last stop, so it must be cleared before the new
    // thread waits on it.
    ResetEvent(stop_);
    thread_ = std::thread([this] { Stream(); });
}

// Takes the thread and an allocator reference under the lock, then decommits and joins outside it.
// Stream takes the same lock when it starts, so joining while holding the lock could wait forever
// on a thread that has just been started.
void TCamPin::StopStreaming() {
    std::thread thread;
    TComPtr<IMemAllocator> allocator;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (!thread_.joinable()) return;
        SetEvent(stop_);
        thread = std::move(thread_);
        allocator = allocator_;
    }
    // Decommitting wakes a GetBuffer that waits for a free sample.
    if (allocator) allocator->Decommit();
    thread.join();
}

void TCamPin::Stream() {
    TComPtr<IMemAllocator> allocator;
    TComPtr<IMemInputPin> input;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        // Local references keep the allocator and the input alive and let the loop run without the
        // lock, even after Disconnect clears the fields.
        allocator = allocator_;
        input = input_;
    }
    // The thread enters the multithreaded apartment for the COM calls it makes below.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Wakes every 33 ms, which gives about 30 frames a second, and ends once stop_ is set. While
    // paused it only keeps waiting. The graph's clock plays no part in the pacing.
    while (WaitForSingleObject(stop_, 33) == WAIT_TIMEOUT) {
        if (!running_) continue;
        TComPtr<IMediaSample> sample;
        // GetBuffer waits while all three samples are out. It fails once StopStreaming decommits
        // the allocator, which lets the loop reach its next wait and see stop_.
        if (FAILED(allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0)) || !sample) continue;
        BYTE* data = nullptr;
        // A buffer smaller than one frame is skipped without advancing frame_.
        if (SUCCEEDED(sample->GetPointer(&data)) && sample->GetSize() >= static_cast<long>(SyntheticFrameBytes)) {
            FillSyntheticFrame(data, frame_++);
            sample->SetActualDataLength(static_cast<long>(SyntheticFrameBytes));
            // Samples carry no time stamps, and every one is a sync point because frames are not
            // compressed against each other.
            sample->SetTime(nullptr, nullptr);
            sample->SetSyncPoint(TRUE);
            // Receive's result is ignored: a refused sample is dropped, and the sample goes back
            // to the allocator when it leaves scope.
            input->Receive(sample.Get());
        }
    }
    CoUninitialize();
}

// One static instance serves every request. AddRef and Release return fixed values and never
// delete it, so whether the DLL may unload depends only on g_objects and g_locks.
class TCamFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        // The new filter starts with one reference. QueryInterface adds the caller's reference,
        // and Release then drops the first, so for an unknown iid the filter is deleted and the
        // error is returned.
        auto* filter = new (std::nothrow) TCamFilter();
        if (filter == nullptr) return E_OUTOFMEMORY;
        const HRESULT hr = filter->QueryInterface(iid, object);
        filter->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            ++g_locks;
        else
            --g_locks;
        return S_OK;
    }
};

TCamFactory g_factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!IsEqualCLSID(clsid, CLSID_SyntheticCamera)) {
        *object = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return g_factory.QueryInterface(iid, object);
}

// S_OK only when no filter or enumerator is alive and no LockServer lock is held.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}
