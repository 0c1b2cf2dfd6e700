// The main window TWspPlan: its controls, their layout and the wiring of their handlers.
#include "app/okregi.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidgetItem>
#include <QUndoStack>
#include <cmath>
#include <optional>

#include "app/after_release.h"
#include "app/decimal_text.h"
#include "app/paint_box.h"
#include "app/program_folder.h"
#include "app/undo_history.h"
#include "app/widget_text.h"
#include "commands/TKomendy.h"
#include "design/factory_design.h"
#include "geometry/numtext.h"
#include "ui_okregi.h"

namespace vz {

namespace {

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
    LocaliseLists();
    AnchorControls();
    afterRelease_ = new AfterRelease(this);
    errorSink_ = [this](const QString& message) {
        QMessageBox::critical(this, QCoreApplication::applicationName(), message);
    };
    undoStack_ = new QUndoStack(this);
    gestures_ = new GestureCounter(this);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(gestures_);
    BuildMainMenu();
    // The command window holds the design's command text, which the factory form writes.
    komendy_ = new TKomendy(this);
    FormCreate(fontPath);
    BuildZoomMenu();
    ConnectHandlers();
    ConnectCommits();
    ConnectVertexTable();
    setAcceptDrops(true);
    // The form as it opens is the start of the history.
    ReadForm();
    StartHistory();
    UpdateTitle();
}

TWspPlan::~TWspPlan() {
    // The undo history, a child, announces on its destruction that it is clean again: by
    // then this window is no longer one to retitle.
    undoStack_->disconnect(this);
}

PaintBox* TWspPlan::Rys() const {
    return ui_->Rys;
}

void TWspPlan::UsePlanBitmap(int width, int height) {
    state_.planBitmap = std::make_unique<QImageCanvas>(width, height);
    ui_->Rys->SetImage(&state_.planBitmap->Image());
}

void TWspPlan::FormCreate(const QString& fontPath) {
    // 0. The menu bar lies above the design's client area: the window grows by its height, so
    // that the controls and the paint box keep their design sizes.
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumHeight(minimumHeight() + menuHeight);
    resize(width(), height() + menuHeight);
    // 1. The view: 0.5 m per pixel about the plan origin.
    state_.view = ViewTransform{500, 0, 0};
    // 2. PlanBitmap at the size of the screen as it is now.
    QSize screen(1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    state_.planBitmap = std::make_unique<QImageCanvas>(screen.width(), screen.height());
    ui_->Rys->SetImage(&state_.planBitmap->Image());
    // 3. The grid's headings and row titles, then the factory design in every control (the
    // grid's points X = northing, Y = easting); the scroll bars keep their own factory
    // positions, which are not always where their edits' values lie.
    // The row titles follow the design's vertices (Punkt 1, Punkt W, Punkt 2 for one).
    SetCell(0, 0, QString());
    SetCell(1, 0, QStringLiteral("   X"));
    SetCell(2, 0, QStringLiteral("   Y"));
    WriteForm(FactoryDesignInputs(state_.sep), false);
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

void TWspPlan::LocaliseLists() {
    // The lists offer their numbers with a comma; show them with the locale's separator so
    // that an entry chosen reads as typed on a point locale too. The angle's caption before
    // the first redraw likewise.
    const char sep = state_.sep;
    for (QComboBox* c : {ui_->param_k, ui_->param_b, ui_->Odsun_Hmin, ui_->Odsun_Hmax}) {
        for (int k = 0; k < c->count(); ++k)
            c->setItemText(k, NormaliseSeparators(c->itemText(k), sep));
    }
    ui_->gamma->setText(NormaliseSeparators(ui_->gamma->text(), sep));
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
    rightShift_ = dw;
    PlaceRightAnchored();
    ui_->Rys->setGeometry(rysDesign_.x(), rysDesign_.y(), std::max(1, rysDesign_.width() + dw),
                          std::max(1, rysDesign_.height() + dh));
}

void TWspPlan::PlaceRightAnchored() {
    // Each keeps its right edge's distance to the client area's right edge (the group
    // "Wskazanie" grows to the left with a route's columns), never past the left edge.
    for (auto& [w, g] : rightAnchored_)
        w->move(std::max(0, g.x() + g.width() - w->width() + rightShift_), g.y());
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
    for (QCheckBox* cb : {f.CB_W2, f.CB_TylkoSprawdzajA})
        connect(cb, &QCheckBox::clicked, this, [this] { RecomputeSlopes(); });
    for (QCheckBox* cb : {f.CB_RysujSkarpe, f.CB_RysujRampe, f.CB_RysujKrawezniki})
        connect(cb, &QCheckBox::clicked, this, [this] { RecomputeSlopes(); });
    for (QCheckBox* cb : {f.CB_RysujWsp, f.WspolLuk, f.PikLuk, f.siatka, f.Obiekty}) {
        connect(cb, &QCheckBox::clicked, this, [this] {
            RedrawPlan();
            RecordInputs();
        });
    }
    // A typed value applies on Return, or when the edit loses the focus with a changed text.
    std::vector<QLineEdit*> edits = {
        f.promien, f.ParametrA1, f.ParametrA2, f.Szerokosc, f.Poszerzenie, f.Param_i,
        f.E_OdlOs, f.E_SzerS,    f.E_OdlKres,  f.E_SkosS,   f.E_SkosK,     f.E_SpLuk,
        f.E_Dasz1, f.E_Jedn1,    f.E_Dasz2,    f.E_Jedn2,   f.E_PikPocz};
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
    edit->setModified(false);
    FollowWithScrollBar(edit);
    QWidget* control = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) control = combo;
    const QScopedValueRollback<const QObject*> committed(committing_, control);
    RecomputeSlopes();
}

void TWspPlan::CommitCell(QTableWidgetItem* item) {
    // Only the user's edits: the program's own writes into the grid apply nothing.
    if (settingCell_ || !item) return;
    // A value of the selected vertex goes into the curve's control too, its scroll bar following,
    // as if typed there.
    if (QLineEdit* edit = CurveEditOfCell(item->column(), item->row())) {
        const QSignalBlocker quiet(edit);
        edit->setText(item->text());
        FollowWithScrollBar(edit);
    }
    const QScopedValueRollback<const QObject*> committed(committing_, ui_->Wsp);
    RecomputeSlopes();
    // Points typed far from the view bring the design into view.
    BringDesignIntoView();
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

} // namespace vz
