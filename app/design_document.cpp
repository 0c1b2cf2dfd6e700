// The design as a document: its file, the modified mark, saving and opening, the undo history.
#include "app/okregi.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QUndoStack>

#include "app/interchange_actions.h"
#include "app/undo_history.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "document/recent_files.h"
#include "files/native_path.h"
#include "ui_okregi.h"

namespace vz {

namespace {

const QString kFileFilter = QStringLiteral("Projekt Vuzazoz (*.vzp)");

bool IsDesignFile(const QUrl& url) {
    return url.isLocalFile() &&
           url.toLocalFile().endsWith(QStringLiteral(".vzp"), Qt::CaseInsensitive);
}

} // namespace

void TWspPlan::UpdateTitle() {
    // Without a file the window keeps its own caption, marked only once the design changed.
    const bool modified = !undoStack_->isClean();
    const QString name = filePath_.isEmpty() ? QStringLiteral("Vuzazoz v3")
                                             : QFileInfo(PathForDisplay(filePath_)).fileName();
    setWindowTitle(name +
                   (filePath_.isEmpty() ? QStringLiteral("[*]") : QStringLiteral("[*] — Vuzazoz")));
    setWindowModified(modified);
    if (filePath_.isEmpty() && !modified) setWindowTitle(name);
}

void TWspPlan::KeepingA(const std::function<void()>& recompute) {
    {
        // The criteria narrow the A scroll bars as after any change, but a bar moved by the
        // narrowing does not write over the A the form holds.
        const QSignalBlocker quietA1(ui_->ScrollA1);
        const QSignalBlocker quietA2(ui_->ScrollA2);
        recompute();
    }
    FollowWithScrollBar(ui_->ParametrA1);
    FollowWithScrollBar(ui_->ParametrA2);
}

void TWspPlan::ApplyInputs(const DesignInputs& in) {
    const QScopedValueRollback<bool> replaying(applyingHistory_, true);
    WriteForm(in);
    // The design comes back exactly as it was saved or recorded, an A outside the range
    // included (the solver limits it).
    KeepingA([this] { RecomputeSlopes(); });
    if (historyStarted_ && inputs_ == historyStart_ && selectedVertex_ == startSelected_) {
        for (const auto& [bar, position] : startBars_) {
            const QSignalBlocker quiet(bar);
            bar->setValue(position);
        }
    }
    // What the recompute made of the inputs (a narrowed A) is the state the history knows.
    recorded_ = inputs_;
}

void TWspPlan::RecordInputs() {
    if (applyingHistory_ || !historyStarted_) return;
    if (inputs_ == recorded_) return;
    PushChange(recorded_);
    recorded_ = inputs_;
}

void TWspPlan::PushChange(const DesignInputs& before) {
    undoStack_->push(new DesignChange(before, inputs_, gestures_->Current(),
                                      [this](const DesignInputs& in) { ApplyInputs(in); }));
}

void TWspPlan::StartHistory() {
    // The inputs as the form shows them now are the clean start of the history.
    recorded_ = inputs_;
    historyStart_ = inputs_;
    startBars_ = BarPositions();
    startSelected_ = selectedVertex_;
    historyStarted_ = true;
    undoStack_->clear();
    undoStack_->setClean();
}

bool TWspPlan::OpenDesign(const QString& path) {
    const DesignFileResult opened = OpenDesignFile(path, state_.sep);
    if (!opened.inputs) {
        DeliverError(opened.error);
        if (!IsRegularFile(path)) ForgetRecentFile(path);
        return false;
    }
    gestures_->EndGesture();
    ApplyInputs(*opened.inputs);
    // A design opened far from the view (national-grid coordinates) is framed whole.
    BringDesignIntoView();
    filePath_ = AbsolutePath(path);
    StartHistory();
    RecordFileStamp();
    RememberRecentFile(filePath_);
    UpdateTitle();
    // Changes a termination signal kept beside the file are offered back.
    OfferRecovery(filePath_);
    return true;
}

void TWspPlan::RecordFileStamp() {
    fileStamp_ = filePath_.isEmpty() ? std::nullopt : StampOf(NativePath(filePath_).toStdString());
}

bool TWspPlan::MayOverwrite(const QString& path) {
    if (filePath_.isEmpty() || AbsolutePath(path) != filePath_ || !fileStamp_) return true;
    const std::optional<FileStamp> now = StampOf(NativePath(filePath_).toStdString());
    if (!now || *now == *fileStamp_) return true; // gone, or as this window left it
    const QString question = QStringLiteral("Plik zmienił się na dysku od otwarcia. Zastąpić?");
    if (overwriteChoice_) return overwriteChoice_();
    // "Nie" by default: the other program's changes stay unless the user chooses otherwise.
    return QMessageBox::question(this, QStringLiteral("Vuzazoz"),
                                 QStringLiteral("„%1”\n").arg(PathForDisplay(filePath_)) + question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool TWspPlan::SaveDesign(const QString& path) {
    if (!MayOverwrite(path)) return false;
    const QString error = SaveDesignFile(path, ReadForm());
    if (!error.isEmpty()) {
        DeliverError(error);
        return false;
    }
    RecordInputs(); // a text typed but not committed is part of what was saved
    // The saved design needs its recovery copy no more (nor does the unnamed one it was).
    RemoveRecoveryCopy(filePath_);
    filePath_ = AbsolutePath(path);
    RemoveRecoveryCopy(filePath_);
    undoStack_->setClean();
    RecordFileStamp();
    RememberRecentFile(filePath_);
    UpdateTitle();
    return true;
}

void TWspPlan::NewDesign() {
    if (!MaybeSave()) return;
    gestures_->EndGesture();
    ApplyInputs(FactoryDesignInputs(state_.sep));
    filePath_.clear();
    StartHistory();
    RecordFileStamp();
    UpdateTitle();
}

void TWspPlan::OpenDesignInteractive() {
    if (!MaybeSave()) return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz projekt"),
                                                      lastFolder_, kFileFilter);
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    OpenDesign(path);
}

bool TWspPlan::SaveDesignInteractive() {
    if (filePath_.isEmpty()) return SaveDesignAsInteractive();
    return SaveDesign(filePath_);
}

bool TWspPlan::SaveDesignAsInteractive() {
    const QString start = !filePath_.isEmpty()     ? filePath_
                          : !lastFolder_.isEmpty() ? lastFolder_
                                                   : QDir::homePath();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz projekt jako"), start,
                                                kFileFilter);
    if (path.isEmpty()) return false;
    if (!path.endsWith(QStringLiteral(".vzp"), Qt::CaseInsensitive)) path += QStringLiteral(".vzp");
    lastFolder_ = QFileInfo(path).absolutePath();
    return SaveDesign(path);
}

bool TWspPlan::MaybeSave() {
    if (!isWindowModified()) return true;
    if (unsavedChoice_) {
        const UnsavedChoice choice = unsavedChoice_();
        if (choice == UnsavedChoice::Save) return SaveDesignInteractive();
        return choice == UnsavedChoice::Discard;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vuzazoz"),
                    QStringLiteral("Projekt został zmieniony. Zapisać zmiany?"),
                    QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(QStringLiteral("Zapisz"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Odrzuć"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveDesignInteractive();
    return box.clickedButton() == discard;
}

void TWspPlan::SaveSettings(QSettings& settings) const {
    settings.setValue(QStringLiteral("okno/geometria"), saveGeometry());
    settings.setValue(QStringLiteral("okno/stan"), saveState());
    settings.setValue(QStringLiteral("pliki/ostatnie"), recentFiles_);
    settings.setValue(QStringLiteral("pliki/folder"), lastFolder_);
}

void TWspPlan::RestoreSettings(const QSettings& settings) {
    const QByteArray geometry = settings.value(QStringLiteral("okno/geometria")).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const QByteArray state = settings.value(QStringLiteral("okno/stan")).toByteArray();
    if (!state.isEmpty()) restoreState(state);
    recentFiles_.clear();
    const QStringList recent = settings.value(QStringLiteral("pliki/ostatnie")).toStringList();
    for (auto it = recent.crbegin(); it != recent.crend(); ++it)
        recentFiles_ = AddRecentFile(recentFiles_, *it);
    lastFolder_ = settings.value(QStringLiteral("pliki/folder")).toString();
}

QString TWspPlan::DesignName() const {
    return filePath_.isEmpty() ? QStringLiteral("Vuzazoz")
                               : QFileInfo(PathForDisplay(filePath_)).completeBaseName();
}

void TWspPlan::ImportLandXml() {
    const std::optional<DesignInputs> imported =
        ImportLandXmlInteractive(this, ReadForm(), state_.sep);
    if (!imported || *imported == recorded_) return;
    // The imported alignment replaces the design's geometry as one step of the history.
    const DesignInputs before = recorded_;
    gestures_->EndGesture();
    ApplyInputs(*imported);
    BringDesignIntoView();
    PushChange(before);
    gestures_->EndGesture();
}

void TWspPlan::closeEvent(QCloseEvent* event) {
    if (MaybeSave()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TWspPlan::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && IsDesignFile(urls.front())) event->acceptProposedAction();
}

void TWspPlan::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !IsDesignFile(urls.front())) return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // Opened once the drop has ended: the question about unsaved changes is a modal box.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (MaybeSave()) OpenDesign(path);
        },
        Qt::QueuedConnection);
}

} // namespace vz
