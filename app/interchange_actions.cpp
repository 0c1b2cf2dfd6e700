// The LandXML, IFC and setting-out exports and the LandXML import as actions of the main window.
#include "app/interchange_actions.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "exports/export_files.h"
#include "exports/landxml_import.h"
#include "files/native_path.h"

namespace vz {

namespace {

// The filter serves both the LandXML export and the import; the import appends a catch-all pattern
// to it after ";;".
const QString kLandXmlFilter = "LandXML (*.xml)";

// Asks for the file and writes it; messages through critical boxes.
void SaveExport(QWidget* parent, const QString& title, const ExportBytes& file,
                const QString& suggested, const QString& filter, const QString& suffix) {
    // An export whose bytes could not be built is reported before any file dialog opens, so the
    // user never picks a name for a file that cannot be written.
    if (!file.error.isEmpty()) {
        QMessageBox::critical(parent, title, file.error);
        return;
    }
    const QString path = QFileDialog::getSaveFileName(parent, title, suggested, filter);
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    if (path.isEmpty()) return;
    // The chosen path goes through WithSuffix with the export's suffix before writing; a non-empty
    // error string from the writer is the only sign of failure.
    const QString error = WriteFileReplacing(WithSuffix(path, suffix), file.bytes);
    if (!error.isEmpty()) QMessageBox::critical(parent, title, error);
}

// A dialog of one form and its "Dalej" and "Anuluj" buttons.
QFormLayout* OptionsForm(QDialog& dialog, const QString& title) {
    dialog.setWindowTitle(title);
    // The button box is a child of the dialog, so it is destroyed with it; the callers insert
    // their rows at index 0 and 1, which keeps these buttons below the options.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("Dalej");
    buttons->button(QDialogButtonBox::Cancel)->setText("Anuluj");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Constructed with the dialog as parent, the form layout becomes the dialog's own layout.
    auto* form = new QFormLayout(&dialog);
    form->addRow(buttons);
    return form;
}

// How the LandXML file counts its directions; nothing when cancelled.
std::optional<DirectionConvention> AskLandXmlDirections(QWidget* parent) {
    QDialog dialog(parent);
    QFormLayout* form = OptionsForm(dialog, "Eksport osi do LandXML");
    auto* directions = new QComboBox(&dialog);
    directions->addItem("Od północy przeciwnie do ruchu wskazówek zegara (schemat LandXML)");
    directions->addItem("Azymuty od północy zgodnie z ruchem wskazówek zegara (geodezyjne)");
    form->insertRow(0, "Kierunki:", directions);
    // Anuluj, closing the window or Escape all give something other than Accepted, and so nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The answer depends on the item order above: index 0 is the LandXML scheme
    // (counter-clockwise), and any other index is clockwise.
    return directions->currentIndex() == 0 ? DirectionConvention::CounterClockwise
                                           : DirectionConvention::Clockwise;
}

// The spacing and the dialect of the table; nothing when cancelled.
std::optional<std::pair<int, CsvDialect>> AskTableOptions(QWidget* parent) {
    QDialog dialog(parent);
    QFormLayout* form = OptionsForm(dialog, "Tabela tyczenia");
    auto* step = new QComboBox(&dialog);
    // Each step keeps its number as item data beside the shown text; for example, 20 is shown as
    // "20 m" with data 20, which is what is read back below.
    for (const int s : kSettingOutSteps)
        step->addItem(QString("%1 m").arg(s), s);
    // The 20 m spacing is preselected by its data, not by its position in the list.
    step->setCurrentIndex(step->findData(20));
    auto* dialect = new QComboBox(&dialog);
    dialect->addItem("Arkusz kalkulacyjny (średnik, przecinek dziesiętny)");
    dialect->addItem("Instrumenty i GIS (przecinek, kropka dziesiętna)");
    form->insertRow(0, "Punkty co:", step);
    form->insertRow(1, "Format:", dialect);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Index 0 is the spreadsheet dialect (semicolon, decimal comma), and index 1 is the GIS one.
    return std::pair{step->currentData().toInt(),
                     dialect->currentIndex() == 0 ? CsvDialect::Polish : CsvDialect::Gis};
}

} // namespace

void ExportLandXmlInteractive(QWidget* parent, const ComputedDesign& design,
                              const QString& designName, const QString& designFile) {
    // The directions are asked before the file name, so cancelling here ends the export with no
    // file dialog at all.
    const auto directions = AskLandXmlDirections(parent);
    if (!directions) return;
    // completeBaseName drops only the last suffix, so "trasa.v2.vzz" names the alignment
    // "trasa.v2"; the current time is passed in whole seconds since the epoch.
    SaveExport(parent, "Eksport osi do LandXML",
               LandXmlExportBytes(design, QFileInfo(designName).completeBaseName(),
                                  QDateTime::currentSecsSinceEpoch(), *directions),
               SuggestedExportPath(designFile, "xml"), kLandXmlFilter, "xml");
}

void ExportIfcInteractive(QWidget* parent, const ComputedDesign& design, const QString& designName,
                          const QString& designFile) {
    // IFC has no options dialog and goes straight to the file name.
    SaveExport(parent, "Eksport osi do IFC 4.3",
               IfcExportBytes(design, QFileInfo(designName).completeBaseName(),
                              QDateTime::currentSecsSinceEpoch()),
               SuggestedExportPath(designFile, "ifc"), "IFC 4.3 (*.ifc)", "ifc");
}

void ExportSettingOutInteractive(QWidget* parent, const ComputedDesign& design,
                                 const QString& designFile) {
    const auto options = AskTableOptions(parent);
    if (!options) return;
    SaveExport(parent, "Eksport tabeli tyczenia",
               SettingOutExportBytes(design, options->first, options->second),
               SuggestedExportPath(designFile, "csv"), "CSV (*.csv)", "csv");
}

std::optional<DesignInputs> ImportLandXmlInteractive(QWidget* parent, const DesignInputs& current,
                                                     char sep) {
    const QString title = "Import osi z LandXML";
    const QString path =
        QFileDialog::getOpenFileName(parent, title, {}, kLandXmlFilter + ";;Wszystkie pliki (*)");
    if (path.isEmpty()) return std::nullopt;
    // The read is capped at kMaxLandXmlBytes; any fault, the cap included, ends the import with a
    // message naming the path as it is displayed.
    const InputFile file = ReadInputFile(path, kMaxLandXmlBytes);
    if (!file.fault.isEmpty()) {
        QMessageBox::critical(
            parent, title,
            QString("Nie można odczytać pliku „%1”: %2.").arg(PathForDisplay(path), file.fault));
        return std::nullopt;
    }
    const LandXmlImportResult found = ImportLandXml(file.bytes, sep);
    if (!found.error.isEmpty()) {
        QMessageBox::critical(parent, title, found.error);
        return std::nullopt;
    }
    // With a single group, the first one is taken without asking.
    std::size_t chosen = 0;
    if (found.groups.size() > 1) {
        QStringList labels;
        for (const LandXmlCurveGroup& g : found.groups)
            labels << QString::fromStdString(g.label);
        bool ok = false;
        // The list is not editable and starts at its first label; ok turns false when the user
        // cancels.
        const QString label = QInputDialog::getItem(
            parent, title, "Plik zawiera kilka łuków. Wybierz łuk (pikiety od – do):", labels, 0,
            false, &ok);
        if (!ok) return std::nullopt;
        // The index is recovered from the label text: a repeated label maps to its first
        // occurrence, and the clamp turns a -1 from indexOf into 0.
        chosen = static_cast<std::size_t>(std::max<qsizetype>(0, labels.indexOf(label)));
    }
    const LandXmlDesign d = DesignFromGroup(found.groups[chosen], current, sep);
    // A group the design cannot hold gives no inputs, only an error text.
    if (!d.inputs) {
        QMessageBox::critical(parent, title, d.error);
        return std::nullopt;
    }
    const QString report = ImportReport(found, d);
    // Information is shown only when the file raised no warnings and the design shows no
    // differences; otherwise a warning leads with the line that the file is not reproduced
    // exactly.
    if (found.warnings.isEmpty() && d.differences.isEmpty())
        QMessageBox::information(parent, title, report);
    else
        QMessageBox::warning(parent, title, "Projekt nie odtwarza pliku dokładnie.\n" + report);
    return d.inputs;
}

} // namespace vz
