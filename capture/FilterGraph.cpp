/*
 * Wraps a DirectShow filter graph that is built in one of three modes (plain graph, capture
 * builder or DVD builder) when the component activates, and torn down again on deactivation, mode
 * change or destruction. Activation creates the COM objects, routes the graph's media events to a
 * hidden message window, reapplies the stored GraphEdit and log file settings, and then adds the
 * filter of each registered provider. Each queued event goes first to the registered sinks, then
 * to OnDSEvent, then to the typed event that the GraphEventHandler table picks for its code.
 * Deactivation runs in the reverse order: sinks are told, provider filters leave a stopped graph,
 * and only then are the COM objects released.
 */
#include "capture/FilterGraph.h"

#include <algorithm>

#include "capture/DSErrors.h"
#include "capture/GraphLists.h"
#include "capture/RunningObjectTable.h"
#include "framework/controls/UiThread.h"
#include "framework/rtl/Streams.h"

namespace {

// Sound-device events, which the SDK headers here leave out.
constexpr int SndDevInError = 0x200;
constexpr int SndDevOutError = 0x201;

}  // namespace

// Nibbles from the top of the value become fields 0 to 6, and the lowest nibble is split into two
// 2-bit fields. For example, 0x12345600 gives 1,2,3,4,5,6,0 and then 0,0.
TDVDTimeCode SplitDVDTimecode(std::uint32_t value) {
    TDVDTimeCode fields{};
    for (int i = 0; i < 7; ++i) fields[static_cast<size_t>(i)] = static_cast<int>((value >> (28 - 4 * i)) & 0xF);
    fields[7] = static_cast<int>((value >> 2) & 0x3);
    fields[8] = static_cast<int>(value & 0x3);
    return fields;
}

// Each pair of fields is units then tens. For example, fields 2 and 1 give 2 + 10*1 = 12 hours.
// The frames' tens digit has only two bits (0 to 3), and the frame rate is 25 for code 1, 30 for
// code 3 and 0 for anything else.
TDVDTime DVDTimeFromTimecode(std::uint32_t value) {
    const TDVDTimeCode f = SplitDVDTimecode(value);
    TDVDTime time;
    time.Hours = f[0] + 10 * f[1];
    time.Minutes = f[2] + 10 * f[3];
    time.Seconds = f[4] + 10 * f[5];
    time.Frames = f[6] + 10 * f[7];
    time.FrameRate = f[8] == 1 ? 25 : f[8] == 3 ? 30 : 0;
    return time;
}

// The window claims only WM_GRAPHNOTIFY, answering it with 0 after draining the whole event queue,
// and returns false for every other message.
TFilterGraph::TFilterGraph(TComponent* owner) : TComponent(owner) {
    notify_ = std::make_unique<TMessageWindow>([this](TMessage& message) {
        if (message.Msg != WM_GRAPHNOTIFY) return false;
        HandleGraphEvents();
        message.Result = 0;
        return true;
    });
}

TFilterGraph::~TFilterGraph() = default;

void TFilterGraph::BeforeDestruction() {
    // Teardown cannot report: whatever the system says while the graph goes is dropped.
    try {
        ChangeActive(false);
    } catch (...) {
        // If deactivation throws partway, the noexcept release still drops the event link, the
        // running object table entry, the log and every COM object, and clears active_.
        ReleaseGraphObjects();
    }
    TComponent::BeforeDestruction();
}

