#include "interface_font.h"

#include "model/main_window_layout.h"

#include <QApplication>
#include <QFont>

namespace kavrena {

void useInterfaceFontAtLayoutHeight() {
    // The family stays the desktop's, so the texts look like the desktop's own; the height is
    // in logical pixels, which Qt scales with the screen as it scales the places.
    QFont font = QApplication::font();
    font.setPixelSize(layout::kFontPixelHeight);
    QApplication::setFont(font);
}

} // namespace kavrena
