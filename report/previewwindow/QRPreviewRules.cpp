/*
 * Turns what the user typed or chose into the preview's decisions and texts, with no window
 * involved: a page number from a typed answer, the status and progress texts, and the file name
 * and extension a save uses. The progress classes keep the last value they showed, so each
 * instance must see one run's progress values in order.
 */
#include "report/previewwindow/QRPreviewRules.h"

#include <climits>

#include "framework/rtl/StringUtils.h"
#include "framework/rtl/FileUtils.h"
#include "framework/rtl/Format.h"

// Example: "  -$1F" skips the blanks, sees the minus, switches to base 16 on "$" and reads 31,
// giving -31; "12abc" stops at "a" in base 10 and gives 12.
int ReadPageAnswer(const String& answer) {
    std::size_t i = 0;
    while (i < answer.size() && (answer[i] == L' ' || answer[i] == L'\t')) ++i;
    bool negative = false;
    // The sign is consumed whether it is "+" or "-"; only "-" makes the result negative.
    if (i < answer.size() && (answer[i] == L'-' || answer[i] == L'+')) negative = answer[i++] == L'-';
    int base = 10;
    if (i < answer.size() && answer[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < answer.size() && answer[i] == L'0' && (answer[i + 1] == L'x' || answer[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    long long value = 0;
    for (; i < answer.size(); ++i) {
        const wchar_t c = answer[i];
        int digit = -1;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        if (digit < 0) break;
        value = value * base + digit;
        // Clamping each step keeps value at most INT_MAX before the next multiply, so
        // "99999999999" ends at INT_MAX, and its negation still fits an int.
        if (value > INT_MAX) value = INT_MAX;  // no overflow, however many digits come
    }
    return static_cast<int>(negative ? -value : value);
}

int PageFromAnswer(const String& answer, int pageCount) {
    const int page = ReadPageAnswer(answer);
    // Zero, negatives and numbers above the count all fall back to 1: with 12 pages, "20" and
    // "abc" both give 1.
    return page >= 1 && page <= pageCount ? page : 1;
}

String PageStatusText(int page, int pageCount) {
    return L"Page " + IntToStr(page) + L" of " + IntToStr(pageCount);
}

std::optional<String> TPreviewProgressText::Update(int progress) {
    std::optional<String> text;
    // Example: with 0 last shown, 3 gives nothing, 7 gives "7%" and becomes the mark, 10 gives
    // nothing, 12 gives "12%".
    if (progress >= lastShown_ + 5) {
        text = IntToStr(progress) + L"%";
        lastShown_ = progress;
    }
    // Zero always yields an empty string as a value, so the caller clears the panel rather than
    // leaving the old percentage.
    if (progress == 0) text = String();
    // A finished report says so: an empty panel would read as one that never started.
    if (progress == 100) text = L"100%";
    return text;
}

std::optional<String> TProgressFormSteps::Update(int progress) {
    // Example: 33 is step 6 and shows "33%  Completed"; 34 is still step 6 and shows nothing; 35
    // is step 7 and shows. A negative progress maps to -1, which equals the starting mark, so it
    // never shows.
    const int step = progress < 0 ? -1 : progress / 5;
    if (step <= lastStep_) return std::nullopt;
    lastStep_ = step;
    return IntToStr(progress) + L"% " + L" Completed";
}

const String& DefaultSaveExtension(int saveType) {
    static const String extensions[] = {L".QRP", L".PDF", L".XLS", L".HTML", L".RTF", L".CSV", L".TXT", L".XML"};
    // Any save type outside 0..7 falls back to the first entry, ".QRP".
    return extensions[saveType >= 0 && saveType < 8 ? saveType : 0];
}

String SaveDialogFilter(const String& defaultExtension, const TQRExportFilterLibrary& library) {
    // Example: ".PDF" gives ".PDF|*.PDF|" followed by the library's own entries, so the first
    // dialog entry uses the extension as its description.
    return defaultExtension + L"|*" + defaultExtension + L"|" + library.BuildSaveFilterText();
}

TSaveTarget ResolveSaveTarget(const String& chosenName, int filterIndex, const String& defaultExtension,
                              const TQRExportFilterLibrary& library) {
    // Example: "page.html" gives extension ".HTML"; the dot is dropped below and it is cut to
    // "HTM", while the file name keeps ".html".
    TSaveTarget target{chosenName, UpperCase(ExtractFileExt(chosenName))};
    String& e = target.Extension;
    if (e.empty()) {
        const auto& filters = library.Filters();
        if (filterIndex == 2)
            e = L"QRP";
        else if (filterIndex >= 3 && static_cast<std::size_t>(filterIndex - 3) < filters.size())
            e = UpperCase(filters[static_cast<std::size_t>(filterIndex - 3)].Extension);
        else
            e = defaultExtension;
        // Extensions from the default or the library may come with or without a dot; both are
        // appended as ".PDF" and not "..PDF".
        if (!e.empty() && e[0] == L'.') e.erase(0, 1);
        target.FileName += L"." + e;
    }
    if (!e.empty() && e[0] == L'.') e.erase(0, 1);
    if (e.size() > 3) e.resize(3);
    return target;
}

String NoPrinterMessage() {
    return L"Nenhuma impressora instalada! Instale uma impressora no Windows para imprimir.";
}

String ReportBusyMessage() {
    return L"O currículo ainda está sendo gerado. Aguarde até que fique completo e tente de novo.";
}

String FileInPreviewMessage(const String& fileName) {
    return L"O currículo " + fileName + L" está aberto numa visualização. Feche a visualização e salve de novo.";
}
