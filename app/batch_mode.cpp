// The headless batch mode: a design file or a LandXML alignment in, exports and the report out.
#include "app/batch_mode.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "app/decimal_text.h"
#include "app/plan_print.h"
#include "app/program_folder.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "exports/dxf_design.h"
#include "exports/element_table.h"
#include "exports/export_files.h"
#include "exports/landxml_import.h"
#include "exports/setting_out.h"
#include "files/file_identity.h"
#include "files/file_read.h"
#include "files/file_write.h"
#include "files/native_path.h"
#include "files/path_text.h"
#include "geometry/numtext.h"
#include "geometry/route.h"
#include "render/element_report.h"

namespace vz {

namespace {

// The parsed command line. An empty path means that output was not asked for. The defaults (step
// 20, Polish dialect, counter-clockwise directions, the print options' own) stay unless Parse
// meets the option that replaces them.
struct BatchArgs {
    std::string input;
    std::string alignment; // of a LandXML input that holds several
    std::string landxml;
    // Changed only by --landxml-dirs, which Parse accepts only together with --landxml.
    DirectionConvention landxmlDirections = DirectionConvention::CounterClockwise;
    std::string ifc;
    std::string csv;
    // Replaced only by a whole number that IsSettingOutStep accepts.
    int step = 20;
    CsvDialect dialect = CsvDialect::Polish;
    bool report = false;
    std::string dxf;
    std::string pdf;
    PrintOptions print; // scale, paper, orientation and series of the PDF
};

// Prints one line to stderr with the program's prefix and hands the code back, so callers can
// write return Fail(code, text).
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "Vuzazoz: %s\n", message.c_str());
    return code;
}

// The listed scales as the command line takes them: "250, 500, …, 10000".
std::string ScaleChoices() {
    std::string text;
    // A separator goes before every number but the first: 250, then ", 500", and so on.
    for (int n : kPrintScales)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// Reads the batch arguments; an empty string on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, BatchArgs& out) {
    // These record which dependent options appeared. They are checked after the loop, so the
    // command line's order does not matter: "--step 10 --csv t.csv" passes.
    bool stepGiven = false, dialectGiven = false, printGiven = false, overlapGiven = false;
    bool dirsGiven = false;
    // Holds each word the loop visits. Values taken by the value lambda are skipped by the loop,
    // so a file name given twice is not a repeat.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option once: a repeated one would silently take its last value.
        if (a.rfind("--", 0) == 0 && std::find(seen.begin(), seen.end(), a) != seen.end())
            return "opcję " + a + " podano więcej niż raz";
        seen.push_back(a);
        // Takes the next argument as the option's value and advances i past it. A missing or empty
        // next argument fails. A following word that starts with "--" is still taken as the value.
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
        } else if (a == "--alignment") {
            if (!value(out.alignment)) return "po --alignment brak nazwy osi";
        } else if (a == "--landxml-dirs") {
            if (!value(v) || (v != "cw" && v != "ccw"))
                return "--landxml-dirs przyjmuje cw (azymuty zgodnie z ruchem wskazówek zegara) "
                       "albo ccw (przeciwnie, jak w schemacie LandXML)";
            out.landxmlDirections =
                v == "cw" ? DirectionConvention::Clockwise : DirectionConvention::CounterClockwise;
            dirsGiven = true;
        } else if (a == "--ifc") {
            if (!value(out.ifc)) return "po --ifc brak nazwy pliku";
        } else if (a == "--csv") {
            if (!value(out.csv)) return "po --csv brak nazwy pliku";
        } else if (a == "--step") {
            if (!value(v)) return "po --step brak odstępu";
            // atoi and the round trip refuse anything that does not print back the same: "020" and
            // "20m" both give 20, which is not the text given.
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
            // The scale is matched as text against the listed scales, so "500" matches and "0500"
            // does not.
            const auto* listed = std::find_if(std::begin(kPrintScales), std::end(kPrintScales),
                                              [&](int n) { return std::to_string(n) == v; });
            if (listed == std::end(kPrintScales))
                return "skala --scale musi być jedną z " + ScaleChoices() + " (podano " + v + ")";
            out.print.scale = *listed;
            printGiven = true;
        } else if (a == "--paper") {
            if (!value(v))
                return "po --paper brak arkusza (" + PaperChoicesText().toStdString() + ")";
            const auto* listed = std::find_if(
                std::begin(kPrintPapers), std::end(kPrintPapers), [&](const PaperChoice& c) {
                    // The given name is upper-cased first, so "a3" matches a paper whose name is
                    // "A3".
                    return QString::fromStdString(v).toUpper() == c.name;
                });
            if (listed == std::end(kPrintPapers))
                return "arkusz --paper musi być jednym z " + PaperChoicesText().toStdString() +
                       " (podano " + v + ")";
            out.print.paper = listed->id;
            printGiven = true;
        } else if (a == "--portrait") {
            // Switches like this one and --sheets take no value. They only mark the print options
            // as given, which requires --pdf.
            out.print.orientation = QPageLayout::Portrait;
            printGiven = true;
        } else if (a == "--sheets") {
            out.print.series = true;
            printGiven = true;
        } else if (a == "--overlap") {
            if (!value(v)) return "po --overlap brak zakładki w mm";
            // The same round trip as --step. "-5" prints back unchanged, so the range test is what
            // refuses it.
            const int mm = std::atoi(v.c_str());
            if (std::to_string(mm) != v || mm < 0 || mm > 100)
                return "zakładka --overlap musi być liczbą całkowitą mm od 0 do 100 (podano " + v +
                       ")";
            out.print.overlapMm = mm;
            overlapGiven = true;
        } else if (a == "--report") {
            out.report = true;
        } else {
            // Any other word lands here, including a second value after an option that takes only
            // one.
            return "nieznany argument „" + a + "” (vuzazoz --help opisuje wywołanie)";
        }
    }
    // The checks across options follow. The first unmet one is the message.
    if (out.input.empty()) return "brak --batch PLIK";
    if ((stepGiven || dialectGiven) && out.csv.empty()) return "--step i --dialect wymagają --csv";
    if (printGiven && out.pdf.empty())
        return "--scale, --paper, --portrait i --sheets wymagają --pdf";
    if (overlapGiven && !out.print.series) return "--overlap wymaga --sheets";
    if (dirsGiven && out.landxml.empty()) return "--landxml-dirs wymaga --landxml";
    return {};
}

