/*
 * Turns a shown, skinned window into text lines that list which skins sit on which control, and
 * compares them with a stored file. DumpOfShownForm shows and activates the form and waits for the
 * skin manager's start. It then shows every page so their controls get skins, paints, and calls
 * SkinDump. SkinDump walks the framework control tree through TFormDump when a control owns the
 * window, else the Win32 child windows through TWindowDump; both find skins with TSkinCollection.
 * CompareWithDumpFile writes or reads the file and, on a mismatch, reports a UnifiedLineDiff.
 */
#include "skin/testing/SkinDumps.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/Control.h"
#include "framework/controls/WinControl.h"
#include "framework/rtl/FileUtils.h"
#include "framework/rtl/Streams.h"
#include "framework/rtl/StringUtils.h"
#include "framework/forms/Forms.h"
#include "skin/controls/SkinControl.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "testing/Foreground.h"

namespace {

std::string Utf8(const String& s) { return StringToUtf8(s); }

std::string WindowClassOf(HWND window) {
    // The buffer is zeroed, so a failed call gives an empty name; longer class names are cut at
    // 127 characters.
    wchar_t name[128]{};
    GetClassNameW(window, name, 128);
    return Utf8(name);
}

std::string WindowTextOf(HWND window) {
    wchar_t text[256]{};
    GetWindowTextW(window, text, 256);
    return Utf8(text);
}

// A control or skin that a skin made for itself (a bar panel, an arrow button, a list's skin).
bool IsSkinPart(const TComponent* component) {
    // The walk starts at the owner, so a skin counts as a part only when another skin or a skinned
    // form owns it.
    for (const TComponent* owner = component->Owner(); owner != nullptr; owner = owner->Owner())
        if (dynamic_cast<const TSkinControl*>(owner) != nullptr || dynamic_cast<const TSkinForm*>(owner) != nullptr)
            return true;
    return false;
}

// Every skin of the window: those in its list, and those owned by the skinned window, by a
// control or by another skin (which are in no list).
class TSkinCollection {
public:
    // Roots are walked after the skinned form's own list, so skins keep their first-seen order:
    // list order, then ownership order.
    TSkinCollection(TSkinForm* skinned, const std::vector<TComponent*>& roots) {
        if (skinned != nullptr) {
            for (TSkinControl* skin : skinned->ControlSkins()) Add(skin);
            Walk(*skinned);
        }
        for (TComponent* root : roots) Walk(*root);
    }
    const std::vector<TSkinControl*>& Skins() const { return skins_; }
    // The controls the skins laid over their controls.
    const std::vector<TControl*>& Overlays() const { return overlays_; }

private:
    void Add(TSkinControl* skin) {
        // seen_ keeps a skin reached both through the list and through an owner from being listed
        // twice.
        if (seen_.insert(skin).second) skins_.push_back(skin);
    }
    void Walk(TComponent& component) {
        // walked_ makes each component's owned components read once, even when the roots overlap.
        if (!walked_.insert(&component).second) return;
        for (int i = 0; i < component.ComponentCount(); ++i) {
            TComponent* owned = component.Components(i);
            // Skins are not checked with IsSkinPart, so a skin owned by another skin still counts.
            // The walk also continues below skins, so the skins and controls they own are found.
            if (auto* skin = dynamic_cast<TSkinControl*>(owned)) Add(skin);
            else if (auto* control = dynamic_cast<TControl*>(owned); control != nullptr && IsSkinPart(control))
                if (std::find(overlays_.begin(), overlays_.end(), control) == overlays_.end()) overlays_.push_back(control);
            Walk(*owned);
        }
    }
    std::vector<TSkinControl*> skins_;
    std::vector<TControl*> overlays_;
    std::set<const TSkinControl*> seen_;
    std::set<const TComponent*> walked_;
};

std::string Joined(std::vector<std::string> names) {
    // A control with no skins prints "-". Sorting makes the line independent of the order the
    // skins were found in: {"B", "A"} gives "A, B".
    if (names.empty()) return "-";
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
    return all;
}

// "[class]": a window without a framework control.
std::string Bracketed(const std::string& windowClass) {
    std::string text = "[";
    text += windowClass;
    text += "]";
    return text;
}

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// ---- a window with a form ----

class TFormDump {
public:
    // skinned: null for a window the skin manager left alone.
    TFormDump(TSkinForm* skinned, TWinControl& form) : form_(form), skinned_(skinned != nullptr) {
        // Collect must fill handles_ before any Place, because Place and Known look controls up
        // there.
        std::vector<TControl*> controls;
        Collect(form, controls);
        // Every control of the tree is a root, so skins owned by any control are found, not only
        // those the form owns.
        std::vector<TComponent*> roots(controls.begin(), controls.end());
        roots.push_back(&form);
        const TSkinCollection collection(skinned, roots);
        for (TSkinControl* skin : collection.Skins()) Place(*skin);
        for (TControl* overlay : collection.Overlays()) PlaceOverlay(*overlay);
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        Write(form_, 0, lines);
        // Skins that have no live window go after the whole tree, one level in.
        for (const std::string& orphan : orphans_) lines.push_back(Indent(1) + orphan);
        return lines;
    }

private:
    struct TRawWindow {
        std::string Class;
        int Left, Top;  // from the host's window
        std::vector<std::string> Skins;
    };
    struct TRawEntry {
        HWND Handle;
        TRawWindow Window;
    };

