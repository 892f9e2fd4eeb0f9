#include "information_box.h"

#include "fixed_window.h"
#include "qt_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>

namespace kavrena {
namespace {

// The title bar's icon and buttons and the gaps between them, in title-bar heights: a window
// manager's (openbox's, say) takes five and a half.
constexpr int kTitleBarControlsWidth = 6;

// Windows widens a message box until its caption fits beside the title bar's icon and buttons.
// Here a window manager draws both, and a box as narrow as its text ("到顶啦！") would have its
// caption cut to an ellipsis: the box leaves the caption the same room.
void leaveRoomForTheCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleBarHeight = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
                      kTitleBarControlsWidth * titleBarHeight;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The box's button in the user's language, as Windows' own box has it: 确定 in a Chinese locale,
// OK in an English one. Qt's translations of its own texts come from Qt's own folder, and only
// with the first box, so that start-up never pays for them.
void useQtsTranslations() {
    static const bool installed = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        return translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(translator);
    }();
    static_cast<void>(installed);
}

} // namespace

void QtInformationBox::show(std::string_view text, std::string_view caption) {
    useQtsTranslations();
    QMessageBox box(QMessageBox::Information, toQString(caption), toDisplayText(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    leaveRoomForTheCaption(box);
    // The window takes no input while the box is open: a box that could be minimised would
    // leave the program unusable with nothing on screen to say why.
    keepWindowFixed(box);
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    box.exec();
    // A window manager gives the activation back to the window that had it; with none, nothing
    // would, and the keyboard would go nowhere until the window is clicked.
    if (wasActive != nullptr)
        wasActive->activateWindow();
}

} // namespace kavrena
