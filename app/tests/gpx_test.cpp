// tavrel convert and info with GPX files: what the writer writes (checked
// well-formed by xmllint and against texts written by hand), what the reader
// takes from other programs' files, and the one-line failure that names the
// line of a damaged file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tavrel_run.h"
#include "tv/testsupport.h"

namespace {

using tavrel::test::FailedWithOneLine;
using tavrel::test::kSample;
using tavrel::test::RunResult;
using tavrel::test::ShellQuoted;
using tavrel::test::Tavrel;
using tavrel::test::WellFormed;
using tv::test::ReadFile;
using tv::test::TempDir;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The info report without its first line (the file name).
std::string Report(const RunResult& r) {
  return r.out.substr(r.out.find('\n') + 1);
}

TEST(TavrelGpx, SampleFlightWrittenWellFormedAndReadBack) {
  TempDir dir;
  const std::string gpx = dir.file("flight.gpx");
  const RunResult convert = Tavrel("convert " + kSample + " " + gpx);
  ASSERT_EQ(convert.status, 0) << convert.out;
  EXPECT_TRUE(WellFormed(gpx));
  const std::string text = ReadFile(gpx);
  EXPECT_EQ(Count(text, "<trkpt "), 5201u);
  EXPECT_EQ(Count(text, "<trkseg>"), 1u);
  // First fix of the sample: B1030004701800N01055800E..., 2080 m.
  EXPECT_NE(text.find("\n      <trkpt lat=\"47.030000000\" lon=\"10.930000000\"><ele>2080</ele>"
                      "<time>2026-07-14T10:30:00Z</time></trkpt>\n"),
            std::string::npos);
  // The GPX file reads back as the flight it was written from.
  const RunResult original = Tavrel("info " + kSample), again = Tavrel("info " + gpx);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(Report(again), Report(original));
}

// Written by hand: two tracks (the first with an empty segment between two
// others and points without time or height), a waypoint with the store's
// own attributes and another program's extension, a route, times in other
// zones and with fractions of a second.
const char kHandWritten[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="by hand" xmlns="http://www.topografix.com/GPX/1/1"
     xmlns:x="http://example.com/other" xmlns:tavrel="urn:tavrel:gpx:waypoint:1">
  <metadata><name>not a track</name><time>2020-01-01T00:00:00Z</time></metadata>
  <wpt lat="46.5" lon="+7.25"><ele>1200.5</ele><name>Caf&#233; &amp; bar</name>
    <desc>landing field</desc><sym>Flag</sym>
    <extensions><tavrel:radius>400</tavrel:radius><x:colour>red</x:colour>
      <tavrel:symbol>18</tavrel:symbol><tavrel:dst>2.5</tavrel:dst></extensions>
  </wpt>
  <rte><name>Task</name>
    <rtept lat="46.6" lon="7.3"><name>TP1</name></rtept>
    <rtept lat="46.7" lon="7.4"><ele>800</ele><name>TP2</name><cmt>turn</cmt></rtept>
  </rte>
  <trk><name>Morning</name><x:note><trkseg><trkpt lat="0" lon="0"/></trkseg></x:note>
    <trkseg>
      <trkpt lat="46.500000001" lon="7.25"><ele>1000</ele><time>2026-07-14T12:00:00+02:00</time></trkpt>
      <trkpt lat='46.5001' lon='7.2501'><ele> 1001.25 </ele><time>2026-07-14T10:00:01.75Z</time>
        <x:hr>120</x:hr></trkpt>
    </trkseg>
    <trkseg/>
    <trkseg>
      <trkpt lat="46.6" lon="7.3"><time>2026-07-14T10:30:00</time></trkpt>
      <trkpt lon="7.31" lat="46.61"/>
    </trkseg>
  </trk>
  <trk><name>Evening</name><trkseg>
    <trkpt lat="-0.5" lon="-179.5"><ele>-3</ele><time>2026-07-14T23:59:59-01:00</time></trkpt>
  </trkseg></trk>
</gpx>
)";

// The same data as the store holds it, written by hand as the writer
// writes it.
const char kHandWrittenBack[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="tavrel" xmlns="http://www.topografix.com/GPX/1/1" xmlns:tavrel="urn:tavrel:gpx:waypoint:1">
  <wpt lat="46.500000000" lon="7.250000000"><ele>1200.5</ele><name>Café &amp; bar</name><cmt>landing field</cmt><extensions><tavrel:radius>400</tavrel:radius><tavrel:dst>2.5</tavrel:dst><tavrel:symbol>18</tavrel:symbol></extensions></wpt>
  <rte><name>Task</name>
    <rtept lat="46.600000000" lon="7.300000000"><ele>0</ele><name>TP1</name></rtept>
    <rtept lat="46.700000000" lon="7.400000000"><ele>800</ele><name>TP2</name><cmt>turn</cmt></rtept>
  </rte>
  <trk><name>Morning</name>
    <trkseg>
      <trkpt lat="46.500000001" lon="7.250000000"><ele>1000</ele><time>2026-07-14T10:00:00Z</time></trkpt>
      <trkpt lat="46.500100000" lon="7.250100000"><ele>1001.25</ele><time>2026-07-14T10:00:01Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="46.600000000" lon="7.300000000"><ele>0</ele><time>2026-07-14T10:30:00Z</time></trkpt>
      <trkpt lat="46.610000000" lon="7.310000000"><ele>0</ele></trkpt>
    </trkseg>
  </trk>
  <trk><name>Evening</name>
    <trkseg>
      <trkpt lat="-0.500000000" lon="-179.500000000"><ele>-3</ele><time>2026-07-15T00:59:59Z</time></trkpt>
    </trkseg>
  </trk>
</gpx>
)";

// Through the native file and back, so that every value went into the store
// and out again.
TEST(TavrelGpx, TracksSegmentsWaypointsAndRoutesComeBackAsTheStoreHoldsThem) {
  TempDir dir;
  const std::string in = dir.write("in.gpx", kHandWritten);
  const std::string tvk = dir.file("mid.tvk"), out = dir.file("out.gpx");
  const RunResult info = Tavrel("info " + in);
  ASSERT_EQ(info.status, 0) << info.out;
  EXPECT_NE(info.out.find("tracks: 2\ntrack 0 \"Morning\": 4 points, 2 segments\n"),
            std::string::npos)
      << info.out;
  ASSERT_EQ(Tavrel("convert " + in + " " + tvk).status, 0);
  const RunResult convert = Tavrel("convert " + tvk + " " + out);
  ASSERT_EQ(convert.status, 0) << convert.out;
  EXPECT_EQ(ReadFile(out), kHandWrittenBack);
  EXPECT_TRUE(WellFormed(out));
  // Reading the written file changes nothing.
  ASSERT_EQ(Tavrel("convert " + out + " " + dir.file("again.gpx")).status, 0);
  EXPECT_EQ(ReadFile(dir.file("again.gpx")), kHandWrittenBack);
}

// Waypoints and routes of a POT file, with a text that needs escaping.
TEST(TavrelGpx, PotWaypointsAndRoutesBecomeWptAndRte) {
  TempDir dir;
  const std::string pot = dir.write(
      "in.pot",
      "Dat=WGS 84/WGS 84/0.000/0.00000000000/0/0/0\r\n"
      "ORD=POI/tex=KAMI01:Summit <&>/ido=035'30'00'0/kei=139'45'00'0/altitude=00800/rad=00050"
      "/col=14/lev=8\r\n"
      "ORD=POI/tex=TP1:Start/ido=047'00'00'0/kei=011'00'00'0/altitude=02000/col=14/lev=8/adr=1\r\n"
      "ORD=POI/tex=TP2:Goal/ido=047'06'00'0/kei=011'12'00'0/altitude=01500/col=14/lev=8/adr=2\r\n");
  const std::string gpx = dir.file("out.gpx");
  ASSERT_EQ(Tavrel("convert " + pot + " " + gpx).status, 0);
  EXPECT_TRUE(WellFormed(gpx));
  const std::string text = ReadFile(gpx);
  EXPECT_NE(text.find("  <wpt lat=\"35.500000000\" lon=\"139.750000000\"><ele>800</ele>"
                      "<name>KAMI01</name><cmt>Summit &lt;&amp;&gt;</cmt><extensions>"
                      "<tavrel:radius>50</tavrel:radius></extensions></wpt>\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  <rte><name>ROUTE-01</name>\n    <rtept lat=\"47.000000000\" "
                      "lon=\"11.000000000\"><ele>2000</ele><name>TP1</name><cmt>Start</cmt>"
                      "</rtept>\n  </rte>\n  <rte><name>ROUTE-02</name>\n    <rtept "
                      "lat=\"47.100000000\" lon=\"11.200000000\"><ele>1500</ele><name>TP2</name>"
                      "<cmt>Goal</cmt></rtept>\n  </rte>\n"),
            std::string::npos)
      << text;
  // Back to POT through the GPX reader: the same routes.
  const std::string back = dir.file("back.pot");
  ASSERT_EQ(Tavrel("convert " + gpx + " " + back + " --routes").status, 0);
  EXPECT_NE(ReadFile(back).find("tex=TP2:Goal/ido=047'06'00'0/kei=011'12'00'0/altitude=01500"),
            std::string::npos);
}

// A damaged or foreign file: one line naming the line and the fault, and
// no output file.
TEST(TavrelGpx, DamagedFileGivesItsLineAndNoOutput) {
  const std::string gpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  const std::string seg = gpx + "<trk><trkseg>\n";
  const std::string end = "</trkseg></trk></gpx>\n";
  const struct {
    std::string content, message;
  } cases[] = {
      {seg + "<trkpt lat=\"1\" lon=\"2\">", "line 3: the file ends inside an element"},
      {seg + "<trkpt lat=\"1\" lon=\"2\"></trkseg></trk></gpx>", "line 3: Opening and ending tag"},
      {gpx + "</gpx>\n<gpx/>", "line 3: Extra content at the end of the document"},
      {"PK\x03\x04 zipped", "line 1: Document is empty"},
      {"<?xml version=\"1.0\"?>\n<!-- no element -->\n", "line 3: the file holds no XML element"},
      {"<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"/>",
       "line 2: not a GPX file: the root element is <kml>"},
      {"<gpx xmlns=\"http://example.com/gpx\"/>", "line 1: not a GPX file"},
      {seg + "<trkpt lat=\"1\"/></trkseg></trk></gpx>", "line 3: <trkpt> without lon"},
      {gpx + "\n<wpt lon=\"1\"/></gpx>", "line 3: <wpt> without lat"},
      {gpx + "<wpt lat=\"90.5\" lon=\"1\"/></gpx>", "line 2: lat \"90.5\" is not a number from"},
      {gpx + "<wpt lat=\"1\" lon=\"1,5\"/></gpx>", "line 2: lon \"1,5\" is not a number from"},
      {gpx + "<wpt lat=\"1\" lon=\"2\">\n<ele>high</ele></wpt></gpx>",
       "line 3: ele \"high\" is not a number"},
      {seg + "<trkpt lat=\"1\" lon=\"2\"><time>2026-02-30T00:00:00Z</time></trkpt>" + end,
       "line 3: time \"2026-02-30T00:00:00Z\" is not a date and time"},
      {seg + "<trkpt lat=\"1\" lon=\"2\"><time>2038-01-19T03:14:08Z</time></trkpt>" + end,
       "line 3: time 2038-01-19T03:14:08Z is outside the years 1901 to 2038"},
      {gpx + "<wpt lat=\"1\" lon=\"2\"><name>caf\xE9</name></wpt></gpx>",
       "line 2: Input is not proper UTF-8"},
      // The file's text in a fault: on one line, cut when long, at the line
      // where the value starts.
      {seg + "<trkpt lat=\"1\" lon=\"2\"><time>2026-07-14T12:00\n:00Z</time></trkpt>" + end,
       "line 3: time \"2026-07-14T12:00 :00Z\" is not a date and time\n"},
      {gpx + "<wpt lat=\"1&#10;2\" lon=\"2\"/></gpx>", "line 2: lat \"1 2\" is not a number"},
      {"<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:t=\"urn:tavrel:gpx:waypoint:1\">\n"
       "<wpt lat=\"1\" lon=\"2\"><extensions><t:radius>\n70000\n</t:radius></extensions></wpt>",
       "line 3: radius 70000 is not a whole number from 0 to 65535\n"},
      {gpx + "<wpt lat=\"1\" lon=\"2\"><ele>" + std::string(39, '9') + "\xC3\xA9" +
           std::string(1000, 'x') + "</ele></wpt></gpx>",
       "line 2: ele \"" + std::string(39, '9') + "...\" is not a number\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string in = dir.write("bad.gpx", c.content), out = dir.file("out.tvk");
    EXPECT_TRUE(FailedWithOneLine(Tavrel("convert " + in + " " + out),
                                  "cannot read '" + in + "': " + c.message));
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// Past line 65535 libxml2 keeps no line in an element; the fault is still
// told at its own line.
TEST(TavrelGpx, FaultFarIntoALargeFileGivesItsLine) {
  std::string lines = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\n";
  for (int line = 3; line < 70000; ++line) lines += "<trkpt lat=\"47\" lon=\"11\"/>\n";
  const std::string end = "</trkseg></trk></gpx>\n";
  TempDir dir;
  EXPECT_TRUE(FailedWithOneLine(
      Tavrel("info " + dir.write("lon.gpx", lines + "<trkpt lat=\"47\" lon=\"x\"/>\n" + end)),
      "line 70000: lon \"x\" is not a number"));
  EXPECT_TRUE(FailedWithOneLine(
      Tavrel("info " + dir.write("ele.gpx", lines +
                                                "<trkpt lat=\"47\" lon=\"11\">\n<ele>1e</ele>"
                                                "</trkpt>\n" +
                                                end)),
      "line 70001: ele \"1e\" is not a number"));
}

// The peak memory (kB) of "tavrel info FILE".
long PeakKilobytesOfInfo(const std::string& file, const TempDir& dir) {
  const std::string peak = dir.file("peak.txt");
  const RunResult r = tavrel::test::Shell("/usr/bin/time -f %M -o " + ShellQuoted(peak) + " " +
                                          TAVREL_EXE + " info " + ShellQuoted(file));
  EXPECT_EQ(r.status, 0) << r.out;
  return std::atol(ReadFile(peak).c_str());
}

// Track points of any size are read without one being held whole: points
// whose extensions take 17 MB are read in the memory of points without.
TEST(TavrelGpx, PointsOfAnySizeReadInBoundedMemory) {
  constexpr int kPoints = 3, kExtensionElements = 300000;
  const auto file = [](const std::string& extension) {
    std::string text = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (int i = 0; i < kPoints; ++i) {
      text += "<trkpt lat=\"47\" lon=\"11\"><ele>500</ele><extensions>" + extension +
              "</extensions><time>2026-07-14T10:00:0" + std::to_string(i) + "Z</time></trkpt>\n";
    }
    return text + "</trkseg></trk></gpx>\n";
  };
  std::string extension;
  for (int i = 0; i < kExtensionElements; ++i) extension += "<x a=\"1\">text</x>\n";
  TempDir dir;
  const std::string thin = dir.write("thin.gpx", file("")),
                    fat = dir.write("fat.gpx", file(extension));
  const RunResult info = Tavrel("info " + fat);
  EXPECT_NE(info.out.find(": 3 points, 1 segments"), std::string::npos) << info.out;
  const long grown = PeakKilobytesOfInfo(fat, dir) - PeakKilobytesOfInfo(thin, dir);
  EXPECT_LT(grown, static_cast<long>(extension.size() / 1024)) << grown << " kB more";
}

TEST(TavrelGpx, OutputThatCannotBeWrittenFailsInOneLine) {
  TempDir dir;
  EXPECT_TRUE(FailedWithOneLine(Tavrel("convert " + kSample + " " + dir.file("no/such.gpx")),
                                "cannot write '" + dir.file("no/such.gpx") + "'"));
}

}  // namespace