    void Collect(TControl& control, std::vector<TControl*>& all) {
        all.push_back(&control);
        handles_[WindowOf(control)] = &control;
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            for (int i = 0; i < windowed->ControlCount(); ++i) Collect(*windowed->Controls(i), all);
    }

    static HWND WindowOf(TControl& control) {
        auto* windowed = dynamic_cast<TWinControl*>(&control);
        return windowed != nullptr ? windowed->HandleIfAllocated() : nullptr;
    }

    // The control of the tree the component belongs to: itself or an owner, not a skin's part.
    TControl* TreeControlOf(TComponent* component) const {
        // Starts with the component itself, then goes up its owners, and takes the first control
        // that belongs to this tree and was not laid by a skin.
        for (; component != nullptr; component = component->Owner())
            if (auto* control = dynamic_cast<TControl*>(component))
                if (!IsSkinPart(control) && Known(control)) return control;
        return nullptr;
    }
    bool Known(TControl* control) const {
        return std::any_of(handles_.begin(), handles_.end(), [&](const auto& entry) { return entry.second == control; }) ||
               control == &form_;
    }

    void Place(TSkinControl& skin) {
        const std::string name = Utf8(skin.ClassName());
        // A skin is placed on the control it draws, else on its overlay, else on the tree control
        // whose window is the skin's own window.
        TControl* target = skin.Control() != nullptr ? skin.Control() : skin.Overlay();
        if (target == nullptr && skin.Handle() != nullptr) {
            auto it = handles_.find(skin.Handle());
            if (it != handles_.end()) target = it->second;
        }
        // A target that is itself a skin's part gets no line of its own, so its skin falls through
        // to the window placement below.
        if (target != nullptr && !IsSkinPart(target)) {
            skins_[target].push_back(name);
            return;
        }
        if (skin.Handle() == nullptr || !IsWindow(skin.Handle())) {
            orphans_.push_back("[no window] -> " + name);
            return;
        }
        // A window of its own: under the control whose skin made it, else under the control whose
        // window holds it.
        TControl* host = TreeControlOf(&skin);
        // The window's parent chain decides only when no owner in the tree is found; the first
        // ancestor window with a control wins, and the form is the last resort.
        for (HWND up = GetAncestor(skin.Handle(), GA_PARENT); host == nullptr && up != nullptr;
             up = GetAncestor(up, GA_PARENT)) {
            auto it = handles_.find(up);
            if (it != handles_.end()) host = it->second;
        }
        if (host == nullptr) host = &form_;
        std::vector<TRawEntry>& raws = raws_[host];
        // Several skins on one window make one line that holds all their names.
        auto same = std::find_if(raws.begin(), raws.end(), [&](const TRawEntry& r) { return r.Handle == skin.Handle(); });
        if (same != raws.end()) {
            same->Window.Skins.push_back(name);
            return;
        }
        RECT window{}, hostRect{};
        GetWindowRect(skin.Handle(), &window);
        // A host without a window leaves hostRect at zero, so the offsets become screen
        // coordinates; they are used only to order the lines in Write.
        if (HWND hostWindow = WindowOf(*host)) GetWindowRect(hostWindow, &hostRect);
        raws.push_back({skin.Handle(), {WindowClassOf(skin.Handle()), window.left - hostRect.left, window.top - hostRect.top, {name}}});
    }

