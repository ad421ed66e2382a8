/*
 * Writes the store's tracks as a KML document, drawn in one colour or coloured by climb class, as
 * plain lines or as timed gx:Track elements for replay, with an optional folder for a scored
 * route. WriteKmlTracks first copies every track into memory through StoredTracks. It refuses
 * before creating any file when there is no point to draw or, for a timed file, when any point
 * lacks a time. It then writes the head, the document name, the styles and one placemark or folder
 * per track. KmlOut formats coordinates and times straight into space reserved in the OutputFile.
 * ClimbRuns splits a track's samples into runs that Line draws. The output replaces the target
 * only when Commit succeeds.
 */
#include "host/files/kml_tracks.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "host/files/climb_classes.h"
#include "host/files/output_file.h"
#include "host/files/store_time.h"
#include "host/files/trackfiles.h"
#include "host/text/report_text.h"
#include "host/text/xml_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
    "<Document>\n";
// Referenced as #track by the placemark of every plain, single-colour track.
constexpr char kTrackStyle[] =
    "<Style id=\"track\"><LineStyle><color>ff00ffff</color><width>2</width></LineStyle></Style>\n";
// A class folder shows in the places list as one entry, a row of the legend.
constexpr char kClassFolderStyle[] =
    "<Style id=\"class\"><ListStyle><listItemType>checkHideChildren</listItemType></ListStyle>"
    "</Style>\n";
// Width of each climb-class line, written into the styles that ClimbStyles builds.
constexpr char kLineWidth[] = "3";
// The scored route's line: blue, over the track (KML colours are aabbggrr).
constexpr char kRouteStyle[] =
    "<Style><LineStyle><color>ffc03010</color><width>3</width></LineStyle></Style>\n";

// After StoredTracks, name is never empty and every sample has a finite latitude and longitude.
struct Track {
  std::string name;  // UTF-8
  std::vector<FlightPoint> samples;
};

std::vector<Track> StoredTracks() {
  std::vector<Track> tracks(static_cast<size_t>(GetTrackCount_TVTK()));
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) {
    Track& track = tracks[static_cast<size_t>(t)];
    OleStr name = nullptr;
    GetTrackName_TVTK(t, &name);
    track.name = TakeUtf8(name);
    // Unnamed tracks are called "track N" after their index, so every placemark and folder shows a
    // name.
    if (track.name.empty()) track.name = "track " + std::to_string(t);
    // For an empty track the last index is -1, so StoredPoints returns nothing; points for which
    // the store gives segment 0 are left out.
    for (const FlightPoint& p : StoredPoints(t, 0, GetTrackDataCount_TVTK(t) - 1)) {
      if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) continue;
      track.samples.push_back(p);
      // A non-finite height becomes 0 rather than dropping the point, because Position writes
      // every height into lines drawn at absolute altitude.
      if (!std::isfinite(p.alt)) track.samples.back().alt = 0;
    }
  }
  return tracks;
}

class KmlOut {
 public:
  explicit KmlOut(OutputFile& file) : f_(file) {}

  void Text(std::string_view text) { f_.Write(text); }
  void Element(const char* tag, const std::string& utf8) {
    Text(std::string("<") + tag + ">" + XmlEscaped(utf8) + "</" + tag + ">\n");
  }

  // A line through positions, on the ground.
  void GroundLine(const std::vector<FlightPoint>& points) {
    Text("<LineString><tessellate>1</tessellate><coordinates>\n");
    // Each point is copied with its height set to 0, and tessellate lets the line follow the
    // terrain.
    for (const FlightPoint& p : points) Position(Grounded(p), ',', "", "\n");
    Text("</coordinates></LineString>\n");
  }
  // A point on the ground at its time.
  void GroundPoint(const FlightPoint& p) {
    Text("<TimeStamp>");
    When(p.time);
    Text("</TimeStamp>\n");
    Position(Grounded(p), ',', "<Point><coordinates>", "</coordinates></Point>\n");
  }

