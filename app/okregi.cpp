// The main window TWspPlan: every control of the design, the redraw pipeline and the handlers.
#include "app/okregi.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <cfloat>
#include <cmath>
#include <optional>

#include "app/after_release.h"
#include "app/decimal_text.h"
#include "app/local_frame.h"
#include "app/paint_box.h"
#include "app/program_folder.h"
#include "commands/RysKomendami.h"
#include "commands/TKomendy.h"
#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "geometry/solver.h"
#include "geometry/tangent_polygon.h"
#include "render/draw_context.h"
#include "render/plan_drawing.h"
#include "render/report.h"
#include "render/tee_canvas.h"
#include "roadside/crossfall.h"
#include "roadside/curbs.h"
#include "ui_okregi.h"

namespace vz {

namespace {

std::string Std(const QString& s) {
    return s.toStdString();
}

// The message of a text that does not read as a number.
QString ConversionErrorText(const QString& text) {
    return QStringLiteral("'%1' nie jest poprawną wartością zmiennoprzecinkową").arg(text);
}
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Design size of the client area above the status bar; controls keep their distances to
// the right edge, the paint box to all four edges.
constexpr int kDesignClientWidth = 1062;
constexpr int kDesignClientHeight = 916;
// The right-hand control panel: from its left edge at design to the client area's right
// edge; it scrolls vertically when the client area is lower than the panel.
constexpr int kPanelLeft = 786;
constexpr int kPanelWidth = kDesignClientWidth - kPanelLeft;
constexpr int kPanelBottomMargin = 5;
// The paint box keeps at least this width beside the panel ("Wskazanie" lies over it), and
// the client area at least this height.
constexpr int kMinPaintBoxWidth = 300;
constexpr int kMinClientHeight = 280;

// trunc toward zero of a range bound, kept inside the scroll bar's integer range.
int TruncBound(float v) {
    if (std::isnan(v)) return 0;
    if (v > 1e9f) return 1000000000;
    if (v < -1e9f) return -1000000000;
    return static_cast<int>(v);
}

// Captions and colours change only when they differ: an unchanged caption must not repaint
// its part of the window on every redraw (a pan redraws on every mouse move).
void SetLabelColour(QLabel* label, const QColor& colour) {
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

void SetCaption(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// The colour of a field that stops or empties the plan, and of the notice naming it.
const QColor kMarkColour(200, 0, 0);

// The name of an input as its caption shows it (without unit and "=").
QString InputCaption(InputField field) {
    switch (field) {
    case InputField::X1:
        return QStringLiteral("Punkt 1 X");
    case InputField::Y1:
        return QStringLiteral("Punkt 1 Y");
    case InputField::XW:
        return QStringLiteral("Punkt W X");
    case InputField::YW:
        return QStringLiteral("Punkt W Y");
    case InputField::X2:
        return QStringLiteral("Punkt 2 X");
    case InputField::Y2:
        return QStringLiteral("Punkt 2 Y");
    case InputField::promien:
        return QStringLiteral("R");
    case InputField::Poszerzenie:
        return QStringLiteral("Poszerzenie");
    case InputField::Szerokosc:
        return QStringLiteral("Szerokość");
    case InputField::ParametrA1:
        return QStringLiteral("A1");
    case InputField::ParametrA2:
        return QStringLiteral("A2");
    case InputField::VP_predkosc:
        return QStringLiteral("Pręd. proj.");
    case InputField::param_k:
        return QStringLiteral("k");
    case InputField::param_b:
        return QStringLiteral("b");
    case InputField::Param_i:
        return QStringLiteral("i");
    case InputField::Odsun_Hmin:
        return QStringLiteral("Hmin");
    case InputField::Odsun_Hmax:
        return QStringLiteral("Hmax");
    case InputField::Tangents:
        return QStringLiteral("Punkt 1, Punkt W, Punkt 2 (styczne)");
    case InputField::None:
        break;
    }
    return QString();
}

// W1 = √(V³/(47·k)) and W2 = √(R·b·i/p) are 32-bit: a speed, or a product R·b·i, so large
// that they leave that range would show "INF" as a criterion and in the range of A. Such a
// design is invalid; the speed, or the largest of R, b and i, is named.
InputField OverflowingCriterion(const TangentPolygonTexts& t, float p, char sep) {
    auto value = [sep](const std::string& text) {
        return static_cast<float>(ParseDecimal(text, sep).value_or(0.0));
    };
    if (!std::isfinite(CriterionW1(value(t.VP_predkosc), value(t.param_k)))) {
        return InputField::VP_predkosc;
    }
    const float R = value(t.promien), b = value(t.param_b), i = value(t.Param_i);
    if (!std::isfinite(CriterionW2(R, b, i, p))) {
        if (R >= b && R >= i) return InputField::promien;
        return b >= i ? InputField::param_b : InputField::Param_i;
    }
    return InputField::None;
}

// Red text in an edit or an editable combo box; `marked` false gives the inherited colour.
void MarkTextColour(QWidget* w, bool marked) {
    // An empty palette resolves every role from the parent; the mark sets the text alone.
    QPalette pal;
    if (marked) pal.setColor(QPalette::Text, kMarkColour);
    w->setPalette(pal);
}

} // namespace

TWspPlan::TWspPlan(QWidget* parent, const QString& fontPath)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TWspPlan>()) {
    ui_->setupUi(this);
    // The controls were laid out for a narrow 11-pixel face.
    QFont face(QStringLiteral("DejaVu Sans Condensed"));
    face.setPixelSize(11);
    setFont(face);
    state_.sep = ReadLocaleDecimalSeparator();
    statusPanel0_ = new QLabel(this);
    statusPanel0_->setFixedWidth(400);
    statusPanel1_ = new QLabel(this);
    statusPanel1_->setMinimumWidth(200);
    // The notice stands beside the cursor position, which every mouse move rewrites: it
    // stays as long as the plan is held back or invalid.
    statusNotice_ = new QLabel(this);
    statusNotice_->setObjectName(QStringLiteral("StatusNotice"));
    SetLabelColour(statusNotice_, kMarkColour);
    ui_->StatusBar1->addWidget(statusPanel0_);
    ui_->StatusBar1->addWidget(statusPanel1_);
    ui_->StatusBar1->addWidget(statusNotice_, 1);
    ui_->StatusBar1->setFixedHeight(19);
    ui_->StatusBar1->setSizeGripEnabled(false);
    // The central area is opaque so that a changed caption repaints only itself, never the
    // whole window (whose paint runs the pipeline).
    ui_->central->setAutoFillBackground(true);
    ui_->StatusBar1->setAutoFillBackground(true);
    ui_->central->setFocusPolicy(Qt::StrongFocus);
    LocaliseFactoryTexts();
    AnchorControls();
    afterRelease_ = new AfterRelease(this);
    errorSink_ = [this](const QString& message) {
        QMessageBox::critical(this, QCoreApplication::applicationName(), message);
    };
    FormCreate(fontPath);
    komendy_ = new TKomendy(this);
    BuildZoomMenu();
    ConnectHandlers();
    ConnectCommits();
}

TWspPlan::~TWspPlan() = default;

PaintBox* TWspPlan::Rys() const {
    return ui_->Rys;
}

void TWspPlan::UsePlanBitmap(int width, int height) {
    state_.planBitmap = std::make_unique<QImageCanvas>(width, height);
    ui_->Rys->SetImage(&state_.planBitmap->Image());
}

void TWspPlan::FormCreate(const QString& fontPath) {
    // 1. The view: 0.5 m per pixel about the plan origin.
    state_.view = ViewTransform{500, 0, 0};
    // 2. PlanBitmap at the size of the screen as it is now.
    QSize screen(1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    state_.planBitmap = std::make_unique<QImageCanvas>(screen.width(), screen.height());
    ui_->Rys->SetImage(&state_.planBitmap->Image());
    // 3. The grid: headings, row titles, the factory points (X = northing, Y = easting).
    SetCell(0, 0, QString());
    SetCell(1, 0, QStringLiteral("   X"));
    SetCell(2, 0, QStringLiteral("   Y"));
    SetCell(0, 1, QStringLiteral("Punkt 1"));
    SetCell(0, 2, QStringLiteral("Punkt W"));
    SetCell(0, 3, QStringLiteral("Punkt 2"));
    const char* xs[3] = {"-265,32", "47,50", "75,08"};
    const char* ys[3] = {"-181,58", "-5,56", "87,56"};
    for (int r = 0; r < 3; ++r) {
        SetCell(1, r + 1, NormaliseSeparators(QString::fromLatin1(xs[r]), state_.sep));
        SetCell(2, r + 1, NormaliseSeparators(QString::fromLatin1(ys[r]), state_.sep));
    }
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (c > 0 && r > 0) continue;
            QTableWidgetItem* item = ui_->Wsp->item(r, c);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsSelectable);
            item->setBackground(palette().button());
        }
    }
    // 4. The stroke font; a failure ends the creation here (the window then opens at its
    // design size with an empty status panel).
    // The path stays in the file system's bytes from the executable's folder on.
    const std::string path = fontPath.isEmpty() ? ProgramFolder() + "/Dane/Romans.Lzs"
                                                : QFile::encodeName(fontPath).toStdString();
    FontLoadResult loaded = LoadGlyphTable(path, state_.glyphs);
    if (!loaded.ok()) {
        fontLoadError_ = Q(loaded.message);
        return;
    }
    // 5. The credit line.
    statusPanel0_->setText(
        QStringLiteral("Vuzazoz v3 — klotoida, łuk kołowy, klotoida; zespół Vuzazoz"));
    // 6. Opens maximised. The size it returns to never exceeds the screen it opens on, so
    // the panel stays within reach where nothing maximises the window (the panel scrolls).
    if (QScreen* s = QWidget::screen()) {
        resize(size().boundedTo(s->availableGeometry().size()).expandedTo(minimumSize()));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TWspPlan::LocaliseFactoryTexts() {
    // Factory numbers are written with a comma; show them with the locale's separator so
    // that the fields read as typed parse on a point locale too.
    const char sep = state_.sep;
    for (QLineEdit* e :
         {ui_->Poszerzenie, ui_->Param_i, ui_->E_SpLuk, ui_->E_OdlOs, ui_->E_SzerS}) {
        e->setText(NormaliseSeparators(e->text(), sep));
    }
    for (QComboBox* c : {ui_->param_k, ui_->param_b, ui_->Odsun_Hmin, ui_->Odsun_Hmax}) {
        const QString current = c->currentText();
        for (int k = 0; k < c->count(); ++k)
            c->setItemText(k, NormaliseSeparators(c->itemText(k), sep));
        c->setEditText(NormaliseSeparators(current, sep));
    }
    for (QLabel* l : {ui_->delta_p, ui_->gamma})
        l->setText(NormaliseSeparators(l->text(), sep));
}

void TWspPlan::AnchorControls() {
    // Every control right of the paint box moves into one panel at the same place within
    // it; the panel sits in a scroll area anchored to the right edge.
    panelScroll_ = new QScrollArea(ui_->central);
    panelScroll_->setObjectName(QStringLiteral("PanelScroll"));
    panelScroll_->setFrameShape(QFrame::NoFrame);
    panelScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panelScroll_->setFocusPolicy(Qt::NoFocus);
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("Panel"));
    panel_->setAutoFillBackground(true);
    int bottom = 0;
    const QObjectList children = ui_->central->children(); // a copy: reparenting changes it
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == panelScroll_) continue;
        if (w == ui_->Rys || w == ui_->xxx || w == ui_->ScrollBar1) continue;
        if (w == ui_->GroupBox5) { // lies over the paint box
            rightAnchored_.emplace_back(w, w->geometry());
            continue;
        }
        const QRect g = w->geometry();
        const bool shown = !w->isHidden();
        w->setParent(panel_);
        w->setGeometry(g.translated(-kPanelLeft, 0));
        w->setVisible(shown);
        bottom = std::max(bottom, g.bottom() + 1);
    }
    panel_->resize(kPanelWidth, bottom + kPanelBottomMargin);
    panelScroll_->setWidget(panel_);
    panelScroll_->setGeometry(kPanelLeft, 0, kPanelWidth, kDesignClientHeight);
    panelScroll_->installEventFilter(this);
    // Lists and scroll bars take the wheel only with the keyboard focus, and the wheel
    // itself gives them no focus.
    for (QWidget* w : panel_->findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QScrollBar*>(w)) continue;
        w->installEventFilter(this);
        if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
    rysDesign_ = ui_->Rys->geometry();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelScroll_);
    const int groupReach = rysDesign_.right() + 1 - ui_->GroupBox5->x();
    setMinimumSize(std::max(kMinPaintBoxWidth, groupReach) + (kPanelLeft - rysDesign_.right() - 1) +
                       kPanelWidth + bar,
                   kMinClientHeight + ui_->StatusBar1->height());
}

