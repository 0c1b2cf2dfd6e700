// Build-time generator of the user's guide Vuzazoz.pdf and Vuzazoz.doc (RTF) from OCzytaj.txt,
// with two pictures the program draws itself, offscreen: the window with its parts numbered
// and a zoomed plan with the labels of the main points.
//   make_user_guide <OCzytaj.txt> <Romans.Lzs> <Vuzazoz.pdf> <Vuzazoz.doc>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QStatusBar>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/okregi.h"
#include "app/paint_box.h"
#include "tools/guide_document.h"
#include "ui_okregi.h"

namespace {

using vz::guide::Block;

// Where a part's number stands: just left of it, or inside at its left or right end.
enum class Badge { OutsideLeft, InsideLeft, InsideRight };

// One numbered part of the window: the widgets it covers and its name in the legend.
struct Part {
    std::vector<QWidget*> widgets;
    QString name;
    Badge badge = Badge::OutsideLeft;
};

QRect InWindow(QWidget* window, QWidget* w) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The main window at its design size with the factory design, as a user first sees it.
void ShowFactoryWindow(vz::TWspPlan& w) {
    w.SetErrorSink([](const QString&) {});
    w.setWindowState(Qt::WindowNoState);
    w.resize(1062, 935);
    w.UsePlanBitmap(1062, 935);
    w.show();
    QCoreApplication::processEvents();
    w.RecomputeSlopes();
    QCoreApplication::processEvents();
}

std::vector<Part> WindowParts(Ui::TWspPlan& f) {
    return {
        {{f.Rys},
         QStringLiteral("Plan: rysunek projektu; prawy przycisk myszy otwiera menu "
                        "(Rączka, Okno, Wszystko, Powiększ, Pomniejsz, Przerysuj)."),
         Badge::InsideLeft},
        {{f.GroupBox5},
         QStringLiteral("Wskazanie: współrzędne punktów 1, W i 2, przycisk "
                        "„Przerys”, wskazywanie punktów myszą.")},
        {{f.StaticText5, f.promien, f.StaticText7, f.ParametrA1, f.ScrollA1, f.StaticText32,
          f.ParametrA2, f.ScrollA2},
         QStringLiteral("R, A1, A2: promień łuku i parametry klotoid z suwakami; pod promieniem "
                        "dopuszczalny przedział A.")},
        {{f.GroupBox3}, QStringLiteral("Dobór parametru A: kryteria W1…W6.")},
        {{f.GroupBox1},
         QStringLiteral("Parametry projektowe: kąt zwrotu, prędkość, k, b, i, Hmin, Hmax.")},
        {{f.GroupBox7}, QStringLiteral("Krawężniki: szerokość jezdni i poszerzenie na łuku.")},
        {{f.GroupBox6}, QStringLiteral("Skarpy: położenie, szerokość, kreskowanie i zakończenia.")},
        {{f.GroupBox2}, QStringLiteral("Rampy: spadek na łuku i przekroje przed łukiem i za nim.")},
        {{f.GroupBox4},
         QStringLiteral("Opcje rysunkowe: opisy punktów, siatka, obiekty z okna poleceń.")},
        {{f.Button1, f.Button2, f.Button4},
         QStringLiteral("Dokumenty: ten opis jako tekst, .doc i .pdf.")},
        {{f.StatusBar1},
         QStringLiteral("Pasek stanu: współrzędne kursora i uwagi o błędnych polach."),
         Badge::InsideRight},
    };
}

// The window's picture with every part framed and numbered in red.
QImage WindowFigure(vz::TWspPlan& w, const std::vector<Part>& parts) {
    QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont badgeFont(QStringLiteral("DejaVu Sans"));
    badgeFont.setPixelSize(13);
    badgeFont.setBold(true);
    p.setFont(badgeFont);
    const QColor red(200, 0, 0);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        QRect area;
        for (QWidget* widget : parts[k].widgets)
            area |= InWindow(&w, widget);
        p.setPen(QPen(red, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(1, 1, -1, -1));
        // The badge stands halfway down the part, kept inside the picture.
        const int r = 11;
        const int x = parts[k].badge == Badge::OutsideLeft  ? area.left() - r + 3
                      : parts[k].badge == Badge::InsideLeft ? area.left() + r + 4
                                                            : area.right() - r - 3;
        const QPoint c(std::clamp(x, r, image.width() - r - 1),
                       std::clamp(area.center().y(), r, image.height() - r - 1));
        p.setBrush(red);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::white);
        p.drawText(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                   QString::number(k + 1));
    }
    return image;
}