// A path of the command line, its bytes kept whatever their encoding.
QString Path(const std::string& s) {
    // Turns the command line's bytes into a QString with PathFromNative, rather than decoding them
    // as text.
    return PathFromNative(QByteArray::fromStdString(s));
}

std::string ForMessage(const std::string& path) {
    // Wraps the path in Polish quotation marks for messages.
    return "„" + PathForMessage(path) + "”";
}

// The outputs of the run in the order they are written: option and path ("-" for standard
// output; --report always goes there).
std::vector<std::pair<std::string, std::string>> OutputsOf(const BatchArgs& a) {
    std::vector<std::pair<std::string, std::string>> out;
    // The order is fixed by this list (LandXML, IFC, CSV, DXF, PDF), not by the command line.
    // RunBatch makes and writes the outputs in the same order.
    for (const auto& [option, path] : {std::pair{"--landxml", &a.landxml},
                                       {"--ifc", &a.ifc},
                                       {"--csv", &a.csv},
                                       {"--dxf", &a.dxf},
                                       {"--pdf", &a.pdf}}) {
        if (!path->empty()) out.emplace_back(option, *path);
    }
    // --report is listed as "-", so OutputsFault refuses it next to any other output sent to
    // standard output.
    if (a.report) out.emplace_back("--report", "-");
    return out;
}

// Why the outputs cannot be written as asked, before anything is read or written: one of
// them is the input (the same file by device and inode, or by canonical path), two name one
// file, two go to standard output, or one is a folder, a device, a pipe or a socket. Empty
// when they can.
std::string OutputsFault(const BatchArgs& a) {
    const auto outputs = OutputsOf(a);
    const FileIdentity input = IdentityOf(a.input);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const auto& [option, path] = outputs[k];
        // For "-" only an earlier "-" matters. With "--csv - --report" the message names --csv and
        // --report.
        if (path == "-") {
            for (std::size_t j = 0; j < k; ++j) {
                if (outputs[j].second == "-")
                    return "na standardowe wyjście („-”) może iść tylko jeden wynik, a podano " +
                           outputs[j].first + " i " + option;
            }
            continue;
        }
        // The target's own fault (a folder, a device, a pipe, a socket) is checked before any
        // comparison of identities.
        if (std::string fault = OutputTargetFault(path); !fault.empty()) return fault;
        const FileIdentity id = IdentityOf(path);
        if (SameFile(id, input))
            return "plik wynikowy " + option + " " + ForMessage(path) +
                   " to plik wejściowy: zapis zniszczyłby dane projektu";
        // Each file is compared only with those listed before it, so each pair is checked once and
        // named in list order.
        for (std::size_t j = 0; j < k; ++j) {
            if (outputs[j].second != "-" && SameFile(id, IdentityOf(outputs[j].second)))
                return outputs[j].first + " i " + option + " wskazują ten sam plik " +
                       ForMessage(path);
        }
    }
    return {};
}