// Every published property defaults to off, normal mode or an empty log name, so a freshly loaded
// graph stays inactive unless Active or AutoCreate is stored as true.
void TFilterGraph::Publish(TPublisher<TFilterGraph>& p) {
    p.Property(L"Active", &TFilterGraph::Active, &TFilterGraph::SetActive).Default(false);
    p.Property(L"AutoCreate", &TFilterGraph::AutoCreate, &TFilterGraph::SetAutoCreate).Default(false);
    p.Property(L"Mode", &TFilterGraph::Mode, &TFilterGraph::SetMode).Default(gmNormal);
    p.Property(L"GraphEdit", &TFilterGraph::GraphEdit, &TFilterGraph::SetGraphEdit).Default(false);
    p.Property(L"LogFile", &TFilterGraph::LogFile, &TFilterGraph::SetLogFile).Default(L"");
    p.Event(L"OnActivate", &TFilterGraph::OnActivate);
    p.Event(L"OnDSEvent", &TFilterGraph::OnDSEvent);
    p.Event(L"OnGraphComplete", &TFilterGraph::OnGraphComplete);
    p.Event(L"OnGraphUserAbort", &TFilterGraph::OnGraphUserAbort);
    p.Event(L"OnGraphErrorAbort", &TFilterGraph::OnGraphErrorAbort);
    p.Event(L"OnGraphErrorStillPlaying", &TFilterGraph::OnGraphErrorStillPlaying);
    p.Event(L"OnGraphPaletteChanged", &TFilterGraph::OnGraphPaletteChanged);
    p.Event(L"OnGraphVideoSizeChanged", &TFilterGraph::OnGraphVideoSizeChanged);
    p.Event(L"OnGraphPaused", &TFilterGraph::OnGraphPaused);
    p.Event(L"OnGraphDeviceLost", &TFilterGraph::OnGraphDeviceLost);
    p.Event(L"OnGraphChanged", &TFilterGraph::OnGraphChanged);
    p.Event(L"OnGraphStreamErrorStopped", &TFilterGraph::OnGraphStreamErrorStopped);
    p.Event(L"OnGraphStreamErrorStillPlaying", &TFilterGraph::OnGraphStreamErrorStillPlaying);
    p.Event(L"OnGraphQualityChange", &TFilterGraph::OnGraphQualityChange);
    p.Event(L"OnGraphClockChanged", &TFilterGraph::OnGraphClockChanged);
    p.Event(L"OnGraphOpeningFile", &TFilterGraph::OnGraphOpeningFile);
    p.Event(L"OnGraphBufferingData", &TFilterGraph::OnGraphBufferingData);
    p.Event(L"OnGraphFullscreenLost", &TFilterGraph::OnGraphFullscreenLost);
    p.Event(L"OnGraphOleEvent", &TFilterGraph::OnGraphOleEvent);
    p.Event(L"OnGraphStreamControlStopped", &TFilterGraph::OnGraphStreamControlStopped);
    p.Event(L"OnGraphStreamControlStarted", &TFilterGraph::OnGraphStreamControlStarted);
    p.Event(L"OnGraphEndOfSegment", &TFilterGraph::OnGraphEndOfSegment);
    p.Event(L"OnGraphStepComplete", &TFilterGraph::OnGraphStepComplete);
    p.Event(L"OnGraphTimeCodeAvailable", &TFilterGraph::OnGraphTimeCodeAvailable);
    p.Event(L"OnGraphEXTDeviceModeChange", &TFilterGraph::OnGraphEXTDeviceModeChange);
    p.Event(L"OnGraphClockUnset", &TFilterGraph::OnGraphClockUnset);
    p.Event(L"OnGraphVMRRenderDevice", &TFilterGraph::OnGraphVMRRenderDevice);
    p.Event(L"OnGraphSNDDevInError", &TFilterGraph::OnGraphSNDDevInError);
    p.Event(L"OnGraphSNDDevOutError", &TFilterGraph::OnGraphSNDDevOutError);
    p.Event(L"OnDVDDomainFirstPlay", &TFilterGraph::OnDVDDomainFirstPlay);
    p.Event(L"OnDVDDomainVideoManagerMenu", &TFilterGraph::OnDVDDomainVideoManagerMenu);
    p.Event(L"OnDVDDomainVideoTitleSetMenu", &TFilterGraph::OnDVDDomainVideoTitleSetMenu);
    p.Event(L"OnDVDDomainTitle", &TFilterGraph::OnDVDDomainTitle);
    p.Event(L"OnDVDDomainStop", &TFilterGraph::OnDVDDomainStop);
    p.Event(L"OnDVDErrorUnexpected", &TFilterGraph::OnDVDErrorUnexpected);
    p.Event(L"OnDVDErrorCopyProtectFail", &TFilterGraph::OnDVDErrorCopyProtectFail);
    p.Event(L"OnDVDErrorInvalidDVD1_0Disc", &TFilterGraph::OnDVDErrorInvalidDVD1_0Disc);
    p.Event(L"OnDVDErrorInvalidDiscRegion", &TFilterGraph::OnDVDErrorInvalidDiscRegion);
    p.Event(L"OnDVDErrorLowParentalLevel", &TFilterGraph::OnDVDErrorLowParentalLevel);
    p.Event(L"OnDVDErrorMacrovisionFail", &TFilterGraph::OnDVDErrorMacrovisionFail);
    p.Event(L"OnDVDErrorIncompatibleSystemAndDecoderRegions", &TFilterGraph::OnDVDErrorIncompatibleSystemAndDecoderRegions);
    p.Event(L"OnDVDErrorIncompatibleDiscAndDecoderRegions", &TFilterGraph::OnDVDErrorIncompatibleDiscAndDecoderRegions);
    p.Event(L"OnDVDWarningInvalidDVD1_0Disc", &TFilterGraph::OnDVDWarningInvalidDVD1_0Disc);
    p.Event(L"OnDVDWarningFormatNotSupported", &TFilterGraph::OnDVDWarningFormatNotSupported);
    p.Event(L"OnDVDWarningIllegalNavCommand", &TFilterGraph::OnDVDWarningIllegalNavCommand);
    p.Event(L"OnDVDWarningOpen", &TFilterGraph::OnDVDWarningOpen);
    p.Event(L"OnDVDWarningSeek", &TFilterGraph::OnDVDWarningSeek);
    p.Event(L"OnDVDWarningRead", &TFilterGraph::OnDVDWarningRead);
    p.Event(L"OnDVDStillOff", &TFilterGraph::OnDVDStillOff);
    p.Event(L"OnDVDChapterAutoStop", &TFilterGraph::OnDVDChapterAutoStop);
    p.Event(L"OnDVDNoFP_PGC", &TFilterGraph::OnDVDNoFP_PGC);
    p.Event(L"OnDVDPlaybackStopped", &TFilterGraph::OnDVDPlaybackStopped);
    p.Event(L"OnDVDPlayPeriodAutoStop", &TFilterGraph::OnDVDPlayPeriodAutoStop);
    p.Event(L"OnDVDDiscEjected", &TFilterGraph::OnDVDDiscEjected);
    p.Event(L"OnDVDDiscInserted", &TFilterGraph::OnDVDDiscInserted);
    p.Event(L"OnDVDTitleChange", &TFilterGraph::OnDVDTitleChange);
    p.Event(L"OnDVDChapterStart", &TFilterGraph::OnDVDChapterStart);
    p.Event(L"OnDVDValidUOPSChange", &TFilterGraph::OnDVDValidUOPSChange);
    p.Event(L"OnDVDParentalLevelChange", &TFilterGraph::OnDVDParentalLevelChange);
    p.Event(L"OnDVDButtonAutoActivated", &TFilterGraph::OnDVDButtonAutoActivated);
    p.Event(L"OnDVDCMDStart", &TFilterGraph::OnDVDCMDStart);
    p.Event(L"OnDVDCMDEnd", &TFilterGraph::OnDVDCMDEnd);
    p.Event(L"OnDVDAngleChange", &TFilterGraph::OnDVDAngleChange);
    p.Event(L"OnDVDButtonChange", &TFilterGraph::OnDVDButtonChange);
    p.Event(L"OnDVDAudioStreamChange", &TFilterGraph::OnDVDAudioStreamChange);
    p.Event(L"OnDVDSubpictureStreamChange", &TFilterGraph::OnDVDSubpictureStreamChange);
    p.Event(L"OnDVDStillOn", &TFilterGraph::OnDVDStillOn);
    p.Event(L"OnDVDCurrentTime", &TFilterGraph::OnDVDCurrentTime);
    p.Event(L"OnDVDPlaybackRateChange", &TFilterGraph::OnDVDPlaybackRateChange);
    p.Event(L"OnDVDAnglesAvailable", &TFilterGraph::OnDVDAnglesAvailable);
    p.Event(L"OnDVDCurrentHMSFTime", &TFilterGraph::OnDVDCurrentHMSFTime);
    p.Event(L"OnDVDKaraokeMode", &TFilterGraph::OnDVDKaraokeMode);
}

