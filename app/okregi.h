// The main window TWspPlan: every control of the design, the redraw pipeline and the handlers.
// Its methods lie in files by concern: okregi.cpp (construction, layout, wiring),
// form_reading, form_writing (through the one table of form_bindings.h), redraw_pipeline,
// criteria_panel, input_notice, control_handlers, navigation, station_probe,
// documents_and_messages, design_document, main_menu.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/zmienne.h"
#include "design/computed_design.h"
#include "design/design_inputs.h"
#include "design/limited_a.h"
#include "files/file_identity.h"

class QAction;
class QScrollBar;
class QLineEdit;
class QLabel;
class QMenu;
class QScrollArea;
class QTableWidgetItem;
class QUrl;
class QUndoStack;
class QSettings;
class QCloseEvent;
class QKeyEvent;
class QDragEnterEvent;
class QDropEvent;

namespace Ui {
class TWspPlan;
}

namespace vz {

class PaintBox;
class AfterRelease;
class GestureCounter;
struct FollowingBar;

class TWspPlan : public QMainWindow {
    Q_OBJECT
  public:
    // `fontPath` empty: "<folder of the executable>/Dane/Romans.Lzs".
    explicit TWspPlan(QWidget* parent = nullptr, const QString& fontPath = QString());
    ~TWspPlan() override;

    Ui::TWspPlan& Form() { return *ui_; }
    DesignState& State() { return state_; }
    // The design the window computed last with valid input: what the plan shows, and what
    // every export and the print take. It keeps its values while the form is invalid or the
    // arc cross-fall holds the plan back.
    const ComputedDesign& Adopted() const { return adopted_; }
    // The adopted design for an export or the print, brought up to date first when the form
    // holds what it was not computed from (a value typed and not yet committed), as committing
    // it would; nullptr, with the one message said, when the design is invalid.
    const ComputedDesign* DesignForExport();
    PaintBox* Rys() const;
    QMenu* ZoomMenu() const { return zoomMenu_; }
    class TKomendy* Komendy() const {
        return komendy_;
    }
    // The right-hand control panel and the area that scrolls it when the window is low.
    QWidget* ControlPanel() const { return panel_; }
    QScrollArea* ControlPanelScroll() const { return panelScroll_; }

    // Where the program's own error messages go (the platform's error box by default; tests
    // collect them). A message is handed over after the handler that raised it has ended.
    void SetErrorSink(std::function<void(const QString&)> sink) { errorSink_ = std::move(sink); }
    // The failure text of the font loading in FormCreate; empty when the font loaded.
    const QString& FontLoadError() const { return fontLoadError_; }
    // Every drawing operation of later redraws is also handed to `observer` (tests record
    // what was drawn); nullptr stops that.
    void SetDrawObserver(Canvas* observer) { drawObserver_ = observer; }
    // The folder of the three documents (the executable's folder unless a test chose
    // another) and what opens one (the desktop's default viewer unless a test records it;
    // false when nothing could open it).
    void SetDocumentFolder(const QString& folder) { documentFolder_ = folder; }
    void SetDocumentOpener(std::function<bool(const QUrl&)> opener) {
        documentOpener_ = std::move(opener);
    }
    // The notice beside the cursor position in the status bar: which field holds the plan
    // back or failed the validation; empty while every input reads.
    QString StatusNotice() const;
    // PlanBitmap takes the screen's size at start-up; measurements choose another.
    void UsePlanBitmap(int width, int height);
    // Number of completed runs of the redraw pipeline (for tests and measurements).
    long RedrawCount() const { return redrawCount_; }
    // What the pipeline has done so far (for tests and measurements): readings of the form,
    // runs of the solver, evaluations of the criteria range, completed redraws.
    struct PipelineCounts {
        long formReads = 0;
        long solves = 0;
        long criteriaEvaluations = 0;
    };
    const PipelineCounts& Counts() const { return counts_; }