// The plan as a DXF drawing in survey coordinates.
ExportBytes DxfBytes(const ComputedDesign& design, char sep) {
    const dxf::DxfDocument document = dxf::PlanDxfDocument(design, sep);
    // A DXF error becomes empty bytes with its message. RunBatch then stops before writing
    // anything.
    if (!document.error.empty()) return {{}, QString::fromStdString(document.error)};
    return {QByteArray::fromStdString(document.bytes), {}};
}

// The plan at the chosen scale on one landscape sheet, centred on the design. A plan larger
// than the sheet is refused with the largest listed scale that fits it, never shrunk. Empty
// bytes and no error: the stroke font could not be read (its message is given).
ExportBytes PdfBytes(const ComputedDesign& design, char sep, const BatchArgs& a) {
    // Static, so the table lives for the whole process. The font is still loaded on every call.
    static GlyphTable glyphs{};
    const FontLoadResult font = LoadGlyphTable(ProgramFolder() + "/Dane/Romans.Lzs", glyphs);
    if (!font.ok()) {
        // Fail is used here only for its printed line. Empty bytes with no error tell RunBatch to
        // exit with kBatchCannotRead.
        Fail(kBatchCannotRead, font.message);
        return {};
    }
    // A design that was not computed is refused before its box is taken.
    if (!design.Computed()) return {{}, kInvalidDesignMessage};
    const PlanBox box = PrintedBox(design);
    // The midpoint of the printed box: a box from U 100 to 300 gives a centre U of 200.
    const PlanPoint centre{(box.minU + box.maxU) / 2, (box.minV + box.maxV) / 2};
    const PlanSheet sheet{design, centre, PathForDisplay(Path(a.input)), QDate::currentDate(),
                          glyphs, sep};
    const QString paper = PaperName(a.print.paper);
    const QSizeF area = PlotAreaMm(PageLayoutOf(a.print));
    // The fit is tested only for a single sheet. A series divides the plan along the route
    // instead.
    if (!a.print.series && !FitsAtScale(box, centre, area, a.print.scale)) {
        // With no fitting scale the message says that none up to 1:10000 fits.
        const std::optional<int> fitting = LargestFittingScale(box, centre, area);
        QString text = QStringLiteral("plan nie mieści się na arkuszu %1 w skali 1:%2")
                           .arg(paper)
                           .arg(a.print.scale);
        // Both %1 take the same number: a fitting scale of 1000 adds "; mieści się w skali 1:1000
        // (--scale 1000)".
        text += fitting ? QStringLiteral("; mieści się w skali 1:%1 (--scale %1)").arg(*fitting)
                        : QStringLiteral(" ani w żadnej skali do 1:10000");
        text += QStringLiteral(" (--sheets: seria arkuszy wzdłuż trasy)");
        return {{}, text};
    }
    // Text on the page needs the toolkit's fonts, never a display. The toolkit's own notices
    // (a missing runtime folder) are not the batch mode's: stderr keeps its one line.
    // A caller that runs the toolkit already (a test) keeps its own.
    if (!QCoreApplication::instance()) {
        // The handler discards every toolkit message for the rest of the process, since this
        // application is created only once.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because the toolkit's application object needs them to stay
        // valid while it lives. The static app itself lives until exit, so a later call finds the
        // instance and skips this block.
        static int argc = 1;
        static char name[] = "vuzazoz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    // The PDF is written to memory, so it is staged and committed like the other outputs.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString error = WritePlanPdf(buffer, sheet, a.print);
    if (!error.isEmpty()) return {{}, error};
    return {buffer.data(), {}};
}

// The design of the input file, or the exit code with its message given. A LandXML file's
// warnings go to stderr at once, its import summary into `summary` (the report prints it).
std::optional<DesignInputs> ReadInput(const std::string& input, const std::string& alignment,
                                      char sep, int& code, std::string& summary) {
    const QString path = Path(input);
    // Only the suffix decides, case-insensitively: "plan.VZP" opens as a design file. Any other
    // name is read as LandXML.
    if (QFileInfo(path).suffix().compare("vzp", Qt::CaseInsensitive) == 0) {
        const DesignFileResult opened = OpenDesignFile(path, sep);
        if (!opened.inputs) code = Fail(kBatchCannotRead, opened.error.toStdString());
        return opened.inputs;
    }
    // The read is limited to kMaxLandXmlBytes, and only a regular file is read.
    const FileRead file = ReadRegularFile(input, static_cast<std::size_t>(kMaxLandXmlBytes));
    if (!file.fault.empty()) {
        code = Fail(kBatchCannotRead,
                    "nie można odczytać pliku " + ForMessage(input) + ": " + file.fault);
        return std::nullopt;
    }
    const LandXmlImportResult found = ImportLandXml(QByteArray::fromStdString(file.bytes), sep);
    const std::string name = PathForMessage(input);
    if (!found.error.isEmpty()) {
        code = Fail(kBatchCannotRead, name + ": " + found.error.toStdString());
        return std::nullopt;
    }
    // Another program's file: the curves of the alignment asked for, by its name.
    std::vector<LandXmlCurveGroup> groups;
    std::vector<std::string> names;
    // names keeps each alignment once, in the order first met. groups keeps the matching curves,
    // or all curves when no --alignment was given.
    for (const LandXmlCurveGroup& g : found.groups) {
        if (std::find(names.begin(), names.end(), g.alignment) == names.end())
            names.push_back(g.alignment);
        if (alignment.empty() || g.alignment == alignment) groups.push_back(g);
    }
    // Formats the names for messages, e.g. „A”, „B”.
    const auto listed = [&] {
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "„" : ", „") + n + "”";
        return out;
    };
    // A named alignment that has no curve is refused, and the message lists the names found.
    if (!alignment.empty() && groups.empty()) {
        code = Fail(kBatchCannotRead, name + ": plik nie zawiera osi z łukiem o nazwie „" +
                                          alignment + "” (osie z łukami: " + listed() + ")");
        return std::nullopt;
    }
    // Several alignments from another program need a choice. A route this program wrote does not.
    if (!found.route && names.size() > 1 && alignment.empty()) {
        code = Fail(kBatchCannotRead, name + ": plik zawiera kilka osi (" + listed() +
                                          "); wybierz jedną opcją --alignment NAZWA");
        return std::nullopt;
    }
    // One alignment with several curves is refused too, unless the file is a route.
    if (!found.route && groups.size() > 1) {
        code = Fail(kBatchCannotRead, name + ": plik zawiera kilka łuków, a tryb wsadowy "
                                             "przyjmuje plik z jednym");
        return std::nullopt;
    }
    // A route this program wrote comes back whole; another program's file gives its curve.
    const LandXmlDesign d = found.route
                                ? DesignFromRoute(found.groups, FactoryDesignInputs(sep), sep)
                                : DesignFromGroup(groups.front(), FactoryDesignInputs(sep), sep);
    // A design the import cannot make is invalid (code 3), not unreadable.
    if (!d.inputs) {
        code = Fail(kBatchInvalid, name + ": " + d.error.toStdString());
        return std::nullopt;
    }
    // Import warnings and each non-empty line of the differences go to stderr at once, one
    // prefixed line each.
    for (const QString& line : found.warnings + d.differences.split('\n', Qt::SkipEmptyParts)) {
        std::fprintf(stderr, "Vuzazoz: uwaga: %s\n", line.toStdString().c_str());
    }
    // Kept for the report only. Without --report it is never printed.
    summary = "Import LandXML:\n" + (found.summary + d.notes).join('\n').toStdString() + "\n\n";
    return d.inputs;
}

