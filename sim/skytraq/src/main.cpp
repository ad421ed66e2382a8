// skytraq_sim: a SkyTraq data logger on a pseudo-terminal, for downloads
// without the device.
#include "sim_pty/sim_main.h"
#include "skytraq_sim/logger_sim.h"
#include "skytraq_sim/sim_options.h"

int main(int argc, char** argv) {
  return sim::SimulatorMain<skytraq_sim::LoggerSim>(argc, argv, "skytraq_sim", skytraq_sim::kUsage,
                                                    skytraq_sim::ParseOptions);
}
