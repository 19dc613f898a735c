/*
 * Reads the résumé report's layout from its stored description and binds each named component to a
 * typed member, throwing EComponentError when a name is missing or has another type. The
 * constructor then records values before any run changes them: for the two bands that carry a
 * section heading, their design height and a heading-only height, and for the title band, the
 * stored place of each printable, sorted by top. ShowSections and FitPersonalRows compute from
 * these recorded values, so repeated generations start from the description and do not pile up
 * changes. Places and heights are in 0.1 mm and are converted to the size object's current units
 * before being set.
 */
#include "app/Curriculo.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/ScreenMetrics.h"
#include "framework/rtl/Format.h"
#include "report/printables/QRImage.h"
#include "report/printables/QRShape.h"
#include "report/text/QRTextPrintables.h"

TCurriculo* Curriculo = nullptr;

namespace {

// Marked noreturn so that callers can use the pointer right after their null check.
[[noreturn]] void Missing(const String& name) {
    throw EComponentError(Format(L"Component %s not found in %s", {name, String(L"TCurriculo")}));
}

// Reads the stored value, so the result does not depend on the report's current Units setting.
Extended StoredTop(const TQRPrintable* control) { return control->Size()->StoredValue(TQRPrintableSize::iTop); }

// SetHeight takes the band's current units, so the 0.1 mm height is converted first; false marks
// it as a vertical length.
void SetStoredHeight(TQRCustomBand& band, Extended height) {
    TQRBandSize& size = *band.Size();
    size.SetHeight(size.StoredToUnits(size.Units(), false, height));
}

// Left and width are converted along the horizontal axis, top and height along the vertical one.
void SetStoredValue(TQRPrintable& control, int index, Extended value) {
    TQRPrintableSize& size = *control.Size();
    const bool horizontal = index == TQRPrintableSize::iLeft || index == TQRPrintableSize::iWidth;
    size.SetIndexedValue(index, size.StoredToUnits(size.Units(), horizontal, value));
}

// The height lines of label's text take on the page, 0.1 mm: the line step its printing uses.
Extended LinesHeight(TCustomQRReport& report, TQRLabel& label) {
    // Converts the screen height of a "W" from pixels to 0.1 mm: 16 px at 96 pixels per inch gives
    // 16 * 254 / 96 ≈ 42.3, which is 4.23 mm per line.
    const Extended line =
        static_cast<Extended>(report.TextHeightOf(*label.Font(), L"W")) * 254 / ScreenMetrics::PixelsPerInch();
    // An empty caption still counts as one line, so a label is never measured at zero height.
    return line * static_cast<Extended>(std::max<std::size_t>(label.FormattedLines().size(), 1));
}

}  // namespace

// ReadReport must come first because FindComponent searches the components it creates, and binding
// must come before the measurements below because they dereference the members. The heading height
// is a first-entry row top minus a later-entry row top: with empresa1 at 150 and empresa2 at 20, a
// heading-only band is 130 tall.
TCurriculo::TCurriculo(TComponent* owner) : TQRReport(owner) {
    ReadReport();
    BindComponents();
    // The first entry's first row lies this far below where a later entry's does: a heading
    // printed alone takes that much, and the next entry then reads as the first.
    headingBands_ = {
        {subexperiencia[0], {titulo2, linha[0]}, subexperiencia[0]->Size()->StoredValue(TQRBandSize::iHeight),
         StoredTop(empresa[0]) - StoredTop(empresa[1])},
        {subcurso[0], {titulo4, linha[2]}, subcurso[0]->Size()->StoredValue(TQRBandSize::iHeight),
         StoredTop(cudescricao[0]) - StoredTop(cudescricao[1])},
    };
    // The photo is left out, so rows never move it.
    for (int i = 0; i < subprincipal->ControlCount(); ++i)
        if (auto* control = dynamic_cast<TQRPrintable*>(subprincipal->Controls(i)); control != nullptr && control != foto)
            personalPlaces_.push_back({control, StoredTop(control), control->Size()->StoredValue(TQRPrintableSize::iHeight)});
    // The sort is stable, so controls with equal tops keep their description order.
    std::stable_sort(personalPlaces_.begin(), personalPlaces_.end(),
                     [](const TPlace& a, const TPlace& b) { return a.top < b.top; });
    personalHeight_ = subprincipal->Size()->StoredValue(TQRBandSize::iHeight);
}

TCurriculo::~TCurriculo() = default;

template <class T>
void TCurriculo::Bind(T*& member, const String& name) const {
    // dynamic_cast also rejects a component of the right name but another type, which then throws
    // just as a missing one does.
    member = dynamic_cast<T*>(FindComponent(name));
    if (member == nullptr) Missing(name);
}

template <class T, std::size_t N>
void TCurriculo::BindNumbered(T* (&members)[N], const wchar_t* name) const {
    // Names count from 1: members[0] binds "linha1" and members[12] binds "linha13".
    for (std::size_t i = 0; i < N; ++i) Bind(members[i], String(name) + std::to_wstring(i + 1));
}

// The member name is turned into a string, so each member binds the component of the same name;
// the L"" prefix makes the string wide.
#define FV_BIND_REPORT(member) Bind(member, L"" #member)

