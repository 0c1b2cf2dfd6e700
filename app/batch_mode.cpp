// The headless batch mode: a design file or a LandXML alignment in, exports and the report out.
#include "app/batch_mode.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/decimal_text.h"
#include "app/plan_print.h"
#include "app/program_folder.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "exports/dxf_design.h"
#include "exports/export_files.h"
#include "exports/landxml_import.h"
#include "exports/setting_out.h"
#include "render/element_report.h"

namespace vz {

namespace {

// A LandXML file larger than this is not read.
constexpr qint64 kMaxLandXmlBytes = 50 * 1024 * 1024;

struct BatchArgs {
    std::string input;
    std::string landxml;
    std::string ifc;
    std::string csv;
    int step = 20;
    CsvDialect dialect = CsvDialect::Polish;
    bool report = false;
    std::string dxf;
    std::string pdf;
    PrintOptions print; // scale and paper of the PDF; the sheet lies landscape
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "Vuzazoz: %s\n", message.c_str());
    return code;
}

// Reads the batch arguments; an empty string on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, BatchArgs& out) {
    bool stepGiven = false, dialectGiven = false, printGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--batch") {
            if (!value(out.input)) return "po --batch brak nazwy pliku projektu";
        } else if (a == "--landxml") {
            if (!value(out.landxml)) return "po --landxml brak nazwy pliku";
        } else if (a == "--ifc") {
            if (!value(out.ifc)) return "po --ifc brak nazwy pliku";
        } else if (a == "--csv") {
            if (!value(out.csv)) return "po --csv brak nazwy pliku";
        } else if (a == "--step") {
            if (!value(v)) return "po --step brak odstępu";
            const int step = std::atoi(v.c_str());
            if (std::to_string(step) != v || !IsSettingOutStep(step))
                return "odstęp --step musi być jednym z 5, 10, 20, 25, 50 (podano " + v + ")";
            out.step = step;
            stepGiven = true;
        } else if (a == "--dialect") {
            if (!value(v) || (v != "pl" && v != "gis")) return "--dialect przyjmuje pl albo gis";
            out.dialect = v == "pl" ? CsvDialect::Polish : CsvDialect::Gis;
            dialectGiven = true;
        } else if (a == "--dxf") {
            if (!value(out.dxf)) return "po --dxf brak nazwy pliku";
        } else if (a == "--pdf") {
            if (!value(out.pdf)) return "po --pdf brak nazwy pliku";
        } else if (a == "--scale") {
            if (!value(v)) return "po --scale brak mianownika skali";
            const auto* listed = std::find_if(std::begin(kPrintScales), std::end(kPrintScales),
                                              [&](int n) { return std::to_string(n) == v; });
            if (listed == std::end(kPrintScales))
                return "skala --scale musi być jedną z 250, 500, 1000, 2000 (podano " + v + ")";
            out.print.scale = *listed;
            printGiven = true;
        } else if (a == "--paper") {
            if (!value(v) || (v != "A4" && v != "A3" && v != "a4" && v != "a3"))
                return "--paper przyjmuje A4 albo A3";
            out.print.paper = (v == "A3" || v == "a3") ? QPageSize::A3 : QPageSize::A4;
            printGiven = true;
        } else if (a == "--report") {
            out.report = true;
        } else {
            return "nieznany argument „" + a + "” (vuzazoz --help opisuje wywołanie)";
        }
    }
    if (out.input.empty()) return "brak --batch PLIK";
    if ((stepGiven || dialectGiven) && out.csv.empty()) return "--step i --dialect wymagają --csv";
    if (printGiven && out.pdf.empty()) return "--scale i --paper wymagają --pdf";
    return {};
}

QString Path(const std::string& s) {
    return QString::fromLocal8Bit(s.c_str());
}

// The plan as a DXF drawing in survey coordinates.
ExportBytes DxfBytes(const ComputedDesign& design, char sep) {
    const std::string document = dxf::PlanDxfDocument(design, sep);
    if (document.empty()) return {{}, kInvalidDesignMessage};
    return {QByteArray::fromStdString(document), {}};
}

