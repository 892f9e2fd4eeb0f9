// The font of every text in the window: the system's user-interface family at the height the
// places were drawn for, scaled to the screen's DPI.
#pragma once

#include <windows.h>

#include <optional>

namespace kavrena {

// The font the system uses for message boxes: its default user-interface font. Nothing when
// Windows refuses to say.
std::optional<LOGFONTW> systemMessageFont();

// The message font as it is to be made on a screen of this DPI. Where that font cannot draw
// the window's Chinese texts (an English Windows whose fonts link no Chinese font to it: the
// texts would be drawn as empty boxes), the system's Chinese user-interface font takes its
// place.
LOGFONTW interfaceFontFor(const LOGFONTW& messageFont, UINT dpi);

// The system's message font as interfaceFontFor makes it; nullptr when Windows refuses.
HFONT createInterfaceFont(UINT dpi);

// Whether this font draws every character the window shows.
bool drawsTheWindowsTexts(const LOGFONTW& font);

} // namespace kavrena