    void PlaceOverlay(TControl& overlay) {
        // The skin that laid it, and the control that skin draws.
        for (TComponent* owner = overlay.Owner(); owner != nullptr; owner = owner->Owner()) {
            // Only the nearest skin control among the owners counts; an overlay with none among
            // its owners gets no line.
            auto* skin = dynamic_cast<TSkinControl*>(owner);
            if (skin == nullptr) continue;
            // Without a drawn control, the skin's own place in the tree decides, and the form
            // takes whatever is left.
            TControl* target = skin->Control() != nullptr ? skin->Control() : TreeControlOf(skin);
            if (target == nullptr) target = &form_;
            overlays_[target].push_back(Utf8(overlay.ClassName()));
            return;
        }
    }

    void Write(TControl& control, int depth, std::vector<std::string>& lines) {
        const String name = control.Name().empty() ? String(L"(no name)") : control.Name();
        // Copied, because the form's "TSkinForm" is added only to the printed line.
        std::vector<std::string> skins = skins_[&control];
        if (&control == &form_ && skinned_) skins.push_back("TSkinForm");
        lines.push_back(Indent(depth) + Utf8(name) + " " + Utf8(control.ClassName()) + " -> " + Joined(skins));
        std::vector<std::string> overlays = overlays_[&control];
        std::sort(overlays.begin(), overlays.end());
        for (const std::string& overlay : overlays) lines.push_back(Indent(depth + 1) + "overlay " + overlay);
        std::vector<TRawEntry> raws = raws_[&control];
        // Ordering by class, then top, then left keeps the lines stable whatever order the skins
        // were created in; the positions themselves are not printed.
        std::sort(raws.begin(), raws.end(), [](const TRawEntry& a, const TRawEntry& b) {
            return std::tie(a.Window.Class, a.Window.Top, a.Window.Left) < std::tie(b.Window.Class, b.Window.Top, b.Window.Left);
        });
        for (const TRawEntry& raw : raws)
            lines.push_back(Indent(depth + 1) + Bracketed(raw.Window.Class) + " -> " + Joined(raw.Window.Skins));
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            for (int i = 0; i < windowed->ControlCount(); ++i) {
                TControl* child = windowed->Controls(i);
                // Controls laid by skins are left out here; they appear as overlay lines under the
                // control their skin draws.
                if (!IsSkinPart(child)) Write(*child, depth + 1, lines);
            }
    }

    TWinControl& form_;
    bool skinned_;
    std::map<HWND, TControl*> handles_;
    std::map<const TControl*, std::vector<std::string>> skins_;
    std::map<const TControl*, std::vector<std::string>> overlays_;
    std::map<const TControl*, std::vector<TRawEntry>> raws_;
    std::vector<std::string> orphans_;
};

// ---- a window without a form ----

class TWindowDump {
public:
    // No framework control owns this window, so only the skinned form's list and what it owns are
    // searched.
    explicit TWindowDump(TSkinForm& skinned) : window_(skinned.WindowHandle()) {
        const TSkinCollection collection(&skinned, {});
        for (TSkinControl* skin : collection.Skins())
            if (skin->Handle() != nullptr) skins_[skin->Handle()].push_back(Utf8(skin->ClassName()));
            else orphans_.push_back(Utf8(skin->ClassName()));
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        lines.push_back(WindowClassOf(window_) + " \"" + WindowTextOf(window_) + "\" -> TSkinForm");
        Children(window_, 1, lines);
        // Skinned windows outside the tree (a drop-down list is a top-level window).
        std::vector<std::string> rest;
        // Skinned windows that the child walk never reached, together with the orphans, are sorted
        // and printed at depth 1 after the tree.
        for (auto& [window, names] : skins_)
            if (!listed_.contains(window)) rest.push_back(Bracketed(WindowClassOf(window)) + " -> " + Joined(names));
        for (const std::string& orphan : orphans_) rest.push_back("[no window] -> " + orphan);
        std::sort(rest.begin(), rest.end());
        for (const std::string& line : rest) lines.push_back(Indent(1) + line);
        return lines;
    }

private:
    void Children(HWND parent, int depth, std::vector<std::string>& lines) {
        // Depth-first, in the order GetWindow gives siblings; each line starts with the child's
        // control ID, then its class and text.
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            listed_.insert(child);
            auto it = skins_.find(child);
            lines.push_back(Indent(depth) + std::to_string(GetDlgCtrlID(child)) + " " + WindowClassOf(child) + " \"" +
                            WindowTextOf(child) + "\" -> " + Joined(it != skins_.end() ? it->second : std::vector<std::string>{}));
            Children(child, depth + 1, lines);
        }
    }

