/*
 * Tests TQRPrinter against a fake print machine. The areas covered are the document state machine,
 * coordinate conversion, page ranges, messages to client windows, the preview hooks, printing
 * stored pages, and saving and loading prepared reports. The fixture installs a FakePrintMachine
 * whose first printer model tests may adjust, and gives each test its own temporary folder. Test
 * reports fill each page with its own colour, so the middle colour of each fake page shot tells
 * which page was printed and in what order.
 */
#include "report/printer/QRPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "framework/graphics/ScreenMetrics.h"
#include "framework/rtl/FileUtils.h"
#include "framework/rtl/FormatSettings.h"
#include "report/pagestore/QRFileFormat.h"
#include "framework/rtl/StringUtils.h"
#include "testing/FakePrinters.h"

namespace {

TColor PageColour(int page) {
    static const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clMaroon};
    // The colours cycle every 7 pages, so page 8 is red again. The tests use at most 5 pages, so
    // every page they check has its own colour.
    return colours[(page - 1) % 7];
}

// Page n of a test report: the whole paper in the page's colour.
void DrawPage(TQRPrinter& printer, int page) {
    TCanvas& canvas = *printer.PageCanvas();
    canvas.Brush().SetColor(PageColour(page));
    // The fill runs from the paper's corner to its full width and length, given in 0.1 mm units
    // and converted to device units.
    canvas.FillRect(Rect(printer.ToDeviceX(0), printer.ToDeviceY(0), printer.ToDeviceX(printer.PaperWidth()),
                         printer.ToDeviceY(printer.PaperLength())));
}

void Build(TQRPrinter& printer, int pages) {
    printer.OpenDocument();
    for (int page = 1; page <= pages; ++page) {
        printer.StartNewPage();
        DrawPage(printer, page);
    }
    printer.CloseDocument();
}

std::vector<TColor> Printed(const FakePrintMachine& machine) {
    std::vector<TColor> colours;
    // The result holds one colour per printed page, in print order.
    for (const FakePageShot& shot : machine.Shots) colours.push_back(shot.Middle);
    return colours;
}

std::vector<TColor> ColoursOf(const std::vector<int>& pages) {
    std::vector<TColor> colours;
    for (int page : pages) colours.push_back(PageColour(page));
    return colours;
}

template <class F>
String QRErrorOf(F&& operation) {
    // Only EQRError is caught; any other exception leaves the helper. When nothing is thrown, the
    // sentinel text is returned.
    try {
        operation();
    } catch (const EQRError& e) {
        return e.Message();
    }
    return L"(no EQRError)";
}

