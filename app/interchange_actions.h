// The LandXML, IFC and setting-out exports and the LandXML import as actions of the main window.
#pragma once

#include <QString>
#include <optional>

#include "design/computed_design.h"

class QWidget;

namespace vz {

// "Plik → Eksport → LandXML…": asks for a file name and writes the computed design's axis,
// the alignment named `designName`; the file dialog starts beside `designFile`.
void ExportLandXmlInteractive(QWidget* parent, const ComputedDesign& design,
                              const QString& designName, const QString& designFile);

// "Plik → Eksport → IFC 4.3…": asks for a file name and writes the computed design's axis as
// an IfcAlignment named `designName`; the file dialog starts beside `designFile`.
void ExportIfcInteractive(QWidget* parent, const ComputedDesign& design, const QString& designName,
                          const QString& designFile);

// "Plik → Eksport → Tabela tyczenia…": asks for the spacing of the points and the dialect,
// then for a file name, and writes the computed design's table.
void ExportSettingOutInteractive(QWidget* parent, const ComputedDesign& design,
                                 const QString& designFile);

// "Plik → Import → LandXML…": asks for a file, lets the user pick one of several curves,
// says what the design cannot hold as the file has it, and gives the new inputs; nothing
// when the user cancels or the file cannot be taken (the message has been shown).
std::optional<DesignInputs> ImportLandXmlInteractive(QWidget* parent, const DesignInputs& current,
                                                     char sep);

} // namespace vz
