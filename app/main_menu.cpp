// The menu bar: "Plik" (design files, recent files, imports, exports, printing) and "Edycja".
#include "app/okregi.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "ui_okregi.h"

#include "app/interchange_actions.h"
#include "app/paint_box.h"
#include "app/plan_print.h"
#include "app/undo_history.h"
#include "document/recent_files.h"
#include "files/native_path.h"

namespace vz {

// Builds the menus once, from the window's constructor; undoStack_ must already exist, because
// HistoryAction reads it. The four menu pointers are kept in members for later use.
void TWspPlan::BuildMainMenu() {
    QMenuBar* bar = menuBar();
    // Each action gets an object name so it can be found by name. It is connected with this window
    // as context, so the connection ends when the window is destroyed.
    auto add = [this](QMenu* menu, const char* name, const QString& text,
                      QKeySequence::StandardKey key, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // UnknownKey means no shortcut. Any other standard key installs every binding the platform
        // defines for it, which may be several.
        if (key != QKeySequence::UnknownKey) action->setShortcuts(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    fileMenu_ = bar->addMenu(QStringLiteral("&Plik"));
    fileMenu_->setObjectName(QStringLiteral("MenuPlik"));
    add(fileMenu_, "Nowy", QStringLiteral("&Nowy"), QKeySequence::New, [this] { NewDesign(); });
    add(fileMenu_, "Otworz", QStringLiteral("&Otwórz…"), QKeySequence::Open,
        [this] { OpenDesignInteractive(); });
    add(fileMenu_, "Zapisz", QStringLiteral("&Zapisz"), QKeySequence::Save,
        [this] { SaveDesignInteractive(); });
    add(fileMenu_, "ZapiszJako", QStringLiteral("Zapisz &jako…"), QKeySequence::SaveAs,
        [this] { SaveDesignAsInteractive(); });
    // Left empty here: RebuildRecentMenu refills it each time it is about to open, so its entries
    // always reflect recentFiles_ at that moment.
    recentMenu_ = fileMenu_->addMenu(QStringLiteral("Ostatnie &pliki"));
    recentMenu_->setObjectName(QStringLiteral("OstatniePliki"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TWspPlan::RebuildRecentMenu);
    fileMenu_->addSeparator();
    importMenu_ = fileMenu_->addMenu(QStringLiteral("&Import"));
    importMenu_->setObjectName(QStringLiteral("Import"));
    add(importMenu_, "ImportLandXml", QStringLiteral("&LandXML…"), QKeySequence::UnknownKey,
        [this] { ImportLandXml(); });
    exportMenu_ = fileMenu_->addMenu(QStringLiteral("&Eksport"));
    exportMenu_->setObjectName(QStringLiteral("Eksport"));
    add(exportMenu_, "EksportLandXml", QStringLiteral("&LandXML…"), QKeySequence::UnknownKey,
        [this] { ExportLandXml(); });
    add(exportMenu_, "EksportIfc", QStringLiteral("&IFC 4.3…"), QKeySequence::UnknownKey,
        [this] { ExportIfc(); });
    add(exportMenu_, "EksportTabela", QStringLiteral("&Tabela tyczenia…"), QKeySequence::UnknownKey,
        [this] { ExportSettingOut(); });
    add(exportMenu_, "EksportDxf", QStringLiteral("&DXF…"), QKeySequence::UnknownKey,
        [this] { ExportDxf(); });
    add(exportMenu_, "EksportPdf", QStringLiteral("&PDF…"), QKeySequence::UnknownKey,
        [this] { ExportPdf(); });
    add(exportMenu_, "EksportPng", QStringLiteral("P&NG…"), QKeySequence::UnknownKey,
        [this] { ExportPng(); });
    // The element table and printing sit directly in "Plik", outside the export submenu.
    add(fileMenu_, "TabelaElementow", QStringLiteral("&Tabela elementów"), QKeySequence::UnknownKey,
        [this] { ShowElementTable(); });
    add(fileMenu_, "Drukuj", QStringLiteral("&Drukuj…"), QKeySequence::Print, [this] { Print(); });
    fileMenu_->addSeparator();
    add(fileMenu_, "Zakoncz", QStringLiteral("Za&kończ"), QKeySequence::Quit, [this] { close(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edycja"));
    edit->setObjectName(QStringLiteral("MenuEdycja"));
    // HistoryAction returns actions owned by the window; the menu only lists them.
    QAction* undo = HistoryAction(QStringLiteral("&Cofnij"), true);
    undo->setObjectName(QStringLiteral("Cofnij"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = HistoryAction(QStringLiteral("&Ponów"), false);
    redo->setObjectName(QStringLiteral("Ponow"));
    // Ctrl+Y redoes too, beside the platform's own shortcut.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // The check keeps Ctrl+Y from being listed twice where the platform's redo bindings already
    // contain it.
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    redo->setShortcuts(redoKeys);
    edit->addAction(undo);
    edit->addAction(redo);
    // The title follows the stack's clean state, i.e. whether the history stands where it was
    // marked clean. The destructor drops this connection before the stack is destroyed.
    connect(undoStack_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
}

// Enabled state and caption are read from the stack once, then kept in step by its change signals,
// so the action is right both before and after the first edit.
QAction* TWspPlan::HistoryAction(const QString& caption, bool undo) {
    // The step's name follows the caption after a colon ("Cofnij: przesunięcie W2"); an
    // unnamed step leaves the caption alone.
    auto* action = new QAction(caption, this);
    // The lambda captures the caption by value. It is connected with the action as context, so it
    // stops firing once the action is gone.
    auto show = [action, caption](const QString& step) {
        action->setText(step.isEmpty() ? caption : caption + QStringLiteral(": ") + step);
    };
    if (undo) {
        action->setEnabled(undoStack_->canUndo());
        show(undoStack_->undoText());
        connect(action, &QAction::triggered, undoStack_, &QUndoStack::undo);
        connect(undoStack_, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
        connect(undoStack_, &QUndoStack::undoTextChanged, action, show);
    } else {
        action->setEnabled(undoStack_->canRedo());
        show(undoStack_->redoText());
        connect(action, &QAction::triggered, undoStack_, &QUndoStack::redo);
        connect(undoStack_, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
        connect(undoStack_, &QUndoStack::redoTextChanged, action, show);
    }
    return action;
}

// Every export and the print take the adopted design: none computes it again.
void TWspPlan::ExportLandXml() {
    // When DesignForExport yields null, the command ends here with nothing exported.
    if (const ComputedDesign* d = DesignForExport())
        ExportLandXmlInteractive(this, *d, DesignName(), filePath_);
}

void TWspPlan::ExportIfc() {
    if (const ComputedDesign* d = DesignForExport())
        ExportIfcInteractive(this, *d, DesignName(), filePath_);
}

void TWspPlan::ExportSettingOut() {
    if (const ComputedDesign* d = DesignForExport())
        ExportSettingOutInteractive(this, *d, filePath_);
}

void TWspPlan::ExportDxf() {
    // state_.sep is the locale's decimal separator, read in the constructor, which the exported
    // numbers follow.
    if (const ComputedDesign* d = DesignForExport())
        ExportDxfInteractive(this, *d, filePath_, state_.sep);
}

void TWspPlan::ExportPdf() {
    if (const ComputedDesign* d = DesignForExport())
        ExportPdfInteractive(this, *d, state_.view, filePath_, state_.glyphs, state_.sep,
                             lastFolder_);
}

void TWspPlan::ExportPng() {
    if (const ComputedDesign* d = DesignForExport()) {
        // The image takes the paint box's current pixel size together with the current view.
        ExportPngInteractive(this, *d, state_.view, ui_->Rys->width(), ui_->Rys->height(),
                             filePath_, state_.glyphs, state_.sep);
    }
}

void TWspPlan::Print() {
    if (const ComputedDesign* d = DesignForExport())
        PrintInteractive(this, *d, state_.view, filePath_, state_.glyphs, state_.sep, lastFolder_);
}

// Called on every aboutToShow of the recent-files submenu.
void TWspPlan::RebuildRecentMenu() {
    // Files gone since they were used leave the list with one message naming them.
    const RecentFilesCheck check = DropMissingRecentFiles(recentFiles_);
    // The pruned list replaces the stored one before the menu is built, so a missing file is
    // neither offered nor kept.
    recentFiles_ = check.kept;
    if (!check.missing.isEmpty()) {
        QStringList shown;
        for (const QString& path : check.missing)
            shown << PathForDisplay(path);
        // One message lists every missing file, one per line, rather than one box per file.
        DeliverError(QStringLiteral("Pliki usunięte z listy ostatnich, bo już nie istnieją:\n") +
                     shown.join(QLatin1Char('\n')));
    }
    // Clearing discards the previous entries so each opening starts fresh.
    recentMenu_->clear();
    for (const QString& path : recentFiles_) {
        // A name whose bytes are no UTF-8 shows U+FFFD for them; the action keeps the bytes.
        QAction* action = recentMenu_->addAction(QFileInfo(PathForDisplay(path)).fileName());
        action->setToolTip(PathForDisplay(path));
        // The lambda captures its own copy of the path, so the entry still opens that file if
        // recentFiles_ changes later.
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            // Opening goes ahead only when MaybeSave returns true; otherwise the current design
            // stays.
            if (MaybeSave()) OpenDesign(path);
        });
    }
    // An empty list shows one disabled placeholder instead of a blank submenu.
    if (recentFiles_.isEmpty()) recentMenu_->addAction(QStringLiteral("(brak)"))->setEnabled(false);
}

void TWspPlan::RememberRecentFile(const QString& path) {
    // The submenu shows the new list only the next time it is opened, when RebuildRecentMenu runs.
    recentFiles_ = AddRecentFile(recentFiles_, path);
}

void TWspPlan::ForgetRecentFile(const QString& path) {
    // Like RememberRecentFile, this changes only the list; the submenu is rebuilt on its next
    // opening.
    recentFiles_ = RemoveRecentFile(recentFiles_, path);
}

} // namespace vz