// What a window of the test received: message, wParam, lParam.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_USER to WM_USER + 9 is recorded, a range that covers the engine's messages (WM_USER
    // to WM_USER + 4).
    if (message >= WM_USER && message < WM_USER + 10) {
        Log().push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window that records the report engine's messages.
class TestWindow : public IQRPrinterClient {
public:
    TestWindow() {
        // The window class is registered once per process, and later windows reuse its atom.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"FolhavidaQRPrinterTestWindow";
            return RegisterClassW(&wc);
        }();
        // HWND_MESSAGE gives a message-only window, which is never shown but still receives posted
        // messages.
        window_.reset(CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        // The log is shared: each new window clears it. That includes the windows the test
        // progress factory makes, so a test sees only messages since its latest window was made.
        Log().clear();
    }
    HWND ClientHandle() override { return window_.get(); }
    void PrinterDestroyed(TQRPrinter& printer) override { destroyed = &printer; }
    // The messages received so far, after those waiting were handled.
    std::vector<Received> Messages(UINT message) {
        MSG msg;
        while (PeekMessageW(&msg, window_.get(), 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::vector<Received> found;
        for (const Received& r : Log())
            if (r.message == message) found.push_back(r);
        return found;
    }

    TQRPrinter* destroyed = nullptr;

private:
    UniqueWindow window_;
};

struct TestParent : IQRParentReport {
    bool standard = false;
    int memoryLimit = 250000;
    bool exporting = false;
    bool showProgress = false;
    int afterPrint = 0;
    bool UseStandardPrinter() const override { return standard; }
    int MemoryLimit() const override { return memoryLimit; }
    bool Exporting() const override { return exporting; }
    bool ShowProgress() const override { return showProgress; }
    void AfterPrint() override { ++afterPrint; }
};

// The preview family's stand-in: counts its windows and gives a progress window.
class TTestPreviewInterface : public TQRPreviewInterface {
    FV_CLASS(TTestPreviewInterface, TQRPreviewInterface)
public:
    explicit TTestPreviewInterface(TComponent* owner) : TQRPreviewInterface(owner) {}
    TComponent* Show(TQRPrinter& printer) override {
        shown = &printer;
        return window;
    }
    std::unique_ptr<IQRPrinterClient> ShowProgress(TQRPrinter&, const String&) override {
        ++progressWindows;
        return std::make_unique<TestWindow>();
    }
    static inline TQRPrinter* shown = nullptr;
    static inline int progressWindows = 0;
    static inline TComponent* window = nullptr;  // what Show returns
};

class ScopedPreviewInterface {
public:
    ScopedPreviewInterface() {
        TTestPreviewInterface::shown = nullptr;
        TTestPreviewInterface::progressWindows = 0;
        // The destructor resets the factory to null. OnlyPreviewInterfaceClassesAreTaken shows
        // that the base TQRPreviewInterface class is then what PreviewInterfaceClass reports.
        SetPreviewInterfaceClass(TTestPreviewInterface::StaticClass());
    }
    ~ScopedPreviewInterface() { SetPreviewInterfaceClass(nullptr); }
};

// A message pump that cancels a printer at its n-th run (as a Cancel button would).
struct CancellingPump {
    static inline TQRPrinter* target = nullptr;
    static inline int runs = 0;
    static inline int cancelAt = 0;
    static void Run() {
        // The printer is cancelled exactly on the cancelAt-th run; with no target, nothing
        // happens.
        if (++runs == cancelAt && target) target->RequestCancel();
    }
};

class ScopedPump {
public:
    explicit ScopedPump(TQRMessagePump pump) : previous_(SetQRMessagePump(pump)) {}
    ~ScopedPump() { SetQRMessagePump(previous_); }

private:
    TQRMessagePump previous_;
};

class QRPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The folder name carries the process id and a counter, so parallel test processes and
        // successive tests never share a folder.
        folder_ = GetTempDirectory() + L"fv-qrprinter-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter) + L"\\";
        ForceDirectories(folder_);
    }
    void TearDown() override {
        // Only the files handed out by PathOf are deleted before the folder is removed.
        for (const String& name : created_) DeleteFile(name);
        RemoveDirectoryW(folder_.c_str());
    }
    String PathOf(const String& name) {
        created_.push_back(folder_ + name);
        return folder_ + name;
    }
    // Tests change the model before making the printer they check, because the printer reads the
    // settings when it is made.
    FakePrinterModel& Model() { return machine.Printers[0]; }
    std::vector<Byte> ReadFile(const String& path) {
        std::ifstream file(std::string(path.begin(), path.end()), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const String& path, const std::vector<Byte>& bytes) {
        std::ofstream file(std::string(path.begin(), path.end()), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A saved report whose page n holds a metafile that fails its check (its byte count altered).
    String SavedWithDamagedPage(int pages, int damaged) {
        TQRPrinter builder;
        Build(builder, pages);
        const String path = PathOf(L"damaged.QRP");
        EXPECT_TRUE(builder.SavePreparedReport(path));
        std::vector<Byte> bytes = ReadFile(path);
        size_t record = QRHeaderSize;
        // The walk starts at the first record, just past the file header. Bytes 4 to 7 of each
        // record hold the offset of the next record, little-endian. When damaged is 1, the loop
        // does not run.
        for (int n = 1; n < damaged; ++n) record = static_cast<size_t>(GetInt32LE(&bytes[record + 4]));
        // The page's metafile starts 8 bytes into its record. Offset 48 of an enhanced metafile
        // header is its nBytes field, so the XOR changes the stated size by 4.
        bytes[record + 8 + 48] ^= 0x04;
        WriteFile(path, bytes);
        return path;
    }

    FakePrintMachine machine;
    ScopedFakePrinters installed{machine};
    String folder_;
    std::vector<String> created_;
};

}  // namespace

// ---- the document protocol ----

TEST_F(QRPrinterTest, StateTable) {
    enum Op { Open, NewPage, Close, Abandon };
    struct Row {
        TQRPrinterState from;
        Op op;
        const wchar_t* error;
        TQRPrinterState to;
    } rows[] = {
        {qpIdle, Open, nullptr, qpBuilding},
        {qpIdle, NewPage, L"Illegal call to NewPage", qpIdle},
        {qpIdle, Close, nullptr, qpIdle},
        {qpIdle, Abandon, nullptr, qpDone},
        {qpBuilding, Open, L"QRPrinter not ready", qpBuilding},
        {qpBuilding, NewPage, nullptr, qpBuilding},
        {qpBuilding, Close, nullptr, qpDone},
        {qpBuilding, Abandon, nullptr, qpDone},
        {qpDone, Open, L"QRPrinter not ready", qpDone},
        {qpDone, NewPage, L"Illegal call to NewPage", qpDone},
        {qpDone, Close, nullptr, qpDone},
    };
    // Each row starts from a fresh printer. Building is reached by Open and NewPage, and Done by a
    // Close as well. Close from Idle or Done changes nothing, while Abandon from Idle still ends
    // in Done.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "from " << row.from << ", operation " << row.op);
        TQRPrinter printer;
        if (row.from != qpIdle) {
            printer.OpenDocument();
            printer.StartNewPage();
        }
        if (row.from == qpDone) printer.CloseDocument();
        ASSERT_EQ(printer.Status(), row.from);
        const String error = QRErrorOf([&] {
            switch (row.op) {
                case Open: printer.OpenDocument(); break;
                case NewPage: printer.StartNewPage(); break;
                case Close: printer.CloseDocument(); break;
                case Abandon: printer.AbandonDocument(); break;
            }
        });
        // A row with no error expects the sentinel, which means no EQRError was thrown.
        EXPECT_EQ(error, row.error ? String(row.error) : String(L"(no EQRError)"));
        EXPECT_EQ(printer.Status(), row.to);
    }
}

TEST_F(QRPrinterTest, OpeningARunningDocumentAgainLeavesItAsItWas) {
    // For both destinations, the refused second Open keeps the same page canvas, and the run still
    // finishes with its one page.
    for (TQRPrinterTarget destination : {ptPageStore, ptPrinter}) {
        SCOPED_TRACE(destination == ptPrinter ? "printer" : "page store");
        machine.Shots.clear();
        TQRPrinter printer;
        printer.SetDestination(destination);
        printer.OpenDocument();
        printer.StartNewPage();
        TCanvas* canvas = printer.PageCanvas();
        EXPECT_EQ(QRErrorOf([&] { printer.OpenDocument(); }), L"QRPrinter not ready");
        EXPECT_EQ(printer.PageCanvas(), canvas);
        DrawPage(printer, 1);
        printer.CloseDocument();
        EXPECT_EQ(printer.PageCount(), 1);
        if (destination == ptPrinter) EXPECT_EQ(Printed(machine), ColoursOf({1}));
        else EXPECT_NE(printer.PageMetafile(1), nullptr);
    }
}

TEST_F(QRPrinterTest, ClearingAPrintRunAbortsItsJob) {
    TQRPrinter printer;
    printer.SetDestination(ptPrinter);
    printer.OpenDocument();
    printer.StartNewPage();
    // Clearing the pages of a live print run marks it cancelled, makes it Idle again and aborts
    // the job once. The next Build opens a new job, which ends normally.
    printer.ClearPages();
    EXPECT_TRUE(printer.Cancelled());
    EXPECT_EQ(printer.Status(), qpIdle);
    EXPECT_FALSE(printer.PrinterObject().Printing());
    EXPECT_EQ(machine.Count(L"AbortDoc"), 1);
    Build(printer, 1);  // a new run starts a new job
    EXPECT_EQ(machine.Count(L"EndDoc"), 1);
}

TEST_F(QRPrinterTest, APageStoreBuildsAtScreenResolution) {
    TQRPrinter printer;
    ASSERT_TRUE(printer.PrintersInstalled());
    Build(printer, 3);
    // A page store works at screen resolution. At 96 ppi, A4's 2100 tenths of a mm become 2100 ×
    // 96 / 254 = 793.7, so 794, and its 2970 tenths become 1122.5, so 1123.
    const Extended factor = static_cast<Extended>(ScreenMetrics::PixelsPerInch()) / 254;
    EXPECT_EQ(printer.XFactor(), factor);
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.PageList().PageCount(), 3);
    std::unique_ptr<TMetafile> page = printer.PageMetafile(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), printer.ToDeviceWidth(2100));
    EXPECT_EQ(page->Height(), printer.ToDeviceHeight(2970));
    if (ScreenMetrics::PixelsPerInch() == 96) {
        EXPECT_EQ(page->Width(), 794);
        EXPECT_EQ(page->Height(), 1123);
    }
    // Pages are numbered from 1, so page 0, and page 4 of 3 pages, give null.
    EXPECT_EQ(printer.PageMetafile(0), nullptr);
    EXPECT_EQ(printer.PageMetafile(4), nullptr);
    printer.SetPageNumber(3);
    printer.SetPageNumber(4);  // outside: nothing changes
    EXPECT_EQ(printer.PageNumber(), 3);
}