// Whether standard output was closed at start. The three standard descriptors are then held
// open on /dev/null: a file opened later must never take one of them and receive the report.
bool HoldStandardDescriptors() {
    // F_GETFD fails on a descriptor that is not open. The state is taken before the loop, since
    // afterwards stdout is open on /dev/null.
    const bool stdoutClosed = ::fcntl(STDOUT_FILENO, F_GETFD) < 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) continue;
        // open returns the lowest free descriptor, usually the closed one itself. Otherwise it is
        // moved there with dup2 and the extra one closed.
        const int opened = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return stdoutClosed;
}

int RunBatch(const BatchArgs& a, const BatchComputation& compute) {
    // Must come before any file is opened (OutputsFault, ReadInput), so that none of them can take
    // descriptors 0 to 2.
    const bool stdoutClosed = HoldStandardDescriptors();
    // A reader of standard output that goes away is a write error reported, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Checked before the input is read: a refused command line reads and writes nothing.
    if (const std::string fault = OutputsFault(a); !fault.empty()) return Fail(kBatchUsage, fault);
    // Read once and passed to the reader, the computation and every output.
    const char sep = ReadLocaleDecimalSeparator();
    int code = kBatchOk;
    std::string summary;
    // On failure ReadInput has already printed its message and set code.
    const std::optional<DesignInputs> in = ReadInput(a.input, a.alignment, sep, code, summary);
    if (!in) return code;
    // The design is computed once; every output takes it.
    const ComputedDesign design = compute(*in, !a.dxf.empty() || !a.pdf.empty());
    // Without an exact axis no output can be made, so the run ends with the design's own reason
    // when it has one.
    if (!design.ExactAxis()) {
        const std::string why = InvalidDesignText(design.design, sep);
        return Fail(kBatchInvalid, "projekt z pliku " + ForMessage(a.input) + " jest niepoprawny" +
                                       (why.empty() ? "" : ": " + why));
    }
    // Every output is made before any is written: a design that cannot give one writes none.
    std::vector<std::pair<std::string, ExportBytes>> outputs;
    // The exports' name is the input's complete base name: "dir/road.v2.vzp" gives "road.v2".
    const QString name = QFileInfo(PathForDisplay(Path(a.input))).completeBaseName();
    // One timestamp is shared by the LandXML and IFC outputs.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!a.landxml.empty())
        outputs.emplace_back(a.landxml, LandXmlExportBytes(design, name, now, a.landxmlDirections));
    if (!a.ifc.empty()) outputs.emplace_back(a.ifc, IfcExportBytes(design, name, now));
    if (!a.csv.empty())
        outputs.emplace_back(a.csv, SettingOutExportBytes(design, a.step, a.dialect));
    if (!a.dxf.empty()) outputs.emplace_back(a.dxf, DxfBytes(design, sep));
    if (!a.pdf.empty()) {
        ExportBytes pdf = PdfBytes(design, sep, a);
        if (pdf.bytes.isEmpty() && pdf.error.isEmpty()) return kBatchCannotRead; // font unread
        outputs.emplace_back(a.pdf, std::move(pdf));
    }
    // The first failed output ends the run with its message, before any file is staged.
    for (const auto& [path, file] : outputs) {
        if (!file.error.isEmpty()) return Fail(kBatchInvalid, file.error.toStdString());
    }
    // Every file is staged beside its target first, then all are put in place: a disk that
    // fills on the last one leaves every target as it was.
    std::vector<StagedFile> staged;
    QByteArray toStdout;
    for (const auto& [path, file] : outputs) {
        // At most one output is "-", as OutputsFault ensures. Its bytes wait until every file has
        // been committed.
        if (path == "-") {
            toStdout = file.bytes;
            continue;
        }
        // The stage is made beside the target. Its error ends the run before anything is
        // committed.
        staged.emplace_back(path, std::string_view(file.bytes.constData(),
                                                   static_cast<std::size_t>(file.bytes.size())));
        if (!staged.back().Error().empty()) return Fail(kBatchCannotWrite, staged.back().Error());
    }
    // The stages are committed in list order, and the first failing commit ends the run with its
    // message.
    for (StagedFile& file : staged) {
        if (const std::string error = file.Commit(); !error.empty())
            return Fail(kBatchCannotWrite, error);
    }
    // --report sends only its text to standard output, since OutputsFault refuses another "-"
    // alongside it.
    if (a.report) toStdout = QByteArray::fromStdString(summary + BatchDesignReport(design, sep));
    if (!toStdout.isEmpty()) {
        // Standard output that was closed at start is reported, not written to /dev/null in
        // silence.
        if (stdoutClosed)
            return Fail(kBatchCannotWrite,
                        "Nie można zapisać na standardowe wyjście: wyjście jest zamknięte.");
        const std::string error = WriteStandardOutput(
            std::string_view(toStdout.constData(), static_cast<std::size_t>(toStdout.size())));
        if (!error.empty()) return Fail(kBatchCannotWrite, error);
    }
    return kBatchOk;
}

} // namespace

