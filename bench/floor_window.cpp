// The floor for start-up: a Qt program that shows the same five widgets as Kavrena, at the same
// places, with the same texts and ticks, in the same font, and does nothing else: no commands,
// no icon, no accessibility of its own, no window manager hints.
#include "model/main_window_layout.h"
#include "model/toggle_catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

namespace layout = kavrena::layout;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

template <typename Widget> Widget* placed(Widget* widget, const layout::Control& control) {
    widget->setGeometry(control.place.left, control.place.top, control.place.width,
                        control.place.height);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPixelSize(layout::kFontPixelHeight);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowTitle(text(layout::kCaption));
    window.setFixedSize(layout::kOuterWidth, layout::kOuterHeight);
    auto* list = placed(new QListWidget(&window), layout::超级列表框1);
    for (int position = 1; position <= kavrena::ToggleCatalogue::entryCount(); ++position) {
        auto* row =
            new QListWidgetItem(text(kavrena::ToggleCatalogue::entryAt(position).label), list);
        row->setCheckState(Qt::Checked);
    }
    for (const layout::Control& button : {layout::按钮_上移, layout::按钮_下移, layout::按钮_生成})
        placed(new QPushButton(text(button.text), &window), button);
    auto* credits =
        placed(new QLabel(text(layout::kCredits).replace("\r\n", "\n"), &window), layout::标签1);
    credits->setWordWrap(true);
    window.show();
    return QApplication::exec();
}
