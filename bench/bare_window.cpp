// The floor for start-up: a Qt program that shows one empty window of Kavrena's size. Built a
// second time with KAVRENA_WITH_LABEL, it shows one Chinese label too: the cost of any text.
#include "model/main_window_layout.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    namespace layout = kavrena::layout;
    window.setFixedSize(layout::kOuterWidth, layout::kOuterHeight);
#ifdef KAVRENA_WITH_LABEL
    const std::string_view firstLine = layout::kCredits.substr(0, layout::kCredits.find('\r'));
    new QLabel(QString::fromUtf8(firstLine.data(), static_cast<qsizetype>(firstLine.size())),
               &window);
#endif
    window.show();
    return QApplication::exec();
}