std::string BatchReportText(const ElementReport& report, char sep) {
    // The line count is that of the longest column. With columns of 5 and 7 lines, 7 lines are
    // printed.
    std::size_t rows = 0;
    for (const std::vector<ReportLine>& column : report.columns)
        rows = std::max(rows, column.size());
    std::string out;
    for (std::size_t k = 0; k < rows; ++k) {
        std::string line;
        for (const std::vector<ReportLine>& column : report.columns) {
            // A column with no line k is skipped, so a later column's line then starts at the
            // left.
            if (k >= column.size()) continue;
            // Pads by bytes to index 28: a 20-byte line gets 8 blanks. From 26 bytes on, only 2
            // blanks are added, so a 26-byte line puts the next column at 28.
            if (!line.empty()) line += std::string(line.size() < 26 ? 28 - line.size() : 2, ' ');
            line += ReportLineText(column[k], sep);
        }
        out += line + "\n";
    }
    return out;
}

namespace {

// `text` followed by blanks up to `width` characters (UTF-8: a Polish letter is one).
std::string Padded(const std::string& text, std::size_t width) {
    std::size_t chars = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "łuk" counts 3
    // characters for 4 bytes.
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Text as wide as the column or wider still gets one blank, so adjacent columns never touch.
    return text + std::string(chars < width ? width - chars : 1, ' ');
}

} // namespace