    HWND window_;
    std::map<HWND, std::vector<std::string>> skins_;
    std::set<HWND> listed_;
    std::vector<std::string> orphans_;
};

String WindowsPath(const String& path) {
    String result = path;
    // "/tmp/dumps" becomes "Z:\tmp\dumps"; a relative path only has its slashes turned.
    std::replace(result.begin(), result.end(), L'/', L'\\');
    if (!result.empty() && result.front() == L'\\') result = L"Z:" + result;
    return result;
}

std::vector<std::string> ReadLines(const String& fileName) {
    std::vector<std::string> lines;
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    if (!text.empty()) file.ReadBuffer(text.data(), static_cast<Int64>(text.size()));
    std::size_t start = 0;
    // Splits on '\n' and drops one '\r' before it, so CR LF and LF files read alike: "a\r\nb\n"
    // gives {"a", "b"}. A final newline adds no empty line, but "a\n\n" gives {"a", ""}, and an
    // empty file gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void WriteLines(const String& fileName, const std::vector<std::string>& lines) {
    std::string text;
    // Every line ends in '\n', so ReadLines returns the same lines; with no lines, fmCreate leaves
    // an empty file.
    for (const std::string& line : lines) text += line + "\n";
    TFileStream file(fileName, fmCreate);
    if (!text.empty()) file.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

}  // namespace

std::vector<std::string> SkinDump(TSkinForm& skinned) {
    // A framework control that owns the window selects the control-tree dump; any other skinned
    // window gets the Win32 window dump.
    if (TWinControl* form = FindControl(skinned.WindowHandle())) return TFormDump(&skinned, *form).Lines();
    return TWindowDump(skinned).Lines();
}

std::vector<std::string> UnskinnedDump(TWinControl& form) { return TFormDump(nullptr, form).Lines(); }

