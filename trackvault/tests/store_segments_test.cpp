// Segments of a track: look-up, merge, deletion and index conversions.
#include <string>
#include <vector>

#include "nativefile_bytes.h"
#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

// Reads the segment numbers back through GetTrackPosition_TVTK, whose return value with null
// outputs is taken as the point's segment number.
class SegmentTest : public StoreTest {
 protected:
  // Segment numbers of the track's points, in order.
  static std::vector<int> Segments(int32_t t) {
    std::vector<int> s;
    for (int32_t p = 0; p < GetTrackDataCount_TVTK(t); ++p) {
      s.push_back(GetTrackPosition_TVTK(t, p, nullptr, nullptr, nullptr));
    }
    return s;
  }
};

// Points 0 to 5 carry segments 1, 1, 1, 2, 2, 3. So segment 2 spans points 3 to 4, and segments 1
// and 3 hold 3 points and 1 point.
TEST_F(SegmentTest, SegmentBoundsAndCounts) {
  const int32_t t = MakeTrack({1, 1, 1, 2, 2, 3});
  ASSERT_EQ(GetTrackSegmentCount_TVTK(t), 3);
  int32_t first = 0, last = 0;
  EXPECT_EQ(GetTrackSegment_TVTK(t, 2, &first, &last), 1);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(t, 1), 3);
  EXPECT_EQ(GetTrackSegmentDataCount_TVTK(t, 3), 1);
  // 0 and -1 are below the first segment, and 4 is above the count of 3. Each one sets both
  // outputs to -1 and counts 0 points.
  for (int32_t bad : {0, -1, 4}) {
    SCOPED_TRACE(bad);
    first = last = 7;
    EXPECT_EQ(GetTrackSegment_TVTK(t, bad, &first, &last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(GetTrackSegmentDataCount_TVTK(t, bad), 0);
  }
  // A segment within the count that has no point.
  tv::TheStore().SetTrackSegmentCount(t, 4);
  EXPECT_EQ(GetTrackSegment_TVTK(t, 4, &first, &last), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(GetTrackSegment_TVTK(t + 1, 1, &first, &last), 0);
}

TEST_F(SegmentTest, MergeRenumbersTheLaterPoints) {
  const int32_t t = MakeTrack({1, 1, 1, 2, 2, 3});
  // Merging segment 1 folds segment 2 into it and moves each later number down by one, so 3
  // becomes 2.
  EXPECT_EQ(MergeTrackSegment_TVTK(t, 1), 1);
  EXPECT_EQ(Segments(t), (std::vector<int>{1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 2);
  EXPECT_EQ(MergeTrackSegment_TVTK(t, 3), 0);  // above the count now
}

TEST_F(SegmentTest, MergeOfTheLastSegmentChangesNothing) {
  const int32_t t = MakeTrack({1, 1, 1, 2, 2, 3});
  // There is no segment after the last one, so there is nothing to fold, yet the call still
  // reports success.
  EXPECT_EQ(MergeTrackSegment_TVTK(t, 3), 1);
  EXPECT_EQ(Segments(t), (std::vector<int>{1, 1, 1, 2, 2, 3}));
  EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 3);
}

TEST_F(SegmentTest, DeleteMovesTheLaterPointsForward) {
  const int32_t t = MakeTrack({1, 1, 1, 2, 2, 3});
  // Deleting segment 2 drops points 3 and 4 and renumbers segment 3 to 2.
  EXPECT_EQ(DeleteTrackSegment_TVTK(t, 2), 1);
  EXPECT_EQ(Segments(t), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 2);
  // The old point 5 (time base + 50) is now point 3.
  EXPECT_EQ(GetTrackUnixUTC_TVTK(t, 3), 700000050);
}

TEST_F(SegmentTest, DeleteOfTheLastSegmentDropsTheTail) {
  const int32_t t = MakeTrack({1, 1, 1, 2, 2, 3});
  EXPECT_EQ(DeleteTrackSegment_TVTK(t, 3), 1);
  EXPECT_EQ(Segments(t), (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(GetTrackSegmentCount_TVTK(t), 2);
}

TEST_F(SegmentTest, DeleteFailsWithoutPointsOfTheSegment) {
  const int32_t t = MakeTrack({1, 1, 3});
  tv::TheStore().SetTrackSegmentCount(t, 3);
  // Segment 2 lies within the count of 3 but has no points, so deleting it fails, just like the
  // out-of-range 0 and 4.
  EXPECT_EQ(DeleteTrackSegment_TVTK(t, 2), 0);
  EXPECT_EQ(DeleteTrackSegment_TVTK(t, 0), 0);
  EXPECT_EQ(DeleteTrackSegment_TVTK(t, 4), 0);
  AddTrack_TVTK(1);
  tv::TheStore().SetTrackSegmentCount(t + 1, 1);
  EXPECT_EQ(DeleteTrackSegment_TVTK(t + 1, 1), 0);  // a track without points
  // None of the failed calls removed a point of track t.
  EXPECT_EQ(GetTrackDataCount_TVTK(t), 3);
}

// Points 0 to 9 are segment 1 and points 10 to 19 are segment 2. A segment-local index is the
// point's offset from its segment's first point, so point 12 is index 2 of segment 2.
TEST_F(SegmentTest, IndexConversions) {
  std::initializer_list<int16_t> twenty = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                           2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  const int32_t t = MakeTrack(twenty);
  struct Case {
    int32_t point, result, segment, index;
  } cases[] = {{12, 1, 2, 2}, {0, 1, 1, 0},  {9, 1, 1, 9}, {10, 1, 2, 0},
               {19, 1, 2, 9}, {20, 0, 1, 0}, {-1, 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    // The failing points 20 and -1 still overwrite the outputs, with segment 1 and index 0.
    int32_t segment = -5, index = -5;
    EXPECT_EQ(ConvertTrackDno_to_SegmentDno_TVTK(t, c.point, &segment, &index), c.result);
    EXPECT_EQ(segment, c.segment);
    EXPECT_EQ(index, c.index);
  }
  int32_t p = -5;
  EXPECT_EQ(ConvertSegmentDno_to_TrackDno_TVTK(t, 2, 2, &p), 1);
  EXPECT_EQ(p, 12);
  // Segment 0 takes the index as counted from the track's first point.
  EXPECT_EQ(ConvertSegmentDno_to_TrackDno_TVTK(t, 0, 7, &p), 1);
  EXPECT_EQ(p, 7);
  // Segment 3 does not exist, so the call fails and writes 0.
  EXPECT_EQ(ConvertSegmentDno_to_TrackDno_TVTK(t, 3, 0, &p), 0);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(ConvertSegmentDno_to_TrackDno_TVTK(t + 1, 1, 0, &p), 0);
}

// A version-8 file may give a track more segments than a point's 16-bit
// segment number can tell apart: segment s holds the points numbered s taken
// as a 16-bit number, so segment 65537 is the points numbered 1.
TEST_F(SegmentTest, SegmentsAboveSixteenBitsHoldThePointsOfTheirLowBits) {
  // Four point records, with segments 1, 1, 2, 3; every other field is the same in each record.
  Bytes points;
  for (int16_t segment : {1, 1, 2, 3}) {
    points.put(46.0).put(8.0).put(uint32_t{0}).put(segment).put(int16_t{0});
    points.put(0.0f).put(0.0).zeros(8);
  }
  Bytes tracks;
  // 70000 is the segment count checked after loading. It is above what the 16-bit segment numbers
  // in the records can hold.
  tracks.put(int32_t{1}).text("WIDE", 24).put(int32_t{4}).put(int32_t{70000}).raw(points.b);
  Bytes empty;
  // A count of zero, used for the sections that hold nothing.
  empty.put(int32_t{0});
  tv::test::TempDir dir;
  const std::string path = dir.write("wide.tvk", File(8, tracks, empty, empty, 0));

  struct Case {
    const char* what;
    // Each case runs one call, puts what it read into out and returns the call's result. The loop
    // puts that result in front of out, so each expected list starts with it.
    int32_t (*op)(std::vector<int32_t>& out);
    std::vector<int32_t> expected;
  } cases[] = {
      {"segment 65537 is segment 1",
       [](std::vector<int32_t>& out) {
         int32_t first = -5, last = -5;
         // 65537 has low 16 bits of 1, so it finds points 0 and 1.
         const int32_t r = GetTrackSegment_TVTK(0, 65537, &first, &last);
         out = {first, last};
         return r;
       },
       {1, 0, 1}},
      {"segment 65538 is segment 2",
       [](std::vector<int32_t>& out) {
         int32_t first = -5, last = -5;
         // 65538 has low bits of 2, so it finds only point 2.
         const int32_t r = GetTrackSegment_TVTK(0, 65538, &first, &last);
         out = {first, last};
         return r;
       },
       {1, 2, 2}},
      {"points of segment 65537",
       [](std::vector<int32_t>&) { return GetTrackSegmentDataCount_TVTK(0, 65537); },
       {2}},
      {"point index after 65537 segments",
       [](std::vector<int32_t>& out) {
         // Segments 1 to 65537 hold 2 + 1 + 1 + 2 points.
         int32_t p = -5;
         const int32_t r = ConvertSegmentDno_to_TrackDno_TVTK(0, 65538, 1, &p);
         out = {p};
         return r;
       },
       {1, 7}},
      {"point index after 69999 segments",
       [](std::vector<int32_t>& out) {
         // Segments 1 to 65536 hold all 4 points, 65537 to 69999 the 4 again.
         int32_t p = -5;
         const int32_t r = ConvertSegmentDno_to_TrackDno_TVTK(0, 70000, 0, &p);
         out = {p};
         return r;
       },
       {1, 8}},
      {"merging segment 65537 joins segment 2 to 1",
       [](std::vector<int32_t>& out) {
         // Points numbered 2 become 1 and those numbered 3 become 2, as in a merge of segment 1,
         // and the count drops by one.
         const int32_t r = MergeTrackSegment_TVTK(0, 65537);
         out = Segments(0);
         out.push_back(GetTrackSegmentCount_TVTK(0));
         return r;
       },
       {1, 1, 1, 1, 2, 69999}},
      {"deleting segment 65537 drops the points numbered 1",
       [](std::vector<int32_t>& out) {
         // Points 0 and 1 are removed, and the rest are renumbered down: 2 and 3 become 1 and 2.
         const int32_t r = DeleteTrackSegment_TVTK(0, 65537);
         out = Segments(0);
         out.push_back(GetTrackSegmentCount_TVTK(0));
         return r;
       },
       {1, 1, 2, 69999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The track is reloaded for each case because merge and delete change it.
    Clear();
    ASSERT_EQ(Load_TVTK(path.c_str()), 1);
    ASSERT_EQ(GetTrackSegmentCount_TVTK(0), 70000);
    std::vector<int32_t> got;
    const int32_t result = c.op(got);
    got.insert(got.begin(), result);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
