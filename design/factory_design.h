// The factory design: the one source of the inputs the program starts with.
#pragma once

#include "design/design_inputs.h"

namespace vz {

// The factory design with the locale's separator `sep` in its texts, its drawing switches
// included (grid, curbs, slopes, ramps on): the one source of the factory values. The window
// writes it into its form at start, "Nowy" brings it back, and a LandXML alignment is laid
// into it when no design file gives the criteria, the carriageway and the roadside.
DesignInputs FactoryDesignInputs(char sep);

} // namespace vz