TEST_F(QRPrinterTest, ConversionsRoundHalvesToEvenFromThePapersCorner) {
    struct Case {
        int dpi, offsetX, offsetY;  // device units
        Extended value;
        int x, y, width, height;
    } cases[] = {
        // 254 dpi: one device unit per 0.1 mm; offsets 50 and 30 units are 5.0 and 3.0 mm.
        {254, 50, 30, 0, -50, -30, 0, 0},
        {254, 50, 30, 52.5L, 2, 22, 52, 52},  // 2.5 -> 2, 22.5 -> 22
        {254, 50, 30, 53.5L, 4, 24, 54, 54},  // 3.5 -> 4, 23.5 -> 24
        {254, 50, 30, 47.5L, -2, 18, 48, 48},  // -2.5 -> -2
        {254, 50, 30, 48.5L, -2, 18, 48, 48},  // -1.5 -> -2
        // 127 dpi: half a unit per 0.1 mm.
        {127, 0, 0, 5, 2, 2, 2, 2},  // 2.5 -> 2
        {127, 0, 0, 7, 4, 4, 4, 4},  // 3.5 -> 4
        {127, 0, 0, 1, 0, 0, 0, 0},  // 0.5 -> 0
        {127, 0, 0, -3, -2, -2, -2, -2},  // -1.5 -> -2
        {127, 100, 100, 0, -100, -100, 0, 0},  // offsets of 200 (0.1 mm)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, value " << static_cast<double>(c.value));
        Model().PixelsPerInch = c.dpi;
        Model().OffsetX = c.offsetX;
        Model().OffsetY = c.offsetY;
        TQRPrinter printer;
        printer.SetDestination(ptPrinter);
        printer.OpenDocument();
        // X and Y are the value in device units less the printable-area offset, and width and
        // height have no offset; all are rounded half to even. Example: 48.5 at 254 dpi gives X =
        // -1.5, so -2, Y = 18.5, so 18, and width 48.5, so 48.
        EXPECT_EQ(printer.ToDeviceX(c.value), c.x);
        EXPECT_EQ(printer.ToDeviceY(c.value), c.y);
        EXPECT_EQ(printer.ToDeviceWidth(c.value), c.width);
        EXPECT_EQ(printer.ToDeviceHeight(c.value), c.height);
        // Abandoning ends each case's job, so the next case starts with no job open.
        printer.AbandonDocument();
    }
}