void TFilterGraph::Loaded() {
    TComponent::Loaded();
    // AutoCreate activates the graph only once loading has finished and never in the designer, so
    // the mode and the other stored settings are already in place when the objects are built.
    if (autoCreate_ && !ComponentState().Contains(csDesigning)) ChangeActive(true);
}

void TFilterGraph::CreateGraphObjects() {
    // Every case throws through CheckDSResult on a failed call. Objects made before the failure
    // stay set, and ChangeActive's catch releases them.
    switch (mode_) {
    case gmNormal:
        CheckDSResult(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                       graph_.PutVoid()));
        break;
    case gmCapture:
        CheckDSResult(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ICaptureGraphBuilder2, captureBuilder_.PutVoid()));
        CheckDSResult(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                       graph_.PutVoid()));
        // In capture mode the builder is created first and the graph is attached to it, so both
        // objects work on the same graph.
        CheckDSResult(captureBuilder_->SetFiltergraph(graph_.Get()));
        break;
    case gmDVD: {
        CheckDSResult(CoCreateInstance(CLSID_DvdGraphBuilder, nullptr, CLSCTX_INPROC_SERVER, IID_IDvdGraphBuilder,
                                       dvdBuilder_.PutVoid()));
        TComPtr<IGraphBuilder> builder;
        CheckDSResult(dvdBuilder_->GetFiltergraph(builder.Put()));
        // In DVD mode the DVD builder owns the graph, and graph_ is that same graph reached
        // through IFilterGraph2.
        CheckDSResult(builder->QueryInterface(IID_IFilterGraph2, graph_.PutVoid()));
        break;
    }
    }
    // A mode value outside the three cases leaves graph_ empty, and this reports E_NOINTERFACE
    // instead of leaving an active component with no graph.
    if (!graph_) CheckDSResult(E_NOINTERFACE);
}

