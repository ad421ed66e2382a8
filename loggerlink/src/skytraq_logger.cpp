// SkyTraqLogger: its life and its connection.
#include "skytraq_logger.h"

#include <utility>

namespace tv::loggerlink {

SkyTraqLogger::SkyTraqLogger(ReceivingHandler receiving, tvserial::SerialEnv env)
    : SerialPort(std::move(env)), receiving_(std::move(receiving)) {}

SkyTraqLogger::~SkyTraqLogger() {
  Close();
}

bool SkyTraqLogger::Connect(int16_t port, int32_t rate) {
  downloadRate_ = rate;
  return Open(port, kCommandBaud, false);
}

}  // namespace tv::loggerlink
