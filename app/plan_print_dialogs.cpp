// The file menu's PDF export, printing and PNG export: their small Polish dialogs and messages.
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/plan_print.h"
#include "app/plan_series.h"
#include "exports/dxf_design.h"
#include "exports/export_files.h"
#include "files/file_write.h"
#include "files/native_path.h"

namespace vz {

namespace {

// Scale, paper and orientation of a printed plan.
class PrintOptionsDialog : public QDialog {
  public:
    PrintOptionsDialog(QWidget* parent, const QString& title, const PrintOptions& options)
        : QDialog(parent) {
        setWindowTitle(title);
        auto* form = new QFormLayout(this);
        for (int scale : kPrintScales)
            scale_->addItem(QStringLiteral("1:%1").arg(scale), scale);
        scale_->setCurrentIndex(scale_->findData(options.scale));
        for (const PaperChoice& paper : kPrintPapers)
            paper_->addItem(QString::fromLatin1(paper.name), int(paper.id));
        paper_->setCurrentIndex(paper_->findData(int(options.paper)));
        series_->setChecked(options.series);
        overlap_->setRange(0, 100);
        overlap_->setSuffix(QStringLiteral(" mm"));
        overlap_->setValue(static_cast<int>(options.overlapMm));
        overlap_->setEnabled(options.series);
        connect(series_, &QCheckBox::toggled, overlap_, &QWidget::setEnabled);
        landscape_->setChecked(options.orientation == QPageLayout::Landscape);
        portrait_->setChecked(options.orientation != QPageLayout::Landscape);
        auto* orientation = new QWidget(this);
        auto* row = new QHBoxLayout(orientation);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(landscape_);
        row->addWidget(portrait_);
        form->addRow(QStringLiteral("Skala:"), scale_);
        form->addRow(QStringLiteral("Arkusz:"), paper_);
        form->addRow(QStringLiteral("Orientacja:"), orientation);
        form->addRow(QString(), series_);
        form->addRow(QStringLiteral("Zakładka arkuszy:"), overlap_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }

    PrintOptions Options() const {
        PrintOptions o;
        o.scale = scale_->currentData().toInt();
        o.paper = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
        o.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
        o.series = series_->isChecked();
        o.overlapMm = overlap_->value();
        return o;
    }

  private:
    QComboBox* scale_ = new QComboBox(this);
    QComboBox* paper_ = new QComboBox(this);
    QRadioButton* landscape_ = new QRadioButton(QStringLiteral("pozioma"), this);
    QRadioButton* portrait_ = new QRadioButton(QStringLiteral("pionowa"), this);
    QCheckBox* series_ = new QCheckBox(QStringLiteral("Arkusze wzdłuż trasy"), this);
    QSpinBox* overlap_ = new QSpinBox(this);
};

// Asks for the options until the plan fits at the chosen scale; a plan too large for it is
// offered the largest listed scale that fits, never shrunk silently. None when cancelled.
std::optional<PrintOptions> AskFittingOptions(QWidget* parent, const QString& title,
                                              const PlanSheet& sheet) {
    // An uncomputed design gets the invalid-design warning and no options dialog at all, so
    // SheetBox is only reached for a computed design.
    if (!sheet.design.Computed()) {
        QMessageBox::warning(parent, title, QString::fromUtf8(kInvalidDesignMessage));
        return std::nullopt;
    }
    // The box depends only on the sheet, not on the options, so it is taken once and reused by
    // every round of the loop below.
    const PlanBox box = SheetBox(sheet);
    // The first round opens on the PrintOptions defaults (1:500, A4, landscape, one sheet, 20 mm
    // overlap); each later round reopens the dialog on what the user chose last.
    PrintOptions options;
    // The loop leaves only by a return: cancel, an accepted series, a fitting sheet, or a fitting
    // scale the user agreed to.
    for (;;) {
        PrintOptionsDialog dialog(parent, title, options);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        options = dialog.Options();
        // A series is judged by SeriesError alone, with no single-sheet fit test; when it reports
        // a problem, the warning is shown and the dialog opens again.
        if (options.series) {
            const QString error = SeriesError(sheet.design, options);
            if (error.isEmpty()) return options;
            QMessageBox::warning(parent, title, error);
            continue;
        }
        // The plot area depends on both paper and orientation, so the fit is worked out afresh for
        // each choice.
        const QSizeF area = PlotAreaMm(PageLayoutOf(options));
        if (FitsAtScale(box, sheet.centre, area, options.scale)) return options;
        // For example, a plan that fails at the chosen 1:500 but fits at 1:1000 gets 1:1000
        // offered, the smallest fitting denominator in kPrintScales.
        const std::optional<int> fitting = LargestFittingScale(box, sheet.centre, area);
        const QString sheetName = PaperName(options.paper);
        // Not even 1:10000 fits, so there is nothing to offer; the warning names the paper and the
        // dialog reopens.
        if (!fitting) {
            QMessageBox::warning(
                parent, title,
                QStringLiteral("Plan nie mieści się na arkuszu %1 w żadnej skali od 1:250 do "
                               "1:10000. Wybierz większy arkusz, inną orientację albo „Arkusze "
                               "wzdłuż trasy”, albo wyśrodkuj widok na planie („Wszystko”).")
                    .arg(sheetName));
            continue;
        }
        const auto answer = QMessageBox::question(
            parent, title,
            QStringLiteral("Plan nie mieści się na arkuszu %1 w skali 1:%2.\nNajwiększa skala, w "
                           "której się mieści, to 1:%3. Czy użyć tej skali?")
                .arg(sheetName)
                .arg(options.scale)
                .arg(*fitting));
        // Only Yes changes the scale; any other answer goes round again with the user's own
        // choices still in the dialog.
        if (answer == QMessageBox::Yes) {
            options.scale = *fitting;
            return options;
        }
    }
}

// The sheet is centred on the view's centre and dated today. It holds references to the design and
// glyph table, so it must not outlive them.
PlanSheet SheetOf(const ComputedDesign& design, const ViewTransform& view,
                  const QString& designFile, const GlyphTable& glyphs, char sep) {
    return PlanSheet{design,
                     PlanPoint{view.centreU, view.centreV},
                     PathForDisplay(designFile),
                     QDate::currentDate(),
                     glyphs,
                     sep};
}

} // namespace

void ExportPdfInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                          const QString& designFile, const GlyphTable& glyphs, char sep,
                          QString& lastFolder) {
    const QString title = QStringLiteral("Eksport do PDF");
    const PlanSheet sheet = SheetOf(design, view, designFile, glyphs, sep);
    // Options come before the file dialog because the suggested name depends on whether a series
    // was chosen.
    const std::optional<PrintOptions> options = AskFittingOptions(parent, title, sheet);
    if (!options) return;
    const QString path = QFileDialog::getSaveFileName(
        parent, title, SuggestedPdfPath(designFile, lastFolder, options->series),
        QStringLiteral("Pliki PDF (*.pdf)"));
    if (path.isEmpty()) return;
    // The folder is remembered as soon as a path is chosen, even if writing the PDF then fails.
    lastFolder = QFileInfo(path).absolutePath();
    const QString error = WritePlanPdf(path, sheet, *options);
    if (!error.isEmpty()) QMessageBox::warning(parent, title, error);
}

void PrintInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                      const QString& designFile, const GlyphTable& glyphs, char sep,
                      QString& lastFolder) {
    const QString title = QStringLiteral("Drukuj");
    const PlanSheet sheet = SheetOf(design, view, designFile, glyphs, sep);
    const std::optional<PrintOptions> options = AskFittingOptions(parent, title, sheet);
    if (!options) return;
    // The page layout is preset from the chosen options, so the print dialog opens on that paper
    // and orientation.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayoutOf(*options));
    // Printing to a file offers the design's folder and name; a printer stays the default
    // where there is one.
    printer.setOutputFileName(SuggestedPdfPath(designFile, lastFolder, options->series));
    // Setting an output file name ending in ".pdf" switches a QPrinter to PDF output; this
    // switches it back, and the name stays only as the offer for printing to a file.
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    // The user picked PDF output with a file in the print dialog, so the file is written through
    // WritePlanPdf rather than painted onto the printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A file is written whole or not at all, as every export, on the paper set.
        PrintOptions onPage = *options;
        // A custom page size has no listed paper, so the paper from the options dialog is kept.
        // The scale always comes from the options, so a smaller paper picked here can make
        // WritePlanPdf refuse the sheet and report why.
        if (printer.pageLayout().pageSize().id() != QPageSize::Custom)
            onPage.paper = printer.pageLayout().pageSize().id();
        onPage.orientation = printer.pageLayout().orientation();
        lastFolder = QFileInfo(printer.outputFileName()).absolutePath();
        error = WritePlanPdf(printer.outputFileName(), sheet, onPage);
    } else {
        // On a real printer the printer's own page, as the dialog left it, is drawn on.
        error = options->series ? PrintSeries(printer, sheet, *options)
                                : PrintPlan(printer, sheet, options->scale);
    }
    if (!error.isEmpty()) QMessageBox::warning(parent, title, error);
}

