// Program entry: the application titled "Vuzazoz" with its main window.
#include <QApplication>

#include "app/okregi.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vuzazoz"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vuzazoz"));
    vz::TWspPlan window;
    window.show();
    return QApplication::exec();
}