std::string BatchElementTable(const ExactAlignment& axis, char sep) {
    // The window's table of elements without the ends' coordinates, in aligned columns.
    const std::size_t widths[] = {4, 10, 12, 12, 12, 14, 16, 16};
    const std::size_t azimuth = kElementTableColumns - 1;
    std::string out = "Elementy osi:\n";
    const auto line = [&](const ElementTableRow& row) {
        for (std::size_t k = 0; k < std::size(widths); ++k)
            out += Padded(row[k], widths[k]);
        out += row[azimuth] + "\n";
    };
    line(ElementTableHeader());
    for (const ElementTableRow& row : ElementTableRows(axis, sep))
        line(row);
    return out;
}

std::string BatchDesignReport(const ComputedDesign& design, char sep) {
    // A design without a route is a single curve: its report alone, with no vertex names or table.
    const RouteLayout* route = design.design.route.get();
    if (!route) return BatchReportText(design.design.report, sep);
    std::string out;
    const std::size_t n = route->Curves().size();
    for (std::size_t i = 0; i < n; ++i) {
        // Each curve's report is headed by its vertex name for position i among n.
        out += VertexName(i, n) + "\n";
        out += BatchReportText(BuildElementReport(route->Curves()[i].alignment.layout), sep);
        out += "\n";
    }
    // The table of elements follows only when the design has an exact axis.
    if (const ExactAlignment* axis = design.ExactAxis()) out += BatchElementTable(*axis, sep);
    return out;
}

