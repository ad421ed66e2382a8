// POT files through the exports: exact written bytes, reading each kind, and
// a store written and read back.
#include <cmath>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

using tv::test::ReadFile;
using tv::test::TempDir;

constexpr int32_t kJune5th2010 = 1275707045;  // 2010-06-05 03:04:05 UTC

class PotFileTest : public StoreTest {
 protected:
  // Appends a track of (segment, lat, lon, alt) points one second apart.
  struct Point {
    int16_t segment;
    double lat, lon, alt;
  };
  static int32_t AddTrack(const std::vector<Point>& points, int32_t start = kJune5th2010) {
    AddTrack_TVTK(1);
    // The new track is the last one, so its index is the count minus one.
    const int32_t t = GetTrackCount_TVTK() - 1;
    AllocateTrackDataBuffer_TVTK(t, static_cast<int32_t>(points.size()));
    for (size_t k = 0; k < points.size(); ++k) {
      const Point& p = points[k];
      SetTrackPosition_TVTK(t, static_cast<int32_t>(k), p.segment, p.lat, p.lon, p.alt);
      SetTrackUnixUTC_TVTK(t, static_cast<int32_t>(k), start + static_cast<int32_t>(k));
    }
    return t;
  }
  static void AddRoute(const char* id, double lat, double lon, double alt, int points) {
    tv::TrackStore& s = tv::TheStore();
    // AddRoute returns the new route count, so subtracting one gives the new route's index.
    const int32_t r = s.AddRoute() - 1;
    for (int k = 0; k < points; ++k) {
      // Point k is placed at lat + k, lon - k and alt + k, and every point shares the given
      // identifier and the comment "leg".
      AddRoutePoint(r, id, "leg", lat + k, lon - k, alt + k);
    }
  }
  int32_t Write(int kind, const char* datum = "WGS 84") {
    // The same datum text fills both name fields and five zeros fill the numbers. This produces
    // the line "Dat=<datum>/<datum>/0.000/0.00000000000/0/0/0".
    return WritePOTFile_TVTK(path_.c_str(), kind, datum, datum, 0.0, 0.0, 0.0, 0.0, 0.0);
  }
  std::string Written() { return ReadFile(path_); }

  TempDir dir_;
  // path_ is declared after dir_, so dir_ already exists when path_ is initialised from it.
  std::string path_ = dir_.file("out.pot");
};

TEST_F(PotFileTest, TracksAreWrittenSegmentBySegmentWithRunningAddresses) {
  AddTrack({{1, 35.5, 139.75, 120.9}, {1, -0.5, -33.5, 99.9}, {2, 1.0, 2.0, -3.0}});
  AddTrack({{1, 0.0, 0.0, 0.0}, {2, 0.0, 0.0, 0.0}}, kJune5th2010 + 86400 * 300);
  ASSERT_EQ(Write(TVTK_KIND_TRACKS), 1);
  // Addresses keep counting across tracks: track 1's segments are adr 1 and 2, and track 2's are
  // adr 3 and 4. Altitudes are cut toward zero (120.9 gives 00120, 99.9 gives 00099). The second
  // track starts 300 whole days later, on 01-APR-11, at the same time of day.
  EXPECT_EQ(Written(),
            "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n"
            "ORD=POI/tex=/ido=035'30'00'0/kei=139'45'00'0/alt=00120/pdate=05-JUN-10/"
            "ptime=03:04:05/col=14/lev=8/adr=1\r\n"
            "ORD=POI/tex=/ido=-000'30'00'0/kei=-33'30'00'0/alt=00099/pdate=05-JUN-10/"
            "ptime=03:04:06/col=14/lev=8/adr=1\r\n"
            "ORD=POI/tex=/ido=001'00'00'0/kei=002'00'00'0/alt=-0003/pdate=05-JUN-10/"
            "ptime=03:04:07/col=14/lev=8/adr=2\r\n"
            "ORD=POI/tex=/ido=000'00'00'0/kei=000'00'00'0/alt=00000/pdate=01-APR-11/"
            "ptime=03:04:05/col=14/lev=8/adr=3\r\n"
            "ORD=POI/tex=/ido=000'00'00'0/kei=000'00'00'0/alt=00000/pdate=01-APR-11/"
            "ptime=03:04:06/col=14/lev=8/adr=4\r\n");
}

