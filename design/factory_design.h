// The factory design: the inputs the main window shows when the program starts.
#pragma once

#include "design/design_inputs.h"

namespace vz {

// The factory form's inputs with the locale's separator `sep` in their texts, its drawing
// switches included (grid, curbs, slopes, ramps on): the design "Nowy" brings back, and what
// a LandXML alignment is laid into when no design file gives the criteria, the carriageway
// and the roadside.
DesignInputs FactoryDesignInputs(char sep);

} // namespace vz
