// A load leaves the distances and directions of every track of the store to
// be computed when they are first needed. Whatever is asked first, and
// whatever is done to the points first, the store must answer exactly as if
// the load had recomputed every track at once (UpdateDistance with h = 0).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nativefile/native_file.h"
#include "nativefile_bytes.h"
#include "store/sphere.h"
#include "store/track_store.h"
#include "tv/testsupport.h"

namespace {

using tv::TrackStore;

// Points of a version-8 track whose stored direction and distance are
// garbage: the load must not keep them.
void PutPoints(Bytes& b, int count, double lat0, double lon0, int16_t segmentBreak) {
  for (int k = 0; k < count; ++k) {
    const int16_t segment = segmentBreak == 0 ? 0 : (k < segmentBreak ? 1 : 2);
    b.put(lat0 + 0.013 * k + 0.002 * (k % 3)).put(lon0 - 0.017 * k).put(uint32_t(5000 + k));
    b.put(segment).put(int16_t{-321}).put(float(800 + k)).put(9.9e300).zeros(8);
  }
}

// Two tracks: "A" of 7 points in segments 1 and 2, "B" of 4 points with
// segment count 0.
std::string GarbageDistanceFile() {
  Bytes tracks;
  tracks.put(2).text("A", 24).put(7).put(2);
  PutPoints(tracks, 7, 46.2, 7.9, 4);
  tracks.text("B", 24).put(4).put(0);
  PutPoints(tracks, 4, -33.5, 151.0, 0);
  return File(8, tracks, Bytes().put(0), Bytes().put(0), 0);
}

// What the store held before the load: a track whose distances were computed
// with a radius reduction, one whose distances were never computed, and one
// without points.
void FillBefore(TrackStore& s) {
  s.AddTrack(3);
  for (int t = 0; t < 2; ++t) {
    s.AllocateTrackDataBuffer(t, 5);
    for (int p = 0; p < 5; ++p)
      s.SetTrackPosition(t, p, 1, 10.0 + p * 0.3 * (t + 1), 20.0 + p * 0.1, 0);
  }
  s.UpdateDistance(0, 25.0);
}

// The sink of the file a store would save.
class StringSink : public tv::native::ByteSink {
 public:
  bool Write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;
};

template <typename T>
void Append(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The first thing asked of the store after the load and the operation.
struct Query {
  const char* name;
  std::string (*answer)(TrackStore&);
};

std::string Distances(TrackStore& s) {
  std::string out;
  for (int32_t t = 0; t < s.GetTrackCount(); ++t) {
    const int32_t n = s.GetTrackDataCount(t);
    for (int32_t p = 0; p < n; ++p) Append(out, s.TrackDistance(t, p, n - 1));
    for (int32_t p = 0; p < n; ++p) Append(out, s.TrackDistance(t, 0, p));
  }
  return out;
}

std::string Directions(TrackStore& s) {
  std::string out;
  for (int32_t t = 0; t < s.GetTrackCount(); ++t) {
    for (int32_t p = 0; p < s.GetTrackDataCount(t); ++p) Append(out, s.GetTrackDirection(t, p));
  }
  return out;
}

std::string PointBytes(const tv::Track* track) {
  if (!track->points) return "none";
  return std::string(reinterpret_cast<const char*>(track->points.get()),
                     sizeof(tv::TrackData) * static_cast<size_t>(track->pointCount));
}

std::string ConstTracks(TrackStore& s) {
  const TrackStore& c = s;
  std::string out;
  for (int32_t t = 0; t < c.GetTrackCount(); ++t) out += PointBytes(c.GetTrack(t));
  return out;
}

std::string NonConstTracks(TrackStore& s) {
  std::string out;
  for (int32_t t = 0; t < s.GetTrackCount(); ++t) out += PointBytes(s.GetTrack(t));
  return out;
}

std::string SavedFile(TrackStore& s) {
  StringSink sink;
  tv::native::WriteNativeFile(s, sink);
  return sink.bytes;
}

const Query kQueries[] = {
    {"TrackDistance", Distances},    {"GetTrackDirection", Directions},
    {"GetTrack const", ConstTracks}, {"GetTrack", NonConstTracks},
    {"WriteNativeFile", SavedFile},
};

// What is done to the store between the load and the first query. Tracks 0
// to 2 were there before the load; 3 and 4 come from the file. `load` loads
// the file again as the store under test does.
struct Operation {
  const char* name;
  std::function<void(TrackStore&, const std::function<void(TrackStore&)>& load)> apply;
};

class DeferredDistanceTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.write("g.tvk", GarbageDistanceFile()); }