void TWspPlan::LayOutClientArea() {
    const int clientHeight = ui_->central->height();
    const bool scrolls = clientHeight < panel_->height();
    // A panel that scrolls takes its scroll bar's width from the paint box.
    const int bar =
        scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelScroll_) : 0;
    const int dw = ui_->central->width() - kDesignClientWidth - bar;
    const int dh = clientHeight - kDesignClientHeight;
    panelScroll_->setGeometry(kPanelLeft + dw, 0, kPanelWidth + bar, clientHeight);
    for (auto& [w, g] : rightAnchored_)
        w->move(g.x() + dw, g.y());
    ui_->Rys->setGeometry(rysDesign_.x(), rysDesign_.y(), std::max(1, rysDesign_.width() + dw),
                          std::max(1, rysDesign_.height() + dh));
}

void TWspPlan::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOutClientArea();
    if (isVisible()) FormPaint();
}

void TWspPlan::ConnectHandlers() {
    auto& f = *ui_;
    connect(f.ScrollR, &QScrollBar::valueChanged, this, &TWspPlan::ScrollRChange);
    connect(f.ScrollA1, &QScrollBar::valueChanged, this, &TWspPlan::ScrollA1Change);
    connect(f.ScrollA2, &QScrollBar::valueChanged, this, &TWspPlan::ScrollA2Change);
    connect(f.ScrollSzer, &QScrollBar::valueChanged, this, &TWspPlan::ScrollSzerChange);
    connect(f.ScrollPo, &QScrollBar::valueChanged, this, &TWspPlan::ScrollPoChange);
    connect(f.SB_Odl_Os, &QScrollBar::valueChanged, this, &TWspPlan::SB_Odl_OsChange);
    connect(f.SB_SzerS, &QScrollBar::valueChanged, this, &TWspPlan::SB_SzerSChange);
    connect(f.SB_OdlKres, &QScrollBar::valueChanged, this, &TWspPlan::SB_OdlKresChange);
    connect(f.SB_SkosS, &QScrollBar::valueChanged, this, &TWspPlan::SB_SkosSChange);
    connect(f.SB_SkosK, &QScrollBar::valueChanged, this, &TWspPlan::SB_SkosKChange);
    connect(f.SB_SpLuk, &QScrollBar::valueChanged, this, &TWspPlan::SB_SpLukChange);
    connect(f.ScrollBar1, &QScrollBar::valueChanged, this, &TWspPlan::ScrollBar1Change);
    connect(f.Button3, &QPushButton::clicked, this, &TWspPlan::Button3Click);
    connect(f.CB_WykopNasyp, &QCheckBox::clicked, this, &TWspPlan::CB_WykopNasypClick);
    for (QRadioButton* rb : {f.RB_WGora_S, f.RB_WDol_S, f.RB_SGora_S, f.RB_Sdol_S, f.RB_WGora_K,
                             f.RB_WDol_K, f.RB_SGora_K, f.RB_Sdol_K}) {
        connect(rb, &QRadioButton::clicked, this, &TWspPlan::RB_WGora_SClick);
    }
    connect(f.RB_Dasz1, &QRadioButton::clicked, this, &TWspPlan::RB_Dasz1Click);
    connect(f.RB_jedn1, &QRadioButton::clicked, this, &TWspPlan::RB_jedn1Click);
    connect(f.RB_Dasz2, &QRadioButton::clicked, this, &TWspPlan::RB_Dasz2Click);
    connect(f.RB_Jedn2, &QRadioButton::clicked, this, &TWspPlan::RB_Jedn2Click);
    for (QCheckBox* cb :
         {f.WlaczKlikanie, f.CB_RysujSkarpe, f.CB_RysujRampe, f.CB_RysujKrawezniki}) {
        connect(cb, &QCheckBox::clicked, this, &TWspPlan::WlaczKlikanieClick);
    }
    connect(f.Edycja, &QPushButton::clicked, this, &TWspPlan::EdycjaClick);
    connect(f.Button1, &QPushButton::clicked, this, &TWspPlan::Button1Click);
    connect(f.Button2, &QPushButton::clicked, this, &TWspPlan::Button2Click);
    connect(f.Button4, &QPushButton::clicked, this, &TWspPlan::Button4Click);
    connect(f.VP_predkosc, &QComboBox::currentTextChanged, this, &TWspPlan::VP_predkoscChange);
    connect(f.CB_W3, &QCheckBox::clicked, this, &TWspPlan::CB_W3Click);
    connect(f.CB_W4, &QCheckBox::clicked, this, &TWspPlan::CB_W4Click);
    connect(f.CB_W5, &QCheckBox::clicked, this, &TWspPlan::CB_W5Click);
    connect(f.Rys, &PaintBox::mouseDown, this, &TWspPlan::rysMouseDown);
    connect(f.Rys, &PaintBox::mouseMove, this, [this](int x, int y) {
        viewEventQueued_ = true;
        rysMouseMove(x, y);
        viewEventQueued_ = false;
    });
    connect(f.Rys, &PaintBox::mouseUp, this, &TWspPlan::rysMouseUp);
}