TEST_F(QRPrinterTest, APageStoreHasNoWaste) {
    Model().OffsetX = 50;
    TQRPrinter printer;
    // Before a document is open, the waste is the printer's offset in 0.1 mm, at the fake model's
    // 60 dpi. Once the page store is open, it is 0: screen pages have no unprintable margin.
    EXPECT_EQ(printer.LeftWaste(), 212);  // 50 / 60 * 254 = 211.67
    printer.OpenDocument();
    EXPECT_EQ(printer.LeftWaste(), 0);
    EXPECT_EQ(printer.ToDeviceX(0), 0);
}

TEST_F(QRPrinterTest, PaperTurnsWithTheOrientation) {
    TQRPrinter printer;
    // The fake model's A4 is 2100 x 2970. Landscape swaps width and length, so Letter turned has
    // Letter's width, 2159, as its length.
    EXPECT_EQ(printer.PaperWidth(), 2100);
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.PaperWidth(), 2970);
    EXPECT_EQ(printer.PaperLength(), 2100);
    printer.SetPaperSize(TQRPaperSize::Letter);
    EXPECT_EQ(printer.PaperLength(), 2159);
    printer.SetPaperSize(TQRPaperSize::Legal);  // not among the driver's papers
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::Letter);
}

TEST_F(QRPrinterTest, PagesOutsideTheRangeNeverReachThePrinter) {
    struct Case {
        int first, last;
        std::vector<int> printed;
    } cases[] = {
        {0, 0, {1, 2, 3, 4, 5}}, {2, 3, {2, 3}}, {4, 0, {4, 5}}, {0, 2, {1, 2}},
        {3, 3, {3}},             {6, 0, {}},     {0, 9, {1, 2, 3, 4, 5}},
    };
    // A first or last page of 0 means no limit. A last page past the end is cut to the end. A
    // first page past the end prints nothing and starts no job. Each case still builds and keeps
    // all 5 pages.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << c.first << " to " << c.last);
        machine.Events.clear();
        machine.Shots.clear();
        TQRPrinter printer;
        printer.SetDestination(ptPrinter);
        printer.SetFirstPage(c.first);
        printer.SetLastPage(c.last);
        // The title becomes the name in the StartDoc event.
        printer.SetTitle(L"Curriculo");
        Build(printer, 5);
        EXPECT_EQ(Printed(machine), ColoursOf(c.printed));
        const int jobs = c.printed.empty() ? 0 : 1;
        EXPECT_EQ(machine.Count(L"StartDoc Curriculo"), jobs);
        EXPECT_EQ(machine.Count(L"EndDoc"), jobs);
        EXPECT_EQ(machine.Count(L"StartPage"), static_cast<int>(c.printed.size()));
        EXPECT_EQ(printer.Status(), qpDone);
        EXPECT_EQ(printer.PageCount(), 5);
    }
}

TEST_F(QRPrinterTest, AbandoningAPrintRunAbortsTheJob) {
    TQRPrinter printer;
    printer.SetDestination(ptPrinter);
    printer.OpenDocument();
    printer.StartNewPage();
    DrawPage(printer, 1);
    printer.AbandonDocument();
    // The job was started and a page begun, then aborted: there is no EndDoc. The title is empty,
    // so StartDoc carries none.
    EXPECT_EQ(machine.Events, (std::vector<String>{L"StartDoc ", L"StartPage", L"AbortDoc"}));
    EXPECT_EQ(printer.Status(), qpDone);
}