    // Grid Wsp cell text (column 0..2; row 0 the headings, then Punkt 1, the vertices W1 …
    // Wn and Punkt 2).
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // The vertex table: "Wstaw W" inserts a vertex after the selected row, in the middle of
    // the leg that follows it (of the leg before it for Punkt 2), with the R, A1, A2, arc
    // cross-fall and widening of the selected vertex (of the nearest one for Punkt 1 or
    // Punkt 2); "Usuń W" removes the selected vertex. Each is one step of the undo history;
    // false when refused (removing the route's only vertex, a row that is no vertex, a leg
    // whose ends do not read as numbers), nothing changed.
    bool InsertVertexClick();
    bool RemoveVertexClick();
    // Inserts `vertex` as vertex `at` (0-based) and selects it: one undo step.
    void InsertVertex(DesignInputs in, std::size_t at, const VertexInput& vertex);
    // Makes vertex `vertex` (0-based) the selected one: the controls of one curve, the
    // criteria and the plan's report show its curve.
    void SelectVertex(std::size_t vertex);
    // The selected vertex's row as the grid's current one.
    void ShowSelectedRow();
    // Makes `row` the grid's current row; a vertex's row selects its vertex.
    void SelectRow(int row);
    std::size_t SelectedVertex() const { return selectedVertex_; }
    // "Tabela elementów": the window listing every element of the axis, opened (and brought
    // up to date) by its button and its menu entry; it follows every change while shown.
    void ShowElementTable();
    class ElementTableWindow* ElementTable() const {
        return elementTable_;
    }
    // The view framing the adopted design as "Wszystko" frames it (nothing while the design
    // is not computed); whether the design lies in the paint box, wholly or in part; the view
    // framing it when no part of it lies in the paint box (a design opened, imported or typed
    // far from the view).
    void FitViewToDesign();
    bool DesignInView(bool wholly) const;
    void BringDesignIntoView();

    // The grid's row of Punkt 2: the last one.
    int Point2Row() const;

    // The pipeline: read the form, compute the design, draw the plan.
    void RedrawPlan();
    // Every input of the design as the form holds it now; the validated inputs' texts are
    // written back normalised (not into a control being typed in).
    const DesignInputs& ReadForm();
    // Brings the design up to date from the form, rebuilds both slopes and redraws.
    void RecomputeSlopes();
    // The range of A, the narrowing of the A scroll bars, the criterion values and gamma.
    void ShowCriteria(const Design& design);
    // Red caption for a criterion the A used breaks; unmarked, the window's colour.
    static void MarkBroken(QLabel* label, bool broken);
    // Sets every control from `in` without running a handler; the scroll bars follow their
    // values unless `followBars` is false (the factory form keeps the bars where they stand).
    void WriteForm(const DesignInputs& in, bool followBars = true);

    // The design as a document. OpenDesign and SaveDesign report a failure as one message
    // (through the error sink) and leave the design as it was; NewDesign asks about unsaved
    // changes first.
    bool OpenDesign(const QString& path);
    bool SaveDesign(const QString& path);
    void NewDesign();
    const QString& FilePath() const { return filePath_; }
    QUndoStack* UndoStack() const { return undoStack_; }
    const QStringList& RecentFiles() const { return recentFiles_; }
    // What "Zapisz / Odrzuć / Anuluj" answers (the question box unless a test answers).
    enum class UnsavedChoice { Save, Discard, Cancel };
    void SetUnsavedChoice(std::function<UnsavedChoice()> choice) {
        unsavedChoice_ = std::move(choice);
    }
    // What the question "Plik zmienił się na dysku od otwarcia. Zastąpić?" answers before a
    // save over a file another program (or instance) changed since it was opened or saved:
    // true to replace it (the question box unless a test answers).
    void SetOverwriteChoice(std::function<bool()> choice) { overwriteChoice_ = std::move(choice); }

