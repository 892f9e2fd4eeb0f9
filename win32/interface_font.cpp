/*
 * Picks the font for every text of the window: the system's message font at the layout's pixel
 * height, scaled to the DPI. That font is kept when it has a glyph for each character the window
 * shows; otherwise the first Chinese face that has them all replaces it. drawsTheWindowsTexts
 * checks this by asking GDI for the glyph indices of the window's gathered texts.
 * createInterfaceFont chains systemMessageFont, interfaceFontFor and CreateFontIndirectW, and its
 * caller owns the HFONT it returns.
 */
#include "interface_font.h"

#include "model/main_window_layout.h"
#include "model/toggle_catalogue.h"
#include "screen_scale.h"
#include "wide_text.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>
#include <vector>

namespace kavrena {
namespace {

// Gathers the column title, each control's text and each toggle label, with the catalogue read by
// position from 1 to entryCount inclusive. Characters below a space, such as line breaks, are
// dropped, so that only drawable characters are checked.
std::wstring everyTextOfTheWindow() {
    std::string texts(layout::kListColumnTitle);
    for (const layout::Control& control : layout::kControls)
        texts += control.text;
    for (int position = 1; position <= ToggleCatalogue::entryCount(); ++position)
        texts += ToggleCatalogue::entryAt(position).label;
    std::wstring printable = toWide(texts);
    std::erase_if(printable, [](wchar_t character) { return character < L' '; });
    return printable;
}

// The Chinese user-interface fonts of Windows from Vista on, and of XP; last, whatever font the
// system maps to the Chinese character set.
constexpr std::array<const wchar_t*, 4> kChineseInterfaceFaces = {
    L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun", L""};

} // namespace

bool drawsTheWindowsTexts(const LOGFONTW& font) {
    // Gathered once, on the first call, and reused for every font tried.
    static const std::wstring texts = everyTextOfTheWindow();
    const HFONT created = CreateFontIndirectW(&font);
    const HDC context = CreateCompatibleDC(nullptr);
    if (created == nullptr || context == nullptr) {
        if (created != nullptr)
            DeleteObject(created);
        if (context != nullptr)
            DeleteDC(context);
        return false;
    }
    // The font is put back out of the DC before either is deleted, because a font still selected
    // into a DC must not be deleted.
    const HGDIOBJ previous = SelectObject(context, created);
    std::vector<WORD> glyphs(texts.size());
    const bool drawn = GetGlyphIndicesW(context, texts.c_str(), static_cast<int>(texts.size()),
                                        glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                       std::ranges::find(glyphs, WORD{0xFFFF}) == glyphs.end();
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(created);
    return drawn;
}

LOGFONTW interfaceFontFor(const LOGFONTW& messageFont, UINT dpi) {
    LOGFONTW font = messageFont;
    // A negative height asks for the character height rather than the cell height, in pixels. A
    // width of 0 lets the font mapper choose a matching width.
    font.lfHeight = -scaledForDpi(layout::kFontPixelHeight, dpi);
    font.lfWidth = 0;
    if (drawsTheWindowsTexts(font))
        return font;
    for (const wchar_t* face : kChineseInterfaceFaces) {
        LOGFONTW chinese = font;
        chinese.lfCharSet = GB2312_CHARSET;
        // wcsncpy leaves no terminator when the face fills the buffer, hence the explicit one on
        // the next line.
        std::wcsncpy(chinese.lfFaceName, face, LF_FACESIZE - 1);
        chinese.lfFaceName[LF_FACESIZE - 1] = L'\0';
        if (drawsTheWindowsTexts(chinese))
            return chinese;
    }
    return font; // no font draws them: the message font at least draws the rest
}

std::optional<LOGFONTW> systemMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == 0)
        return std::nullopt;
    return metrics.lfMessageFont;
}

HFONT createInterfaceFont(UINT dpi) {
    const std::optional<LOGFONTW> messageFont = systemMessageFont();
    if (!messageFont)
        return nullptr;
    const LOGFONTW font = interfaceFontFor(*messageFont, dpi);
    return CreateFontIndirectW(&font);
}

} // namespace kavrena