TEST_F(PotFileTest, WaypointsRoutesAndDatumLines) {
  AddWaypointBuffer_TVTK(1);
  SetWaypointData_TVTK(0, "KAMI01", "Summit", 35.5, 139.75, 800.0, 400, 0.0f, 0, 0);
  ASSERT_EQ(WritePOTFile_TVTK(path_.c_str(), TVTK_KIND_WAYPOINTS, "Tokyo", "Bessel 1841", 739.845,
                              0.010037483, -148.9, 507.2, 685.0),
            1);
  // The waypoint line carries id:comment, altitude and rad, but no date, time or adr. The datum
  // numbers come out as 739.845 with three decimals and 0.010037483 with eleven. The last three
  // are cut to integers toward zero, so -148.9 gives -148.
  EXPECT_EQ(Written(),
            "Dat=Tokyo/Bessel 1841/739.845/0.01003748300/-148/507/685\r\n"
            "ORD=POI/tex=KAMI01:Summit/ido=035'30'00'0/kei=139'45'00'0/altitude=00800/"
            "rad=00400/col=14/lev=8\r\n");
  AddRoute("R1", 10.0, 20.0, 100.0, 1);
  AddRoute("R2", 11.0, 21.0, 200.0, 1);
  ASSERT_EQ(Write(TVTK_KIND_ROUTES), 1);
  // Each route here has one point, and adr counts routes, so R1 is written with adr 1 and R2 with
  // adr 2.
  EXPECT_EQ(Written(),
            "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n"
            "ORD=POI/tex=R1:leg/ido=010'00'00'0/kei=020'00'00'0/altitude=00100/col=14/lev=8/"
            "adr=1\r\n"
            "ORD=POI/tex=R2:leg/ido=011'00'00'0/kei=021'00'00'0/altitude=00200/col=14/lev=8/"
            "adr=2\r\n");
  // An unknown kind still succeeds and writes only the datum line.
  ASSERT_EQ(Write(99), 1);  // another kind: the datum line only
  EXPECT_EQ(Written(), "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n");
}

TEST_F(PotFileTest, LinesAreCutTo255Bytes) {
  const std::string datum(400, 'D');
  ASSERT_EQ(Write(TVTK_KIND_TRACKS, datum.c_str()), 1);
  // The 4 bytes of "Dat=" plus 251 D's make 255 bytes. The rest of the line is dropped before the
  // CRLF.
  EXPECT_EQ(Written(), "Dat=" + std::string(251, 'D') + "\r\n");
}

TEST_F(PotFileTest, WriteFailsWhereNoFileCanBeMade) {
  const std::string path = dir_.file("missing/folder/x.pot");
  EXPECT_EQ(WritePOTFile_TVTK(path.c_str(), TVTK_KIND_TRACKS, "", "", 0, 0, 0, 0, 0), 0);
  // A path in a folder that does not exist and a null path both return 0.
  EXPECT_EQ(WritePOTFile_TVTK(nullptr, TVTK_KIND_TRACKS, "", "", 0, 0, 0, 0, 0), 0);
}

TEST_F(PotFileTest, ReadingTrackPointsNumbersSegmentsByAddressChanges) {
  std::string text = "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n";
  // A new segment starts each time the address changes, and segments are numbered in order
  // whatever the address values are. So 1,1,1,2,2,5 becomes segments 1,1,1,2,2,3.
  const int addresses[] = {1, 1, 1, 2, 2, 5};
  for (int a : addresses) {
    text +=
        "ORD=POI/tex=/ido=035'30'00'0/kei=139'45'00'0/alt=00120/pdate=05-JUN-10/"
        "ptime=03:04:05/col=14/lev=8/adr=" +
        std::to_string(a) + "\r\n";
  }
  text += "ORD=POI/tex=WPT:no track point/ido=035'30'00'0\r\n";  // another kind: skipped
  ASSERT_EQ(ReadPOTFile_TVTK(dir_.write("t.pot", text).c_str(), TVTK_KIND_TRACKS), 1);
  ASSERT_EQ(GetTrackCount_TVTK(), 1);
  EXPECT_EQ(Take([] {
              OleStr s = nullptr;
              GetTrackName_TVTK(0, &s);
              return s;
            }()),
            "POT TRACK");
  ASSERT_EQ(GetTrackDataCount_TVTK(0), 6);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 3);
  const int expected[] = {1, 1, 1, 2, 2, 3};
  double lat, lon, alt;
  // GetTrackPosition_TVTK returns the point's segment number, which is what is compared here.
  for (int p = 0; p < 6; ++p) EXPECT_EQ(GetTrackPosition_TVTK(0, p, &lat, &lon, &alt), expected[p]);
  // Every line carries the same date and time, so point 5 has kJune5th2010 as well.
  EXPECT_EQ(GetTrackUnixUTC_TVTK(0, 5), kJune5th2010);
}