TEST_F(QRPrinterTest, ThePrintersSettingsReachTheJob) {
    TQRPrinter printer;
    printer.SetDestination(ptPrinter);
    printer.SetPaperSize(TQRPaperSize::Letter);
    printer.SetOrientation(poLandscape);
    printer.SetCopies(2);
    Build(printer, 1);
    ASSERT_FALSE(machine.DeviceModes.empty());
    // The last device mode handed to the fake machine is the one the job used.
    const DEVMODEW& used = machine.DeviceModes.back();
    EXPECT_EQ(used.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(used.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(used.dmCopies, 2);
}

// ---- messages, preview and callbacks ----

TEST_F(QRPrinterTest, TheClientHearsOfPagesAndProgress) {
    TestWindow client;
    {
        // The inner block ends the printer's life, so the destroyed check below sees what its
        // destructor told the client.
        TQRPrinter printer;
        printer.SetClient(&client);
        Build(printer, 3);
        printer.ReportProgress(40);
        std::vector<int> pages;
        // One CM_QRPAGEREADY is posted per page, carrying the number of pages available so far.
        for (const Received& r : client.Messages(CM_QRPAGEREADY)) pages.push_back(static_cast<int>(r.wParam));
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
        const std::vector<Received> progress = client.Messages(CM_QRPROGRESS);
        ASSERT_EQ(progress.size(), 1u);
        EXPECT_EQ(progress[0].wParam, 40u);
        EXPECT_EQ(printer.Progress(), 40);
    }
    EXPECT_NE(client.destroyed, nullptr) << "a printer that goes tells its client";
}

TEST_F(QRPrinterTest, ClosingThePreviewCancelsTheBuildAndTellsTheReport) {
    TestWindow report;
    struct Callback {
        int calls = 0;
        void Run(TQRPrinter*) { ++calls; }
    } afterPreview;
    TQRPrinter printer;
    printer.SetReportWindow(report.ClientHandle());
    printer.AfterPreview = TQRPrinterCallback(&afterPreview, &Callback::Run);
    printer.SetPreviewShowing(true);
    printer.OpenDocument();
    printer.StartNewPage();
    // Closing the preview during a build cancels the build, clears the showing flag, runs
    // AfterPreview once and sends CM_QRPREVIEWDONE with the printer's address in lParam.
    printer.PreviewClosed();
    EXPECT_TRUE(printer.Cancelled());
    EXPECT_FALSE(printer.PreviewShowing());
    EXPECT_EQ(afterPreview.calls, 1);
    const std::vector<Received> done = report.Messages(CM_QRPREVIEWDONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].lParam, reinterpret_cast<LPARAM>(&printer));
    printer.SetPreviewShowing(false);
    EXPECT_EQ(afterPreview.calls, 1) << "only going from showing to not showing";
}

TEST_F(QRPrinterTest, ShowPreviewUsesTheHandlerOrTheFactory) {
    ScopedPreviewInterface factory;
    TLocal<TComponent> window(nullptr);
    TTestPreviewInterface::window = &window;
    TQRPrinter printer;
    Build(printer, 1);
    // With no OnPreview handler, the factory's class shows the preview, and what Show returns
    // becomes PreviewForm.
    printer.ShowPreview();
    EXPECT_EQ(TTestPreviewInterface::shown, &printer);
    EXPECT_EQ(printer.PreviewForm(), &window);

    struct Handler {
        TObject* sender = nullptr;
        void Run(TObject* s) { sender = s; }
    } handler;
    TTestPreviewInterface::shown = nullptr;
    printer.OnPreview = TNotifyEvent(&handler, &Handler::Run);
    // With OnPreview set, the handler is called with the printer as sender, and the factory is not
    // used.
    printer.ShowPreview();
    EXPECT_EQ(handler.sender, &printer);
    EXPECT_EQ(TTestPreviewInterface::shown, nullptr);
}

TEST_F(QRPrinterTest, OnlyPreviewInterfaceClassesAreTaken) {
    // A class not derived from TQRPreviewInterface is refused, and the base class stays in place.
    EXPECT_THROW(SetPreviewInterfaceClass(TComponent::StaticClass()), EInvalidArgument);
    EXPECT_EQ(PreviewInterfaceClass(), TQRPreviewInterface::StaticClass());
    TQRPrinter printer;
    printer.ShowPreview();  // the base opens no window
    EXPECT_EQ(printer.PreviewForm(), nullptr);
}

// ---- printing stored pages ----

TEST_F(QRPrinterTest, PrintingStoredPagesKeepsToThePagesThereAre) {
    struct Case {
        int pages, first, last;
        std::vector<int> printed;
    } cases[] = {
        {3, 0, 0, {1, 2, 3}}, {2, 1, 99, {1, 2}},  // a dialog range 1-99 on two pages
        {5, 2, 3, {2, 3}},    {5, 4, 0, {4, 5}},
        {5, 6, 0, {}},        {2, -3, 1, {1}},
    };
    // The range is cut to the pages there are, and a negative first page counts as page 1. When
    // nothing is left to print, no job is started and AfterPrint is not called.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.first << " to " << c.last);
        machine.Events.clear();
        machine.Shots.clear();
        TestParent parent;
        TQRPrinter printer(&parent);
        Build(printer, c.pages);
        printer.SetFirstPage(c.first);
        printer.SetLastPage(c.last);
        printer.PrintStoredPages();
        EXPECT_EQ(Printed(machine), ColoursOf(c.printed));
        EXPECT_EQ(machine.Count(L"EndDoc"), c.printed.empty() ? 0 : 1);
        EXPECT_EQ(machine.Count(L"AbortDoc"), 0);
        EXPECT_EQ(parent.afterPrint, c.printed.empty() ? 0 : 1);
    }
}

