// flytec_sim: a Flytec flight instrument on a pseudo-terminal, for flight
// and waypoint transfers without the instrument.
#include "flytec_sim/flytec_sim.h"
#include "flytec_sim/sim_options.h"
#include "sim_pty/sim_main.h"

int main(int argc, char** argv) {
  return sim::SimulatorMain<flytec_sim::FlytecSim>(argc, argv, "flytec_sim", flytec_sim::kUsage,
                                                   flytec_sim::ParseOptions);
}
