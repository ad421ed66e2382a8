// The one flight of the process: the sample store and the analysis results.
#ifndef SOARSCOPE_STATE_H
#define SOARSCOPE_STATE_H

#include "flight_data.h"

namespace soarscope {

struct Flight {
  Samples samples;
  AnalysisState state;
};

// Built on first use, freed when the library is unloaded.
Flight& TheFlight();

}  // namespace soarscope

#endif