void TWspPlan::ConnectCommits() {
    auto& f = *ui_;
    // Every other way of changing an input recomputes at once as well: a list entry chosen
    // (mouse, keys, or the wheel with the focus), a criterion or drawing switch.
    for (QComboBox* c : {f.param_k, f.param_b, f.Odsun_Hmin, f.Odsun_Hmax}) {
        c->setInsertPolicy(QComboBox::NoInsert); // Return applies a value, it adds no entry
        connect(c, &QComboBox::activated, this, [this] { RecomputeSlopes(); });
    }
    connect(f.CB_W2, &QCheckBox::clicked, this, [this] { RecomputeSlopes(); });
    for (QCheckBox* cb : {f.CB_RysujSkarpe, f.CB_RysujRampe, f.CB_RysujKrawezniki})
        connect(cb, &QCheckBox::clicked, this, [this] { RecomputeSlopes(); });
    for (QCheckBox* cb : {f.CB_RysujWsp, f.WspolLuk, f.PikLuk, f.siatka, f.Obiekty})
        connect(cb, &QCheckBox::clicked, this, [this] { RedrawPlan(); });
    // A typed value applies on Return, or when the edit loses the focus with a changed text.
    std::vector<QLineEdit*> edits = {f.promien,     f.ParametrA1, f.ParametrA2, f.Szerokosc,
                                     f.Poszerzenie, f.Param_i,    f.E_OdlOs,    f.E_SzerS,
                                     f.E_OdlKres,   f.E_SkosS,    f.E_SkosK,    f.E_SpLuk,
                                     f.E_Dasz1,     f.E_Jedn1,    f.E_Dasz2,    f.E_Jedn2};
    for (QComboBox* c : {f.param_k, f.param_b, f.Odsun_Hmin, f.Odsun_Hmax})
        edits.push_back(c->lineEdit());
    for (QLineEdit* e : edits) {
        connect(e, &QLineEdit::returnPressed, this, [this, e] { CommitEdit(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified()) CommitEdit(e);
        });
    }
    connect(f.Wsp, &QTableWidget::itemChanged, this, &TWspPlan::CommitCell);
}

void TWspPlan::CommitEdit(QLineEdit* edit) {
    auto& f = *ui_;
    edit->setModified(false);
    // The scroll bar of the edit follows a value within its range; its change handler
    // does not run, so the typed text stays as typed.
    struct Pair {
        QLineEdit* edit;
        QScrollBar* bar;
        double step; // value of one scroll bar position
    };
    const Pair pairs[] = {{f.promien, f.ScrollR, 1},         {f.ParametrA1, f.ScrollA1, 1},
                          {f.ParametrA2, f.ScrollA2, 1},     {f.Szerokosc, f.ScrollSzer, 1},
                          {f.Poszerzenie, f.ScrollPo, 0.05}, {f.E_OdlOs, f.SB_Odl_Os, 0.5},
                          {f.E_SzerS, f.SB_SzerS, 1},        {f.E_OdlKres, f.SB_OdlKres, 0.5},
                          {f.E_SkosS, f.SB_SkosS, 0.5},      {f.E_SkosK, f.SB_SkosK, 0.5},
                          {f.E_SpLuk, f.SB_SpLuk, 0.1}};
    for (const Pair& p : pairs) {
        if (p.edit != edit) continue;
        const std::optional<double> v = ReadControl(edit->text());
        if (!v || !std::isfinite(*v)) break;
        const double position = std::round(*v / p.step);
        if (position >= p.bar->minimum() && position <= p.bar->maximum()) {
            const QSignalBlocker quiet(p.bar);
            p.bar->setValue(static_cast<int>(position));
        }
    }
    QWidget* control = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) control = combo;
    const QScopedValueRollback<const QObject*> committed(committing_, control);
    RecomputeSlopes();
}

void TWspPlan::CommitCell(QTableWidgetItem* item) {
    // Only the user's edits: the program's own writes into the grid apply nothing.
    if (settingCell_ || !item) return;
    const QScopedValueRollback<const QObject*> committed(committing_, ui_->Wsp);
    RecomputeSlopes();
}

void TWspPlan::BuildZoomMenu() {
    zoomMenu_ = new QMenu(this);
    zoomMenu_->setObjectName(QStringLiteral("ZoomMenu"));
    auto add = [this](const char* name, const QString& caption, void (TWspPlan::*slot)()) {
        QAction* action = zoomMenu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("Rczka1", QStringLiteral("Rączka"), &TWspPlan::Rczka1Click);
    add("Okno1", QStringLiteral("Okno"), &TWspPlan::Okno1Click);
    add("Wszystko1", QStringLiteral("Wszystko"), &TWspPlan::Wszystko1Click);
    zoomMenu_->addSeparator();
    add("Powiksz1", QStringLiteral("Powiększ"), &TWspPlan::Powiksz1Click);
    add("Pomniejsz1", QStringLiteral("Pomniejsz"), &TWspPlan::Pomniejsz1Click);
    zoomMenu_->addSeparator();
    add("przerys1", QStringLiteral("Przerysuj"), &TWspPlan::przerys1Click);
    // The menu takes the mouse: a hand drag under way ends when it opens.
    connect(zoomMenu_, &QMenu::aboutToShow, this, &TWspPlan::EndPan);
    ui_->Rys->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->Rys, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { zoomMenu_->popup(ui_->Rys->mapToGlobal(pos)); });
}

QString TWspPlan::Cell(int column, int row) const {
    QTableWidgetItem* item = ui_->Wsp->item(row, column);
    return item ? item->text() : QString();
}

