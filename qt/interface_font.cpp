#include "interface_font.h"

#include "model/main_window_layout.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>

namespace kavrena {
namespace {

void setLayoutHeight() {
    // The family stays the desktop's, so the texts look like the desktop's own; the height is
    // in logical pixels, which Qt scales with the screen as it scales the places.
    QFont font = QApplication::font();
    font.setPixelSize(layout::kFontPixelHeight);
    QApplication::setFont(font);
}

// Some platform themes (qt6ct, say) give the application their user's font once the event loop
// runs, at the size that user chose: the family is taken, the height given back, each time.
class LayoutHeightKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationFontChange &&
            watched == QCoreApplication::instance() &&
            QApplication::font().pixelSize() != layout::kFontPixelHeight)
            setLayoutHeight();
        return false;
    }
};

} // namespace

void useInterfaceFontAtLayoutHeight() {
    setLayoutHeight();
    QCoreApplication* application = QCoreApplication::instance();
    // One keeper for the application, however often this is called.
    static QPointer<QObject> keeper;
    if (keeper.isNull()) {
        keeper = new LayoutHeightKeeper(application);
        application->installEventFilter(keeper);
    }
}

} // namespace kavrena