TEST_F(PotFileTest, ReadingRoutesNamesThemAfterTheRouteCount) {
  const std::string text =
      "ORD=POI/tex=A:first/ido=001'00'00'0/kei=002'00'00'0/altitude=00010/adr=1\r\n"
      "ORD=POI/tex=B:second/ido=001'00'00'0/kei=002'00'00'0/altitude=00010/adr=1\r\n"
      "ORD=POI/tex=C:third/ido=001'00'00'0/kei=002'00'00'0/altitude=00010/adr=2\r\n";
  const std::string path = dir_.write("r.pot", text);
  for (int existing : {0, 3}) {
    SCOPED_TRACE(existing);
    Clear();
    for (int k = 0; k < existing; ++k) tv::TheStore().AddRoute();
    ASSERT_EQ(ReadPOTFile_TVTK(path.c_str(), TVTK_KIND_ROUTES), 1);
    tv::TrackStore& s = tv::TheStore();
    ASSERT_EQ(s.GetRouteCount(), existing + 2);
    const tv::Route& first = *s.GetRoute(existing);
    const tv::Route& second = *s.GetRoute(existing + 1);
    // Names are ROUTE- followed by two digits, counting on from the routes already present: with 3
    // present, the new ones are ROUTE-04 and ROUTE-05.
    EXPECT_STREQ(first.name, existing == 0 ? "ROUTE-01" : "ROUTE-04");
    EXPECT_STREQ(second.name, existing == 0 ? "ROUTE-02" : "ROUTE-05");
    ASSERT_EQ(first.pointCount, 2);
    EXPECT_EQ(second.pointCount, 1);
    EXPECT_STREQ(first.points[1].comment, "second");
  }
}

TEST_F(PotFileTest, ReadingWaypointsReplacesThemEvenWithNone) {
  AddWaypointBuffer_TVTK(4);
  const std::string none = dir_.write("n.pot", "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n");
  // A waypoint read replaces the 4 existing waypoints even when the file holds no point line.
  ASSERT_EQ(ReadPOTFile_TVTK(none.c_str(), TVTK_KIND_WAYPOINTS), 1);
  EXPECT_EQ(GetWaypointCount_TVTK(), 0);
  const std::string one = dir_.write(
      "w.pot",
      "ORD=POI/tex=ABCDEFGH/ido=-33'30'00'0/kei=-000'30'00'0/altitude=00099/rad=00300\r\n");
  ASSERT_EQ(ReadPOTFile_TVTK(one.c_str(), TVTK_KIND_WAYPOINTS), 1);
  ASSERT_EQ(GetWaypointCount_TVTK(), 1);
  double lat, lon, alt;
  GetWaypointPosition_TVTK(0, &lat, &lon, &alt);
  EXPECT_DOUBLE_EQ(lat, -33.5);
  EXPECT_DOUBLE_EQ(lon, -0.5);
  EXPECT_EQ(GetWaypointRadius_TVTK(0), 300);
  OleStr s = nullptr;
  GetWaypointID_TVTK(0, &s);
  // With no ':' in the text, the first six bytes form the identifier and the rest, "GH", becomes
  // the comment.
  EXPECT_EQ(Take(s), "ABCDEF");
  GetWaypointComment_TVTK(0, &s);
  EXPECT_EQ(Take(s), "GH");
}

