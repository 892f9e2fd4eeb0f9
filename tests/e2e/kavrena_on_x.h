// A running Kavrena on an X server, driven by real X input events, whichever program it is.
#pragma once

#include "program_under_test.h"

#include "model/generate_command.h"
#include "model/main_window_layout.h"
#include "model/row_reordering.h"
#include "qt/qt_text.h"
#include "support/scratch_directory.h"

#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

namespace kavrena::testing {

// Places in the window's client area, from its layout.
constexpr QPoint centreOf(const layout::Control& control) {
    return {control.place.centreX(), control.place.centreY()};
}
inline constexpr QPoint kGenerateButton = centreOf(layout::按钮_生成);
inline constexpr QPoint kMoveUpButton = centreOf(layout::按钮_上移);
inline constexpr QPoint kMoveDownButton = centreOf(layout::按钮_下移);
// Within the top row whatever the font: its check box, and its text.
inline constexpr QPoint kTopRowBox{layout::超级列表框1.place.left + 9,
                                   layout::超级列表框1.place.top + 8};
inline constexpr QPoint kTopRowText{layout::超级列表框1.place.left + 52, kTopRowBox.y()};

inline const QString kCaption = toQString(layout::kCaption);
// The captions of the generate command's boxes and of the move commands' notices.
inline const QString kInformationCaption = toQString(GenerateCommand::kCaption);
inline const QString kNoticeCaption = toQString(RowReordering::kCaption);

// A place of the layout on a screen that scales the window.
inline QPoint scaledBy(QPoint place, double scale) {
    return {qRound(place.x() * scale), qRound(place.y() * scale)};
}

// The whole window, frame included, centred on the tests' screen.
inline constexpr QRect kCentredWindow{(kScreenWidth - layout::kOuterWidth) / 2,
                                      (kScreenHeight - layout::kOuterHeight) / 2,
                                      layout::kOuterWidth, layout::kOuterHeight};

// Waits for the box with that caption and closes it with Return, as a person would.
inline void closeBoxOn(const XInput& input, const QString& caption) {
    const auto box = input.waitForWindow(caption);
    ASSERT_TRUE(box.has_value()) << "no box captioned " << caption.toStdString();
    input.focus(*box);
    input.key(QStringLiteral("Return"));
    ASSERT_TRUE(input.waitUntilGone(caption));
}

// Clicks the generate button of the window and closes the box it opens.
inline void generateOn(const XInput& input, const QString& window) {
    input.clickAt(window, kGenerateButton.x(), kGenerateButton.y());
    closeBoxOn(input, kInformationCaption);
}

class KavrenaOnX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program->display().isRunning()) << "no X server";
        program->start(process, runDirectory);
        ASSERT_TRUE(process.waitForStarted(10'000));
        const auto found = input.waitForWindow(kCaption);
        if (!found)
            process.waitForFinished(2'000); // reads what the program said before it ended
        ASSERT_TRUE(found.has_value())
            << "the window did not appear"
            << (process.state() == QProcess::NotRunning ? "; the program ended: " : ": ")
            << process.readAllStandardError().toStdString();
        window = *found;
    }

    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5'000);
        }
    }

    void click(QPoint place) {
        const QPoint onScreen = scaledBy(place, program->scale());
        input.clickAt(window, onScreen.x(), onScreen.y());
    }

    // Clicks the generate button and closes the box it opens with Return.
    void generate() {
        click(kGenerateButton);
        closeBox(kInformationCaption);
    }

    void closeBox(const QString& caption) { closeBoxOn(input, caption); }

    std::string writtenFile() const {
        return readFile(runDirectory / "WeeWindowListSetting.plist");
    }

    std::unique_ptr<ProgramUnderTest> program = makeProgramUnderTest();
    XInput input{program->display()};
    ScratchDirectory scratch;
    std::filesystem::path runDirectory = scratch.path() / "运行 目录";
    QProcess process;
    QString window;
};

} // namespace kavrena::testing
