// The capture components on a real graph: the synthetic camera through the sample grabber into
// the system's null renderer (no window), as the webcam form connects them.
#include "capture/SampleGrabber.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "capture/DSErrors.h"
#include "capture/DeviceFilter.h"
#include "capture/DirectShow.h"
#include "capture/FilterGraph.h"
#include "capture/GraphLists.h"
#include "capture/SysDevEnum.h"
#include "capture/testing/SyntheticPattern.h"
#include "framework/graphics/Bitmap.h"
#include "testing/ControlTestSupport.h"

namespace {

// Class of the renderer that Connect creates and adds by hand as "Null"; it is the filter
// ResetGraph is expected to drop.
const CLSID NullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// Searches the video-input category by friendly name and returns an empty pointer when the
// registration program has not run in this prefix; the moniker comes from the system's current
// enumeration.
TComPtr<IMoniker> SyntheticCameraMoniker() {
    TSysDevEnum devices(CLSID_VideoInputDeviceCategory);
    for (int i = 0; i < devices.FilterCount(); ++i)
        if (devices.FilterEntry(i).FriendlyName == SyntheticCameraName) return devices.MonikerAt(i);
    return {};
}

// QueryFilterInfo adds a reference to the graph it reports, so that reference is released here;
// the zeroed info gives an empty name if the query fails.
String FilterName(IBaseFilter* filter) {
    FILTER_INFO info{};
    filter->QueryFilterInfo(&info);
    if (info.pGraph) info.pGraph->Release();
    return info.achName;
}

// True when any pin has a peer; ConnectedTo fails on an unconnected pin, and the null check also
// covers a success that leaves no peer.
bool Connected(IBaseFilter* filter) {
    TPinList pins(filter);
    for (int i = 0; i < pins.Count(); ++i) {
        TComPtr<IPin> other;
        if (SUCCEEDED(pins.Items(i)->ConnectedTo(other.Put())) && other) return true;
    }
    return false;
}

class TRecordingSink : public IGraphEventSink {
public:
    std::vector<std::pair<int, int>> Control;
    std::vector<int> Graph;
    void HandleGraphEvent(int code, LONG_PTR, LONG_PTR) override { Graph.push_back(code); }
    void HandleControlEvent(int code, int parameter) override { Control.emplace_back(code, parameter); }
};

class CaptureGraph : public ::testing::Test {
protected:
    // These names are the provider names the reset test expects to find in the graph; capture mode
    // is what lets Connect query an ICaptureGraphBuilder2, which normal mode lacks.
    void SetUp() override {
        graph.SetName(L"FilterGraph");
        graph.SetMode(gmCapture);
        camera.SetName(L"Filter");
        grabber.SetName(L"SampleGrabber");
        camera.SetFilterGraph(&graph);
        grabber.SetFilterGraph(&graph);
    }

    // Activates the graph with the synthetic camera and connects it through the grabber.
    void Connect() {
        TComPtr<IMoniker> moniker = SyntheticCameraMoniker();
        ASSERT_TRUE(moniker) << "the test prefix registers the synthetic camera";
        // The moniker must be stored before SetActive, because activation is when the camera's
        // filter is created from it, as the next assertion checks.
        camera.BaseFilter()->StoreMoniker(moniker.Get());
        graph.SetActive(true);
        ASSERT_TRUE(camera.ProvidedFilter());
        ASSERT_TRUE(grabber.ProvidedFilter());
        // RenderStream then routes the camera's preview pin through the grabber into this
        // renderer, so no window is involved.
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                  renderer.PutVoid()));
        ASSERT_HRESULT_SUCCEEDED(graph.Graph()->AddFilter(renderer.Get(), L"Null"));
        TComPtr<ICaptureGraphBuilder2> builder = graph.Query<ICaptureGraphBuilder2>();
        ASSERT_TRUE(builder);
        ASSERT_HRESULT_SUCCEEDED(builder->RenderStream(&PIN_CATEGORY_PREVIEW, nullptr, camera.ProvidedFilter(),
                                                       grabber.ProvidedFilter(), renderer.Get()));
    }

    TLocal<TFilterGraph> graph{nullptr};
    TLocal<TFilter> camera{nullptr};
    TLocal<TSampleGrabber> grabber{nullptr};
    TComPtr<IBaseFilter> renderer;
};

}  // namespace