TEST_F(PotFileTest, UnreadableFilesChangeNothing) {
  AddWaypointBuffer_TVTK(2);
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", dir_.file("absent.pot")},
      {"no line feed", dir_.write("nolf.pot", "ORD=POI/tex=A:B/ido=001'00'00'0")},
      {"empty file", dir_.write("empty.pot", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t kind : {TVTK_KIND_TRACKS, TVTK_KIND_WAYPOINTS, TVTK_KIND_ROUTES}) {
      EXPECT_EQ(ReadPOTFile_TVTK(c.path.c_str(), kind), 0);
    }
    // After each failed read, every kind is left as it was: 2 waypoints, no tracks and no routes.
    EXPECT_EQ(GetWaypointCount_TVTK(), 2);
    EXPECT_EQ(GetTrackCount_TVTK(), 0);
    EXPECT_EQ(tv::TheStore().GetRouteCount(), 0);
  }
}

TEST_F(PotFileTest, ALineOf1024BytesEndsTheReadingKeepingWhatCameBefore) {
  const std::string point =
      "ORD=POI/tex=/ido=001'00'00'0/kei=002'00'00'0/alt=00010/pdate=05-JUN-10/"
      "ptime=03:04:05/adr=1\r\n";
  // The 1100-byte line is at least 1024 bytes long. Reading stops there but still returns 1,
  // keeping the two points before it and dropping the one after it.
  const std::string text = point + point + std::string(1100, 'x') + "\r\n" + point;
  ASSERT_EQ(ReadPOTFile_TVTK(dir_.write("long.pot", text).c_str(), TVTK_KIND_TRACKS), 1);
  EXPECT_EQ(GetTrackDataCount_TVTK(0), 2);
}

TEST_F(PotFileTest, ATrackFileWithoutTrackPointsAddsNoTrack) {
  // This line has a text and no adr, which makes it a waypoint line, so a track read skips it and
  // adds nothing while still returning 1.
  const std::string path = dir_.write("w.pot", "ORD=POI/tex=A:B/ido=001'00'00'0/kei=1\r\n");
  ASSERT_EQ(ReadPOTFile_TVTK(path.c_str(), TVTK_KIND_TRACKS), 1);
  EXPECT_EQ(GetTrackCount_TVTK(), 0);
}

