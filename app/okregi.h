// The main window TWspPlan: every control of the design, the redraw pipeline and the handlers.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/zmienne.h"

class QScrollBar;
class QLineEdit;
class QLabel;
class QMenu;

namespace Ui {
class TWspPlan;
}

namespace vz {

class PaintBox;

class TWspPlan : public QMainWindow {
    Q_OBJECT
public:
    // `fontPath` empty: "<folder of the executable>/Dane/Romans.Lzs".
    explicit TWspPlan(QWidget* parent = nullptr, const QString& fontPath = QString());
    ~TWspPlan() override;

    Ui::TWspPlan& Form() { return *ui_; }
    DesignState& State() { return state_; }
    PaintBox* Rys() const;
    QMenu* ZoomMenu() const { return zoomMenu_; }
    class TKomendy* Komendy() const { return komendy_; }

    // Where the program's own error messages go (the platform's error box by default; tests
    // collect them). A message is handed over after the handler that raised it has ended.
    void SetErrorSink(std::function<void(const QString&)> sink) { errorSink_ = std::move(sink); }
    // The failure text of the font loading in FormCreate; empty when the font loaded.
    const QString& FontLoadError() const { return fontLoadError_; }
    // Every drawing operation of later redraws is also handed to `observer` (tests record
    // what was drawn); nullptr stops that.
    void SetDrawObserver(Canvas* observer) { drawObserver_ = observer; }
    // PlanBitmap takes the screen's size at start-up; measurements choose another.
    void UsePlanBitmap(int width, int height);
    // Number of completed runs of the redraw pipeline (for tests and measurements).
    long RedrawCount() const { return redrawCount_; }

    // Grid Wsp cell text (column 0..2, row 0..3).
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // The pipeline: recompute everything from the controls and draw the plan.
    void RedrawPlan();
    // Validation of every numeric input; writes the normalised texts back.
    void CheckTangentPolygon();
    // Brings the design up to date, rebuilds both slopes and redraws.
    void RecomputeSlopes();
    // The range of A, the narrowing of the A scroll bars, the criterion values and gamma.
    void ShowCriteria();

    // Published operations no control is bound to.
    void PrzerysClick() { RecomputeSlopes(); }
    void ObliczOstreliAClick();
    void RedrawOnly() { RedrawPlan(); }
    void FormPaint() { RedrawPlan(); }

public slots:
    void ScrollRChange();
    void ScrollA1Change();
    void ScrollA2Change();
    void ScrollSzerChange();
    void ScrollPoChange();
    void SB_Odl_OsChange();
    void SB_SzerSChange();
    void SB_OdlKresChange();
    void SB_SkosSChange();
    void SB_SkosKChange();
    void SB_SpLukChange();
    void Button3Click() { RecomputeSlopes(); }
    void przerys1Click() { RecomputeSlopes(); }
    void CB_WykopNasypClick();
    void RB_WGora_SClick() { RecomputeSlopes(); }
    void RB_Dasz1Click() { RecomputeSlopes(); }
    void RB_jedn1Click() { RecomputeSlopes(); }
    void RB_Dasz2Click() { RecomputeSlopes(); }
    void RB_Jedn2Click() { RecomputeSlopes(); }
    void WlaczKlikanieClick();
    void EdycjaClick();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void VP_predkoscChange();
    void CB_W3Click();
    void CB_W4Click();
    void CB_W5Click();
    void ScrollBar1Change();

    // Navigation and point picking.
    void Powiksz1Click();
    void Pomniejsz1Click();
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    void Rczka1Click();
    void Okno1Click();
    void Wszystko1Click();
    void rysMouseDown(Qt::MouseButton button, int x, int y);
    void rysMouseMove(int x, int y);
    void rysMouseUp(Qt::MouseButton button, int x, int y);

protected:
    // FormPaint: the platform shows the window afresh (first showing, uncovering, a size
    // change): the design is recomputed and drawn. A caption or the status bar repainting
    // itself is not such a paint.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate(const QString& fontPath);
    void LocaliseFactoryTexts();
    void ConnectHandlers();
    // Step 4 of the redraw: false when E_SpLuk does not read as a number.
    bool ReadInputs();
    // Steps 2, 4, 7, 8 and 9: validation, inputs, solver, stations, tangent ends. False
    // when the design could not be brought up to date (invalid input or E_SpLuk).
    bool UpdateDesign();
    // The redraw after a view change (zoom, pan): at once, or merged with the rest of a
    // burst when the change came from the window system's queue.
    void RedrawView();
    void ScrollToEdit(QScrollBar* bar, QLineEdit* edit, double factor, const char* mask);
    void FocusToXxx();
    void OpenDocument(const QString& name);
    void ReportConversionError(const QString& text);
    void DeliverError(const QString& message);
    double ParseControl(const QString& text) const; // for texts already validated
    void AnchorControls();
    void BuildZoomMenu();
    // Sets the view scale when the new value can still map plan to pixels.
    void SetScale(long double scale);
    ScreenMap CurrentMap() const;
    QString StatusNumber(float value) const;

    std::unique_ptr<Ui::TWspPlan> ui_;
    DesignState state_;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QString fontLoadError_;
    std::function<void(const QString&)> errorSink_;
    std::optional<QString> lastBadSpLuk_; // the E_SpLuk text whose error was already shown
    bool errorBoxOpen_ = false;
    bool inRedraw_ = false;
    bool recomputePending_ = false;
    bool viewEventQueued_ = false; // the view handler runs for an event from the queue
    bool redrawQueued_ = false;    // a merged redraw of the view is on its way
    long redrawCount_ = 0;
    Canvas* drawObserver_ = nullptr;
    bool exposeWatched_ = false;
    std::vector<std::pair<QWidget*, QRect>> rightAnchored_;
    QRect rysDesign_;
    QMenu* zoomMenu_ = nullptr;
    class TKomendy* komendy_ = nullptr;
};

} // namespace vz