  // Loads the file; `eager` recomputes every track right after, as the
  // reference store does.
  void Load(TrackStore& s, bool eager) {
    ASSERT_EQ(tv::native::LoadNativeFile(s, path_.c_str()), 1);
    for (int32_t t = 0; eager && t < s.GetTrackCount(); ++t) s.UpdateDistance(t, 0.0);
  }
  void Prepare(TrackStore& s, const Operation& op, bool eager) {
    FillBefore(s);
    Load(s, eager);
    op.apply(s, [this, eager](TrackStore& store) { Load(store, eager); });
  }

  tv::test::TempDir dir_;
  std::string path_;
};

TEST_F(DeferredDistanceTest, EveryQueryAfterEveryOperationAnswersAsAnEagerRecompute) {
  using Load = const std::function<void(TrackStore&)>&;
  const auto move = [](int32_t t) {
    return [t](TrackStore& s, Load) { s.SetTrackPosition(t, 2, 1, 12.5, 21.5, 0); };
  };
  const Operation operations[] = {
      {"nothing", [](TrackStore&, Load) {}},
      {"SetTrackPosition on a loaded track", move(3)},
      {"SetTrackPosition on a track that was there", move(0)},
      {"SetTrackPosition on a track never computed", move(1)},
      {"DeleteTrackSegment moves the points",
       [](TrackStore& s, Load) { s.DeleteTrackSegment(3, 1); }},
      {"DeleteTrackSegment drops the tail",
       [](TrackStore& s, Load) { s.DeleteTrackSegment(3, 2); }},
      {"MergeTrackSegment", [](TrackStore& s, Load) { s.MergeTrackSegment(3, 1); }},
      {"UpdateDistance with another radius",
       [](TrackStore& s, Load) { s.UpdateDistance(4, 100.0); }},
      {"AllocateTrackDataBuffer", [](TrackStore& s, Load) { s.AllocateTrackDataBuffer(3, 2); }},
      {"DeleteTrack before the loaded ones", [](TrackStore& s, Load) { s.DeleteTrack(0); }},
      {"DeleteTrack of a loaded one", [](TrackStore& s, Load) { s.DeleteTrack(3); }},
      {"DeleteTrack after a query of another track",
       [](TrackStore& s, Load) {
         s.TrackDistance(0, 0, 1);
         s.DeleteTrack(0);
       }},
      {"AddTrack", [](TrackStore& s, Load) { s.AddTrack(2); }},
      {"DeleteTrackAll and AddTrack",
       [](TrackStore& s, Load) {
         s.DeleteTrackAll();
         s.AddTrack(1);
         s.AllocateTrackDataBuffer(0, 3);
       }},
      {"a second load", [](TrackStore& s, Load load) { load(s); }},
  };
  for (const auto& op : operations) {
    for (const auto& q : kQueries) {
      SCOPED_TRACE(std::string(op.name) + ", first asked: " + q.name);
      TrackStore deferred, eager;
      Prepare(deferred, op, false);
      Prepare(eager, op, true);
      ASSERT_EQ(deferred.GetTrackCount(), eager.GetTrackCount());
      EXPECT_EQ(q.answer(deferred), q.answer(eager));
      // Everything else agrees as well once the first answer is given.
      for (const auto& other : kQueries) {
        EXPECT_EQ(other.answer(deferred), other.answer(eager)) << other.name;
      }
    }
  }
}

// The sums of the sphere formulas, checked apart from the store: first
// without any call (the deferred pass, full radius), then after an explicit
// UpdateDistance with a radius reduction, which the deferred pass must not
// overwrite later.
TEST_F(DeferredDistanceTest, DistancesAreTheSphereSumsNotTheFilesValues) {
  for (const double h : {0.0, 1000.0}) {
    SCOPED_TRACE(h);
    TrackStore s;
    ASSERT_EQ(tv::native::LoadNativeFile(s, path_.c_str()), 1);
    ASSERT_EQ(s.GetTrackCount(), 2);
    EXPECT_EQ(s.GetTrackSegmentCount(1), 1);
    for (int32_t t = 0; h != 0.0 && t < 2; ++t) s.UpdateDistance(t, h);
    for (int32_t t = 0; t < 2; ++t) {
      const int32_t n = s.GetTrackDataCount(t);
      double sum = 0;
      for (int32_t p = 1; p < n; ++p) {
        double lat0, lon0, lat1, lon1, alt;
        s.GetTrackPosition(t, p - 1, &lat0, &lon0, &alt);
        s.GetTrackPosition(t, p, &lat1, &lon1, &alt);
        sum += tv::SphereDistance(lat0, lon0, lat1, lon1, h);
        EXPECT_EQ(s.TrackDistance(t, 0, p), sum) << t << " " << p;
        if (p < n - 1) {
          EXPECT_EQ(s.GetTrackDirection(t, p),
                    int16_t(tv::SphereDirection(lat0, lon0, lat1, lon1)));
        }
      }
    }
  }
}

}  // namespace
