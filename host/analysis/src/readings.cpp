#include "readings.h"

#include <cmath>

#include "phases.h"
#include "terrameter/terrameter.h"
#include "turning.h"

namespace tavrel::pilot {
namespace {

constexpr double kMinGlide = 30.0;  // seconds; a glide lasts longer
// Glide distances run along chords of at least this long, so that the
// position noise does not add to them.
constexpr double kChordSeconds = 10.0;
constexpr double kFullCircle = 360.0;  // degrees
// A run of circles gives a wind when it turns at least this much: fewer
// circles, flown unevenly, drift for reasons other than the wind.
constexpr double kWindTurn = 2.0 * kFullCircle;  // degrees
// Times the drift of a run of circles is fitted, each with the headings
// through the air of the wind found before.
constexpr int kDriftRounds = 2;

struct WindMean {
  double e = 0.0, n = 0.0, weight = 0.0;

  void Add(Vec2 w, double weight_s) {
    e += w.e * weight_s;
    n += w.n * weight_s;
    weight += weight_s;
  }
  Vec2 Mean() const { return {e / weight, n / weight}; }
};

double SpeedOf(Vec2 w) {
  return std::hypot(w.e, w.n);
}

// Bearing the wind blows from, degrees [0, 360).
double FromOf(Vec2 w) {
  double from = rad2deg(std::atan2(-w.e, -w.n));
  return from < 0.0 ? from + 360.0 : from;
}

bool RunWind(const Track& track, const Run& run, Vec2 guess, Vec2* wind) {
  const Span span{run.first, run.last};
  Vec2 w = guess;
  for (int round = 0; round < kDriftRounds; ++round) {
    WindField steady;
    steady.Add(0.0, w);
    if (!CircleDrift(track, span, AirHeadings(track, steady, span), &w)) return false;
  }
  *wind = w;
  return true;
}

class Describer {
 public:
  Describer(const Track& track, size_t samples, const Labels& labels,
            const std::vector<double>& heading, const WindField& first, Reading* reading)
      : track_(track),
        f_(track.fixes),
        samples_(samples),
        runs_(Runs(labels)),
        heading_(heading),
        first_(first),
        reading_(reading) {}

  void Describe() {
    const std::vector<Circling> circling = CirclingPhases(runs_);
    size_t next = 0;
    for (size_t k = 0; k < runs_.size(); ++k) {
      if (next < circling.size() && circling[next].first_run == k) {
        AddCircling(circling[next]);
        k = circling[next++].last_run;
      } else if (runs_[k].label == kGround) {
        AddPhase(PhaseKind::kGround, runs_[k].first, RunEnd(runs_, k));
      } else {
        AddStraight(runs_[k].first, RunEnd(runs_, k));
      }
    }
    reading_->phases.front().start = 0;
    reading_->phases.back().end = static_cast<int32_t>(samples_ - 1);
    reading_->wind_known = flight_wind_.weight > 0.0;
    if (reading_->wind_known) {
      reading_->wind_speed = SpeedOf(flight_wind_.Mean());
      reading_->wind_from = FromOf(flight_wind_.Mean());
    }
    reading_->cw_circles = static_cast<int32_t>(std::lround(right_ / kFullCircle));
    reading_->ccw_circles = static_cast<int32_t>(std::lround(left_ / kFullCircle));
  }

 private:
  void AddPhase(PhaseKind kind, size_t a, size_t e) {
    reading_->phases.push_back({kind, f_[a].sample, f_[e].sample});
  }

  double Turn(size_t k) const { return heading_[RunEnd(runs_, k)] - heading_[runs_[k].first]; }

  void AddCircling(const Circling& c) {
    const size_t a = runs_[c.first_run].first, e = RunEnd(runs_, c.last_run);
    const double gain = f_[e].alt - f_[a].alt;
    AddPhase(gain > 0.0 ? PhaseKind::kClimb : PhaseKind::kCircling, a, e);
    double turned = 0.0, net = 0.0;
    for (size_t k = c.first_run; k <= c.last_run; ++k) {
      turned += std::fabs(Turn(k));
      net += Turn(k);
      (Turn(k) > 0.0 ? right_ : left_) += std::fabs(Turn(k));
    }
    WindMean wind = CirclingWind(c);
    if (wind.weight > 0.0) flight_wind_.Add(wind.Mean(), wind.weight);
    if (gain <= 0.0) return;
    Climb climb{f_[a].sample,       f_[e].sample, gain, gain / (f_[e].t - f_[a].t),
                wind.weight > 0.0,  0.0,          0.0,  turned / kFullCircle,
                net >= 0.0 ? 1 : -1};
    if (climb.wind_known) {
      climb.wind_speed = SpeedOf(wind.Mean());
      climb.wind_from = FromOf(wind.Mean());
    }
    reading_->climbs.push_back(climb);
  }

  // The drift of the phase's runs of kWindTurn or more, weighted by their time.
  WindMean CirclingWind(const Circling& c) const {
    WindMean mean;
    for (size_t k = c.first_run; k <= c.last_run; ++k) {
      Vec2 w;
      if (std::fabs(Turn(k)) < kWindTurn || !RunWindAt(k, &w)) continue;
      mean.Add(w, Duration(track_, runs_, k));
    }
    return mean;
  }

  bool RunWindAt(size_t k, Vec2* wind) const {
    const double mid = (f_[runs_[k].first].t + f_[runs_[k].last].t) / 2.0;
    return RunWind(track_, runs_[k], first_.At(mid), wind);
  }

  // A glide is straight flight of more than kMinGlide that loses height.
  void AddStraight(size_t a, size_t e) {
    const double duration = f_[e].t - f_[a].t, loss = f_[a].alt - f_[e].alt;
    if (duration <= kMinGlide || loss <= 0.0) {
      AddPhase(PhaseKind::kStraight, a, e);
      return;
    }
    AddPhase(PhaseKind::kGlide, a, e);
    const double distance = AlongChords(a, e);
    reading_->glides.push_back({f_[a].sample, f_[e].sample, static_cast<int64_t>(duration),
                                distance, loss, distance / loss, distance / duration * 3.6});
  }

  double AlongChords(size_t a, size_t e) const {
    double distance = 0.0;
    size_t from = a;
    for (size_t i = a + 1; i <= e; ++i) {
      if (i < e && f_[i].t - f_[from].t < kChordSeconds) continue;
      distance += Distance(f_[from], f_[i]);
      from = i;
    }
    return distance;
  }

  const Track& track_;
  const std::vector<Fix>& f_;
  size_t samples_;
  std::vector<Run> runs_;
  const std::vector<double>& heading_;
  const WindField& first_;
  Reading* reading_;
  WindMean flight_wind_;
  double right_ = 0.0, left_ = 0.0;  // degrees turned while circling
};

}  // namespace

void Describe(const Track& track, size_t samples, const Labels& labels,
              const std::vector<double>& heading, const WindField& first, Reading* reading) {
  Describer(track, samples, labels, heading, first, reading).Describe();
}

}  // namespace tavrel::pilot