    // The recovery copy (app/recovery_copy.h). WriteRecoveryCopy writes the unsaved changes
    // (a text typed and not yet committed included) beside the design file, or into the
    // recovery folder for a design without one; nothing when there are none. An empty string
    // when done, else the message.
    QString WriteRecoveryCopy();
    // The folder of the copy of a design without a file (the settings' folder; none: no copy).
    void SetRecoveryFolder(const QString& folder) { recoveryFolder_ = folder; }
    // Offers the recovery copy of `designPath` ("" the design without a file) when there is
    // one: restored it becomes the design, unsaved, in the place of that file; removed it is
    // gone; later it stays. True when restored.
    enum class RecoveryChoice { Restore, Remove, Later };
    void SetRecoveryChoice(std::function<RecoveryChoice(const QString& copy)> choice) {
        recoveryChoice_ = std::move(choice);
    }
    bool OfferRecovery(const QString& designPath);
    // At start without a file named: offers the first recovery copy of the design without a
    // file or of a recent file.
    void OfferRecoveryAtStart();

    // The menus others add their commands to.
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* ImportMenu() const { return importMenu_; }
    QMenu* ExportMenu() const { return exportMenu_; }
    // Window geometry and state, the recent files and the last folder; none of them changes
    // the design the program starts with.
    void SaveSettings(QSettings& settings) const;
    void RestoreSettings(const QSettings& settings);