void TFilterGraph::ReleaseGraphObjects() noexcept {
    if (events_) {
        // Notifications are turned off before the event interface goes, so no further
        // WM_GRAPHNOTIFY is posted for a graph being released.
        events_->SetNotifyFlags(AM_MEDIAEVENT_NONOTIFY);
        events_.Reset();
    }
    if (rotCookie_ != 0) {
        RevokeGraphFromROT(rotCookie_);
        rotCookie_ = 0;
    }
    // The graph stops logging before log_ closes its file, so it is never left writing to a closed
    // handle.
    if (graph_) graph_->SetLogFile(0);
    log_.reset();
    graph_.Reset();
    captureBuilder_.Reset();
    dvdBuilder_.Reset();
    // Providers and sinks stay registered: they are re-added when the graph activates again.
    active_ = false;
}

void TFilterGraph::ChangeActive(bool value) {
    // Repeated calls with the current state do nothing, so neither the graph nor the provider
    // filters are built twice.
    if (value == active_) return;
    if (value) {
        try {
            CreateGraphObjects();
        } catch (...) {
            ReleaseGraphObjects();
            throw;
        }
        // active_ must be true before the QueryInterface below, because QueryInterface returns
        // E_NOINTERFACE while inactive.
        active_ = true;
        // A graph without IMediaEventEx still activates; it simply has no events, and
        // HandleGraphEvents finds events_ empty.
        if (SUCCEEDED(QueryInterface(IID_IMediaEventEx, events_.PutVoid())) && events_) {
            events_->SetNotifyFlags(0);
            events_->SetNotifyWindow(reinterpret_cast<OAHWND>(notify_->Handle()), WM_GRAPHNOTIFY, 0);
        } else {
            events_.Reset();
        }
        // Both setters act only while active_ is true, so the values stored while inactive take
        // effect only from here.
        ChangeGraphEdit(graphEdit_);
        ChangeLogFile(logFile_);
        // Iterating over a copy keeps the loop valid if a provider callback adds or removes
        // providers.
        for (IFilterProvider* provider : std::vector<IFilterProvider*>(providers_)) AddProviderFilter(provider);
        if (OnActivate) OnActivate(this);
        ControlEvent(7, 1);
    } else {
        // Sinks hear of deactivation while the graph and its filters still exist; the provider
        // filters are removed only after that.
        ControlEvent(7, 0);
        for (IFilterProvider* provider : std::vector<IFilterProvider*>(providers_)) RemoveProviderFilter(provider);
        ReleaseGraphObjects();
    }
}

void TFilterGraph::ChangeMode(TGraphMode value) {
    if (value == mode_) return;
    // The graph is rebuilt in the new mode only if it was active. If reactivation throws, the new
    // mode stays set and the graph stays inactive.
    const bool wasActive = active_;
    ChangeActive(false);
    mode_ = value;
    ChangeActive(wasActive);
}

void TFilterGraph::ChangeGraphEdit(bool value) {
    if (!value) {
        // Turning the flag off revokes any running object table entry even while inactive. Turning
        // it on while inactive only stores the flag for ChangeActive to apply.
        if (rotCookie_ != 0) RevokeGraphFromROT(rotCookie_);
        rotCookie_ = 0;
    } else if (active_ && rotCookie_ == 0) {
        DWORD cookie = 0;
        // A failed registration leaves rotCookie_ at 0 while graphEdit_ still becomes true, so the
        // next activation tries again.
        if (SUCCEEDED(RegisterGraphInROT(graph_.Get(), cookie))) rotCookie_ = cookie;
    }
    graphEdit_ = value;
}

void TFilterGraph::ChangeLogFile(const String& value) {
    if (active_) {
        // Logging is switched off and the old file closed before a new one is opened. An empty
        // name therefore means logging stays off.
        graph_->SetLogFile(0);
        log_.reset();
        if (!value.empty()) {
            try {
                log_ = std::make_unique<TFileStream>(value, fmCreate);
                CheckDSResult(graph_->SetLogFile(static_cast<DWORD_PTR>(log_->Handle())));
            } catch (...) {
                // A log that cannot be written leaves logging off and the previous name in place.
                graph_->SetLogFile(0);
                log_.reset();
                return;
            }
        }
    }
    // While inactive, the name is only stored and is opened on the next activation.
    logFile_ = value;
}

void TFilterGraph::AddProviderFilter(IFilterProvider* provider) {
    // The provider is called with 0 before its filter joins the graph and with 1 after. A provider
    // with no filter still gets both calls.
    provider->GraphOperation(0, 0);
    if (IBaseFilter* filter = provider->ProvidedFilter())
        graph_->AddFilter(filter, provider->ProviderName().c_str());
    provider->GraphOperation(1, 0);
}

void TFilterGraph::RemoveProviderFilter(IFilterProvider* provider) {
    // A filter leaves a stopped graph only: a running source would go on delivering samples
    // into a renderer whose pins are already disconnected (a crash under Wine).
    if (TComPtr<IMediaControl> control = Query<IMediaControl>()) {
        OAFilterState state = State_Stopped;
        // GetState with a zero timeout may return a code other than S_OK while the graph changes
        // state, and in that case Stop is called anyway.
        if (control->GetState(0, &state) != S_OK || state != State_Stopped) control->Stop();
    }
    // The same bracketing as adding, with 2 before and 3 after the filter leaves the graph.
    provider->GraphOperation(2, 0);
    if (IBaseFilter* filter = provider->ProvidedFilter()) graph_->RemoveFilter(filter);
    provider->GraphOperation(3, 0);
}

