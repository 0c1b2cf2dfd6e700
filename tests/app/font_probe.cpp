// Helper for the start-up tests: builds the main window from wherever this executable lies
// and tells whether the stroke font beside it was loaded (exit 0) or not (exit 1).
#include <QApplication>
#include <cstdio>

#include "app/okregi.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const vz::TWspPlan window;
    const QByteArray error = window.FontLoadError().toUtf8();
    std::fputs(error.isEmpty() ? "font loaded\n" : (error + '\n').constData(), stdout);
    return error.isEmpty() ? 0 : 1;
}
