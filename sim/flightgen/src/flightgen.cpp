// The flight simulator: one step a second through ground, glide and climb,
// and the logger that records every interval-th step.
#include "flightgen/flightgen.h"

#include <algorithm>
#include <cmath>

#include "plane.h"

namespace flightgen {
namespace {

// Pressure altitude of the standard atmosphere on a warm day, below true altitude.
constexpr double kBaroOffset = -20.0;
// Lowest height above the landing field a glide sinks to before the flight's end.
constexpr double kGlideFloor = 100.0;
// A thermal whose top is this close above the glider is not worth circling.
constexpr double kMinClimb = 50.0;

// Seed offset of the logger's position noise, so that a flight without it
// keeps the positions it has always had for its seed.
constexpr uint32_t kPositionNoiseSeed = 0x5eed;

class Simulator {
 public:
  explicit Simulator(const Params& p)
      : p_(p),
        plane_(p.start_lat, p.start_lon),
        noise_(p.seed),
        position_noise_(p.seed + kPositionNoiseSeed) {
    flight_.thermals = p.thermals.empty() ? DefaultThermals(p, plane_) : p.thermals;
    Vec toward = FromBearing(p.wind_from + 180.0) * p.wind_speed;
    wind_ = toward;
    flight_.wind_east = toward.x;
    flight_.wind_north = toward.y;
    radius_ = p.airspeed * p.circle_period / (2.0 * kPi);
    t0_ = UnixDay(p.year, p.month, p.day) + p.start_time;
  }

  Flight Run() {
    int64_t interval = std::max(1, p_.interval);
    int64_t fixes = p_.fixes > 0 ? p_.fixes : std::max(0, p_.duration) / interval + 1;
    int64_t n = (fixes - 1) * interval + 1;  // steps, the last one logged
    int64_t ground = std::min<int64_t>(std::max(0, p_.ground_seconds), (n - 1) / 4);
    takeoff_ = ground;
    land_ = n - 1 - ground;
    alt_ = p_.takeoff_alt;
    Begin(Phase::kGround, 0);
    flight_.fixes.reserve(static_cast<size_t>(fixes));
    for (int64_t i = 0; i < n; ++i) {
      if (i > takeoff_ && i <= land_) {
        Airborne(i);
      } else if (i > land_) {
        if (phase_ != Phase::kGround) Switch(Phase::kGround, i - 1);
        alt_ = p_.landing_alt;
      }
      Record(i, i % interval == 0);
      if (i == takeoff_ && land_ > takeoff_) StartGlide(i, 0);
    }
    End(n - 1);
    return std::move(flight_);
  }

 private:
  void Airborne(int64_t i) {
    if (phase_ == Phase::kClimb) {
      ClimbStep(i);
    } else {
      GlideStep(i);
    }
  }

  void GlideStep(int64_t i) {
    const Thermal& th = flight_.thermals[static_cast<size_t>(target_)];
    Vec source = plane_.ToPlane(th.lat, th.lon);
    Vec centre = source + wind_ * static_cast<double>(i - depart_);
    Vec d = centre - pos_;
    double len = Length(d);
    // On the final glide the glider holds its heading instead of chasing a thermal.
    if (!final_ && len > 0.0) heading_ = std::atan2(d.x, d.y) * 180.0 / kPi;
    Move(FromBearing(heading_) * p_.airspeed + wind_);
    Descend(i);
    if (final_ || Length(centre + wind_ - pos_) > radius_) return;
    if (alt_ + kMinClimb < th.top) {
      StartClimb(i);
    } else {
      StartGlide(i, (target_ + 1) % static_cast<int>(flight_.thermals.size()));
    }
  }

  void Descend(int64_t i) {
    double remaining = static_cast<double>(land_ - i + 1);
    if (!final_ && alt_ - p_.landing_alt >= remaining * p_.sink) final_ = true;
    if (final_) {
      alt_ -= (alt_ - p_.landing_alt) / remaining;
    } else {
      alt_ = std::max(alt_ - p_.sink * (1.0 + 0.1 * noise_.Next()), p_.landing_alt + kGlideFloor);
    }
  }

  void StartClimb(int64_t i) {
    const Thermal& th = flight_.thermals[static_cast<size_t>(target_)];
    turn_ = th.turn != 0 ? th.turn : (climbs_ % 2 == 0 ? 1 : -1);
    ++climbs_;
    Switch(Phase::kClimb, i);
    current_.turn = turn_;
    current_.thermal = target_;
  }

  void ClimbStep(int64_t i) {
    const Thermal& th = flight_.thermals[static_cast<size_t>(target_)];
    double rate = 360.0 / p_.circle_period;
    double mid = heading_ + turn_ * rate / 2.0;
    heading_ += turn_ * rate;
    Move(FromBearing(mid) * p_.airspeed + wind_);
    alt_ += th.strength - p_.sink + 0.3 * noise_.Next();
    double remaining = static_cast<double>(land_ - i);
    bool reachable = alt_ - p_.landing_alt >= remaining * p_.sink;
    if (alt_ >= th.top || reachable) {
      StartGlide(i, (target_ + 1) % static_cast<int>(flight_.thermals.size()));
    }
  }

  // Sets off for a thermal; passing over a thermal too low to climb in
  // continues the glide under way.
  void StartGlide(int64_t i, int target) {
    target_ = target;
    depart_ = i;
    if (phase_ != Phase::kGlide) Switch(Phase::kGlide, i);
  }

  void Move(Vec ground) {
    pos_ = pos_ + ground;
    if (phase_ == Phase::kGlide) current_.distance += Length(ground);
  }

  // Logs step i when `logged`; the altitude noise is drawn every step, so
  // that the flight flown is the same at every logging interval.
  void Record(int64_t i, bool logged) {
    double gps_noise = noise_.Next();
    if (!logged) return;
    Fix f;
    f.utc = t0_ + i;
    Vec at = pos_;
    if (p_.position_noise > 0.0) {
      at = at + Vec{position_noise_.Gauss(), position_noise_.Gauss()} * p_.position_noise;
    }
    f.lat = plane_.Lat(at);
    f.lon = plane_.Lon(at);
    if (p_.igc_rounding) {
      f.lat = IgcRounded(f.lat);
      f.lon = IgcRounded(f.lon);
    }
    f.pressure_alt = static_cast<int32_t>(std::lround(alt_ + kBaroOffset));
    f.gps_alt = static_cast<int32_t>(std::lround(alt_ + gps_noise));
    flight_.fixes.push_back(f);
  }

  void Begin(Phase phase, int64_t i) {
    phase_ = phase;
    current_ = Episode{};
    current_.phase = phase;
    current_.start = t0_ + i;
    current_.start_alt = alt_;
  }

  void End(int64_t i) {
    current_.end = t0_ + i;
    current_.end_alt = alt_;
    flight_.episodes.push_back(current_);
  }

  void Switch(Phase phase, int64_t i) {
    End(i);
    Begin(phase, i);
  }

  const Params& p_;
  Plane plane_;
  Noise noise_, position_noise_;
  Flight flight_;
  Vec wind_, pos_;
  double radius_ = 0.0, alt_ = 0.0, heading_ = 0.0;
  int64_t t0_ = 0, takeoff_ = 0, land_ = 0, depart_ = 0;
  Phase phase_ = Phase::kGround;
  Episode current_;
  int target_ = 0, turn_ = 1, climbs_ = 0;
  bool final_ = false;
};

}  // namespace

Flight Generate(const Params& params) {
  return Simulator(params).Run();
}

}  // namespace flightgen