    // The main window shows itself afresh.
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
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void FormCreate(const QString& fontPath);
    void BuildMainMenu();
    void RebuildRecentMenu();
    void RememberRecentFile(const QString& path);
    void ForgetRecentFile(const QString& path);
    void UpdateTitle();
    // Sets the form and recomputes as a user's change would, without recording it.
    void ApplyInputs(const DesignInputs& in);
    // One step of the undo history when the inputs differ from the last recorded ones.
    void RecordInputs();
    // Pushes the step from `before` to the present inputs, under the present gesture.
    void PushChange(const DesignInputs& before);
    // The history starts afresh at the form's present inputs, which count as saved.
    void StartHistory();
    void RecomputeFromForm();
    void OpenDesignInteractive();
    bool SaveDesignInteractive();
    bool SaveDesignAsInteractive();
    // False when the user cancels; saving that fails counts as cancelled.
    bool MaybeSave();
    // Notes the design file as it now lies on disk, to tell a later change by another program.
    void RecordFileStamp();
    // True when the file at `path` may be written: it is not the design's file, or that file
    // is as it was opened or saved, or the user agrees to replace it.
    bool MayOverwrite(const QString& path);
    void RemoveRecoveryCopy(const QString& designPath);
    // The name exports give the design: its file's name, or the program's.
    QString DesignName() const;
    void ImportLandXml();
    // The file menu's exports and the print, each of the adopted design.
    void ExportLandXml();
    void ExportIfc();
    void ExportSettingOut();
    void ExportDxf();
    void ExportPdf();
    void ExportPng();
    void Print();
    void LocaliseLists();
    void ConnectHandlers();
    // The design of the form's inputs; counts the solve and the criteria evaluation.
    Design ComputeFromForm(const DesignInputs& in);
    // Names an invalid field and, for a computed design, hands over the solver's messages and
    // makes it the adopted design: with `slopes` built along it, or (a redraw of the view)
    // with the slopes of the last recompute. False when the arc cross-fall holds the plan
    // back (nothing new is drawn); an invalid design leaves the adopted one as it was and is
    // drawn as the empty field.
    bool AdoptDesign(const DesignInputs& in, Design design, std::optional<SlopeState> slopes);
    // Draws the adopted design (the empty field after invalid input) and copies it to the
    // paint box; a recompute asked for meanwhile (a narrowed A scroll bar) runs after it.
    void DrawDesign();
    // The redraw after a view change (zoom, pan): at once, or merged with the rest of a
    // burst when the change came from the window system's queue.
    void RedrawView();
    void ScrollToEdit(QScrollBar* bar, QLineEdit* edit, double factor, const char* mask);
    void FocusToXxx();
    void OpenDocument(const QString& name);
    void ReportConversionError(const QString& text);
    // Names `invalid` (or, when `stale`, the arc cross-fall holding the plan back) in the
    // status bar and marks that field red; unchanged state touches no control.
    // `detail`: what the design says of its invalid input (the route's problem, the vertex or
    // the start station named), shown for the inputs of a route that the form has no field of.
    // `limited`: the A values the plan uses in place of those typed, named when no input holds
    // the plan back, their fields marked. `vertex` and `vertexField`: of a RouteVertex fault,
    // the vertex and its input as W1's is named; its cell, or its control while that vertex is
    // selected, is marked.
    void ShowInputNotice(DesignField invalid, bool stale, const std::string& detail,
                         const LimitedA& limited = {}, std::size_t vertex = 0,
                         DesignField vertexField = DesignField::None);
    void MarkInput(DesignField field, bool stale, bool marked);
    void MarkCell(int column, int row, bool marked);
    // The fields (and, of a route, the cells) of W1's A that the solver limits.
    void MarkLimitedA(const LimitedA& limited, bool marked);
    void DeliverError(const QString& message);
    // The value of a control's text with either separator; nothing when it is no number.
    std::optional<double> ReadControl(const QString& text) const;
    double ParseControl(const QString& text) const; // for texts already validated
    void AnchorControls();
    // Places the panel, the paint box and "Wskazanie" for the client area's present size.
    void LayOutClientArea();
    // "Wskazanie" at its place for the present size and its own width.
    void PlaceRightAnchored();
    void ConnectCommits();
    // A typed value committed (Return, or leaving a changed edit): its scroll bar follows,
    // the text is normalised and the design recomputed as "Przerys" does.
    void CommitEdit(QLineEdit* edit);
    // Runs `recompute` with the A scroll bars quiet, then lets them follow the A fields: a
    // design restored, or a vertex inserted, removed or selected, keeps the A its vertices
    // hold, one outside the narrowed range included.
    void KeepingA(const std::function<void()>& recompute);
    // Hands `visit` every edit of the form that a scroll bar may follow, with that bar.
    void ForEachFollowingBar(const std::function<void(QLineEdit*, FollowingBar)>& visit);
    // Every scroll bar that follows an edit, with its position now.
    std::vector<std::pair<QScrollBar*, int>> BarPositions();
    // The scroll bar beside `edit` moves to its value when that lies within its range.
    void FollowWithScrollBar(QLineEdit* edit);
    void CommitCell(QTableWidgetItem* item);
    // True while the user has `control` open for typing and the running recompute is not
    // the commit of that very control: its text, caret and editor are left alone.
    bool BeingEdited(const QWidget* control) const;
    bool CellBeingEdited(int column, int row) const;
    // The grid holds a row for Punkt 1, each of `vertexCount` vertices and Punkt 2, titled,
    // and grows with them up to kMaxShownRows rows (then scrolls); with more than one vertex
    // it has the columns R, A1, A2 too, and grows to the left by them; the route's buttons
    // follow.
    void ShowVertexRows(std::size_t vertexCount);
    void FitVertexGroup(int rows, int columns);
    // The curve's edit (R, A1, A2) whose value a cell of the selected vertex's row shows too;
    // nullptr for any other cell.
    QLineEdit* CurveEditOfCell(int column, int row) const;
    // The selected vertex's R, A1, A2 cells show what the curve's controls hold in `in`.
    void ShowCurveInCells(const DesignInputs& in);
    // The buttons of the vertex table, and the grid's Insert and Delete keys (true: used).
    void ConnectVertexTable();
    bool VertexTableKey(QKeyEvent* key);
    // The "Edycja" menu's undo (or redo) action, named after the step it would take.
    QAction* HistoryAction(const QString& caption, bool undo);
    // A route on the plan: a press on a vertex starts dragging it, with Shift on a tangent
    // inserts a vertex there (both with picking on), a click on a curve selects its vertex
    // (picking off). True when the press was taken so.
    bool RoutePress(ScreenSpot press);
    // Punkt 1, the vertices and Punkt 2 as the form holds them, in the plan's local frame;
    // none while a coordinate reads as no number.
    std::optional<std::vector<PlanPoint>> FormPolygon();
    // The vertex dragged ends its drag: the design is recomputed whole, one undo step.
    void EndVertexDrag();
    PlanPoint PlanPointAt(ScreenSpot spot) const;
    // Sets the grid row's point to the survey coordinates of a pixel, as picking does.
    void SetPickedPoint(int row, ScreenSpot spot);
    // Inserts a vertex on `leg` at the pixel `spot`, selected; one undo step.
    bool InsertVertexAt(std::size_t leg, ScreenSpot spot);
    // Ends a hand drag under way (a menu opened, the window lost focus).
    void EndPan();
    void BuildZoomMenu();
    ScreenMap CurrentMap() const;
    // A local plan coordinate as the survey coordinate it stands for: fixed notation with two
    // decimals and up to 10 significant digits (status bar and picking).
    QString SurveyText(float local, double origin) const;