// A store written and read back holds the same points to the written
// precision: a tenth of an arc second, whole metres, whole seconds.
TEST_F(PotFileTest, StoreRoundTripKeepsPointsToTheWrittenPrecision) {
  std::vector<Point> a, b;
  for (int k = 0; k < 50; ++k) {
    a.push_back({static_cast<int16_t>(1 + k / 20), -0.9 + k * 0.037, -1.2 + k * 0.051, 300.7 + k});
    b.push_back(
        {static_cast<int16_t>(1 + k / 30), 47.123456 - k * 0.01, 8.654321 + k * 0.01, -12.4});
  }
  AddTrack(a);
  AddTrack(b, kJune5th2010 + 123456);
  AddWaypointBuffer_TVTK(2);
  SetWaypointData_TVTK(0, "W1", "first", -0.25, 0.75, 1234.5, 400, 0.0f, 0, 0);
  SetWaypointData_TVTK(1, "W2", "", 45.0, -73.9876, -5.5, 0, 0.0f, 0, 0);
  AddRoute("RP", -0.5, 179.5, 10.0, 3);
  const std::string tracks = dir_.file("t.pot"), wpts = dir_.file("w.pot"),
                    routes = dir_.file("r.pot");
  // Each kind is written to its own file so that each can be read back with its own kind.
  for (auto [kind, file] : {std::pair{TVTK_KIND_TRACKS, tracks},
                            {TVTK_KIND_WAYPOINTS, wpts},
                            {TVTK_KIND_ROUTES, routes}}) {
    ASSERT_EQ(WritePOTFile_TVTK(file.c_str(), kind, "WGS 84", "WGS 84", 0, 0, 0, 0, 0), 1);
  }
  const tv::TrackStore& s = tv::TheStore();
  // The points of both tracks are copied in order, because reading back gives one track that holds
  // them in the same sequence.
  std::vector<tv::TrackData> before;
  for (int t = 0; t < 2; ++t) {
    before.insert(before.end(), s.GetTrack(t)->points.get(),
                  s.GetTrack(t)->points.get() + s.GetTrack(t)->pointCount);
  }
  std::vector<tv::Waypoint> wbefore(s.GetWaypoints(), s.GetWaypoints() + 2);
  std::vector<tv::RouteData> rbefore(s.GetRoute(0)->points.get(), s.GetRoute(0)->points.get() + 3);
  // The copies above are taken before Clear empties the store.
  Clear();
  ASSERT_EQ(ReadPOTFile_TVTK(tracks.c_str(), TVTK_KIND_TRACKS), 1);
  ASSERT_EQ(ReadPOTFile_TVTK(wpts.c_str(), TVTK_KIND_WAYPOINTS), 1);
  ASSERT_EQ(ReadPOTFile_TVTK(routes.c_str(), TVTK_KIND_ROUTES), 1);

  // A tenth of an arc second in degrees, plus 1e-12 of slack for floating-point rounding.
  const double tenth = 0.1 / 3600 + 1e-12;
  ASSERT_EQ(GetTrackCount_TVTK(), 1);
  ASSERT_EQ(GetTrackDataCount_TVTK(0), 100);
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 5);  // 3 + 2 segments, numbered on
  for (size_t p = 0; p < before.size(); ++p) {
    const tv::TrackData& d = s.GetTrack(0)->points[p];
    SCOPED_TRACE(p);
    EXPECT_NEAR(d.latitude, before[p].latitude, tenth);
    EXPECT_NEAR(d.longitude, before[p].longitude, tenth);
    // Altitudes are written in whole metres cut toward zero, so 300.7 comes back as 300 and -12.4
    // as -12.
    EXPECT_EQ(d.altitude, std::trunc(before[p].altitude));
    EXPECT_EQ(d.time, before[p].time);
  }
  EXPECT_GT(GetTrackDistance_TVTK(0, 0, 99), 0.0);  // distances recomputed
  ASSERT_EQ(GetWaypointCount_TVTK(), 2);
  for (int i = 0; i < 2; ++i) {
    const tv::Waypoint& w = *s.GetWaypoint(i);
    EXPECT_NEAR(w.latitude, wbefore[i].latitude, tenth);
    EXPECT_NEAR(w.longitude, wbefore[i].longitude, tenth);
    EXPECT_EQ(w.altitude, std::trunc(wbefore[i].altitude));
    EXPECT_EQ(w.radius, wbefore[i].radius);
    EXPECT_STREQ(w.id, wbefore[i].id);
    EXPECT_STREQ(w.comment, wbefore[i].comment);
  }
  // The single route is written with one address, so its three points read back as one route.
  ASSERT_EQ(s.GetRouteCount(), 1);
  ASSERT_EQ(s.GetRoute(0)->pointCount, 3);
  for (int j = 0; j < 3; ++j) {
    const tv::RouteData& d = s.GetRoute(0)->points[j];
    EXPECT_NEAR(d.latitude, rbefore[j].latitude, tenth);
    EXPECT_NEAR(d.longitude, rbefore[j].longitude, tenth);
    EXPECT_STREQ(d.id, "RP");
    EXPECT_STREQ(d.comment, "leg");
  }
}

TEST_F(PotFileTest, TwoTracksOfTwoSegmentsReadBackAsOneTrackOfFour) {
  AddTrack({{1, 1, 1, 1}, {2, 2, 2, 2}});
  AddTrack({{1, 3, 3, 3}, {2, 4, 4, 4}});
  ASSERT_EQ(Write(TVTK_KIND_TRACKS), 1);
  Clear();
  ASSERT_EQ(ReadPOTFile_TVTK(path_.c_str(), TVTK_KIND_TRACKS), 1);
  ASSERT_EQ(GetTrackCount_TVTK(), 1);
  // The four segments written with adr 1 to 4 become segments 1 to 4 of one track, and the last
  // segment holds one point.
  EXPECT_EQ(GetTrackSegmentCount_TVTK(0), 4);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(0, 4), 1);
}

}  // namespace