void TWspPlan::SetCell(int column, int row, const QString& text) {
    QTableWidgetItem* item = ui_->Wsp->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        ui_->Wsp->setItem(row, column, item);
    }
    const QScopedValueRollback<bool> programWrites(settingCell_, true);
    item->setText(text);
}

std::optional<double> TWspPlan::ReadControl(const QString& text) const {
    // A text being typed has not been normalised yet; its value is the normalised one's.
    return ParseDecimal(Std(NormaliseSeparators(text, state_.sep)), state_.sep);
}

double TWspPlan::ParseControl(const QString& text) const {
    return ReadControl(text).value_or(0.0);
}

bool TWspPlan::BeingEdited(const QWidget* control) const {
    if (control == committing_) return false;
    if (control->hasFocus()) return true;
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return combo && combo->lineEdit() && combo->lineEdit()->hasFocus();
}

bool TWspPlan::CellBeingEdited(int column, int row) const {
    const QTableWidget* grid = ui_->Wsp;
    // An open cell editor is the view's widget of that index.
    return committing_ != grid && grid->indexWidget(grid->model()->index(row, column)) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Validation, inputs and the design update.

InputField TWspPlan::CheckTangentPolygon() {
    auto& f = *ui_;
    TangentPolygonTexts t;
    t.X1 = Std(Cell(1, 1));
    t.Y1 = Std(Cell(2, 1));
    t.XW = Std(Cell(1, 2));
    t.YW = Std(Cell(2, 2));
    t.X2 = Std(Cell(1, 3));
    t.Y2 = Std(Cell(2, 3));
    t.promien = Std(f.promien->text());
    t.Poszerzenie = Std(f.Poszerzenie->text());
    t.Szerokosc = Std(f.Szerokosc->text());
    t.ParametrA1 = Std(f.ParametrA1->text());
    t.ParametrA2 = Std(f.ParametrA2->text());
    t.VP_predkosc = Std(f.VP_predkosc->currentText());
    t.param_k = Std(f.param_k->currentText());
    t.param_b = Std(f.param_b->currentText());
    t.Param_i = Std(f.Param_i->text());
    t.Odsun_Hmin = Std(f.Odsun_Hmin->currentText());
    t.Odsun_Hmax = Std(f.Odsun_Hmax->currentText());
    TangentPolygonCheck r = vz::CheckTangentPolygon(t, state_.sep);
    // The normalised texts are written back, except into a control the user is typing in:
    // its text, caret and open editor stay until the edit is committed.
    auto writeBack = [](QString current, const std::string& normalised, auto setter) {
        QString n = Q(normalised);
        if (n != current) setter(n);
    };
    auto cell = [&](int column, int row, const std::string& normalised) {
        if (!CellBeingEdited(column, row))
            writeBack(Cell(column, row), normalised,
                      [&](const QString& s) { SetCell(column, row, s); });
    };
    auto edit = [&](QLineEdit* e, const std::string& normalised) {
        if (!BeingEdited(e))
            writeBack(e->text(), normalised, [&](const QString& s) { e->setText(s); });
    };
    auto combo = [&](QComboBox* c, const std::string& normalised) {
        if (!BeingEdited(c))
            writeBack(c->currentText(), normalised, [&](const QString& s) { c->setEditText(s); });
    };
    cell(1, 1, r.texts.X1);
    cell(2, 1, r.texts.Y1);
    cell(1, 2, r.texts.XW);
    cell(2, 2, r.texts.YW);
    cell(1, 3, r.texts.X2);
    cell(2, 3, r.texts.Y2);
    edit(f.promien, r.texts.promien);
    edit(f.ParametrA1, r.texts.ParametrA1);
    edit(f.ParametrA2, r.texts.ParametrA2);
    combo(f.Odsun_Hmin, r.texts.Odsun_Hmin);
    combo(f.Odsun_Hmax, r.texts.Odsun_Hmax);
    edit(f.Szerokosc, r.texts.Szerokosc);
    edit(f.Poszerzenie, r.texts.Poszerzenie);
    edit(f.Param_i, r.texts.Param_i);
    combo(f.param_k, r.texts.param_k);
    combo(f.param_b, r.texts.param_b);
    // The speed keeps its value, only its separator changes: p and the recompute of the
    // design-speed handler stay as they are.
    if (!BeingEdited(f.VP_predkosc)) {
        const QSignalBlocker block(f.VP_predkosc);
        writeBack(f.VP_predkosc->currentText(), r.texts.VP_predkosc,
                  [&](const QString& s) { f.VP_predkosc->setEditText(s); });
    }
    InputField invalid = r.firstInvalid;
    if (r.geometryValid)
        invalid = OverflowingCriterion(r.texts, static_cast<float>(ParseControl(f.delta_p->text())),
                                       state_.sep);
    state_.geometryValid = invalid == InputField::None;
    return invalid;
}

bool TWspPlan::ReadInputs() {
    auto& f = *ui_;
    auto cellPoint = [&](int row) {
        return PlanPoint{ParseControl(Cell(2, row)), ParseControl(Cell(1, row))};
    };
    // The grid holds survey coordinates; the design is computed in the local frame.
    const PlanPoint typed[3] = {cellPoint(1), cellPoint(2), cellPoint(3)};
    MoveLocalFrame(state_, LocalOrigin(typed[0], typed[1], typed[2]));
    state_.punkt1 = LocalPoint(typed[0], state_.origin);
    state_.punktW = LocalPoint(typed[1], state_.origin);
    state_.punkt2 = LocalPoint(typed[2], state_.origin);
    state_.radiusR = static_cast<float>(ParseControl(f.promien->text()));
    state_.paramA1 = static_cast<float>(ParseControl(f.ParametrA1->text()));
    state_.paramA2 = static_cast<float>(ParseControl(f.ParametrA2->text()));
    CriteriaInput& c = state_.criteria;
    c.V = static_cast<float>(ParseControl(f.VP_predkosc->currentText()));
    c.R = static_cast<float>(ParseControl(f.promien->text()));
    c.k = static_cast<float>(ParseControl(f.param_k->currentText()));
    c.p = static_cast<float>(ParseControl(f.delta_p->text()));
    c.b = static_cast<float>(ParseControl(f.param_b->currentText()));
    c.i = static_cast<float>(ParseControl(f.Param_i->text()));
    c.Hmin = static_cast<float>(ParseControl(f.Odsun_Hmin->currentText()));
    c.Hmax = static_cast<float>(ParseControl(f.Odsun_Hmax->currentText()));
    c.useW1 = true;
    c.useW2 = f.CB_W2->isChecked();
    c.useW3 = f.CB_W3->isChecked();
    c.useW4 = f.CB_W4->isChecked();
    c.useW5 = f.CB_W5->isChecked();
    c.useW6 = true;
    state_.halfWidth = ParseControl(f.Szerokosc->text()) * 0.5;
    state_.widening = ParseControl(f.Poszerzenie->text());
    // E_SpLuk is read here too; a text that is no number stops the redraw.
    if (!ReadArcCrossFall()) {
        ReportConversionError(f.E_SpLuk->text());
        return false;
    }
    lastBadSpLuk_.reset();
    return true;
}

bool TWspPlan::UpdateDesign() {
    const InputField invalid = CheckTangentPolygon();
    if (!state_.geometryValid) {
        ShowInputNotice(invalid, false);
        return false;
    }
    const bool read = ReadInputs();
    ShowInputNotice(InputField::None, !read);
    if (!read) return false;
    const PlanPoint& p1 = state_.punkt1;
    const PlanPoint& w = state_.punktW;
    const PlanPoint& p2 = state_.punkt2;
    auto f = [](double v) { return static_cast<float>(v); };
    MessageSink notify = [this](std::string_view message) {
        DeliverError(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    };
    SolverResult solved = SolveTransitionCurve(f(p1.u), f(p1.v), f(w.u), f(w.v), f(w.u), f(w.v),
                                               f(p2.u), f(p2.v), state_.radiusR, state_.paramA1,
                                               state_.paramA2, state_.criteria, notify);
    if (solved.criteriaEvaluated) state_.criteria.gamma = solved.layout.ArcBlock.DeflectionAngle;
    state_.current = ExtendTangentEnds(AssignStations(solved.layout, p1, w, p2, 0.0));
    return true;
}

std::optional<double> TWspPlan::ReadArcCrossFall() const {
    return ReadControl(ui_->E_SpLuk->text());
}

QString TWspPlan::StatusNotice() const {
    return statusNotice_->text();
}

void TWspPlan::ShowInputNotice(InputField invalid, bool stale) {
    // Runs on every redraw, a pan's mouse moves included: only a change touches a control.
    if (invalid == noticeField_ && stale == noticeStale_) return;
    MarkInput(noticeField_, noticeStale_, false);
    MarkInput(invalid, stale, true);
    noticeField_ = invalid;
    noticeStale_ = stale;
    QString text;
    if (stale) {
        text = QStringLiteral("Rysunek nieaktualny: popraw pole «Spadek na łuku»");
    } else if (invalid != InputField::None) {
        text = QStringLiteral("Błędna wartość: ") + InputCaption(invalid);
    }
    statusNotice_->setText(text);
}

void TWspPlan::MarkInput(InputField field, bool stale, bool marked) {
    auto& f = *ui_;
    if (stale) MarkTextColour(f.E_SpLuk, marked);
    auto markCell = [&](int column, int row) {
        if (QTableWidgetItem* item = f.Wsp->item(row, column)) {
            // The colour is the program's mark, not the user's edit: it applies nothing.
            const QScopedValueRollback<bool> programWrites(settingCell_, true);
            item->setForeground(marked ? QBrush(kMarkColour) : QBrush());
        }
    };
    // X1, Y1, XW, YW, X2, Y2 follow each other: X in column 1, Y in column 2, rows 1 to 3.
    const int cell = static_cast<int>(field) - static_cast<int>(InputField::X1);
    if (cell >= 0 && cell < 6) markCell(1 + cell % 2, 1 + cell / 2);
    if (field == InputField::Tangents) {
        for (int k = 0; k < 6; ++k)
            markCell(1 + k % 2, 1 + k / 2);
    }
    // promien to Odsun_Hmax, in the order of InputField.
    QWidget* const fields[] = {f.promien,    f.Poszerzenie, f.Szerokosc, f.ParametrA1,
                               f.ParametrA2, f.VP_predkosc, f.param_k,   f.param_b,
                               f.Param_i,    f.Odsun_Hmin,  f.Odsun_Hmax};
    const int edit = static_cast<int>(field) - static_cast<int>(InputField::promien);
    if (edit >= 0 && edit < static_cast<int>(std::size(fields)))
        MarkTextColour(fields[edit], marked);
}

void TWspPlan::ReportConversionError(const QString& text) {
    // One message per bad text: repaints while the text stays wrong stop silently.
    if (text == lastBadSpLuk_) return;
    lastBadSpLuk_ = text;
    DeliverError(ConversionErrorText(text));
}

void TWspPlan::DeliverError(const QString& message) {
    // Handed over once the current handler has ended and the mouse buttons are up (a box
    // opened during a press would keep a scroll bar repeating), never while another is shown.
    QTimer::singleShot(0, this, [this, message] {
        afterRelease_->Run([this, message] {
            if (errorBoxOpen_) return;
            errorBoxOpen_ = true;
            if (errorSink_) errorSink_(message);
            errorBoxOpen_ = false;
        });
    });
}

// ---------------------------------------------------------------------------------------
// The pipeline.

void TWspPlan::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle(); window && !exposeWatched_) {
        window->installEventFilter(this);
        exposeWatched_ = true;
    }
}