// The plan zoomed in on the curve with the coordinates and stations of its main points.
QImage PlanFigure(vz::TWspPlan& w) {
    auto& f = w.Form();
    for (QCheckBox* c : {f.CB_RysujWsp, f.WspolLuk, f.PikLuk})
        c->setChecked(true);
    vz::DesignState& st = w.State();
    // 0.2 m a pixel about the arc's middle (SLK); shown right of the element report, which
    // stays at the plan's left edge whatever the zoom.
    st.view.scale = 200;
    const vz::ArcBlock& arc = w.Adopted().design.alignment.layout.ArcBlock;
    st.view.centreU = static_cast<float>(arc.ArcMidU);
    st.view.centreV = static_cast<float>(arc.ArcMidV);
    w.RecomputeSlopes();
    const QImage plan = w.Rys()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return plan.copy(QRect(160, plan.height() / 2 - 320, std::min(620, plan.width() - 160), 640));
}

bool WritePdf(const vz::guide::Guide& guide, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Vuzazoz v3 – opis programu"));
    writer.setCreator(QStringLiteral("Vuzazoz"));
    QTextDocument doc;
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPointSizeF(10);
    doc.setDefaultFont(face);
    doc.setDefaultStyleSheet(
        QStringLiteral("pre { font-family: 'DejaVu Sans Mono'; font-size: 8pt; }"));
    for (std::size_t k = 0; k < guide.figures.size(); ++k) {
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figure%1").arg(k)),
                        guide.figures[k]);
    }
    doc.setHtml(vz::guide::ToHtml(guide, 640));
    doc.print(&writer);
    return QFile::exists(path);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: make_user_guide <OCzytaj.txt> <Romans.Lzs> <out.pdf> <out.doc>\n");
        return 2;
    }
    // Built on machines without a display: the window is drawn offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(
        QLocale(QLocale::Polish, QLocale::Poland)); // pictures as Polish users see them
    QFile text(QString::fromLocal8Bit(argv[1]));
    if (!text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_user_guide: cannot read %s\n", argv[1]);
        return 1;
    }
    vz::guide::Guide guide;
    guide.blocks = vz::guide::ParseGuideText(QString::fromUtf8(text.readAll()));

    vz::TWspPlan window(nullptr, QString::fromLocal8Bit(argv[2]));
    if (!window.FontLoadError().isEmpty()) {
        std::fprintf(stderr, "make_user_guide: %s\n", qPrintable(window.FontLoadError()));
        return 1;
    }
    ShowFactoryWindow(window);
    const std::vector<Part> parts = WindowParts(window.Form());
    guide.figures.push_back(WindowFigure(window, parts));
    guide.figures.push_back(PlanFigure(window));

    const QString fieldsHeading = QStringLiteral("Grupy pól okna głównego");
    Block windowFigure{
        Block::Kind::Figure, QStringLiteral("Rys. 1. Okno programu i jego części"), 0, {}};
    for (const Part& part : parts)
        windowFigure.legend << part.name;
    // The plan closes the section on the window's fields, the window opens it.
    vz::guide::InsertFigure(
        guide, fieldsHeading, true,
        Block{Block::Kind::Figure,
              QStringLiteral(
                  "Rys. 2. Powiększony plan z opisami punktów głównych (opcje „Wsp. punkty "
                  "(1,W,2)”, „Wsp. PLK, SLK, KLK” i „Pik. PLK, SLK, KLK”)"),
              1,
              {}});
    vz::guide::InsertFigure(guide, fieldsHeading, false, windowFigure);

    const QString pdf = QString::fromLocal8Bit(argv[3]), doc = QString::fromLocal8Bit(argv[4]);
    if (!WritePdf(guide, pdf) || !WriteFile(doc, vz::guide::ToRtf(guide))) {
        std::fprintf(stderr, "make_user_guide: cannot write %s or %s\n", argv[3], argv[4]);
        return 1;
    }
    return 0;
}