void TFilterGraph::AddProvider(IFilterProvider* provider) {
    // Null and already registered providers are ignored, so a provider's filter is never added
    // twice.
    if (provider == nullptr || std::find(providers_.begin(), providers_.end(), provider) != providers_.end())
        return;
    providers_.push_back(provider);
    // While active, a new provider's filter joins the live graph at once; otherwise it waits for
    // the next activation.
    if (active_) AddProviderFilter(provider);
}

void TFilterGraph::RemoveProvider(IFilterProvider* provider) {
    auto it = std::find(providers_.begin(), providers_.end(), provider);
    if (it == providers_.end()) return;
    // The provider is unregistered before its filter is removed, so an unknown provider causes no
    // graph calls at all.
    providers_.erase(it);
    if (active_) RemoveProviderFilter(provider);
}

void TFilterGraph::AddEventSink(IGraphEventSink* sink) {
    // Null and duplicate sinks are ignored, so each sink receives each event once.
    if (sink != nullptr && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void TFilterGraph::RemoveEventSink(IGraphEventSink* sink) {
    // Removing erases every occurrence, and an unregistered sink is simply not found.
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void TFilterGraph::ControlEvent(int code, int parameter) {
    // The copy lets a sink register or unregister sinks while the control event is being
    // delivered.
    for (IGraphEventSink* sink : std::vector<IGraphEventSink*>(sinks_)) sink->HandleControlEvent(code, parameter);
}

void TFilterGraph::DispatchLanguage(const TOnDVDLanguage& event, bool subpicture, int stream) {
    TComPtr<IDvdInfo2> info;
    // Without an IDvdInfo2 (inactive graph or no DVD interface) the event is not fired at all.
    if (FAILED(QueryInterface(IID_IDvdInfo2, info.PutVoid())) || !info) return;
    LCID language = 0;
    // A failed subpicture lookup is ignored and leaves the locale 0, while a failed audio lookup
    // raises through CheckDSResult.
    if (subpicture)
        info->GetSubpictureLanguage(static_cast<ULONG>(stream), &language);
    else
        CheckDSResult(info->GetAudioLanguage(static_cast<ULONG>(stream), &language));
    char name[260] = {};
    // If the lookup fails, the zeroed buffer stays empty and the event gets an empty name.
    GetLocaleInfoA(language, LOCALE_SENGLANGUAGE, name, sizeof(name));
    String text;
    // Each byte becomes the wchar_t of the same value, which gives the right text for plain ASCII
    // language names.
    for (const char* p = name; *p != '\0'; ++p) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    event(this, stream, language, text);
}

bool TFilterGraph::RunGraph() {
    // Returns false, without telling sinks, when the graph is inactive or exposes no
    // IMediaControl.
    TComPtr<IMediaControl> control = Query<IMediaControl>();
    if (!control) return false;
    // Sinks hear of the run before Run is called, so they can prepare before data flows.
    ControlEvent(0, 0);
    CheckDSResult(control->Run());
    return true;
}

bool TFilterGraph::StopGraph() {
    TComPtr<IMediaControl> control = Query<IMediaControl>();
    if (!control) return false;
    ControlEvent(2, 0);
    // True only when Stop returns exactly S_OK; other success codes give false, and failures
    // raise.
    return CheckDSResult(control->Stop()) == S_OK;
}

void TFilterGraph::ResetGraph() {
    // Does nothing while inactive. Otherwise it stops the graph, disconnects every pin of every
    // filter, and then removes all filters except the providers' own, which stay in the graph.
    if (!graph_) return;
    StopGraph();
    TFilterList filters(graph_.Get());
    for (int i = 0; i < filters.Count(); ++i) {
        TPinList pins(filters.Items(i));
        for (int j = 0; j < pins.Count(); ++j) CheckDSResult(pins.Items(j)->Disconnect());
    }
    for (IFilterProvider* provider : providers_)
        if (IBaseFilter* filter = provider->ProvidedFilter()) filters.Remove(filter);
    for (int i = 0; i < filters.Count(); ++i) CheckDSResult(graph_->RemoveFilter(filters.Items(i)));
}

HRESULT TFilterGraph::QueryInterface(REFIID iid, void** object) {
    *object = nullptr;
    // Nothing is handed out while inactive, even for interfaces the builders could give.
    if (!active_) return E_NOINTERFACE;
    switch (mode_) {
    case gmNormal:
        break;
    case gmCapture:
        // In capture mode the capture builder is asked first and the graph answers only when it
        // fails. For example, IMediaControl comes from the graph unless the builder itself exposes
        // it.
        if (captureBuilder_ && SUCCEEDED(captureBuilder_->QueryInterface(iid, object))) return S_OK;
        break;
    case gmDVD:
        if (dvdBuilder_) {
            if (SUCCEEDED(dvdBuilder_->QueryInterface(iid, object))) return S_OK;
            // DVD mode tries the builder, then the builder's DVD interfaces, and only then the
            // graph. A success that returns no object counts as a miss.
            if (SUCCEEDED(dvdBuilder_->GetDvdInterface(iid, object)) && *object) return S_OK;
            *object = nullptr;
        }
        break;
    }
    return graph_ ? graph_->QueryInterface(iid, object) : E_NOINTERFACE;
}

void TFilterGraph::HandleGraphEvents() {
    // Each turn takes one event without waiting and stops when GetEvent returns anything but S_OK,
    // which ends the loop once the queue is empty.
    while (events_) {
        long code = 0;
        LONG_PTR param1 = 0, param2 = 0;
        if (events_->GetEvent(&code, &param1, &param2, 0) != S_OK) break;
        // An event whose handler raises keeps its parameters; the rest stay queued.
        DispatchGraphEvent(code, param1, param2);
        // events_ is checked again because a handler may have deactivated the graph, which resets
        // it. In that case the event's parameters are not freed here.
        if (events_) events_->FreeEventParams(code, param1, param2);
    }
}

namespace {

// Calls a typed event when it is assigned; the arguments are worked out first, so they must
// only convert the event's parameters (reading through them waits for the assignment test).
template <class TEvent, class... TArgs>
void Fire(TFilterGraph& graph, TEvent TFilterGraph::*event, TArgs... args) {
    // The arguments are taken by value, so each event sees its own converted copy.
    if (graph.*event) (graph.*event)(&graph, args...);
}

template <TNotifyEvent TFilterGraph::*Event>
void Notify(TFilterGraph& graph, LONG_PTR, LONG_PTR) {
    Fire(graph, Event);
}

template <TOnGraphResult TFilterGraph::*Event>
void NotifyResult(TFilterGraph& graph, LONG_PTR param1, LONG_PTR) {
    Fire(graph, Event, static_cast<HRESULT>(param1));
}

template <TOnGraphBool TFilterGraph::*Event>
void NotifyIsOne(TFilterGraph& graph, LONG_PTR param1, LONG_PTR) {
    // True only when the parameter is exactly 1; 0, 2 or any other value gives false.
    Fire(graph, Event, param1 == 1);
}

template <TOnDVDInt TFilterGraph::*Event>
void NotifyNumber(TFilterGraph& graph, LONG_PTR param1, LONG_PTR) {
    Fire(graph, Event, static_cast<int>(param1));
}

// Two numbers: the stream errors, the sound-device errors, the external device's mode.
template <auto Event, class TFirst>
void NotifyTwo(TFilterGraph& graph, LONG_PTR param1, LONG_PTR param2) {
    // The first parameter is converted to TFirst (HRESULT for the stream errors, Cardinal
    // otherwise) and the second always to Cardinal.
    Fire(graph, Event, static_cast<TFirst>(param1), static_cast<Cardinal>(param2));
}

template <TOnGraphStreamControl TFilterGraph::*Event>
void NotifyStreamControl(TFilterGraph& graph, LONG_PTR param1, LONG_PTR param2) {
    Fire(graph, Event, reinterpret_cast<IPin*>(param1), static_cast<Cardinal>(param2));
}

// DVD events whose first parameter, from 1, picks one of several events; other values pick none.
template <TNotifyEvent TFilterGraph::*... Events>
void NotifyChosen(TFilterGraph& graph, LONG_PTR param1, LONG_PTR) {
    constexpr TNotifyEvent TFilterGraph::*events[] = {Events...};
    // With five events, param1 2 fires the second one, while 0 or 6 fires nothing.
    if (param1 >= 1 && param1 <= static_cast<LONG_PTR>(sizeof...(Events))) Fire(graph, events[param1 - 1]);
}

}  // namespace

TFilterGraph::TGraphEventHandler TFilterGraph::GraphEventHandler(int code) {
    using G = TFilterGraph;
    struct TRow {
        int Code;
        TGraphEventHandler Handler;
    };
    // The table is built at compile time, and every handler receives the graph and both raw
    // parameters.
    static constexpr TRow kRows[] = {
        {EC_COMPLETE,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             Fire(g, &G::OnGraphComplete, static_cast<HRESULT>(p1), reinterpret_cast<IBaseFilter*>(p2));
         }},
        {EC_USERABORT, Notify<&G::OnGraphUserAbort>},
        {EC_ERRORABORT, NotifyResult<&G::OnGraphErrorAbort>},
        {EC_ERROR_STILLPLAYING, NotifyResult<&G::OnGraphErrorStillPlaying>},
        {EC_PALETTE_CHANGED, Notify<&G::OnGraphPaletteChanged>},
        {EC_VIDEO_SIZE_CHANGED,
         [](G& g, LONG_PTR p1, LONG_PTR) {
             // The low 16 bits are the first value and the high 16 bits the second. For example,
             // 0x01E00280 gives 640 and 480.
             Fire(g, &G::OnGraphVideoSizeChanged, static_cast<Word>(p1 & 0xFFFF),
                  static_cast<Word>((p1 >> 16) & 0xFFFF));
         }},
        {EC_PAUSED, NotifyResult<&G::OnGraphPaused>},
        {EC_DEVICE_LOST,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             // The second argument is true only when the second parameter is exactly 1.
             Fire(g, &G::OnGraphDeviceLost, reinterpret_cast<IUnknown*>(p1), p2 == 1);
         }},
        {EC_GRAPH_CHANGED, Notify<&G::OnGraphChanged>},
        {EC_STREAM_ERROR_STOPPED, NotifyTwo<&G::OnGraphStreamErrorStopped, HRESULT>},
        {EC_STREAM_ERROR_STILLPLAYING, NotifyTwo<&G::OnGraphStreamErrorStillPlaying, HRESULT>},
        {EC_QUALITY_CHANGE, Notify<&G::OnGraphQualityChange>},
        {EC_CLOCK_CHANGED, Notify<&G::OnGraphClockChanged>},
        {EC_OPENING_FILE, NotifyIsOne<&G::OnGraphOpeningFile>},
        {EC_BUFFERING_DATA, NotifyIsOne<&G::OnGraphBufferingData>},
        {EC_FULLSCREEN_LOST,
         [](G& g, LONG_PTR, LONG_PTR p2) { Fire(g, &G::OnGraphFullscreenLost, reinterpret_cast<IBaseFilter*>(p2)); }},
        {EC_OLE_EVENT,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             if (!g.OnGraphOleEvent) return;
             const auto* text1 = reinterpret_cast<const wchar_t*>(p1);
             const auto* text2 = reinterpret_cast<const wchar_t*>(p2);
             // A null text pointer becomes an empty string instead of being read.
             g.OnGraphOleEvent(&g, text1 ? String(text1) : String(), text2 ? String(text2) : String());
         }},
        {EC_STREAM_CONTROL_STOPPED, NotifyStreamControl<&G::OnGraphStreamControlStopped>},
        {EC_STREAM_CONTROL_STARTED, NotifyStreamControl<&G::OnGraphStreamControlStarted>},
        {EC_END_OF_SEGMENT,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             if (!g.OnGraphEndOfSegment) return;
             const auto* time = reinterpret_cast<const REFERENCE_TIME*>(p1);
             // A null time pointer gives 0 instead of being dereferenced.
             g.OnGraphEndOfSegment(&g, time ? *time : 0, static_cast<Cardinal>(p2));
         }},
        {EC_STEP_COMPLETE, Notify<&G::OnGraphStepComplete>},
        {EC_TIMECODE_AVAILABLE,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             Fire(g, &G::OnGraphTimeCodeAvailable, reinterpret_cast<IBaseFilter*>(p1), static_cast<Cardinal>(p2));
         }},
        {EC_EXTDEVICE_MODE_CHANGE, NotifyTwo<&G::OnGraphEXTDeviceModeChange, Cardinal>},
        {EC_CLOCK_UNSET, Notify<&G::OnGraphClockUnset>},
        {EC_VMR_RENDERDEVICE_SET,
         [](G& g, LONG_PTR p1, LONG_PTR) { Fire(g, &G::OnGraphVMRRenderDevice, static_cast<Cardinal>(p1)); }},
        {SndDevInError, NotifyTwo<&G::OnGraphSNDDevInError, Cardinal>},
        {SndDevOutError, NotifyTwo<&G::OnGraphSNDDevOutError, Cardinal>},
        // DVD events.
        {0x101, NotifyChosen<&G::OnDVDDomainFirstPlay, &G::OnDVDDomainVideoManagerMenu,
                             &G::OnDVDDomainVideoTitleSetMenu, &G::OnDVDDomainTitle, &G::OnDVDDomainStop>},
        {0x10C, NotifyChosen<&G::OnDVDErrorUnexpected, &G::OnDVDErrorCopyProtectFail, &G::OnDVDErrorInvalidDVD1_0Disc,
                             &G::OnDVDErrorInvalidDiscRegion, &G::OnDVDErrorLowParentalLevel,
                             &G::OnDVDErrorMacrovisionFail, &G::OnDVDErrorIncompatibleSystemAndDecoderRegions,
                             &G::OnDVDErrorIncompatibleDiscAndDecoderRegions>},
        {0x10D, NotifyChosen<&G::OnDVDWarningInvalidDVD1_0Disc, &G::OnDVDWarningFormatNotSupported,
                             &G::OnDVDWarningIllegalNavCommand, &G::OnDVDWarningOpen, &G::OnDVDWarningSeek,
                             &G::OnDVDWarningRead>},
        {0x10A, Notify<&G::OnDVDStillOff>},
        {0x10E, Notify<&G::OnDVDChapterAutoStop>},
        {0x10F, Notify<&G::OnDVDNoFP_PGC>},
        {0x112, Notify<&G::OnDVDPlaybackStopped>},
        {0x114, Notify<&G::OnDVDPlayPeriodAutoStop>},
        {0x118, Notify<&G::OnDVDDiscEjected>},
        {0x119, Notify<&G::OnDVDDiscInserted>},
        {0x102, NotifyNumber<&G::OnDVDTitleChange>},
        {0x103, NotifyNumber<&G::OnDVDChapterStart>},
        {0x108, NotifyNumber<&G::OnDVDValidUOPSChange>},
        {0x111, NotifyNumber<&G::OnDVDParentalLevelChange>},
        {0x115, NotifyNumber<&G::OnDVDButtonAutoActivated>},
        {0x116, NotifyNumber<&G::OnDVDCMDStart>},
        {0x117, NotifyNumber<&G::OnDVDCMDEnd>},
        {0x106,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             Fire(g, &G::OnDVDAngleChange, static_cast<int>(p1), static_cast<int>(p2));
         }},
        {0x107,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             Fire(g, &G::OnDVDButtonChange, static_cast<int>(p1), static_cast<int>(p2));
         }},
        // The language is looked up only for a handler.
        {0x104,
         [](G& g, LONG_PTR p1, LONG_PTR) {
             if (g.OnDVDAudioStreamChange) g.DispatchLanguage(g.OnDVDAudioStreamChange, false, static_cast<int>(p1));
         }},
        {0x105,
         [](G& g, LONG_PTR p1, LONG_PTR) {
             if (g.OnDVDSubpictureStreamChange)
                 g.DispatchLanguage(g.OnDVDSubpictureStreamChange, true, static_cast<int>(p1));
         }},
        {0x109,
         [](G& g, LONG_PTR p1, LONG_PTR p2) { Fire(g, &G::OnDVDStillOn, p1 == 1, static_cast<int>(p2)); }},
        {0x10B,
         [](G& g, LONG_PTR p1, LONG_PTR) {
             const TDVDTime time = DVDTimeFromTimecode(static_cast<std::uint32_t>(p1));
             Fire(g, &G::OnDVDCurrentTime, time.Hours, time.Minutes, time.Seconds, time.Frames, time.FrameRate);
         }},
        {0x110,
         [](G& g, LONG_PTR p1, LONG_PTR) {
             // The rate is carried in ten-thousandths. For example, 20000 gives 2.0 and -10000
             // gives -1.0.
             Fire(g, &G::OnDVDPlaybackRateChange, static_cast<float>(p1) / 10000.0f);
         }},
        {0x113, NotifyIsOne<&G::OnDVDAnglesAvailable>},
        {0x11A,
         [](G& g, LONG_PTR p1, LONG_PTR p2) {
             const auto code = static_cast<std::uint32_t>(p1);
             DVD_HMSF_TIMECODE hmsf{};
             // The hours come from the lowest byte. For example, 0x1E3B0201 gives 1 hour, 2
             // minutes, 59 seconds and 30 frames.
             hmsf.bHours = static_cast<BYTE>(code);
             hmsf.bMinutes = static_cast<BYTE>(code >> 8);
             hmsf.bSeconds = static_cast<BYTE>(code >> 16);
             hmsf.bFrames = static_cast<BYTE>(code >> 24);
             // The second parameter is passed split into its nine fields, not converted to a time.
             Fire(g, &G::OnDVDCurrentHMSFTime, hmsf, SplitDVDTimecode(static_cast<std::uint32_t>(p2)));
         }},
        {0x11B, [](G& g, LONG_PTR p1, LONG_PTR) { Fire(g, &G::OnDVDKaraokeMode, p1 != 0); }},
    };
    // A linear scan in which the first row with the code wins. Codes not in the table give
    // nullptr, and then only the sinks and OnDSEvent see the event.
    for (const TRow& row : kRows)
        if (row.Code == code) return row.Handler;
    return nullptr;
}

void TFilterGraph::DispatchGraphEvent(int code, LONG_PTR param1, LONG_PTR param2) {
    // Sinks go first, over a copy so they may change the sink list, then the generic OnDSEvent,
    // then the typed handler. An exception from any of them skips the later steps for that event.
    for (IGraphEventSink* sink : std::vector<IGraphEventSink*>(sinks_)) sink->HandleGraphEvent(code, param1, param2);
    if (OnDSEvent) OnDSEvent(this, code, param1, param2);
    if (TGraphEventHandler handler = GraphEventHandler(code)) handler(*this, param1, param2);
}