bool TWspPlan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        FormPaint();
    }
    if (event->type() == QEvent::Wheel) {
        // The panel has scrolled if it could; the wheel over it never reaches the plan.
        if (watched == panelScroll_) {
            event->accept();
            return true;
        }
        // A list or scroll bar without the keyboard focus passes the wheel on to the panel.
        if (auto* w = qobject_cast<QWidget*>(watched); w && !w->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TWspPlan::RedrawPlan() {
    if (inRedraw_) return; // a paint arriving while a redraw runs adds nothing
    inRedraw_ = true;
    redrawQueued_ = false; // this redraw shows every view change made so far
    auto& f = *ui_;
    // A paint box larger than PlanBitmap (a larger second screen) gets a bitmap that covers
    // it; the bitmap never shrinks.
    if (const QImage& image = state_.planBitmap->Image();
        f.Rys->width() > image.width() || f.Rys->height() > image.height()) {
        UsePlanBitmap(std::max(f.Rys->width(), image.width()),
                      std::max(f.Rys->height(), image.height()));
    }
    QImageCanvas& bitmap = *state_.planBitmap;
    std::optional<TeeCanvas> tee;
    if (drawObserver_) tee.emplace(bitmap, *drawObserver_);
    Canvas& canvas = tee ? static_cast<Canvas&>(*tee) : bitmap;
    const int W = f.Rys->width(), H = f.Rys->height();

    // 1. Background with its frame.
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, W, H);
    // 2-3. Validation; with invalid input only the field and the arrows are shown.
    bool drawn = true;
    // The grid's extents take the arc centre the design held before this update (kept as the
    // survey point it stands for: the update may move the local frame).
    const vz::ArcBlock& arcBefore = state_.current.layout.ArcBlock;
    const PlanPoint centreBefore{
        static_cast<double>(SurveyCoordinate(arcBefore.CentreU, state_.origin.u)),
        static_cast<double>(SurveyCoordinate(arcBefore.CentreV, state_.origin.v))};
    if (UpdateDesign()) {
        const PlanPoint& o = state_.origin; // the frame of the updated design
        DrawContext ctx{canvas, ScreenMap(state_.view, W, H), state_.glyphs, state_.sep, o};
        const Alignment& a = state_.current;
        // 5. The 50 m grid, over the extents of the typed points and the previous centre; its
        // nodes lie on survey multiples of 50 m.
        if (f.siatka->isChecked()) {
            canvas.SetPenColour(kGridColour);
            state_.extents = ComputeExtents({state_.punkt1, state_.punktW, state_.punkt2},
                                            LocalPoint(centreBefore, o));
            const PlanExtents& e = state_.extents;
            auto su = [&](float u) { return static_cast<double>(SurveyCoordinate(u, o.u)); };
            auto sv = [&](float v) { return static_cast<double>(SurveyCoordinate(v, o.v)); };
            DrawGridCrosses(ctx, su(e.minU), su(e.maxU), sv(e.minV), sv(e.maxV), 50, 2);
        }
        // 6. Objects typed in the command window, under everything drawn later.
        if (f.Obiekty->isChecked()) DrawCommandProgram(ctx, komendy_->Program(state_.sep));
        // 10. Tangents.
        canvas.SetPenColour(kYellow);
        ctx.MoveTo(a.p1);
        ctx.LineTo(a.w);
        ctx.LineTo(a.p2);
        // 11. Criteria.
        ShowCriteria();
        // 12-13. Axis, report and labels.
        DrawAlignmentCurve(ctx, a.layout, kAxisColour, kAxisColour);
        ReportOptions options;
        options.pointCoordinates = f.CB_RysujWsp->isChecked();
        options.arcCoordinates = f.WspolLuk->isChecked();
        options.arcStations = f.PikLuk->isChecked();
        DrawElementReport(ctx, a, options);
        // 14. Curbs, right side then left.
        if (f.CB_RysujKrawezniki->isChecked()) DrawCurbs(ctx, a, state_.halfWidth, state_.widening);
        // 15. Slopes of the last recompute; the first computation builds them.
        if (!slopesBuilt_) RebuildSlopes();
        if (f.CB_RysujSkarpe->isChecked() && !state_.slopes.top.empty()) {
            DrawSlopes(ctx, state_.slopes.segments, kSlopeColour);
        }
        // 16. Ramps; the cross-falls stay 0 when they are off.
        float a1 = 0, b1 = 0, a2 = 0, b2 = 0;
        if (f.CB_RysujRampe->isChecked()) {
            const CrossFallPair before =
                ReadCrossFallPair(f.RB_Dasz1->isChecked(), Std(f.E_Dasz1->text()),
                                  Std(f.E_Jedn1->text()), state_.sep);
            const CrossFallPair after =
                ReadCrossFallPair(f.RB_Dasz2->isChecked(), Std(f.E_Dasz2->text()),
                                  Std(f.E_Jedn2->text()), state_.sep);
            a1 = before.a;
            b1 = before.b;
            a2 = after.a;
            b2 = after.b;
            const float spLuk = static_cast<float>(ReadArcCrossFall().value_or(0.0));
            const float i = ArcCrossFall(spLuk, a.layout.ArcBlock.RightTurn);
            const float e = static_cast<float>(0.5 * state_.halfWidth);
            state_.ramps = ComputeRamps(a.layout, e, e, a1, b1, i, a2, b2);
            DrawRamps(ctx, a, state_.ramps, a1, b1, i, a2, b2, state_.halfWidth, state_.widening);
        }
        // 17. Cross-fall symbols at both ends of the axis.
        DrawEndCrossFallSymbols(ctx, a, state_.halfWidth, a1, b1, a2, b2);
    } else if (state_.geometryValid) {
        drawn = false; // E_SpLuk: the redraw stops, nothing new reaches the paint box
    }
    if (drawn) {
        // 18. Axis arrows.
        DrawAxisArrows(canvas, H);
        // 19. One copy onto the paint box.
        f.Rys->SetImage(&bitmap.Image());
        f.Rys->CopyBitmap();
    }
    ++redrawCount_;
    inRedraw_ = false;
    if (recomputePending_) {
        // A scroll bar narrowed by the criteria asked for a recompute meanwhile.
        recomputePending_ = false;
        RecomputeSlopes();
    }
}

void TWspPlan::RecomputeSlopes() {
    if (inRedraw_) {
        recomputePending_ = true;
        return;
    }
    // Brought up to date as the redraw does; with invalid input the design keeps its
    // last values and the slopes are rebuilt from them.
    const bool updated = UpdateDesign();
    if (!updated && state_.geometryValid) return; // E_SpLuk stopped the handler
    RebuildSlopes();
    RedrawPlan();
}

void TWspPlan::RebuildSlopes() {
    auto& f = *ui_;
    auto shape = [](QRadioButton* wyGora, QRadioButton* wyDol, QRadioButton* skGora) {
        if (wyGora->isChecked()) return SlopeEnd::ExtendTop;
        if (wyDol->isChecked()) return SlopeEnd::ExtendBottom;
        if (skGora->isChecked()) return SlopeEnd::SlantTop;
        return SlopeEnd::SlantBottom;
    };
    const std::string distance = Std(f.E_OdlOs->text()), width = Std(f.E_SzerS->text()),
                      spacing = Std(f.E_OdlKres->text()), startSlope = Std(f.E_SkosS->text()),
                      endSlope = Std(f.E_SkosK->text());
    const SlopeInputs inputs =
        ReadSlopeInputs(SlopeTexts{distance, width, spacing, startSlope, endSlope},
                        state_.halfWidth, state_.widening, f.CB_WykopNasyp->isChecked(),
                        shape(f.RB_WGora_S, f.RB_WDol_S, f.RB_SGora_S),
                        shape(f.RB_WGora_K, f.RB_WDol_K, f.RB_SGora_K), state_.sep);
    RecomputeSlopeLines(state_.current, inputs, state_.slopes);
    slopesBuilt_ = true;
}

void TWspPlan::ShowCriteria() {
    auto& f = *ui_;
    const char sep = state_.sep;
    CriteriaInput& c = state_.criteria;
    c.gamma = state_.current.layout.ArcBlock.DeflectionAngle;
    const CriteriaRange range = EvaluateCriteria(c);
    SetCaption(f.ZakresA, Q(FormatMask(range.Amin, "###########0.00", sep)) +
                              QStringLiteral(" < ") +
                              Q(FormatMask(range.Amax, "###########0.00", sep)));
    if (range.Amin < range.Amax) {
        SetLabelColour(f.ZakresA, QColor(0, 0, 128));
        const int maxA = TruncBound(range.Amax) + 1;
        const int minA = TruncBound(range.Amin) - 1;
        // A scroll bar refuses a maximum below its minimum (and the reverse); the limits
        // set before such a refusal stay until the fallback below.
        bool ok = true;
        auto setMax = [&](QScrollBar* bar) {
            if (!ok) return;
            if (maxA < bar->minimum())
                ok = false;
            else if (bar->maximum() != maxA)
                bar->setMaximum(maxA);
        };
        auto setMin = [&](QScrollBar* bar) {
            if (!ok) return;
            if (minA > bar->maximum())
                ok = false;
            else if (bar->minimum() != minA)
                bar->setMinimum(minA);
        };
        setMax(f.ScrollA1);
        setMin(f.ScrollA1);
        setMax(f.ScrollA2);
        setMin(f.ScrollA2);
        if (!ok) {
            f.ScrollA1->setRange(50, 200);
            f.ScrollA2->setRange(50, 200);
        }
    } else {
        SetLabelColour(f.ZakresA, QColor(255, 0, 0));
    }
    SetCaption(f.gamma, Q(FormatMask(c.gamma, "####0.00###", sep)));
    SetCaption(f.gammagrad,
               Q(FormatMask(static_cast<long double>(c.gamma) * kGradsPerRadianShortDecimal,
                            "####0.00###", sep)));
    auto val = [&](const QString& text) { return static_cast<float>(ParseControl(text)); };
    const float R = val(f.promien->text());
    auto show = [&](QLabel* label, float w) {
        SetCaption(label, Q(FormatMask(w, "####0.00", sep)));
    };
    show(f.W1_Dynamiki,
         CriterionW1(val(f.VP_predkosc->currentText()), val(f.param_k->currentText())));
    show(f.W2_Kszt_Rampy, CriterionW2(R, val(f.param_b->currentText()), val(f.Param_i->text()),
                                      val(f.delta_p->text())));
    show(f.W3_Estetyki_I, CriterionW3(R));
    show(f.W4_Estetyki_II, CriterionW4(R, val(f.Odsun_Hmin->currentText())));
    show(f.W5_Estetyki_III, CriterionW5(R, val(f.Odsun_Hmax->currentText())));
    show(f.W6_Geometrii, CriterionW6(R, val(f.gamma->text())));
}

void TWspPlan::ObliczOstreliAClick() {
    auto& f = *ui_;
    const CriteriaInput& c = state_.criteria;
    const float w[6] = {CriterionW1(c.V, c.k),    CriterionW2(c.R, c.b, c.i, c.p),
                        CriterionW3(c.R),         CriterionW4(c.R, c.Hmin),
                        CriterionW5(c.R, c.Hmax), CriterionW6(c.R, c.gamma)};
    QLabel* labels[6] = {f.VuzazozW1, f.VuzazozW2, f.VuzazozW3,
                         f.VuzazozW4, f.VuzazozW5, f.VuzazozW6};
    for (int k = 0; k < 6; ++k)
        labels[k]->setText(Q(FormatMask(w[k], "######0.00", state_.sep)));
}

// ---------------------------------------------------------------------------------------
// Handlers.

void TWspPlan::FocusToXxx() {
    ui_->central->setFocus(Qt::OtherFocusReason);
}

void TWspPlan::ScrollToEdit(QScrollBar* bar, QLineEdit* edit, double factor, const char* mask) {
    const int p = bar->value();
    if (mask) {
        edit->setText(Q(FormatMask(static_cast<long double>(p) * factor, mask, state_.sep)));
    } else {
        edit->setText(QString::number(p));
    }
    FocusToXxx();
    RecomputeSlopes();
}

void TWspPlan::ScrollRChange() {
    ScrollToEdit(ui_->ScrollR, ui_->promien, 1, nullptr);
}
void TWspPlan::ScrollA1Change() {
    ScrollToEdit(ui_->ScrollA1, ui_->ParametrA1, 1, nullptr);
}
void TWspPlan::ScrollA2Change() {
    ScrollToEdit(ui_->ScrollA2, ui_->ParametrA2, 1, nullptr);
}
void TWspPlan::ScrollSzerChange() {
    ScrollToEdit(ui_->ScrollSzer, ui_->Szerokosc, 1, nullptr);
}
void TWspPlan::ScrollPoChange() {
    ScrollToEdit(ui_->ScrollPo, ui_->Poszerzenie, 0.05, "########0.00");
}
void TWspPlan::SB_Odl_OsChange() {
    ScrollToEdit(ui_->SB_Odl_Os, ui_->E_OdlOs, 0.5, "##0.0");
}
void TWspPlan::SB_SzerSChange() {
    ScrollToEdit(ui_->SB_SzerS, ui_->E_SzerS, 1, nullptr);
}
void TWspPlan::SB_OdlKresChange() {
    ScrollToEdit(ui_->SB_OdlKres, ui_->E_OdlKres, 0.5, "##0.0");
}
void TWspPlan::SB_SkosSChange() {
    ScrollToEdit(ui_->SB_SkosS, ui_->E_SkosS, 0.5, "##0.0");
}
void TWspPlan::SB_SkosKChange() {
    ScrollToEdit(ui_->SB_SkosK, ui_->E_SkosK, 0.5, "##0.0");
}
void TWspPlan::SB_SpLukChange() {
    ScrollToEdit(ui_->SB_SpLuk, ui_->E_SpLuk, 0.1, "##0.0");
}

void TWspPlan::CB_WykopNasypClick() {
    FocusToXxx();
    RecomputeSlopes();
}

void TWspPlan::WlaczKlikanieClick() {
    auto& f = *ui_;
    const bool on = f.WlaczKlikanie->isChecked();
    f.Punkt1->setEnabled(on);
    f.PunktW->setEnabled(on);
    f.Punkt4->setEnabled(on);
    if (!on) FocusToXxx();
}

void TWspPlan::EdycjaClick() {
    // Modal: the main window keeps repainting meanwhile and redraws when it closes.
    komendy_->exec();
    FormPaint();
}

void TWspPlan::OpenDocument(const QString& name) {
    // A fixed path beside the executable, handed to the desktop's default viewer; a missing
    // file or one nothing opens gives one message naming it.
    const QString folder =
        documentFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : documentFolder_;
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    if (!QFile::exists(path)) {
        DeliverError(QStringLiteral("Brak pliku %1").arg(path));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = documentOpener_ ? documentOpener_(url) : QDesktopServices::openUrl(url);
    if (!opened) DeliverError(QStringLiteral("Nie można otworzyć pliku %1").arg(path));
}

void TWspPlan::Button1Click() {
    OpenDocument(QStringLiteral("OCzytaj.txt"));
}
void TWspPlan::Button2Click() {
    OpenDocument(QStringLiteral("Vuzazoz.doc"));
}
void TWspPlan::Button4Click() {
    OpenDocument(QStringLiteral("Vuzazoz.pdf"));
}

void TWspPlan::VP_predkoscChange() {
    auto& f = *ui_;
    const QString prefix = QStringLiteral("0") + QLatin1Char(state_.sep);
    f.delta_p->setText(prefix + QStringLiteral("009"));
    const QString v = f.VP_predkosc->currentText();
    if (v == QStringLiteral("50")) f.delta_p->setText(prefix + QStringLiteral("009"));
    if (v == QStringLiteral("60")) f.delta_p->setText(prefix + QStringLiteral("008"));
    if (v == QStringLiteral("70")) f.delta_p->setText(prefix + QStringLiteral("007"));
    if (v == QStringLiteral("80")) f.delta_p->setText(prefix + QStringLiteral("006"));
    RecomputeSlopes();
}

// A criterion switched on or off changes the admissible range of A and so the design.
void TWspPlan::CB_W3Click() {
    ui_->W3_Estetyki_I->setEnabled(ui_->CB_W3->isChecked());
    RecomputeSlopes();
}
void TWspPlan::CB_W4Click() {
    ui_->W4_Estetyki_II->setEnabled(ui_->CB_W4->isChecked());
    RecomputeSlopes();
}
void TWspPlan::CB_W5Click() {
    ui_->W5_Estetyki_III->setEnabled(ui_->CB_W5->isChecked());
    RecomputeSlopes();
}

void TWspPlan::ScrollBar1Change() {
    auto& f = *ui_;
    const int position = f.ScrollBar1->value();
    const Alignment& a = state_.current;
    const ScreenMap map(state_.view, f.Rys->width(), f.Rys->height());
    const PlanPoint P = PointAtStation(a, position);
    const float theta = DirectionAtStation(a, position);
    const double across = static_cast<double>(theta) - kHalfPiShort;
    const PlanPoint from{P.u - 10 * std::cos(across), P.v - 10 * std::sin(across)};
    const PlanPoint to{P.u + 10 * std::cos(across), P.v + 10 * std::sin(across)};
    auto clampPx = [](Pixel v) { return static_cast<int>(std::clamp<Pixel>(v, -100000, 100000)); };
    PaintBoxOverlay overlay;
    overlay.probe = true;
    const PixelPoint a0 = map.ToScreen(from), a1 = map.ToScreen(to);
    overlay.probeFrom = QPoint(clampPx(a0.x), clampPx(a0.y));
    overlay.probeTo = QPoint(clampPx(a1.x), clampPx(a1.y));
    const char sep = state_.sep;
    overlay.texts.push_back(
        {QPoint(200, 30), QStringLiteral("  pik = ") + Q(FormatMask(position, "##0.00", sep))});
    overlay.texts.push_back(
        {QPoint(200, 50),
         QStringLiteral("  kat = ") +
             Q(FormatMask(static_cast<long double>(theta) * 180 / kPiShortExt, "##0.00", sep))});
    const PlanPoint& o = state_.origin;
    overlay.texts.push_back(
        {QPoint(200, 70),
         QStringLiteral(" X = ") + Q(FormatMask(SurveyCoordinate(P.v, o.v), "##0.00", sep)) +
             QStringLiteral("; Y = ") + Q(FormatMask(SurveyCoordinate(P.u, o.u), "##0.00", sep))});
    f.Rys->CopyBitmapWithOverlay(overlay);
}

// ---------------------------------------------------------------------------------------
// Navigation and point picking.

ScreenMap TWspPlan::CurrentMap() const {
    return ScreenMap(state_.view, ui_->Rys->width(), ui_->Rys->height());
}

void TWspPlan::SetScale(long double scale) {
    // A scale of zero, a denormal, infinity or NaN cannot map the plan: keep the last
    // usable one.
    const float s = static_cast<float>(scale);
    if (std::isnormal(s) && s > 0) state_.view.scale = s;
}

void TWspPlan::Powiksz1Click() {
    SetScale(static_cast<long double>(state_.view.scale) * 0.7L);
    RedrawPlan();
}

void TWspPlan::Pomniejsz1Click() {
    SetScale(static_cast<long double>(state_.view.scale) / 0.7L);
    RedrawPlan();
}

void TWspPlan::FormMouseWheelUp() {
    SetScale(static_cast<long double>(state_.view.scale) * 0.9L);
    RedrawView();
}

void TWspPlan::FormMouseWheelDown() {
    SetScale(static_cast<long double>(state_.view.scale) / 0.9L);
    RedrawView();
}

void TWspPlan::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    viewEventQueued_ = true;
    if (dy > 0) FormMouseWheelUp();
    if (dy < 0) FormMouseWheelDown();
    viewEventQueued_ = false;
    event->ignore(); // the platform still sees the wheel
}

void TWspPlan::RedrawView() {
    // A view change that came through the window system's queue is drawn once that queue
    // is empty: the steps of a burst that piled up while a redraw ran all change the view
    // first and are drawn together, in the view they end in. A direct call draws at once.
    if (!viewEventQueued_) {
        RedrawPlan();
        return;
    }
    if (redrawQueued_) return;
    redrawQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (redrawQueued_) RedrawPlan();
        },
        Qt::QueuedConnection);
}

