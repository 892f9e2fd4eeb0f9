#include "information_box.h"

#include "interface_font.h"
#include "screen_scale.h"
#include "wide_text.h"

#include <windows.h>

namespace kavrena {
namespace {

// The control of a message box that shows its text.
constexpr int kBoxTextId = 0xFFFF;

thread_local HFONT boxTextFont = nullptr;

// Once the box has made its controls, before it is shown.
LRESULT CALLBACK giveTheBoxTextItsFont(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && boxTextFont != nullptr) {
        const HWND text = GetDlgItem(call->hwnd, kBoxTextId);
        if (text != nullptr)
            SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(boxTextFont), TRUE);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool messageFontDrawsChinese() {
    const std::optional<LOGFONTW> messageFont = systemMessageFont();
    return !messageFont || drawsTheWindowsTexts(*messageFont);
}

// MessageBoxW draws its text in the message font. Where that font draws no Chinese (an English
// Windows whose fonts link none to it) the text would be empty boxes, so for the length of the
// box the text takes the window's interface font, as the window's own texts do.
class ChineseBoxText {
public:
    explicit ChineseBoxText(HWND owner) {
        if (messageFontDrawsChinese())
            return;
        boxTextFont = createInterfaceFont(dpiOfWindow(owner));
        hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &giveTheBoxTextItsFont, nullptr,
                                  GetCurrentThreadId());
    }
    ~ChineseBoxText() {
        if (hook_ != nullptr)
            UnhookWindowsHookEx(hook_);
        if (boxTextFont != nullptr)
            DeleteObject(boxTextFont);
        boxTextFont = nullptr;
    }
    ChineseBoxText(const ChineseBoxText&) = delete;
    ChineseBoxText& operator=(const ChineseBoxText&) = delete;

private:
    HHOOK hook_ = nullptr;
};

} // namespace

void Win32InformationBox::show(std::string_view text, std::string_view caption) {
    const HWND wasActive = GetActiveWindow();
    {
        const ChineseBoxText chineseText(wasActive);
        // With no owner, MB_TASKMODAL disables all of this thread's windows until the box
        // closes.
        MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    }
    // Windows hands the activation back to the window that had it; not every system does (Wine
    // with no window manager leaves no window active and the keyboard goes nowhere).
    if (wasActive != nullptr && IsWindow(wasActive))
        SetForegroundWindow(wasActive);
}

} // namespace kavrena