    std::unique_ptr<Ui::TWspPlan> ui_;
    DesignState state_;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QLabel* statusNotice_ = nullptr; // in panel 1, after the cursor position
    DesignField noticeField_ = DesignField::None;
    bool noticeStale_ = false;
    std::string noticeDetail_;
    LimitedA noticeLimited_;
    std::size_t noticeVertex_ = 0;
    DesignField noticeVertexField_ = DesignField::None;
    ComputedDesign adopted_;
    bool slopesBuilt_ = false;   // the first computation builds the slopes too
    bool designCurrent_ = false; // the last event's inputs computed the adopted design
    bool slopesCurrent_ = false; // the adopted slopes were built from the adopted inputs
    std::optional<DesignInputs> unusableInputs_; // the last event's, when they computed nothing
    QString documentFolder_;
    std::function<bool(const QUrl&)> documentOpener_;
    QString fontLoadError_;
    std::function<void(const QString&)> errorSink_;
    std::optional<QString> lastBadSpLuk_; // the E_SpLuk text whose error was already shown
    bool errorBoxOpen_ = false;
    bool inRedraw_ = false;
    bool recomputePending_ = false;
    bool viewEventQueued_ = false; // the view handler runs for an event from the queue
    bool redrawQueued_ = false;    // a merged redraw of the view is on its way
    long redrawCount_ = 0;
    PipelineCounts counts_;
    DesignInputs inputs_; // the form as last read
    // The vertex (0-based) whose curve the controls of one curve, the criteria and the plan's
    // report show.
    std::size_t selectedVertex_ = 0;
    std::optional<std::size_t> draggedVertex_; // the vertex a press on the plan drags
    class ElementTableWindow* elementTable_ = nullptr;
    long commandRevision_ = -1; // the command text's revision copied into inputs_
    Canvas* drawObserver_ = nullptr;
    AfterRelease* afterRelease_ = nullptr;
    bool exposeWatched_ = false;
    std::vector<std::pair<QWidget*, QRect>> rightAnchored_;
    int rightShift_ = 0; // how far the client area's right edge lies right of its design place
    QRect rysDesign_;
    QScrollArea* panelScroll_ = nullptr;
    QWidget* panel_ = nullptr;
    const QObject* committing_ = nullptr; // the control whose typed value is being applied
    bool settingCell_ = false;            // the program, not the user, writes a grid cell
    QMenu* zoomMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* importMenu_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    QString filePath_; // the design file; empty for a design never saved
    QString lastFolder_;
    QStringList recentFiles_;
    QUndoStack* undoStack_ = nullptr;
    GestureCounter* gestures_ = nullptr;
    DesignInputs recorded_; // the inputs the undo history ends at
    // The history's start and where the scroll bars stood then: undone back to it, the
    // panel is as it was, the bars that did not stand at their values included.
    DesignInputs historyStart_;
    std::vector<std::pair<QScrollBar*, int>> startBars_;
    std::size_t startSelected_ = 0; // the vertex whose curve the bars of R and A then showed
    bool historyStarted_ = false;
    bool applyingHistory_ = false;
    std::function<UnsavedChoice()> unsavedChoice_;
    std::function<bool()> overwriteChoice_;
    std::function<RecoveryChoice(const QString&)> recoveryChoice_;
    std::optional<FileStamp> fileStamp_; // the design file when opened or last saved
    QString recoveryFolder_;
    class TKomendy* komendy_ = nullptr;
};

} // namespace vz