void TWspPlan::Rczka1Click() {
    state_.navigation.panArmed = true;
    ui_->Rys->setCursor(Qt::OpenHandCursor);
}

void TWspPlan::Okno1Click() {
    state_.navigation.windowZoomArmed = true;
}

QString TWspPlan::SurveyText(float local, double origin) const {
    return Q(FormatFixed(SurveyCoordinate(local, origin), 2, 10, state_.sep));
}

void TWspPlan::EndPan() {
    NavigationState& n = state_.navigation;
    if (!n.panning) return;
    n.panning = false;
    n.panArmed = false;
    ui_->Rys->setCursor(Qt::CrossCursor);
}

void TWspPlan::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) EndPan();
}

void TWspPlan::rysMouseDown(Qt::MouseButton button, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int H = f.Rys->height();
    FocusToXxx();
    if (button == Qt::MiddleButton) {
        n.panArmed = true;
        f.Rys->setCursor(Qt::OpenHandCursor);
    }
    if (n.panArmed) {
        n.dragStartX = x;
        n.dragStartUp = H - y;
        n.panning = true;
        n.dragCentreU = state_.view.centreU;
        n.dragCentreV = state_.view.centreV;
    } else if (button == Qt::LeftButton) {
        if (f.WlaczKlikanie->isChecked()) {
            const int row = f.Punkt1->isChecked() ? 1 : f.PunktW->isChecked() ? 2 : 3;
            const ScreenMap map = CurrentMap();
            SetCell(2, row, SurveyText(map.ScreenXToPlanU(x), state_.origin.u));
            SetCell(1, row, SurveyText(map.ScreenYToPlanV(H - y), state_.origin.v));
        }
        RedrawPlan();
        RecomputeSlopes();
    }
    if (n.windowZoomArmed) {
        n.dragStartX = x;
        n.dragStartUp = H - y;
        n.rubberBand = true;
    }
}