// The design's folder wins over the last folder used, which wins over the home folder.
QString SuggestedPdfPath(const QString& designFile, const QString& lastFolder, bool series) {
    QString name = SuggestedExportName(designFile, QStringLiteral("pdf"));
    // Counting back four characters assumes the name ends in ".pdf", so "droga.pdf" becomes
    // "droga_arkusze.pdf".
    if (series) name.insert(name.size() - 4, QStringLiteral("_arkusze"));
    const QString folder = !designFile.isEmpty()   ? QFileInfo(designFile).absolutePath()
                           : !lastFolder.isEmpty() ? lastFolder
                                                   : QDir::homePath();
    return QDir(folder).filePath(name);
}

// There is no options dialog: the path is asked for first, then the document is built.
void ExportDxfInteractive(QWidget* parent, const ComputedDesign& design, const QString& designFile,
                          char sep) {
    const QString title = QStringLiteral("Eksport do DXF");
    const QString path = QFileDialog::getSaveFileName(
        parent, title, SuggestedExportPath(designFile, QStringLiteral("dxf")),
        QStringLiteral("Rysunki DXF (*.dxf)"));
    if (path.isEmpty()) return;
    const dxf::DxfDocument document = dxf::PlanDxfDocument(design, sep);
    // When the DXF document reports an error, that text is shown and no file is written.
    const QString error = !document.error.empty()
                              ? QString::fromStdString(document.error)
                              : WriteFileReplacing(path, QByteArray::fromStdString(document.bytes));
    if (!error.isEmpty()) QMessageBox::warning(parent, title, error);
}

void ExportPngInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                          int viewWidth, int viewHeight, const QString& designFile,
                          const GlyphTable& glyphs, char sep) {
    const QString title = QStringLiteral("Eksport do PNG");
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* resolution = new QComboBox(&dialog);
    // Each item's data is the resolution in dpi, with 0 meaning the view's own pixels at screen
    // drawing.
    resolution->addItem(
        QStringLiteral("Jak na ekranie (%1 × %2 pikseli)").arg(viewWidth).arg(viewHeight), 0);
    resolution->addItem(QStringLiteral("150 dpi"), 150);
    resolution->addItem(QStringLiteral("300 dpi"), 300);
    auto* paperWidth = new QSpinBox(&dialog);
    paperWidth->setRange(50, 1189);
    paperWidth->setValue(277); // A4 across, within 10 mm margins
    paperWidth->setSuffix(QStringLiteral(" mm"));
    form->addRow(QStringLiteral("Rozdzielczość:"), resolution);
    form->addRow(QStringLiteral("Szerokość na papierze:"), paperWidth);
    // The paper width only matters for a dpi resolution, so the spin box is enabled only when the
    // selected item's data is above 0.
    auto syncWidth = [&] { paperWidth->setEnabled(resolution->currentData().toInt() > 0); };
    QObject::connect(resolution, &QComboBox::currentIndexChanged, &dialog, syncWidth);
    // This is called once by hand so that the first item, the screen size, starts with the width
    // disabled.
    syncWidth();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString path = QFileDialog::getSaveFileName(
        parent, title, SuggestedExportPath(designFile, QStringLiteral("png")),
        QStringLiteral("Obrazy PNG (*.png)"));
    if (path.isEmpty()) return;
    const int dpi = resolution->currentData().toInt();
    // The size is checked before anything is drawn, so an image past the limit is refused before
    // its bitmap is allocated.
    if (const QString tooLarge =
            PlanImageFault(PlanImageSize(viewWidth, viewHeight, dpi, paperWidth->value()));
        !tooLarge.isEmpty()) {
        QMessageBox::warning(parent, title, tooLarge);
        return;
    }
    // The sheet is built only once the dialog, the file choice and the size check have all passed.
    const PlanSheet sheet = SheetOf(design, view, designFile, glyphs, sep);
    const QImage image =
        RenderPlanImage(sheet, view, viewWidth, viewHeight, dpi, paperWidth->value());
    // The PNG is encoded into memory first, so an encoding failure leaves any existing file at the
    // path untouched, and WriteFileReplacing gets only finished bytes.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    const QString error =
        writer.write(image)
            ? WriteFileReplacing(path, png.data())
            : QStringLiteral("Nie można zapisać pliku „%1”: nie udało się zakodować obrazu PNG.")
                  .arg(PathForDisplay(path));
    if (!error.isEmpty()) QMessageBox::warning(parent, title, error);
}

} // namespace vz
