#include "skytraq_sim/log_encode.h"

#include <cmath>
#include <limits>

#include "skytraq_sim/log_format.h"

namespace skytraq_sim {
namespace {

constexpr double kSemiMajorAxis = 6378137.0;                   // WGS 84 a, metres
constexpr double kFirstEccentricitySq = 0.006694379990141124;  // WGS 84 e²
constexpr double kRadiansPerDegree = 1.0 / 57.29577951308232;  // the decoder's degrees per radian
// Range of a compact record's 10-bit position difference, metres.
constexpr int64_t kMinStep = -512, kMaxStep = 511;
// Bits of the full record's time word.
constexpr int kSecondsShift = 12;
// The end of the weeks a full record can count, in GPS seconds.
constexpr int64_t kLastGpsTime = kLoggableWeeks * kSecondsPerWeek;

// Appends a 32-bit value as a full record holds it: low half, then high half,
// each big-endian.
void PutField(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                         static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16)});
}

// The 10-bit code of a difference in kMinStep..kMaxStep: as it is when not
// negative, else 511 - d (-1 is 512, -512 is 1023).
uint32_t StepCode(int64_t d) {
  return static_cast<uint32_t>(d >= 0 ? d : 511 - d);
}

bool FitsStep(int64_t d) {
  return d >= kMinStep && d <= kMaxStep;
}

// Writes the records of one sector, keeping the running values the decoder
// will hold.
class SectorWriter {
 public:
  explicit SectorWriter(std::vector<uint8_t>& image) : image_(image) {}

  // Starts a new sector; the one before is padded with erased memory.
  void NextSector() {
    image_.resize(image_.size() + kSectorBytes - used_, kErasedByte);
    used_ = 0;
    open_ = false;
  }
  // True when a record of `size` bytes still fits the open sector.
  bool Fits(int32_t size) const { return used_ + size <= kSectorBytes; }

  void Full(int64_t gpsTime, const Ecef& p, bool poi) {
    const auto week = static_cast<uint32_t>(gpsTime / kSecondsPerWeek);
    const auto seconds = static_cast<uint32_t>(gpsTime % kSecondsPerWeek);
    const uint8_t type = poi ? kPoiKind : kFullKind;
    image_.insert(image_.end(), {static_cast<uint8_t>(type << 4), 0});
    PutField(image_, (seconds << kSecondsShift) | week);
    PutField(image_, static_cast<uint32_t>(p.x));
    PutField(image_, static_cast<uint32_t>(p.y));
    PutField(image_, static_cast<uint32_t>(p.z));
    Moved(kFullBytes, gpsTime, p);
  }

  // A compact record when the fix's differences fit one.
  bool Compact(int64_t gpsTime, const Ecef& p) {
    const int64_t dt = gpsTime - time_;
    const int64_t dx = int64_t{p.x} - last_.x, dy = int64_t{p.y} - last_.y,
                  dz = int64_t{p.z} - last_.z;
    if (!open_ || !Fits(kCompactBytes) || dt < std::numeric_limits<int16_t>::min() ||
        dt > std::numeric_limits<int16_t>::max() || !FitsStep(dx) || !FitsStep(dy) ||
        !FitsStep(dz)) {
      return false;
    }
    const uint32_t cx = StepCode(dx), cy = StepCode(dy), cz = StepCode(dz);
    const auto t = static_cast<uint16_t>(dt);
    image_.insert(image_.end(),
                  {static_cast<uint8_t>(kCompactKind << 4), 0, static_cast<uint8_t>(t >> 8),
                   static_cast<uint8_t>(t), static_cast<uint8_t>(cx >> 2),
                   static_cast<uint8_t>(((cx & 3) << 6) | (cy & 0x3F)),
                   static_cast<uint8_t>(((cy >> 6) << 4) | (cz >> 8)), static_cast<uint8_t>(cz)});
    Moved(kCompactBytes, gpsTime, p);
    return true;
  }

  void Finish() {
    if (image_.empty() || used_ > 0) NextSector();
  }

 private:
  void Moved(int32_t size, int64_t gpsTime, const Ecef& p) {
    used_ += size;
    time_ = gpsTime;
    last_ = p;
    open_ = true;
  }

  std::vector<uint8_t>& image_;
  int32_t used_ = 0;   // bytes of the open sector written
  bool open_ = false;  // the open sector holds a full record to move on from
  int64_t time_ = 0;
  Ecef last_{0, 0, 0};
};

}  // namespace

Ecef GeodeticToEcef(double latitude, double longitude, double altitude) {
  const double phi = latitude * kRadiansPerDegree, lambda = longitude * kRadiansPerDegree;
  const double s = std::sin(phi), c = std::cos(phi);
  const double n = kSemiMajorAxis / std::sqrt(1.0 - kFirstEccentricitySq * s * s);
  return {static_cast<int32_t>(std::lround((n + altitude) * c * std::cos(lambda))),
          static_cast<int32_t>(std::lround((n + altitude) * c * std::sin(lambda))),
          static_cast<int32_t>(std::lround((n * (1.0 - kFirstEccentricitySq) + altitude) * s))};
}

std::vector<uint8_t> EncodeLog(const std::vector<Fix>& fixes) {
  std::vector<uint8_t> image;
  SectorWriter writer(image);
  for (const Fix& f : fixes) {
    const int64_t gpsTime = LoggerGpsSeconds(f.time);
    if (gpsTime < 0 || gpsTime >= kLastGpsTime) continue;  // the logger cannot hold its time
    const Ecef p = GeodeticToEcef(f.latitude, f.longitude, f.altitude);
    if (!f.poi && writer.Compact(gpsTime, p)) continue;
    if (!writer.Fits(kFullBytes)) writer.NextSector();
    writer.Full(gpsTime, p, f.poi);
  }
  writer.Finish();
  return image;
}

}  // namespace skytraq_sim