void TWspPlan::rysMouseMove(int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int H = f.Rys->height();
    const ScreenMap map = CurrentMap();
    statusPanel1_->setText(
        QStringLiteral("Y=") + SurveyText(map.ScreenXToPlanU(x), state_.origin.u) +
        QStringLiteral(" X=") + SurveyText(map.ScreenYToPlanV(H - y), state_.origin.v));
    if (n.panning) {
        const long double s = state_.view.scale;
        state_.view.centreU = static_cast<float>(n.dragCentreU + (n.dragStartX - x) * s / 1000);
        state_.view.centreV =
            static_cast<float>(n.dragCentreV + (n.dragStartUp - (H - y)) * s / 1000);
        // The rubber band of a window zoom armed as well is drawn over this very picture.
        if (n.rubberBand) {
            RedrawPlan();
        } else {
            RedrawView();
        }
    }
    if (n.rubberBand) {
        PaintBoxOverlay overlay;
        overlay.band = true;
        overlay.bandCorner1 = QPoint(n.dragStartX, H - n.dragStartUp);
        overlay.bandCorner2 = QPoint(x, y);
        f.Rys->CopyBitmapWithOverlay(overlay);
    }
}

void TWspPlan::rysMouseUp(Qt::MouseButton, int x, int y) {
    auto& f = *ui_;
    NavigationState& n = state_.navigation;
    const int W = f.Rys->width(), H = f.Rys->height();
    if (n.panArmed) {
        const long double s = state_.view.scale;
        state_.view.centreU = static_cast<float>(n.dragCentreU + (n.dragStartX - x) * s / 1000);
        state_.view.centreV =
            static_cast<float>(n.dragCentreV + (n.dragStartUp - (H - y)) * s / 1000);
        f.Rys->setCursor(Qt::CrossCursor);
        n.panArmed = false;
        n.panning = false;
        RedrawPlan();
    }
    if (n.windowZoomArmed) {
        int c0 = n.dragStartX, r0 = n.dragStartUp, c1 = x, r1 = H - y;
        if (r1 < r0) std::swap(r0, r1);
        if (c1 < c0) std::swap(c0, c1);
        if (c1 - c0 < 50) {
            c1 = c0;
            c0 = c0 - 25;
        }
        if (r1 - r0 < 50) {
            r1 = r0;
            r0 = r0 - 25;
        }
        const ScreenMap map = CurrentMap();
        const float u0 = map.ScreenXToPlanU(c0), u1 = map.ScreenXToPlanU(c1);
        const float v0 = map.ScreenYToPlanV(r0), v1 = map.ScreenYToPlanV(r1);
        const long double s = state_.view.scale;
        const float mw = static_cast<float>((c1 - c0) * s / 1000);
        const float mh = static_cast<float>((r1 - r0) * s / 1000);
        state_.view.centreU = static_cast<float>(u0 + (static_cast<long double>(u1) - u0) * 0.5L);
        state_.view.centreV = static_cast<float>(v0 - (static_cast<long double>(v0) - v1) * 0.5L);
        if (mw > mh) {
            SetScale(mw);
        } else {
            SetScale(static_cast<long double>(mh) * W / H);
        }
        n.windowZoomArmed = false;
        n.rubberBand = false;
        RedrawPlan();
    }
}