TEST_F(QRPrinterTest, ProgressNeverPassesAHundred) {
    ScopedPreviewInterface factory;
    TestParent parent;
    parent.showProgress = true;
    TestWindow preview;  // outlives the printer, which tells its client as it goes
    TQRPrinter printer(&parent);
    Build(printer, 5);
    printer.SetClient(&preview);
    printer.SetFirstPage(3);
    std::vector<int> seen;
    // Progress is a percentage of the range, not of the whole report: pages 3 to 5 of 5 give 1/3,
    // so 33, then 2/3, so 67, then 100.
    machine.OnEndPage = [&] { seen.push_back(printer.Progress()); };
    printer.PrintStoredPages();
    machine.OnEndPage = nullptr;
    EXPECT_EQ(seen, (std::vector<int>{33, 67, 100}));
    // One progress window comes from the factory because the parent asks for progress. The preview
    // window is the client again once printing is over.
    EXPECT_EQ(TTestPreviewInterface::progressWindows, 1);
    EXPECT_EQ(printer.Client(), &preview) << "the progress window was the client only while printing";
}

TEST_F(QRPrinterTest, CancellingWhilePrintingStopsAfterThePageInProgress) {
    TQRPrinter printer;
    Build(printer, 4);
    CancellingPump::target = &printer;
    CancellingPump::runs = 0;
    // A cancel requested at the second run still lets page 2 finish; the job is then aborted
    // rather than ended.
    CancellingPump::cancelAt = 2;  // the pump runs before each page
    {
        ScopedPump pump(&CancellingPump::Run);
        printer.PrintStoredPages();
    }
    EXPECT_EQ(Printed(machine), ColoursOf({1, 2}));
    EXPECT_EQ(machine.Count(L"AbortDoc"), 1);
    EXPECT_EQ(machine.Count(L"EndDoc"), 0);
    EXPECT_FALSE(printer.PrinterObject().Printing());

    // A later print starts afresh.
    machine.Shots.clear();
    // The cancel does not carry over: the next print prints all four pages.
    printer.PrintStoredPages();
    EXPECT_EQ(Printed(machine), ColoursOf({1, 2, 3, 4}));
}

TEST_F(QRPrinterTest, ADamagedStoredPageAbortsTheJob) {
    const String path = SavedWithDamagedPage(3, 2);
    TQRPrinter printer;
    printer.LoadPreparedReport(path);
    // A report with a damaged page 2 loads, and the damage shows only when that page is printed.
    // Page 1 is already out, the job is aborted and the printer is no longer printing.
    EXPECT_THROW(printer.PrintStoredPages(), EQRCorruptFile);
    EXPECT_EQ(Printed(machine), ColoursOf({1}));
    EXPECT_EQ(machine.Count(L"AbortDoc"), 1);
    EXPECT_EQ(machine.Count(L"EndDoc"), 0);
    EXPECT_FALSE(printer.PrinterObject().Printing());
}

TEST_F(QRPrinterTest, StoredPagesPrintAtTheirOwnSize) {
    // A4 pages on a Letter printer: drawn at A4's width from the corner, not stretched to Letter.
    TQRPrinter builder;
    Build(builder, 1);
    const String path = PathOf(L"a4.QRP");
    ASSERT_TRUE(builder.SavePreparedReport(path));

    // The printer becomes Letter, 2159 x 2794, at the model's 60 dpi.
    Model().PaperCode = DMPAPER_LETTER;
    Model().PaperWidth = 2159;
    Model().PaperLength = 2794;
    TQRPrinter printer;  // no parent report
    printer.LoadPreparedReport(path);
    printer.PrintStoredPages();
    ASSERT_EQ(machine.Shots.size(), 1u);
    const TRect inked = machine.Shots[0].Inked;
    EXPECT_EQ(inked.Left, 0);
    EXPECT_EQ(inked.Top, 0);
    EXPECT_NEAR(inked.Right, MulDiv(2100, 60, 254), 1);  // 496, where Letter is 510 wide
    // A4 is longer than Letter (2970 against 2794), so the fill stops at the end of the paper:
    // 2794 × 60 / 254 = 660.
    EXPECT_EQ(inked.Bottom, MulDiv(2794, 60, 254));      // to the paper's end
}

TEST_F(QRPrinterTest, AReportThatCanPrintItselfIsAskedTo) {
    TestWindow report;
    TQRPrinter printer;
    Build(printer, 2);
    printer.SetReportWindow(report.ClientHandle());
    printer.PrintStoredPages();
    // With a report window set and the report not prepared, the printer posts CM_QRPRINTREQUEST
    // instead of printing, so the fake machine sees nothing.
    EXPECT_EQ(report.Messages(CM_QRPRINTREQUEST).size(), 1u);
    EXPECT_TRUE(machine.Events.empty());

    printer.SetPrepared(true);  // finished pages of no live run print themselves
    printer.PrintStoredPages();
    EXPECT_EQ(machine.Shots.size(), 2u);
}

