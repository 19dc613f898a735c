// TSkinData: the non-visual component that carries one skin and switches skinning on for the
// program. Form streaming creates it on the main form, hands it the packed skin stored there
// (the binary property "SkinStream": an Int32 length N, then N bytes, a skin file's image) and
// calls Loaded, which starts the process-wide skin manager (SkinManagerLink.h). The manager, the
// skinned windows and the skinned controls then read the current skin's elements through it and
// consult its switches and events. It never draws anything itself.
//
// A skin is outside input and the component never raises over it: an archive the reader refuses
// (or that fails while being read) leaves SkinNotLoaded set, and Loaded then turns Active off,
// so the program runs unskinned.
#pragma once

#include <memory>

#include "framework/classes/Component.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringList.h"
#include "framework/rtl/Streams.h"
#include "skin/drawing/SkinElements.h"
#include "skin/window/SkinMessages.h"
#include "skin/archive/SkinRead.h"

class TControl;
class TQuickIni;
class TSkinData;

// Decides whether a top-level window of class aName is skinned.
using TOnFormSkin = TMethod<void(TObject* Sender, const String& aName, bool& DoSkin)>;
// Before a form is skinned, and when a window's skinning is complete.
using TOnSkinForm = TMethod<void(TObject* Sender, HWND ahwnd, const String& aName)>;
// May supply the skin object of a control (left null: the dispatch tables decide).
using TOnSkinControl = TMethod<void(TComponent* Sender, TSkinData* SkinData, TControl* Form, TControl* Control,
                                    const String& ControlClass, TComponent*& SkinnedControl)>;

inline constexpr const wchar_t* kSkinDataVersion = L"4.12.07.30";

class TSkinData : public TComponent {
    FV_CLASS(TSkinData, TComponent)
public:
    explicit TSkinData(TComponent* owner);
    ~TSkinData() override;
    static void Publish(TPublisher<TSkinData>& p);

    // Published.
    bool Active() const { return active_; }
    void SetActive(bool value) { ChangeActive(value); }
    int DisableTag() const { return disableTag_; }
    void SetDisableTag(int value) { disableTag_ = value; }
    TSkinControlTypes SkinControls() const { return skinControls_; }
    void SetSkinControls(TSkinControlTypes value) { skinControls_ = value; }
    TSkinOptions Options() const { return options_; }
    void SetOptions(TSkinOptions value) { options_ = value; }
    // Lines "class name=kind word" mapping other component classes to skin kinds.
    TStringList* Skin3rd() const { return skin3rd_.get(); }
    void ChangeSkin3rd(TStrings* value);
    const String& SkinFile() const { return skinFile_; }
    void SetSkinFile(const String& value) { ChangeSkinFile(value); }
    // "(Good)" at design time with a skin stored, else "(none)"; writes are ignored.
    String SkinStore() const { return ReadSkinStore(); }
    void SetSkinStore(const String& value) { ChangeSkinStore(value); }
    TSkinFormType SkinFormtype() const { return skinFormtype_; }
    void SetSkinFormtype(TSkinFormType value) { skinFormtype_ = value; }
    // kSkinDataVersion; writes are ignored.
    String Version() const { return kSkinDataVersion; }
    void SetVersion(const String& value) { ChangeVersion(value); }
    bool MenuUpdate() const { return menuUpdate_; }
    void SetMenuUpdate(bool value) { menuUpdate_ = value; }
    bool MenuMerge() const { return menuMerge_; }
    void SetMenuMerge(bool value) { menuMerge_ = value; }

    TOnFormSkin OnFormSkin;
    TNotifyEvent OnSkinChanged;  // after a deferred action of the skin manager completed
    TOnSkinControl OnSkinControl;
    TOnSkinForm OnBeforeSkinForm;
    TOnSkinForm OnAfterSkinForm;

    // The current skin: the description's elements with their images, the colours, the face brush.
    TSkinElements& Elements() { return *elements_; }
    const TSkinDescription& Description() const { return elements_->Description(); }
    HBRUSH FaceBrush() const { return elements_->FaceBrush(); }
    // True from creation and from the start of every load until a description was parsed to its end.
    bool SkinNotLoaded() const { return skinNotLoaded_; }
    // Cleared by a skinned window while the framework rebuilds a form's menu: no frame is painted.
    bool NCPaintEnabled() const { return ncPaintEnabled_; }
    void SetNCPaintEnabled(bool value) { ncPaintEnabled_ = value; }
    // The skinned system menu's 16 x 16 glyphs: restore, maximize, minimize, close.
    TImageList& SysMenuGlyphs() { return *sysMenuGlyphs_; }
    // The application's small icon on magenta, magenta transparent; empty until LoadAppIcon found one.
    TBitmap& AppIcon() { return *appIcon_; }
    // The packed skin file image (from "SkinStream" or SkinFile).
    TMemoryStream& SkinImage() { return *skinImage_; }

    // Unpacks SkinImage and parses its description; True when the archive was accepted and read.
    bool LoadSkin();
    // Makes this skin current and asks the manager for a deferred refresh.
    void ApplySkin();
    void ChangeActive(bool value);
    void ChangeSkinFile(const String& value);
    String ReadSkinStore() const;
    void ChangeSkinStore(const String& value);
    void ChangeVersion(const String& value);
    // Called by the manager for every top-level window it considers.
    void DoFormSkin(HWND window, const String& className, bool& doSkin);
    // Fires OnSkinChanged; called by the manager's action timer.
    void DoSkinChanged();
    // Fills AppIcon from the application window's small (else big) icon.
    void LoadAppIcon();
    // The colour a description's text gives, or fallback when the text is empty.
    static TSkinColour ColourOrDefault(const std::string& text, TSkinColour fallback);
    // The 117 default lines of Skin3rd.
    static void FillDefaultSkin3rd(TStrings& lines);

    // The two stream procedures of "SkinStream".
    void ReadSkinStream(TStream& stream);
    void WriteSkinStream(TStream& stream);

protected:
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;
    void BeforeDestruction() override;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool Reading() const;
    void ParseSkinIni(const TQuickIni& ini, const TSkinReader& archive);
    void LoadSysMenuGlyphs();

    bool active_ = false;
    int disableTag_ = 99;
    TSkinControlTypes skinControls_ = kDefaultSkinControls;
    TSkinOptions options_ = kDefaultSkinOptions;
    std::unique_ptr<TStringList> skin3rd_;
    String skinFile_;
    TSkinFormType skinFormtype_ = sfMainform;
    bool menuUpdate_ = true;
    bool menuMerge_ = false;

    std::unique_ptr<TMemoryStream> skinImage_;
    std::unique_ptr<TSkinElements> elements_;
    std::unique_ptr<TImageList> sysMenuGlyphs_;
    std::unique_ptr<TBitmap> appIcon_;
    bool skinNotLoaded_ = true;
    bool ncPaintEnabled_ = true;
};

// How a component tells the user about a skin it refuses: a message box, unless a test installed
// a notifier of its own (returns the one it replaces; an empty one puts the message box back).
// The notifier belongs to the scope in force and goes with it.
TSkinNotifier SetSkinDataNotifier(TSkinNotifier notifier);
