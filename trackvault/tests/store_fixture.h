// Fixture of the store tests: the process-wide store starts every case empty.
#ifndef TRACKVAULT_STORE_FIXTURE_H
#define TRACKVAULT_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "store/track_store.h"
#include "trackvault/trackvault.h"

class StoreTest : public ::testing::Test {
 public:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    tv::TheStore().DeleteTrackAll();
    tv::TheStore().DeleteWaypointAll();
    tv::TheStore().DeleteRouteAll();
  }

  // Text of an owned string getter's result (released).
  static std::string Take(OleStr s) {
    char buf[512] = {};
    OleStrToUtf8(s, buf, sizeof buf);
    OleStrFree(s);
    return buf;
  }
  // Appends a point to route r as the file readers do.
  static void AddRoutePoint(int32_t r, const char* id, const char* comment, double lat, double lon,
                            double alt, float dst = 0.0f, uint16_t symbol = 0,
                            uint16_t display = 0) {
    const tv::RouteData d = tv::MakeRouteData(id, comment, lat, lon, alt, dst, symbol, display);
    tv::TheStore().AppendRouteData(r, &d, 1);
  }
  // A track of the given segment numbers, points at (k*0.01, k*0.01) and
  // Unix times base + 10*k; returns its index.
  static int32_t MakeTrack(std::initializer_list<int16_t> segments, int32_t base = 700000000) {
    AddTrack_TVTK(1);
    const int32_t t = GetTrackCount_TVTK() - 1;
    AllocateTrackDataBuffer_TVTK(t, static_cast<int32_t>(segments.size()));
    int32_t k = 0;
    for (int16_t s : segments) {
      SetTrackPosition_TVTK(t, k, s, k * 0.01, k * 0.01, 100.0 + k);
      SetTrackUnixUTC_TVTK(t, k, base + 10 * k);
      ++k;
    }
    return t;
  }
};

#endif