// ---- saving and loading ----

TEST_F(QRPrinterTest, SavingNeedsAFinishedReport) {
    TQRPrinter printer;
    const String path = PathOf(L"early.QRP");
    // Saving before any document, or while building, fails and creates no file.
    EXPECT_FALSE(printer.SavePreparedReport(path));
    printer.OpenDocument();
    printer.StartNewPage();
    EXPECT_FALSE(printer.SavePreparedReport(path));
    EXPECT_FALSE(FileExists(path));
    printer.CloseDocument();
    EXPECT_TRUE(printer.SavePreparedReport(path));
    EXPECT_TRUE(FileExists(path));
}

TEST_F(QRPrinterTest, AnAbandonedRunSavesItsTruePageCount) {
    for (bool exporting : {false, true}) {
        SCOPED_TRACE(exporting ? "exporting" : "not exporting");
        TestParent parent;
        parent.exporting = exporting;
        TQRPrinter printer(&parent);
        printer.OpenDocument();
        for (int page = 1; page <= 3; ++page) {
            printer.StartNewPage();
            DrawPage(printer, page);
        }
        printer.AbandonDocument();
        // Abandoning keeps the pages built so far. An export also drops the page in progress, so
        // it keeps 2 pages instead of 3; the header's page count and a reload both agree.
        const int kept = exporting ? 2 : 3;  // an export keeps no page in progress
        const String path = PathOf(exporting ? L"exported.QRP" : L"abandoned.QRP");
        ASSERT_TRUE(printer.SavePreparedReport(path));
        EXPECT_EQ(GetInt32LE(ReadFile(path).data() + QRHeaderPageCountOffset), kept);
        TQRPrinter loaded;
        loaded.LoadPreparedReport(path);
        EXPECT_EQ(loaded.PageCount(), kept);
    }
}

TEST_F(QRPrinterTest, SavingOntoTheLoadedFileReplacesIt) {
    TQRPrinter builder;
    Build(builder, 2);
    const String path = PathOf(L"same.QRP");
    ASSERT_TRUE(builder.SavePreparedReport(path));

    TQRPrinter printer;
    printer.LoadPreparedReport(path);
    EXPECT_TRUE(printer.Prepared());
    EXPECT_TRUE(PreparedReportLoaded());
    // Saving onto the file the pages came from succeeds, and the pages stay readable afterwards.
    EXPECT_TRUE(printer.SavePreparedReport(path));
    EXPECT_NE(printer.PageMetafile(2), nullptr) << "the pages are still there";
    TQRPrinter again;
    again.LoadPreparedReport(path);
    EXPECT_EQ(again.PageCount(), 2);
}

TEST_F(QRPrinterTest, LoadingAFileWhosePageOneIsDamagedFailsClearly) {
    const String path = SavedWithDamagedPage(2, 1);
    TQRPrinter printer;
    try {
        printer.LoadPreparedReport(path);
        ADD_FAILURE() << "loaded";
    } catch (const EQRCorruptFile& e) {
        // The error names page 1. After the failed load, the printer is Idle and holds no page
        // stream; a missing file throws EFOpenError and also leaves it Idle.
        EXPECT_NE(e.Message().find(L"Page 1"), String::npos) << StringToUtf8(e.Message());
    }
    EXPECT_EQ(printer.Status(), qpIdle);
    EXPECT_EQ(printer.PageList().Stream(), nullptr);
    EXPECT_THROW(printer.LoadPreparedReport(PathOf(L"missing.QRP")), EFOpenError);
    EXPECT_EQ(printer.Status(), qpIdle);
}

TEST_F(QRPrinterTest, LoadingChoosesThePaperOfTheFirstPage) {
    // The driver lists Letter, Note, A4 and User papers, so a report saved on Letter loads as
    // Note, which has the same size and comes later in the list.
    Model().Papers = std::vector<Word>{DMPAPER_LETTER, DMPAPER_NOTE, DMPAPER_A4, DMPAPER_USER};
    struct Case {
        TQRPaperSize built;
        TPrinterOrientation turned;
        TQRPaperSize loaded;
    } cases[] = {
        {TQRPaperSize::A4, poPortrait, TQRPaperSize::A4},
        {TQRPaperSize::A4, poLandscape, TQRPaperSize::A4},
        // Letter, LetterSmall and Note share the size: the last the driver lists stays.
        {TQRPaperSize::Letter, poPortrait, TQRPaperSize::Note},
        {TQRPaperSize::Letter, poLandscape, TQRPaperSize::Note},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.built) << (c.turned == poLandscape ? " turned" : ""));
        TQRPrinter builder;
        builder.SetPaperSize(c.built);
        builder.SetOrientation(c.turned);
        Build(builder, 1);
        const String path = PathOf(L"paper.QRP");
        ASSERT_TRUE(builder.SavePreparedReport(path));
        TQRPrinter printer;
        // The printer starts in the opposite orientation, so the check shows that the orientation
        // comes from the file.
        printer.SetOrientation(c.turned == poLandscape ? poPortrait : poLandscape);
        printer.LoadPreparedReport(path);
        EXPECT_EQ(printer.PaperSize(), c.loaded);
        EXPECT_EQ(printer.Orientation(), c.turned);
    }

    // A size no paper of the table has leaves paper and orientation as they were.
    TQRPrinter builder;
    // A 1000 x 1000 custom size matches no paper, so the printer keeps its default A4 and its
    // landscape orientation.
    builder.SetPaperSize(TQRPaperSize::Custom);
    builder.Settings().SetCustomPaperWidth(1000);
    builder.Settings().SetCustomPaperLength(1000);
    Build(builder, 1);
    const String path = PathOf(L"square.QRP");
    ASSERT_TRUE(builder.SavePreparedReport(path));
    TQRPrinter printer;
    printer.SetOrientation(poLandscape);
    printer.LoadPreparedReport(path);
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
    EXPECT_EQ(printer.Orientation(), poLandscape);
}

