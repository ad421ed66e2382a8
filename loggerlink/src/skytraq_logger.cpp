// SkyTraqLogger: its life and its connection.
#include "skytraq_logger.h"

#include <utility>

namespace tv::loggerlink {

SkyTraqLogger::SkyTraqLogger(ReceivingHandler receiving, tvserial::SerialEnv env)
    : port_(std::move(env)), receiving_(std::move(receiving)) {}

SkyTraqLogger::~SkyTraqLogger() {
  port_.Close();
}

// The rate is kept even if opening fails; the logger itself is switched to it only during a
// download.
bool SkyTraqLogger::Connect(int16_t port, int32_t rate) {
  downloadRate_ = rate;
  return port_.Open(port, kCommandBaud, false);
}

}  // namespace tv::loggerlink