void TCurriculo::BindComponents() {
    FV_BIND_REPORT(subprincipal);
    BindNumbered(subexperiencia, L"subexperiencia");
    FV_BIND_REPORT(subescolaridade);
    BindNumbered(subcurso, L"subcurso");
    FV_BIND_REPORT(subinformacoes);
    FV_BIND_REPORT(subcp);
    FV_BIND_REPORT(subrg);
    FV_BIND_REPORT(subcargo);
    FV_BIND_REPORT(subsalario);
    FV_BIND_REPORT(subfrase);
    FV_BIND_REPORT(GroupFooterBand1);
    FV_BIND_REPORT(titulo);
    FV_BIND_REPORT(titulo2);
    FV_BIND_REPORT(titulo3);
    FV_BIND_REPORT(titulo4);
    FV_BIND_REPORT(titulo5);
    FV_BIND_REPORT(nome);
    FV_BIND_REPORT(nascimento);
    FV_BIND_REPORT(sexo);
    FV_BIND_REPORT(ec);
    FV_BIND_REPORT(telefone1);
    FV_BIND_REPORT(telefone2);
    FV_BIND_REPORT(naturalidade);
    FV_BIND_REPORT(email);
    FV_BIND_REPORT(rua);
    FV_BIND_REPORT(numero);
    FV_BIND_REPORT(complemento);
    FV_BIND_REPORT(bairro);
    FV_BIND_REPORT(cidade);
    FV_BIND_REPORT(uf);
    FV_BIND_REPORT(foto);
    BindNumbered(empresa, L"empresa");
    BindNumbered(cargo, L"cargo");
    BindNumbered(admissao, L"admissao");
    BindNumbered(demissao, L"demissao");
    BindNumbered(tel, L"tel");
    BindNumbered(obs, L"obs");
    FV_BIND_REPORT(escolaridade);
    FV_BIND_REPORT(descricao);
    FV_BIND_REPORT(escola);
    BindNumbered(cudescricao, L"cudescricao");
    BindNumbered(cuobs, L"cuobs");
    BindNumbered(cuescola, L"cuescola");
    BindNumbered(cuduracao, L"cuduracao");
    FV_BIND_REPORT(cp);
    FV_BIND_REPORT(te);
    FV_BIND_REPORT(rg);
    FV_BIND_REPORT(cpf);
    FV_BIND_REPORT(cargop);
    FV_BIND_REPORT(sp);
    FV_BIND_REPORT(frase);
    FV_BIND_REPORT(folhavida);
    FV_BIND_REPORT(txt1);
    FV_BIND_REPORT(txt2);
    FV_BIND_REPORT(txt3);
    FV_BIND_REPORT(txt4);
    BindNumbered(linha, L"linha");
}

#undef FV_BIND_REPORT

TQRLabel* TCurriculo::Label(const String& name) const {
    auto* label = dynamic_cast<TQRLabel*>(FindComponent(name));
    if (label == nullptr) Missing(name);
    return label;
}

TQRCustomBand* TCurriculo::Band(const String& name) const {
    auto* band = dynamic_cast<TQRCustomBand*>(FindComponent(name));
    if (band == nullptr) Missing(name);
    return band;
}

// Band throws for an unknown name. A band that is not a heading band only has its Enabled flag
// set. Both a heading band's controls and its height are set on every call, so a heading-only
// state from an earlier run is undone when the entry returns.
void TCurriculo::ShowSections(const std::vector<TSectionSwitch>& switches) {
    for (const TSectionSwitch& s : switches) {
        TQRCustomBand* band = Band(s.Band);
        band->SetEnabled(s.Show != TSectionShow::Off);
        for (const THeadingBand& heading : headingBands_) {
            if (heading.band != band) continue;
            const bool entry = s.Show != TSectionShow::HeadingOnly;
            for (int i = 0; i < band->ControlCount(); ++i) {
                TControl* control = band->Controls(i);
                const bool isHeading =
                    std::find(heading.heading.begin(), heading.heading.end(), control) != heading.heading.end();
                control->SetEnabled(entry || isHeading);
            }
            SetStoredHeight(*band, entry ? heading.designHeight : heading.headingHeight);
        }
    }
}

// Worked through: a row at top 100 with the next row at 140 has 40 of room. A fixed-width label
// there that needs three 42.3 lines gets ceil(126.9) = 127, gains 87, and every later row and the
// band's end move down by 87.
void TCurriculo::FitPersonalRows() {
    // Controls whose tops lie this close are one row (the description's places are rounded).
    constexpr Extended SameRow = 2;
    Extended shift = 0;  // what the rows above gained
    for (auto row = personalPlaces_.begin(); row != personalPlaces_.end();) {
        // personalPlaces_ is sorted, so every place from row up to next shares the row's top
        // within SameRow.
        auto next = std::find_if(row, personalPlaces_.end(),
                                 [&](const TPlace& place) { return place.top > row->top + SameRow; });
        // A row's room reaches to the next row, or to the band's end.
        const Extended nextTop = next != personalPlaces_.end() ? next->top : personalHeight_;
        Extended gain = 0;
        for (auto place = row; place != next; ++place) {
            // Each top is rebuilt as the recorded top plus the shift from rows above, never from
            // the current top.
            SetStoredValue(*place->control, TQRPrintableSize::iTop, place->top + shift);
            auto* label = dynamic_cast<TQRLabel*>(place->control);
            // Only a value of fixed width wraps; the others take the height they need themselves.
            if (label == nullptr || label->AutoSize()) continue;
            const Extended needed = std::ceil(LinesHeight(*this, *label));
            SetStoredValue(*label, TQRPrintableSize::iHeight, std::max(place->height, needed));
            // A label that fits gives a negative value here, and taking the max with 0 keeps rows
            // from moving up.
            gain = std::max(gain, needed - (nextTop - place->top));
        }
        shift += gain;
        row = next;
    }
    // The band's end moves by the same total shift as the last row.
    SetStoredHeight(*subprincipal, personalHeight_ + shift);
}