TEST_F(CaptureGraph, GrabBitmapGivesFalseWithoutBitmapOrActiveGraph) {
    // The 10x10 size must survive the failed grab, which shows GrabBitmap leaves the bitmap
    // untouched.
    TBitmap bitmap(10, 10);
    EXPECT_FALSE(grabber.GrabBitmap(&bitmap)) << "inactive graph";
    EXPECT_EQ(bitmap.Width(), 10);
    Connect();
    EXPECT_FALSE(grabber.GrabBitmap(nullptr));
}

TEST_F(CaptureGraph, BeforeTheFirstFrameGrabBitmapFailsAndLeavesTheBitmap) {
    Connect();
    TBitmap bitmap(10, 10);
    // Connected but never run, so no sample exists yet and the grab must fail without resizing the
    // bitmap.
    EXPECT_FALSE(grabber.GrabBitmap(&bitmap));
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(bitmap.Height(), 10);
}

TEST_F(CaptureGraph, ARunningCameraIsGrabbedAsA24BitDibHoldingTheFrame) {
    Connect();
    ASSERT_TRUE(graph.RunGraph());
    TBitmap bitmap;
    // The grab is retried until a sample has arrived or PumpUntil gives up; the
    // default-constructed bitmap then takes the frame's size and format.
    ASSERT_TRUE(PumpUntil([&] { return grabber.GrabBitmap(&bitmap); })) << "no frame within the bound";
    EXPECT_EQ(bitmap.Width(), SyntheticWidth);
    EXPECT_EQ(bitmap.Height(), SyntheticHeight);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    DIBSECTION dib{};
    // GetObjectW returns the full DIBSECTION size only for a DIB section, which also makes the
    // pixels reachable through bmBits.
    ASSERT_EQ(GetObjectW(bitmap.Handle(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    EXPECT_GT(dib.dsBmih.biHeight, 0) << "bottom-up, as the camera delivers it";
    std::uint32_t frame = 0;
    // The copied pixels must be recognised as the synthetic camera's pattern, not merely sized
    // like it.
    EXPECT_TRUE(IsSyntheticFrame(static_cast<const std::uint8_t*>(dib.dsBm.bmBits), frame));
    EXPECT_TRUE(graph.StopGraph());
}

TEST_F(CaptureGraph, OnBufferRunsOnTheStreamingThread) {
    // Atomics, because the handler writes them on the streaming thread while this thread polls
    // them.
    std::atomic<DWORD> thread{0};
    std::atomic<int> calls{0};
    std::atomic<int> length{0};
    struct THandler {
        std::atomic<DWORD>* thread;
        std::atomic<int>* calls;
        std::atomic<int>* length;
        void OnBuffer(TObject*, double, void*, int bufferLength) {
            *thread = GetCurrentThreadId();
            *length = bufferLength;
            ++*calls;
        }
    } handler{&thread, &calls, &length};
    grabber.OnBuffer = TOnBuffer(&handler, &THandler::OnBuffer);
    Connect();
    ASSERT_TRUE(graph.RunGraph());
    // Two calls rather than one show that delivery continues past the first sample.
    ASSERT_TRUE(PumpUntil([&] { return calls.load() >= 2; })) << calls.load() << " calls";
    EXPECT_NE(thread.load(), GetCurrentThreadId());
    // Each buffer carries one whole frame of the synthetic camera's size.
    EXPECT_EQ(length.load(), static_cast<int>(SyntheticFrameBytes));
    // Deactivation must stop delivery: pumping the pending messages afterwards must not raise the
    // count.
    graph.SetActive(false);
    const int after = calls.load();
    PumpMessages();
    EXPECT_EQ(calls.load(), after) << "no call once the graph is gone";
}

// A provider without a filter that notes the graph's state when it is told of its removal.
class TRemovalProbe : public IFilterProvider {
public:
    explicit TRemovalProbe(TFilterGraph& graph) : graph_(graph) {}
    IBaseFilter* ProvidedFilter() override { return nullptr; }
    String ProviderName() override { return L"Probe"; }
    // Only operation 2, the removal notice, is recorded; the state stays -1 when the graph offers
    // no IMediaControl.
    void GraphOperation(int operation, int) override {
        if (operation != 2) return;
        OAFilterState state = -1;
        if (TComPtr<IMediaControl> control = graph_.Query<IMediaControl>()) control->GetState(0, &state);
        StatesAtRemoval.push_back(state);
    }
    std::vector<OAFilterState> StatesAtRemoval;

private:
    TFilterGraph& graph_;
};

TEST_F(CaptureGraph, AProvidersFilterLeavesARunningGraphOnlyAfterTheGraphStopped) {
    // Removed from a running graph, a renderer's pins were disconnected while the camera still
    // delivered into them.
    TRemovalProbe removed(graph), deactivated(graph);
    Connect();
    graph.AddProvider(&removed);
    graph.AddProvider(&deactivated);
    ASSERT_TRUE(graph.RunGraph());
    // Removing a provider from a running graph must stop the graph before the provider hears of
    // it, so the probe sees State_Stopped exactly once.
    graph.RemoveProvider(&removed);
    EXPECT_EQ(removed.StatesAtRemoval, std::vector<OAFilterState>{State_Stopped});
    ASSERT_TRUE(graph.RunGraph());
    // Deactivating a running graph must likewise stop it before telling the remaining provider.
    graph.SetActive(false);
    EXPECT_EQ(deactivated.StatesAtRemoval, std::vector<OAFilterState>{State_Stopped});
    // The probe lives on the stack, so it is taken off the graph before the fixture destroys the
    // graph.
    graph.RemoveProvider(&deactivated);
}

TEST_F(CaptureGraph, ResetLeavesExactlyTheProvidersFiltersDisconnected) {
    Connect();
    ASSERT_TRUE(Connected(grabber.ProvidedFilter()));
    // After the reset only the providers' own filters may remain, none of them connected; the
    // renderer added by hand must be gone.
    graph.ResetGraph();
    TFilterList filters(graph.Graph());
    std::vector<String> names;
    for (int i = 0; i < filters.Count(); ++i) {
        names.push_back(FilterName(filters.Items(i)));
        EXPECT_FALSE(Connected(filters.Items(i))) << names.back();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{L"Filter", L"SampleGrabber"}));
}

TEST_F(CaptureGraph, AnEmptyDeviceFilterContributesNothing) {
    // With no stored moniker the camera contributes no filter, yet activation still succeeds and
    // the grabber still provides its own.
    graph.SetActive(true);
    EXPECT_TRUE(graph.Active());
    EXPECT_FALSE(camera.ProvidedFilter());
    EXPECT_TRUE(grabber.ProvidedFilter());
}

TEST_F(CaptureGraph, GraphEditRegistersOnlyWhileActive) {
    // The flag alone registers nothing: registration follows activation, is revoked on
    // deactivation, and clearing the flag on an active graph revokes it as well.
    graph.SetGraphEdit(true);
    EXPECT_FALSE(graph.RegisteredInROT());
    graph.SetActive(true);
    EXPECT_TRUE(graph.RegisteredInROT());
    graph.SetActive(false);
    EXPECT_FALSE(graph.RegisteredInROT());
    graph.SetActive(true);
    graph.SetGraphEdit(false);
    EXPECT_FALSE(graph.RegisteredInROT());
    EXPECT_FALSE(graph.GraphEdit());
}

TEST_F(CaptureGraph, ControlEventsAndModeChanges) {
    TRecordingSink sink;
    graph.AddEventSink(&sink);
    // An inactive graph refuses to run and sends no control event.
    EXPECT_FALSE(graph.RunGraph()) << "inactive";
    EXPECT_TRUE(sink.Control.empty());
    graph.SetMode(gmCapture);
    EXPECT_FALSE(graph.Active());
    graph.SetActive(true);
    graph.SetMode(gmNormal);
    EXPECT_TRUE(graph.Active());
    EXPECT_FALSE(graph.Query<ICaptureGraphBuilder2>()) << "normal mode has no capture builder";
    // Activation sends (7, 1); the mode change on the active graph sends (7, 0) and then (7, 1),
    // leaving the graph active in the new mode.
    EXPECT_EQ(sink.Control, (std::vector<std::pair<int, int>>{{7, 1}, {7, 0}, {7, 1}}));
    graph.RemoveEventSink(&sink);
}

TEST_F(CaptureGraph, EventsReachSinksThenOnDSEventThenTheirTypedEvent) {
    TRecordingSink sink;
    graph.AddEventSink(&sink);
    struct THandler {
        std::vector<String> seen;
        void DS(TComponent*, int code, LONG_PTR, LONG_PTR) { seen.push_back(L"ds " + std::to_wstring(code)); }
        void Abort(TObject*, HRESULT result) { seen.push_back(L"abort " + std::to_wstring(result)); }
    } handler;
    graph.OnDSEvent = TOnDSEvent(&handler, &THandler::DS);
    graph.OnGraphErrorAbort = TOnGraphResult(&handler, &THandler::Abort);
    // Each event reaches the sink first, then OnDSEvent with its code (EC_ERRORABORT prints as 3);
    // only EC_ERRORABORT has a typed handler, which receives param1, here 5, as its result.
    graph.DispatchGraphEvent(0x04, 0, 0);
    graph.DispatchGraphEvent(EC_ERRORABORT, 5, 0);
    EXPECT_EQ(sink.Graph, (std::vector<int>{0x04, EC_ERRORABORT}));
    EXPECT_EQ(handler.seen, (std::vector<String>{L"ds 4", L"ds 3", L"abort 5"}));
    graph.RemoveEventSink(&sink);
}

TEST_F(CaptureGraph, TypedEventsTakeTheirArgumentsFromTheEventParameters) {
    struct THandler {
        std::vector<String> seen;
        void Size(TObject*, Word width, Word height) {
            seen.push_back(L"size " + std::to_wstring(width) + L"x" + std::to_wstring(height));
        }
        void Opening(TObject*, bool opening) { seen.push_back(opening ? L"opening" : L"not opening"); }
        void Segment(TObject*, Int64 time, Cardinal number) {
            seen.push_back(L"segment " + std::to_wstring(time) + L" " + std::to_wstring(number));
        }
        void Sound(TObject*, Cardinal when, Cardinal code) {
            seen.push_back(L"sound " + std::to_wstring(when) + L" " + std::to_wstring(code));
        }
    } handler;
    graph.OnGraphVideoSizeChanged = TOnGraphVideoSizeChanged(&handler, &THandler::Size);
    graph.OnGraphOpeningFile = TOnGraphBool(&handler, &THandler::Opening);
    graph.OnGraphEndOfSegment = TOnGraphEndOfSegment(&handler, &THandler::Segment);
    graph.OnGraphSNDDevInError = TOnGraphSNDDevError(&handler, &THandler::Sound);
    REFERENCE_TIME time = 123456789;
    // 0x00F00140 splits into the low word 0x0140 = 320 as the width and the high word 0x00F0 = 240
    // as the height.
    graph.DispatchGraphEvent(EC_VIDEO_SIZE_CHANGED, 0x00F00140, 0);
    // Only 1 counts as opening; 2 gives "not opening", as the expectation shows.
    graph.DispatchGraphEvent(EC_OPENING_FILE, 1, 0);
    graph.DispatchGraphEvent(EC_OPENING_FILE, 2, 0);
    // The end-of-segment time arrives through param1 as a pointer to a REFERENCE_TIME, and the
    // segment number arrives as param2.
    graph.DispatchGraphEvent(EC_END_OF_SEGMENT, reinterpret_cast<LONG_PTR>(&time), 3);
    graph.DispatchGraphEvent(0x200, 4, 5);
    graph.DispatchGraphEvent(0x201, 6, 7);  // no handler: nothing
    EXPECT_EQ(handler.seen, (std::vector<String>{L"size 320x240", L"opening", L"not opening",
                                                 L"segment 123456789 3", L"sound 4 5"}));
}

TEST(DVDTimecode, SplitsIntoNineFieldsAndATime) {
    EXPECT_EQ(SplitDVDTimecode(0x12345678), (TDVDTimeCode{1, 2, 3, 4, 5, 6, 7, 2, 0}));
    const TDVDTime time = DVDTimeFromTimecode(0x12345679);
    EXPECT_EQ(time.Hours, 21);
    EXPECT_EQ(time.Minutes, 43);
    // 65 seconds: the conversion does not limit the digits to clock ranges.
    EXPECT_EQ(time.Seconds, 65);
    EXPECT_EQ(time.Frames, 27);
    EXPECT_EQ(time.FrameRate, 25);
    // 0x3 and 0x2 differ only in their lowest bit, which the expectations tie to a frame rate of
    // 30 or of none.
    EXPECT_EQ(DVDTimeFromTimecode(0x3).FrameRate, 30);
    EXPECT_EQ(DVDTimeFromTimecode(0x2).FrameRate, 0);
}

TEST_F(CaptureGraph, DVDEventsChosenByTheirFirstParameter) {
    struct THandler {
        std::vector<String> seen;
        void Title(TObject*) { seen.push_back(L"title"); }
        void Unexpected(TObject*) { seen.push_back(L"unexpected"); }
        void Read(TObject*) { seen.push_back(L"read"); }
        void Rate(TObject*, float rate) { seen.push_back(L"rate " + std::to_wstring(static_cast<int>(rate * 10))); }
    } handler;
    graph.OnDVDDomainTitle = TNotifyEvent(&handler, &THandler::Title);
    graph.OnDVDErrorUnexpected = TNotifyEvent(&handler, &THandler::Unexpected);
    graph.OnDVDWarningRead = TNotifyEvent(&handler, &THandler::Read);
    graph.OnDVDPlaybackRateChange = TOnDVDPlaybackRateChange(&handler, &THandler::Rate);
    // Each DVD event picks its handler by param1; a value with no handler, such as domain 0 or
    // error 9, is dropped without a call.
    graph.DispatchGraphEvent(0x101, 4, 0);
    graph.DispatchGraphEvent(0x101, 0, 0);  // no domain
    graph.DispatchGraphEvent(0x10C, 1, 0);
    graph.DispatchGraphEvent(0x10C, 9, 0);  // no error of that number
    graph.DispatchGraphEvent(0x10D, 6, 0);
    // 15000 reaches the handler as a rate of 1.5, which prints as 15 after multiplying by ten.
    graph.DispatchGraphEvent(0x110, 15000, 0);
    EXPECT_EQ(handler.seen, (std::vector<String>{L"title", L"unexpected", L"read", L"rate 15"}));
}

TEST_F(CaptureGraph, ALogFileThatCannotBeCreatedKeepsThePreviousName) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const String log = String(temp) + L"folhavida-graph.log";
    // Deleted first, so the creation check cannot pass on a file left by an earlier run.
    DeleteFileW(log.c_str());
    graph.SetActive(true);
    graph.SetLogFile(log);
    EXPECT_EQ(graph.LogFile(), log);
    EXPECT_NE(GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "created while active";
    // A path inside a folder that does not exist cannot be created, so the earlier name is kept.
    graph.SetLogFile(String(temp) + L"no-such-folder\\graph.log");
    EXPECT_EQ(graph.LogFile(), log);
    graph.SetActive(false);
    // The delete succeeds only once deactivation has let go of the file.
    EXPECT_TRUE(DeleteFileW(log.c_str())) << "the graph let the file go";
}

TEST_F(CaptureGraph, AGraphTheSystemCannotBuildStaysInactive) {
    // Wine has no DVD graph builder; where one exists the activation simply succeeds.
    graph.SetMode(gmDVD);
    // A system that builds DVD graphs skips the test; on one that cannot, the failed activation
    // raises EDirectShowException and leaves neither an active state nor a graph interface.
    try {
        graph.SetActive(true);
    } catch (const EDirectShowException&) {
        EXPECT_FALSE(graph.Active());
        EXPECT_FALSE(graph.Graph());
        return;
    }
    GTEST_SKIP() << "this system builds DVD graphs";
}