TEST_F(QRPrinterTest, SharedReportPrinterIsMadeOnceUntilFreed) {
    TQRPrinter& shared = SharedReportPrinter();
    // Each call returns the same object, which has no parent report. After a free, the next call
    // makes a new one, and it is freed at the end so later tests start without one.
    EXPECT_EQ(&SharedReportPrinter(), &shared);
    EXPECT_EQ(shared.ParentReport(), nullptr);
    FreeSharedReportPrinter();
    SharedReportPrinter();  // made again
    FreeSharedReportPrinter();
}

TEST_F(QRPrinterTest, SelectingAnotherPrinterReadsItsSettings) {
    FakePrinterModel second;
    second.Info = {L"Second", L"Other Driver", L"LPT2:"};
    second.PaperCode = DMPAPER_LETTER;
    second.PixelsPerInch = 120;
    machine.Printers.push_back(second);
    // The machine is installed again, now with two printers. A new printer reads printer 0's
    // settings (60 dpi); SelectPrinter(1) reads the second's, and an index of -1 is ignored.
    ScopedFakePrinters withTwo(machine);
    TQRPrinter printer;
    EXPECT_EQ(printer.Settings().PixelsPerInchX(), 60);
    printer.SelectPrinter(1);
    EXPECT_EQ(printer.PrinterObject().PrinterIndex(), 1);
    EXPECT_EQ(printer.Settings().PixelsPerInchX(), 120);
    EXPECT_EQ(printer.Settings().PaperSize(), TQRPaperSize::Letter);
    printer.SelectPrinter(-1);  // nothing changes
    EXPECT_EQ(printer.PrinterObject().PrinterIndex(), 1);
}

TEST_F(QRPrinterTest, WithoutPrintersEverythingButPrintingWorks) {
    machine.Printers.clear();
    ScopedFakePrinters none(machine);
    TQRPrinter printer;
    EXPECT_FALSE(printer.PrintersInstalled());
    Build(printer, 2);
    // Without printers, pages are still built at screen resolution on A4 and can be saved. Only
    // printing fails: stored pages throw EPrinter with SNoDefaultPrinter, and a direct print run
    // fails to open and stays Idle.
    EXPECT_EQ(printer.PageCount(), 2);
    std::unique_ptr<TMetafile> page = printer.PageMetafile(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
    EXPECT_EQ(page->Width(), printer.ToDeviceWidth(2100));
    EXPECT_EQ(page->Height(), printer.ToDeviceHeight(2970));
    const String path = PathOf(L"no-printer.QRP");
    EXPECT_TRUE(printer.SavePreparedReport(path));

    try {
        printer.PrintStoredPages();
        ADD_FAILURE() << "printed without a printer";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), SNoDefaultPrinter);
    }
    TQRPrinter direct;
    direct.SetDestination(ptPrinter);
    EXPECT_THROW(direct.OpenDocument(), EPrinter);
    EXPECT_EQ(direct.Status(), qpIdle);
}

// A machine without a printer in a locale that measures in inches still lays pages out on A4,
// and the paper a report asks for that nothing lists is refused there too.
TEST_F(QRPrinterTest, WithoutPrintersThePaperIsA4WhateverTheLocale) {
    machine.Printers.clear();
    ScopedFakePrinters none(machine);
    const TFormatSettings saved = DefaultFormatSettings();
    TFormatSettings inches = saved;
    inches.MeasureInInches = true;
    // The inch locale is in force only while the printer is made, and is restored at once so other
    // tests keep the default.
    SetDefaultFormatSettings(inches);
    TQRPrinter printer;
    SetDefaultFormatSettings(saved);
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
    EXPECT_EQ(printer.PaperWidth(), 2100);
    EXPECT_EQ(printer.PaperLength(), 2970);
    printer.SetPaperSize(TQRPaperSize::Letter);
    // Letter is refused here as well, so the paper stays A4.
    EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
}