  // The points of a run as a gx:Track (with times) or a LineString.
  void Line(const std::vector<FlightPoint>& s, const ClimbRun& run, bool timed) {
    if (!timed) {
      Text("<LineString><altitudeMode>absolute</altitudeMode><coordinates>\n");
      // run.first and run.last are inclusive indices into s, so a run of one point still writes
      // one coordinate.
      for (size_t i = run.first; i <= run.last; ++i) Position(s[i], ',', "", "\n");
      Text("</coordinates></LineString>\n");
      return;
    }
    Text("<gx:Track><altitudeMode>absolute</altitudeMode>\n");
    // A gx:Track lists all its when elements first and then all its coordinates in the same order;
    // both loops cover the same range, so the counts match.
    for (size_t i = run.first; i <= run.last; ++i) When(s[i].time);
    for (size_t i = run.first; i <= run.last; ++i) {
      // gx:coord separates the three values with spaces, while coordinates elements use commas.
      Position(s[i], ' ', "<gx:coord>", "</gx:coord>\n");
    }
    Text("</gx:Track>\n");
  }

 private:
  static char* Put(char* p, const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
  }
  void When(int64_t unixSeconds) {
    char* p = f_.Reserve(IsoTimeText::kChars + 16);
    p = time_.Put(Put(p, "<when>"), unixSeconds);
    f_.Advance(Put(p, "</when>\n"));
  }
  // Longitude, latitude and height, as KML orders them.
  void Position(const FlightPoint& s, char separator, const char* before, const char* after) {
    // Room for three numbers plus 32 bytes, which covers the before and after strings passed by
    // the callers here.
    char* p = f_.Reserve(3 * kMaxNumberChars + 32);
    p = PutFixed(Put(p, before), s.lon, kDegreeDecimals);
    *p++ = separator;
    p = PutFixed(p, s.lat, kDegreeDecimals);
    *p++ = separator;
    p = PutShortest(p, static_cast<float>(s.alt));
    f_.Advance(Put(p, after));
  }

  static FlightPoint Grounded(FlightPoint p) {
    p.alt = 0;
    return p;
  }

  OutputFile& f_;
  IsoTimeText time_;
};

// The scored route: a folder of its legs, its closing line and its points.
void RouteFolder(KmlOut& out, const KmlRoute& route) {
  out.Text("<Folder>\n");
  out.Element("name", route.name);
  std::vector<FlightPoint> legs = route.points;
  // A five-point triangle draws its legs through points 1, 2 and 3 and back to 1; for points
  // start, A, B, C, end the line is A-B-C-A. Start and end are joined by the separate closing
  // placemark. Any other route is drawn through all its points in order.
  if (route.triangle && legs.size() == 5) legs = {legs[1], legs[2], legs[3], legs[1]};
  out.Text("<Placemark>\n");
  out.Element("name", route.triangle ? "triangle" : "legs");
  out.Text(kRouteStyle);
  out.GroundLine(legs);
  out.Text("</Placemark>\n");
  if (route.triangle && route.points.size() == 5) {
    out.Text("<Placemark>\n");
    out.Element("name", "closing");
    out.Text(kRouteStyle);
    out.GroundLine({route.points.front(), route.points.back()});
    out.Text("</Placemark>\n");
  }
  for (size_t i = 0; i < route.points.size(); ++i) {
    out.Text("<Placemark>\n");
    // Points beyond the list of roles are named by their index.
    out.Element("name", i < route.roles.size() ? route.roles[i] : std::to_string(i));
    out.GroundPoint(route.points[i]);
    out.Text("</Placemark>\n");
  }
  out.Text("</Folder>\n");
}

// A track in one colour: its segments as one line each.
void PlainTrack(KmlOut& out, const Track& track, bool timed) {
  const std::vector<ClimbRun> segments = ClimbRuns(track.samples, false);
  out.Text("<Placemark>\n");
  out.Element("name", track.name);
  out.Text("<styleUrl>#track</styleUrl>\n");
  // Several runs are wrapped in a gx:MultiTrack without interpolation across the gaps, or in a
  // MultiGeometry; a single run stands directly in the placemark.
  if (segments.size() != 1) {
    out.Text(timed ? "<gx:MultiTrack><gx:interpolate>0</gx:interpolate>\n" : "<MultiGeometry>\n");
  }
  for (const ClimbRun& s : segments) out.Line(track.samples, s, timed);
  if (segments.size() != 1) out.Text(timed ? "</gx:MultiTrack>\n" : "</MultiGeometry>\n");
  out.Text("</Placemark>\n");
}