namespace {

// Runs the application's messages until done, 10 s at most; false when it never was.
bool ProcessUntil(const std::function<bool()>& done) {
    // done is tested right after each pump and before the deadline, so a condition met in the last
    // round still counts. Between rounds the thread waits up to 50 ms, or less if input arrives.
    const ULONGLONG deadline = GetTickCount64() + 10000;
    for (;;) {
        Application().ProcessMessages();
        if (done()) return true;
        if (GetTickCount64() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// A page's controls get their skins as the page is first shown: each page of each page control
// is shown once, inner ones too, and the pages that were active are again.
void ShowEveryPage(TWinControl& control) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(control.Controls(i));
        if (child == nullptr) continue;
        auto* pages = dynamic_cast<TPageControl*>(child);
        if (pages == nullptr) {
            ShowEveryPage(*child);
            continue;
        }
        TTabSheet* const active = pages->ActivePage();
        for (int p = 0; p < pages->PageCount(); ++p) {
            // Activating a page before recursing into it means inner page controls are reached
            // while their own page is shown.
            pages->SetActivePage(pages->Pages(p));
            ShowEveryPage(*pages->Pages(p));
        }
        pages->SetActivePage(active);
    }
}

}  // namespace

std::vector<std::string> DumpOfShownForm(TCustomForm& form, std::string& failure) {
    const std::string name = Utf8(form.ClassName());
    if (!form.Visible()) form.Show();
    testing_support::BringToFront(form.Handle());
    // On a failure the message goes to failure and the result is empty; a successful dump always
    // has at least its top line.
    if (!ProcessUntil([&] { return GetActiveWindow() == form.Handle(); })) {
        failure = name + " did not become active";
        return {};
    }
    // The manager decides as the window is activated; the start it posts runs later.
    TSkinnedWindow* skinned = SkinManager() != nullptr ? SkinManager()->FindSkinForm(form.Handle()) : nullptr;
    if (skinned == nullptr) return UnskinnedDump(form);
    // A window the manager took, but whose skin never reaches ssRunning within the time limit, is
    // reported as not skinned.
    if (!ProcessUntil([&] { return skinned->SkinState() == ssRunning; })) {
        failure = name + " was not skinned: its start never ran";
        return {};
    }
    // Without painting them: a dump holds no skin that a page's first paint made and a user only
    // gets by opening the page.
    SendMessageW(form.Handle(), WM_SETREDRAW, FALSE, 0);
    ShowEveryPage(form);
    SendMessageW(form.Handle(), WM_SETREDRAW, TRUE, 0);
    // Redrawing is switched back on before this paint; while it is off, the window does not
    // redraw.
    PaintAllOnce(form.Handle());
    Application().ProcessMessages();
    // The dynamic_cast to a reference throws std::bad_cast if the object is not a TSkinForm.
    return SkinDump(dynamic_cast<TSkinForm&>(skinned->Object()));
}

void PaintAllOnce(HWND window) {
    // Invalidates and erases the window, its frame and all its children, and paints them before
    // returning.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // What the paints posted (a skin attached at a first paint repaints its window).
    MSG message;
    // Two rounds: dispatch everything queued on the thread, for any window, then paint what that
    // invalidated. A repaint posted during the first round is handled in the second.
    for (int round = 0; round < 2; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        RedrawWindow(window, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

std::string CompareWithDumpFile(const std::vector<std::string>& lines, const String& folder, const String& name) {
    const String fileName = WindowsPath(folder) + L"\\" + name + L".txt";
    const char* write = std::getenv("FOLHAVIDA_WRITE_DUMPS");
    // Only the exact value "1" switches to writing: folders are created, the lines replace the
    // file, and the empty result reports success.
    if (write != nullptr && std::string(write) == "1") {
        ForceDirectories(WindowsPath(folder));
        WriteLines(fileName, lines);
        return {};
    }
    if (!FileExists(fileName))
        return "no golden file " + Utf8(fileName) + " (FOLHAVIDA_WRITE_DUMPS=1 writes it)";
    const std::vector<std::string> golden = ReadLines(fileName);
    // An empty string means the window matches; any other text is the failure message.
    if (golden == lines) return {};
    return "the live window differs from " + Utf8(fileName) + " (FOLHAVIDA_WRITE_DUMPS=1 rewrites it):\n" +
           UnifiedLineDiff(golden, lines, Utf8(name) + ".txt", "live window");
}

std::string UnifiedLineDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                            const std::string& expectedName, const std::string& actualName) {
    // Longest common subsequence, then the edit script from its table.
    const std::size_t n = expected.size(), m = actual.size();
    // common[i][j] is the length of the longest common subsequence of expected[i..] and
    // actual[j..]. The table is (n + 1) by (m + 1) with a zero last row and column, and it is
    // filled from the end back.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // i-- > 0 runs i from n - 1 down to 0 without the unsigned index wrapping below 0.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    struct TEdit {
        char Kind;  // ' ', '-', '+'
        std::size_t Old, New;  // line indexes before the edit
        const std::string* Text;
    };
    std::vector<TEdit> script;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        // Equal lines are always kept. Otherwise a deletion is chosen when it keeps at least as
        // long a common subsequence as an insertion would.
        if (i < n && j < m && expected[i] == actual[j]) {
            script.push_back({' ', i, j, &expected[i]});
            ++i, ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // A replaced line shows its old text first.
            script.push_back({'-', i, j, &expected[i]});
            ++i;
        } else {
            script.push_back({'+', i, j, &actual[j]});
            ++j;
        }
    }
    constexpr std::size_t kContext = 2;
    std::string out = "--- " + expectedName + "\n+++ " + actualName + "\n";
    std::size_t k = 0;
    while (k < script.size()) {
        if (script[k].Kind == ' ') {
            ++k;
            continue;
        }
        // One hunk: from kContext lines before this change to kContext lines after the last change
        // that lies within 2 * kContext unchanged lines of the one before.
        std::size_t first = k >= kContext ? k - kContext : 0;
        std::size_t last = k;
        for (std::size_t probe = k; probe < script.size(); ++probe)
            if (script[probe].Kind != ' ') {
                if (probe - last > 2 * kContext) break;
                last = probe;
            }
        const std::size_t end = std::min(script.size(), last + kContext + 1);
        std::size_t oldCount = 0, newCount = 0;
        for (std::size_t e = first; e < end; ++e) {
            oldCount += script[e].Kind != '+' ? 1 : 0;
            newCount += script[e].Kind != '-' ? 1 : 0;
        }
        // Line numbers count from 1; removed lines count only on the old side and added lines only
        // on the new side. For expected {a, b, c} and actual {a, x, c}, the script is " a", "-b",
        // "+x", " c" and the header reads "@@ -1,3 +1,3 @@".
        out += "@@ -" + std::to_string(script[first].Old + 1) + "," + std::to_string(oldCount) + " +" +
               std::to_string(script[first].New + 1) + "," + std::to_string(newCount) + " @@\n";
        for (std::size_t e = first; e < end; ++e) out += std::string(1, script[e].Kind) + *script[e].Text + "\n";
        // The next search starts after this hunk's trailing context, so hunks never overlap.
        k = end;
    }
    return out;
}