std::string BatchHelpText() {
    return "Vuzazoz — projekt krzywej przejściowej (klotoida–łuk–klotoida) i jej plan.\n"
           "\n"
           "Wywołanie:\n"
           "  vuzazoz [PLIK.vzp]      otwiera okno programu (z projektem z pliku)\n"
           "  vuzazoz --help          wypisuje ten opis\n"
           "  vuzazoz --batch PLIK [--alignment NAZWA] [--landxml WYJ.xml [--landxml-dirs "
           "cw|ccw]]\n"
           "                 [--ifc WYJ.ifc] [--csv WYJ.csv [--step N] [--dialect pl|gis]]\n"
           "                 [--dxf WYJ.dxf] [--pdf WYJ.pdf [--scale N] [--paper A4|A3|A2|A1|A0]\n"
           "                 [--portrait] [--sheets [--overlap MM]]] [--report]\n"
           "\n"
           "Tryb wsadowy (bez okna i bez ekranu):\n"
           "  --batch PLIK     plik projektu .vzp albo oś w pliku LandXML (jeden łuk albo trasa\n"
           "                   zapisana przez ten program; kryteria i pozostałe dane jak\n"
           "                   w projekcie fabrycznym)\n"
           "  --alignment NAZWA  oś pliku LandXML, który zawiera kilka osi\n"
           "  --landxml PLIK   zapisuje oś jako LandXML 1.2\n"
           "  --landxml-dirs cw  kierunki jako azymuty od północy zgodnie z ruchem wskazówek\n"
           "                   zegara (dla programów geodezyjnych); ccw: przeciwnie, jak\n"
           "                   w schemacie LandXML (domyślnie)\n"
           "  --ifc PLIK       zapisuje oś jako IFC 4.3 (IfcAlignment)\n"
           "  --csv PLIK       zapisuje tabelę tyczenia\n"
           "  --step N         odstęp punktów tabeli w metrach: 5, 10, 20, 25 albo 50 "
           "(domyślnie 20)\n"
           "  --dialect pl     tabela dla arkusza kalkulacyjnego: „;”, przecinek, UTF-8 z BOM "
           "(domyślnie)\n"
           "  --dialect gis    tabela dla instrumentów i GIS: „,”, kropka\n"
           "  --dxf PLIK       zapisuje plan jako rysunek DXF we współrzędnych geodezyjnych\n"
           "  --pdf PLIK       zapisuje plan w skali na arkuszu poziomym jako PDF\n"
           "  --scale N        skala planu 1:N: 250, 500, 1000, 2000, 5000 albo 10000\n"
           "                   (domyślnie 500)\n"
           "  --paper A4…A0    arkusz PDF: A4, A3, A2, A1 albo A0 (domyślnie A4)\n"
           "  --portrait       arkusz pionowy\n"
           "  --sheets         arkusze wzdłuż trasy: skorowidz i seria arkuszy w jednym PDF\n"
           "                   (najwyżej 500 arkuszy)\n"
           "  --overlap MM     zakładka sąsiednich arkuszy serii w mm na papierze, 0 do 100\n"
           "                   (domyślnie 20)\n"
           "  --report         wypisuje raport elementów krzywej (trasy: raport każdego łuku\n"
           "                   i tabelę elementów osi)\n"
           "\n"
           "Kody wyjścia: 0 sukces, 2 nie można odczytać pliku, 3 projekt niepoprawny (albo oś\n"
           "za długa na tabelę, albo plan za duży na arkusz w skali), 4 nie można zapisać pliku\n"
           "wynikowego, 64 błędne wywołanie.\n";
}

// With `plan`, the whole design. Otherwise only the axis (ComputeAxis with false) and an empty
// third part.
ComputedDesign ComputeBatchDesign(const DesignInputs& in, bool plan) {
    if (plan) return ComputeDesign(in);
    // The axis, its table and its report need neither the ramps nor the slopes.
    return ComputedDesign(in, ComputeAxis(in, false), {});
}

std::optional<int> RunBatchIfAsked(const std::vector<std::string>& args,
                                   const BatchComputation& compute) {
    // Matches an argument anywhere, even one that is an option's value.
    const auto has = [&](const char* flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    // The help wins over everything, even a batch command line that is otherwise wrong.
    if (has("--help") || has("-h")) {
        std::fputs(BatchHelpText().c_str(), stdout);
        return kBatchOk;
    }
    // Any batch option alone turns on batch mode. "--csv t.csv" without --batch reaches Parse and
    // is refused with "brak --batch PLIK" instead of opening the window.
    const bool batchFlag = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--batch" || a == "--alignment" || a == "--landxml" || a == "--landxml-dirs" ||
               a == "--ifc" || a == "--csv" || a == "--step" || a == "--dialect" ||
               a == "--report" || a == "--dxf" || a == "--pdf" || a == "--scale" ||
               a == "--paper" || a == "--portrait" || a == "--sheets" || a == "--overlap";
    });
    // No batch option: the caller opens the window, with any file argument as it is.
    if (!batchFlag) return std::nullopt;
    BatchArgs parsed;
    const std::string wrong = Parse(args, parsed);
    if (!wrong.empty()) return Fail(kBatchUsage, wrong);
    return RunBatch(parsed, compute);
}

} // namespace vz