// The plan at the chosen scale on one landscape sheet, centred on the design. A plan larger
// than the sheet is refused with the largest listed scale that fits it, never shrunk. Empty
// bytes and no error: the stroke font could not be read (its message is given).
ExportBytes PdfBytes(const ComputedDesign& design, char sep, const BatchArgs& a) {
    static GlyphTable glyphs{};
    const FontLoadResult font = LoadGlyphTable(ProgramFolder() + "/Dane/Romans.Lzs", glyphs);
    if (!font.ok()) {
        Fail(kBatchCannotRead, font.message);
        return {};
    }
    if (!design.Computed()) return {{}, kInvalidDesignMessage};
    const PlanBox box = DesignBox(design.design, design.slopes, design.inputs.switches.slopes);
    const PlanPoint centre{(box.minU + box.maxU) / 2, (box.minV + box.maxV) / 2};
    const PlanSheet sheet{design, centre, Path(a.input), QDate::currentDate(), glyphs, sep};
    const QString paper = a.print.paper == QPageSize::A3 ? "A3" : "A4";
    const QSizeF area = PlotAreaMm(PageLayoutOf(a.print));
    if (!FitsAtScale(box, centre, area, a.print.scale)) {
        const std::optional<int> fitting = LargestFittingScale(box, centre, area);
        QString text = QStringLiteral("plan nie mieści się na arkuszu %1 w skali 1:%2")
                           .arg(paper)
                           .arg(a.print.scale);
        text += fitting ? QStringLiteral("; mieści się w skali 1:%1 (--scale %1)").arg(*fitting)
                        : QStringLiteral(" ani w żadnej skali do 1:2000");
        return {{}, text};
    }
    // Text on the page needs the toolkit's fonts, never a display. The toolkit's own notices
    // (a missing runtime folder) are not the batch mode's: stderr keeps its one line.
    // A caller that runs the toolkit already (a test) keeps its own.
    if (!QCoreApplication::instance()) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vuzazoz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString error = WritePlanPdf(buffer, sheet, a.print);
    if (!error.isEmpty()) return {{}, error};
    return {buffer.data(), {}};
}

// The design of the input file, or the exit code with its message given.
std::optional<DesignInputs> ReadInput(const std::string& input, char sep, int& code) {
    const QString path = Path(input);
    if (QFileInfo(path).suffix().compare("vzp", Qt::CaseInsensitive) == 0) {
        const DesignFileResult opened = OpenDesignFile(path, sep);
        if (!opened.inputs) code = Fail(kBatchCannotRead, opened.error.toStdString());
        return opened.inputs;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        code = Fail(kBatchCannotRead, "nie można odczytać pliku " + input);
        return std::nullopt;
    }
    if (f.size() > kMaxLandXmlBytes) {
        code = Fail(kBatchCannotRead, "plik " + input + " jest za duży na plik LandXML");
        return std::nullopt;
    }
    const LandXmlImportResult found = ImportLandXml(f.readAll());
    if (!found.error.isEmpty()) {
        code = Fail(kBatchCannotRead, input + ": " + found.error.toStdString());
        return std::nullopt;
    }
    if (found.groups.size() > 1) {
        code = Fail(kBatchCannotRead, input + ": plik zawiera kilka łuków, a tryb wsadowy "
                                              "przyjmuje plik z jednym");
        return std::nullopt;
    }
    const LandXmlDesign d = DesignFromGroup(found.groups.front(), FactoryDesignInputs(sep), sep);
    if (!d.inputs) {
        code = Fail(kBatchInvalid, input + ": " + d.error.toStdString());
        return std::nullopt;
    }
    for (const QString& line : d.differences.split('\n', Qt::SkipEmptyParts)) {
        std::fprintf(stderr, "Vuzazoz: uwaga: %s\n", line.toStdString().c_str());
    }
    return d.inputs;
}

int RunBatch(const BatchArgs& a, const BatchComputation& compute) {
    const char sep = ReadLocaleDecimalSeparator();
    int code = kBatchOk;
    const std::optional<DesignInputs> in = ReadInput(a.input, sep, code);
    if (!in) return code;
    // The design is computed once; every output takes it.
    const ComputedDesign design = compute(*in, !a.dxf.empty() || !a.pdf.empty());
    if (!design.ExactAxis())
        return Fail(kBatchInvalid, "projekt z pliku " + a.input + " jest niepoprawny");
    // Every output is made before any is written: a design that cannot give one writes none.
    std::vector<std::pair<std::string, ExportBytes>> outputs;
    const QString name = QFileInfo(Path(a.input)).completeBaseName();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!a.landxml.empty()) outputs.emplace_back(a.landxml, LandXmlExportBytes(design, name, now));
    if (!a.ifc.empty()) outputs.emplace_back(a.ifc, IfcExportBytes(design, name, now));
    if (!a.csv.empty())
        outputs.emplace_back(a.csv, SettingOutExportBytes(design, a.step, a.dialect));
    if (!a.dxf.empty()) outputs.emplace_back(a.dxf, DxfBytes(design, sep));
    if (!a.pdf.empty()) {
        ExportBytes pdf = PdfBytes(design, sep, a);
        if (pdf.bytes.isEmpty() && pdf.error.isEmpty()) return kBatchCannotRead; // font unread
        outputs.emplace_back(a.pdf, std::move(pdf));
    }
    for (const auto& [path, file] : outputs) {
        if (!file.error.isEmpty()) return Fail(kBatchInvalid, file.error.toStdString());
    }
    for (const auto& [path, file] : outputs) {
        const QString error = WriteExportFile(Path(path), file.bytes);
        if (!error.isEmpty()) return Fail(kBatchCannotWrite, error.toStdString());
    }
    if (a.report) std::fputs(BatchReportText(design.design.report, sep).c_str(), stdout);
    return kBatchOk;
}

} // namespace