void TWspPlan::Wszystko1Click() {
    auto& f = *ui_;
    // The grid is read without protection: a cell that is no number stops here with the
    // conversion message and leaves the view as it was.
    PlanPoint pts[3];
    for (int row = 1; row <= 3; ++row) {
        for (int column : {2, 1}) {
            const QString text = Cell(column, row);
            auto v = ParseDecimal(Std(text), state_.sep);
            if (!v) {
                DeliverError(ConversionErrorText(text));
                return;
            }
            (column == 2 ? pts[row - 1].u : pts[row - 1].v) = *v;
        }
    }
    // The extents are taken in the local frame of the typed points.
    MoveLocalFrame(state_, LocalOrigin(pts[0], pts[1], pts[2]));
    for (PlanPoint& p : pts)
        p = LocalPoint(p, state_.origin);
    const CurveLayout& layout = state_.current.layout;
    state_.extents =
        ComputeExtents(pts, PlanPoint{layout.ArcBlock.CentreU, layout.ArcBlock.CentreV});
    const PlanExtents& e = state_.extents;
    state_.view.centreU =
        static_cast<float>(e.minU + (static_cast<long double>(e.maxU) - e.minU) * 0.5L);
    state_.view.centreV =
        static_cast<float>(e.minV + (static_cast<long double>(e.maxV) - e.minV) * 0.5L);
    // A paint box 50 px or less across still gets a positive scale.
    const int W = std::max(f.Rys->width() - 50, 1), H = std::max(f.Rys->height() - 50, 1);
    const float a = static_cast<float>((static_cast<long double>(e.maxU) - e.minU) * 1000 / W);
    const float b = static_cast<float>((static_cast<long double>(e.maxV) - e.minV) * 1000 / H);
    SetScale(a > b ? a : b);
    RedrawPlan();
}

} // namespace vz
