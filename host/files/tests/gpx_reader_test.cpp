// The GPX reader on texts that other programs may write: what reaches the
// store from values split by comments, CDATA sections and references, and
// the faults of a file nested too deep, with too long a value or with
// several faults.
#include "host/files/gpx_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/text/report_text.h"
#include "trackvault/trackvault.h"
#include "tv/testsupport.h"

namespace {

using tv::test::TempDir;

const std::string kGpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// Empties the store and reads `content` as a GPX file into it; the fault,
// "" when it read.
std::string Read(const std::string& content) {
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  TempDir dir;
  std::string fault;
  if (tavrel::ReadGpxFile(dir.write("in.gpx", content), &fault)) return "";
  EXPECT_FALSE(fault.empty());
  return fault;
}

// The store's tracks and waypoints, one line a track, point and waypoint.
std::string Held() {
  std::string s;
  char line[160];
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) {
    OleStr name = nullptr;
    GetTrackName_TVTK(t, &name);
    s += "trk [" + tavrel::TakeUtf8(name) + "]\n";
    for (int32_t p = 0; p < GetTrackDataCount_TVTK(t); ++p) {
      double lat = 0, lon = 0, alt = 0;
      const int32_t segment = GetTrackPosition_TVTK(t, p, &lat, &lon, &alt);
      std::snprintf(line, sizeof line, "  %d %g %g %g\n", segment, lat, lon, alt);
      s += line;
    }
  }
  for (int32_t w = 0; w < GetWaypointCount_TVTK(); ++w) {
    OleStr id = nullptr, comment = nullptr;
    GetWaypointID_TVTK(w, &id);
    GetWaypointComment_TVTK(w, &comment);
    double lat = 0, lon = 0, alt = 0;
    GetWaypointPosition_TVTK(w, &lat, &lon, &alt);
    std::snprintf(line, sizeof line, " %g %g %g\n", lat, lon, alt);
    s += "wpt [" + tavrel::TakeUtf8(id) + "] [" + tavrel::TakeUtf8(comment) + "]" + line;
  }
  return s;
}

// Values as libxml2's tree held them: a blank piece of text before a tag
// is no text unless it is all the element holds or follows text, or
// xml:space="preserve" holds; comments and elements inside a value leave
// out nothing else, CDATA sections are text, references to the DTD's
// entities in attributes are read and elements that an entity holds are
// not.
TEST(GpxReader, ValuesReadAsTheTreeHeldThem) {
  const struct {
    std::string content, held;
  } cases[] = {
      {kGpx + "<wpt lat=\"1\" lon=\"2\"><name> <b/> x </name><cmt>  </cmt></wpt></gpx>",
       "wpt [ x ] [  ] 1 2 0\n"},
      {kGpx + "<wpt lat=\"1\" lon=\"2\" xml:space=\"default\"><name>a <!-- c -->\n</name>"
              "<cmt>  </cmt><desc>d</desc></wpt></gpx>",
       "wpt [a \n] [  ] 1 2 0\n"},
      {kGpx + "<wpt lat=\"1\" lon=\"2\" xml:space=\"preserve\"><name> <b/>x</name></wpt></gpx>",
       "wpt [ x] [] 1 2 0\n"},
      {kGpx + "<wpt lat=\"1\" lon=\"2\"><name>a<![CDATA[<&>]]> <x>y</x>b<?pi?>c</name>"
              "<ele>\n  12<!-- m --><![CDATA[.5]]></ele></wpt></gpx>",
       "wpt [a<&> bc] [] 1 2 12.5\n"},
      {"<!DOCTYPE gpx [<!ENTITY n \"47\"><!ENTITY w \"<name>in</name>\">]>\n" + kGpx +
           "<trk><name>T&#233;</name><trkseg><trkpt lat=\"&n;\" lon=\"1&#46;5\"/></trkseg></trk>"
           "<wpt lat=\"&#52;7\" lon=\"2\"><name>out</name>&w;</wpt></gpx>",
       "trk [T\xC3\xA9]\n  1 47 1.5 0\nwpt [out] [] 47 2 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(Read(c.content), "");
    EXPECT_EQ(Held(), c.held);
  }
}

std::string Nested(int depth) {
  std::string s = kGpx;
  for (int i = 1; i < depth; ++i) s += "<a>";
  for (int i = 1; i < depth; ++i) s += "</a>";
  return s + "</gpx>\n";
}

// The first fault in the file is told, at its line; a nesting or a value
// that would take memory without bound is refused.
TEST(GpxReader, FaultsAreTheFirstInTheFile) {
  const std::string seg = kGpx + "<trk><trkseg>\n";
  const struct {
    std::string content, fault;
  } cases[] = {
      {seg + "<trkpt lat=\"1\" lon=\"x\"/>\n<trkpt lat=\"1\" lat=\"2\"/>\n",
       "line 3: lon \"x\" is not a number from -180 to 180"},
      {seg + "<trkpt lat=\"1\" lon=\"2\"/>\n<trkpt lat=\"1\" lat=\"2\"/>\n",
       "line 4: Attribute lat redefined"},
      {kGpx + "<wpt lat=\"1&amp;2\" lon=\"2\"/></gpx>", "line 2: lat \"1&2\" is not a number"},
      {Nested(257), ""},
      {Nested(258), "line 2: Excessive depth in document: 256 use XML_PARSE_HUGE option"},
      {kGpx + "<wpt lat=\"1\" lon=\"2\">\n<name>" + std::string(10000001, 'x') + "</name></wpt>",
       "line 3: <name> holds more than 10000000 bytes of text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 200));
    EXPECT_EQ(Read(c.content).substr(0, c.fault.size()), c.fault);
  }
}

// A compressed file reads as the file itself.
TEST(GpxReader, CompressedFileReads) {
  TempDir dir;
  const std::string gpx = dir.write(
      "in.gpx", kGpx + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>\n");
  ASSERT_EQ(std::system(("gzip -n '" + gpx + "'").c_str()), 0);
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  std::string fault;
  ASSERT_TRUE(tavrel::ReadGpxFile(gpx + ".gz", &fault)) << fault;
  EXPECT_EQ(Held(), "trk []\n  1 1 2 0\n");
}

}  // namespace