std::string BatchReportText(const ElementReport& report, char sep) {
    std::size_t rows = 0;
    for (const std::vector<ReportLine>& column : report.columns)
        rows = std::max(rows, column.size());
    std::string out;
    for (std::size_t k = 0; k < rows; ++k) {
        std::string line;
        for (const std::vector<ReportLine>& column : report.columns) {
            if (k >= column.size()) continue;
            if (!line.empty()) line += std::string(line.size() < 26 ? 28 - line.size() : 2, ' ');
            line += ReportLineText(column[k], sep);
        }
        out += line + "\n";
    }
    return out;
}

std::string BatchHelpText() {
    return "Vuzazoz — projekt krzywej przejściowej (klotoida–łuk–klotoida) i jej plan.\n"
           "\n"
           "Wywołanie:\n"
           "  vuzazoz [PLIK.vzp]      otwiera okno programu (z projektem z pliku)\n"
           "  vuzazoz --help          wypisuje ten opis\n"
           "  vuzazoz --batch PLIK [--landxml WYJ.xml] [--ifc WYJ.ifc] [--csv WYJ.csv [--step N] "
           "[--dialect pl|gis]]\n"
           "                 [--dxf WYJ.dxf] [--pdf WYJ.pdf [--scale N] [--paper A4|A3]] "
           "[--report]\n"
           "\n"
           "Tryb wsadowy (bez okna i bez ekranu):\n"
           "  --batch PLIK     plik projektu .vzp albo oś w pliku LandXML (jeden łuk; kryteria\n"
           "                   i pozostałe dane jak w projekcie fabrycznym)\n"
           "  --landxml PLIK   zapisuje oś jako LandXML 1.2\n"
           "  --ifc PLIK       zapisuje oś jako IFC 4.3 (IfcAlignment)\n"
           "  --csv PLIK       zapisuje tabelę tyczenia\n"
           "  --step N         odstęp punktów tabeli w metrach: 5, 10, 20, 25 albo 50 "
           "(domyślnie 20)\n"
           "  --dialect pl     tabela dla arkusza kalkulacyjnego: „;”, przecinek, UTF-8 z BOM "
           "(domyślnie)\n"
           "  --dialect gis    tabela dla instrumentów i GIS: „,”, kropka\n"
           "  --dxf PLIK       zapisuje plan jako rysunek DXF we współrzędnych geodezyjnych\n"
           "  --pdf PLIK       zapisuje plan w skali na arkuszu poziomym jako PDF\n"
           "  --scale N        skala planu 1:N: 250, 500, 1000 albo 2000 (domyślnie 500)\n"
           "  --paper A4|A3    arkusz PDF (domyślnie A4)\n"
           "  --report         wypisuje raport elementów krzywej\n"
           "\n"
           "Kody wyjścia: 0 sukces, 2 nie można odczytać pliku, 3 projekt niepoprawny (albo oś\n"
           "za długa na tabelę, albo plan za duży na arkusz w skali), 4 nie można zapisać pliku\n"
           "wynikowego, 64 błędne wywołanie.\n";
}

ComputedDesign ComputeBatchDesign(const DesignInputs& in, bool plan) {
    if (plan) return ComputeDesign(in);
    // The axis, its table and its report need neither the ramps nor the slopes.
    return ComputedDesign(in, ComputeAxis(in, false), {});
}

std::optional<int> RunBatchIfAsked(const std::vector<std::string>& args,
                                   const BatchComputation& compute) {
    const auto has = [&](const char* flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    if (has("--help") || has("-h")) {
        std::fputs(BatchHelpText().c_str(), stdout);
        return kBatchOk;
    }
    const bool batchFlag = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--batch" || a == "--landxml" || a == "--ifc" || a == "--csv" ||
               a == "--step" || a == "--dialect" || a == "--report" || a == "--dxf" ||
               a == "--pdf" || a == "--scale" || a == "--paper";
    });
    if (!batchFlag) return std::nullopt;
    BatchArgs parsed;
    const std::string wrong = Parse(args, parsed);
    if (!wrong.empty()) return Fail(kBatchUsage, wrong);
    return RunBatch(parsed, compute);
}

} // namespace vz
