// What both programs' windows do, written once and run against each front-end: the Qt window
// directly, the Windows one under Wine. What only one platform has stays in its own tests.
#pragma once

#include "model/main_window_layout.h"
#include "model/platform_services.h"
#include "model/toggle_list.h"
#include "support/recording_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace kavrena::testing {

// A control's name as a failure prints it: in its own characters, where GoogleTest would spell a
// string's bytes out in escapes ("\xE6\x8C\x89...") before the text, and inside a list of
// names only in escapes.
struct ControlName {
    std::string text;

    friend bool operator==(const ControlName&, const ControlName&) = default;
    friend void PrintTo(const ControlName& name, std::ostream* out) {
        *out << '"' << name.text << '"';
    }
};

inline ControlName nameOf(const layout::Control& control) {
    return {std::string(control.name)};
}

// One window, with the user's hands on it.
class MainWindowUnderTest {
public:
    enum class Key { Tab, ShiftTab, Enter, Space, Escape, F1 };

    virtual ~MainWindowUnderTest() = default;
    virtual ToggleList& rows() = 0;
    virtual bool isOpen() const = 0;
    virtual std::string caption() const = 0;
    // Frame and title bar included, on the screen.
    virtual layout::Rect outerFrame() const = 0;
    virtual layout::Rect primaryScreen() const = 0;

    // In the window's client area.
    virtual layout::Rect placeOf(const layout::Control& control) const = 0;
    // Lines joined by CR LF, as the layout writes them.
    virtual std::string textOf(const layout::Control& control) const = 0;
    virtual bool isTabStop(const layout::Control& control) const = 0;
    virtual bool isShownAndEnabled(const layout::Control& control) const = 0;
    // How many of the list's rows it shows whole, and whether it offers a scroll bar.
    virtual int rowsShownWhole() const = 0;
    virtual bool listScrolls() const = 0;
    // The width a text takes in its control's font, and the width the control draws it in:
    // a button's caption, and the label of a row of the list.
    struct TextRoom {
        int needed;
        int given;
    };
    virtual TextRoom roomForCaption(const layout::Control& button) const = 0;
    virtual TextRoom roomForRowLabel(int row) const = 0;
    // The name of the control that has the keyboard focus; empty when none has.
    virtual ControlName focusedControl() const = 0;

    virtual void focus(const layout::Control& control) = 0;
    // Pressed and released where the focus is, as the program's event loop would take it.
    virtual void press(Key key) = 0;
    virtual void click(const layout::Control& button) = 0;
};

// All eighteen rows shown whole with no scroll bar, no row label or caption cut.
void expectEveryRowAndCaptionWhole(MainWindowUnderTest& window);

struct MainWindowImplementation {
    std::string name;
    std::function<std::unique_ptr<MainWindowUnderTest>(InformationBox&, WholeFileWriter&,
                                                       RunDirectory)>
        make;
};

// The implementation that makes a Window, a MainWindowUnderTest built from the same three
// services.
template <typename Window> MainWindowImplementation implementationOf(std::string name) {
    return {std::move(name), [](InformationBox& box, WholeFileWriter& writer, RunDirectory where) {
                return std::make_unique<Window>(box, writer, std::move(where));
            }};
}

inline void PrintTo(const MainWindowImplementation& implementation, std::ostream* out) {
    *out << implementation.name;
}

inline std::string
windowImplementationName(const ::testing::TestParamInfo<MainWindowImplementation>& info) {
    return info.param.name;
}

class MainWindowContract : public ::testing::TestWithParam<MainWindowImplementation> {
protected:
    void SetUp() override { window_ = GetParam().make(box, writer, runDirectory); }
    void TearDown() override { window_.reset(); }

    MainWindowUnderTest& window() { return *window_; }
    ToggleList& rows() { return window_->rows(); }

    RecordingBox box;
    RecordingWriter writer;
    const RunDirectory runDirectory{"/运行 目录", '/'};

private:
    std::unique_ptr<MainWindowUnderTest> window_;
};

} // namespace kavrena::testing
