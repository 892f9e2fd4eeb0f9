#include "qt_information_box.h"

#include "fixed_window.h"
#include "qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kavrena {

void QtInformationBox::show(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::Information, toQString(caption), toDisplayText(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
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
