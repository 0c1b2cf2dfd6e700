// Fuzz target of the LandXML import with its XML reader (Qt Core): any bytes as a file.
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "design/factory_design.h"
#include "exports/landxml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    const vz::LandXmlImportResult found = vz::ImportLandXml(xml, '.');
    // Groups or one message, in Polish on one line.
    bool control = false;
    for (const QChar c : found.error)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7F;
    if (found.error.isEmpty() == found.groups.empty() || control) {
        std::fprintf(stderr, "fuzz_landxml_xml: groups %zu, message „%s”\n", found.groups.size(),
                     found.error.toUtf8().constData());
        std::abort();
    }
    // The design each group sets: the program's factory design with the group's geometry.
    for (const vz::LandXmlCurveGroup& g : found.groups) {
        const vz::LandXmlDesign d = vz::DesignFromGroup(g, vz::FactoryDesignInputs('.'), '.');
        if (d.inputs.has_value() == !d.error.isEmpty()) {
            std::fprintf(stderr, "fuzz_landxml_xml: a design and a message, or neither\n");
            std::abort();
        }
    }
    return 0;
}