// A track in the colours of its climb classes: a folder of pieces per class.
void ClimbTrack(KmlOut& out, const Track& track, bool timed) {
  const std::vector<ClimbRun> runs = ClimbRuns(track.samples, true);
  out.Text("<Folder>\n");
  out.Element("name", track.name);
  // Every class gets a folder, even one with no run, so the places list always shows the full
  // legend.
  for (size_t k = 0; k < kClimbClassCount; ++k) {
    out.Text("<Folder>\n");
    out.Element("name", kClimbClasses[k].name);
    // The #class style hides the folder's children, so each class shows as one row that switches
    // all its pieces.
    out.Text("<styleUrl>#class</styleUrl>\n");
    // Matches the style ids climb0, climb1 and so on that ClimbStyles writes.
    const std::string style = "<styleUrl>#climb" + std::to_string(k) + "</styleUrl>\n";
    for (const ClimbRun& run : runs) {
      // The runs are scanned once per class, and only that class's runs go into its folder.
      if (run.climbClass != k) continue;
      out.Text("<Placemark>" + style);
      out.Line(track.samples, run, timed);
      out.Text("</Placemark>\n");
    }
    out.Text("</Folder>\n");
  }
  out.Text("</Folder>\n");
}

// The legend of the climb classes' colours and their line styles (a
// document's description comes before its styles).
void ClimbStyles(KmlOut& out) {
  // CDATA keeps the HTML table from being parsed as KML markup.
  std::string legend = "<description><![CDATA[<table><tr><th colspan=\"2\">vertical speed over " +
                       std::to_string(kClimbWindowSeconds) + " s</th></tr>";
  std::string styles;
  for (size_t k = 0; k < kClimbClassCount; ++k) {
    const ClimbClass& c = kClimbClasses[k];
    // The non-breaking spaces give the colour cell a visible width.
    legend += std::string("<tr><td style=\"background:") + c.htmlColour +
              "\">&#160;&#160;&#160;&#160;</td><td>" + c.name + "</td></tr>";
    styles += "<Style id=\"climb" + std::to_string(k) + "\"><LineStyle><color>" + c.kmlColour +
              "</color><width>" + kLineWidth + "</width></LineStyle></Style>\n";
  }
  out.Text(legend + "</table>]]></description>\n" + styles + kClassFolderStyle);
}

std::string BaseName(const std::string& path) {
  // Only '/' is treated as a separator; a path without one is returned whole.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool WriteKmlTracks(const std::string& path, const KmlTrackOptions& options, std::string* error) {
  const std::vector<Track> tracks = StoredTracks();
  size_t samples = 0;
  for (const Track& track : tracks) samples += track.samples.size();
  // Checked before Create, so a refusal leaves no file at all.
  if (samples == 0) {
    *error = "there is no track point to draw";
    return false;
  }
  // Every point of every track is checked, because each gx:Track coordinate needs a when element.
  if (options.timed) {
    for (size_t t = 0; t < tracks.size(); ++t) {
      for (const FlightPoint& s : tracks[t].samples) {
        if (s.time != kNoTime) continue;
        *error = "track " + std::to_string(t) + " has points without a time to replay";
        return false;
      }
    }
  }
  OutputFile file;
  if (!file.Create(path, error)) return false;
  KmlOut out(file);
  out.Text(kHead);
  // The document is named after the file part of the output path.
  out.Element("name", BaseName(path));
  if (options.colourByClimb) {
    ClimbStyles(out);
  } else {
    out.Text(kTrackStyle);
  }
  for (const Track& track : tracks) {
    // Tracks with no sample are skipped; the count check above ensures at least one track is
    // drawn.
    if (track.samples.empty()) continue;
    if (options.colourByClimb) {
      ClimbTrack(out, track, options.timed);
    } else {
      PlainTrack(out, track, options.timed);
    }
  }
  // The route folder comes after all tracks in the document.
  if (options.route) RouteFolder(out, *options.route);
  out.Text("</Document>\n</kml>\n");
  return file.Commit(error);
}

}  // namespace tavrel
