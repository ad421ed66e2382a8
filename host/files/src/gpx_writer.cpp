/*
 * Writes the store's waypoints, optionally its routes, and its tracks as a GPX 1.1 document into
 * an OutputFile, which replaces the target only when committed after the closing tag. WriteGpxFile
 * reads the routes before it creates the file, so a failure there leaves nothing behind. GpxOut
 * formats numbers and times straight into space reserved in the file's buffer and then advances
 * past them. PointBody is shared by waypoints and route points, and its extension elements use the
 * prefix declared on the root element. Track points are grouped into trkseg elements by the
 * segment number the store gives each point.
 */
#include "host/files/gpx_writer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gpx_names.h"
#include "host/files/output_file.h"
#include "host/files/store_routes.h"
#include "host/files/store_time.h"
#include "host/text/report_text.h"
#include "host/text/xml_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// The store's data as GPX elements into an output file.
class GpxOut {
 public:
  explicit GpxOut(OutputFile& file) : f_(file) {}

  void Text(std::string_view text) { f_.Write(text); }

  // `<tag lat="..." lon="...">` (without the closing '>' when open).
  void Start(const char* tag, double lat, double lon) {
    // Room for two numbers of at most kMaxNumberChars each, plus 64 bytes for the tag and the
    // fixed attribute text; the tags passed here (wpt, rtept, trkpt) fit in that margin.
    char* p = f_.Reserve(2 * kMaxNumberChars + 64);
    p = Put(Put(p, "<"), tag);
    p = PutFixed(Put(p, " lat=\""), lat, kDegreeDecimals);
    p = PutFixed(Put(p, "\" lon=\""), lon, kDegreeDecimals);
    f_.Advance(Put(p, "\">"));
  }
  void Elevation(double metres) {
    // A non-finite height is left out rather than written as text a GPX reader would reject.
    if (!std::isfinite(metres)) return;
    char* p = f_.Reserve(kMaxNumberChars + 16);
    // Narrowed to float before it is written, so the height carries float precision only.
    p = PutShortest(Put(p, "<ele>"), static_cast<float>(metres));
    f_.Advance(Put(p, "</ele>"));
  }
  void Time(int64_t unixSeconds) {
    // kNoTime marks a point without a time; such a point gets no time element.
    if (unixSeconds == kNoTime) return;
    char* p = f_.Reserve(IsoTimeText::kChars + 16);
    p = time_.Put(Put(p, "<time>"), unixSeconds);
    f_.Advance(Put(p, "</time>"));
  }
  // <tag>text</tag>, left out for an empty text.
  void Element(const char* tag, const std::string& utf8) {
    if (utf8.empty()) return;
    Text(std::string("<") + tag + ">");
    // Escaped so that characters such as '<' or '&' in a name or comment cannot break the XML.
    Text(XmlEscaped(utf8));
    Text(std::string("</") + tag + ">");
  }
  // <tag>value</tag>, left out for 0.
  void Number(const char* tag, float value) {
    // Zero and non-finite values are both skipped, so an attribute the store leaves at 0 writes
    // nothing.
    if (value == 0 || !std::isfinite(value)) return;
    char text[kMaxNumberChars];
    // PutShortest returns the end of what it wrote, which bounds the string built from the buffer.
    Element(tag, std::string(text, PutShortest(text, value)));
  }

 private:
  static char* Put(char* p, const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
  }

  OutputFile& f_;
  IsoTimeText time_;
};

// The body of a waypoint or route point: height, name, comment and the
// store's attributes that GPX has no element for.
void PointBody(GpxOut& out, const RoutePoint& p, uint16_t radius) {
  out.Elevation(p.altitude);
  out.Element("name", p.id);
  out.Element("cmt", p.comment);
  // When all four attributes are 0, the early return avoids an empty extensions element, since
  // Number would skip each of them anyway.
  if (radius == 0 && p.dst == 0 && p.symbol == 0 && p.display == 0) return;
  // Matches the xmlns prefix declared on the gpx root element, so the extension tags resolve to
  // the program's namespace.
  const std::string prefix = std::string(kTavrelPrefix) + ":";
  out.Text("<extensions>");
  out.Number((prefix + "radius").c_str(), radius);
  out.Number((prefix + "dst").c_str(), p.dst);
  out.Number((prefix + "symbol").c_str(), p.symbol);
  out.Number((prefix + "display").c_str(), p.display);
  out.Text("</extensions>");
}

void Waypoints(GpxOut& out) {
  for (int32_t w = 0; w < GetWaypointCount_TVTK(); ++w) {
    RoutePoint p;
    // Waypoints whose position cannot be read or is not finite are skipped, so the file may hold
    // fewer wpt elements than the store has waypoints.
    if (!GetWaypointPosition_TVTK(w, &p.latitude, &p.longitude, &p.altitude)) continue;
    if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude)) continue;
    // Null before the calls, so a getter that sets nothing still leaves a defined value for
    // TakeUtf8.
    OleStr id = nullptr, comment = nullptr;
    GetWaypointID_TVTK(w, &id);
    GetWaypointComment_TVTK(w, &comment);
    p.id = TakeUtf8(id);
    p.comment = TakeUtf8(comment);
    p.dst = GetWaypointDst_TVTK(w);
    p.symbol = GetWaypointSmbl_TVTK(w);
    p.display = GetWaypointDspl_TVTK(w);
    out.Text("  ");
    out.Start("wpt", p.latitude, p.longitude);
    // Only waypoints carry a radius; route points pass 0 to PointBody.
    PointBody(out, p, GetWaypointRadius_TVTK(w));
    out.Text("</wpt>\n");
  }
}

void Routes(GpxOut& out, const std::vector<Route>& routes) {
  for (const Route& r : routes) {
    out.Text("  <rte>");
    out.Element("name", r.name);
    out.Text("\n");
    for (const RoutePoint& p : r.points) {
      // A route point with a non-finite position is dropped, but its route is still written, even
      // when no point is left.
      if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude)) continue;
      out.Text("    ");
      out.Start("rtept", p.latitude, p.longitude);
      PointBody(out, p, 0);
      out.Text("</rtept>\n");
    }
    out.Text("  </rte>\n");
  }
}

// A track: its points in runs of one segment number, each run a trkseg.
void Track(GpxOut& out, int32_t t) {
  OleStr name = nullptr;
  GetTrackName_TVTK(t, &name);
  out.Text("  <trk>");
  out.Element("name", TakeUtf8(name));
  out.Text("\n");
  // 0 means no trkseg is open yet; the store gives segment 0 for a point it cannot return.
  int32_t segment = 0;
  for (int32_t i = 0, n = GetTrackDataCount_TVTK(t); i < n; ++i) {
    double lat = 0, lon = 0, alt = 0;
    const int32_t s = GetTrackPosition_TVTK(t, i, &lat, &lon, &alt);
    if (s == 0 || !std::isfinite(lat) || !std::isfinite(lon)) continue;
    // A new trkseg starts whenever the number changes, not when it grows: segment numbers
    // 1,1,2,2,1 give three trkseg elements.
    if (s != segment) {
      if (segment != 0) out.Text("    </trkseg>\n");
      out.Text("    <trkseg>\n");
      segment = s;
    }
    out.Text("      ");
    out.Start("trkpt", lat, lon);
    out.Elevation(alt);
    out.Time(GetTrackUnixUTC_TVTK(t, i));
    out.Text("</trkpt>\n");
  }
  // Closes the last open segment; a track without a usable point becomes a trk holding only its
  // name.
  if (segment != 0) out.Text("    </trkseg>\n");
  out.Text("  </trk>\n");
}

}  // namespace

bool WriteGpxFile(const std::string& path, bool withRoutes, std::string* error) {
  std::vector<Route> routes;
  // With withRoutes false, routes stays empty and Routes writes nothing; reading the routes before
  // Create means a failure leaves no file.
  if (withRoutes && !StoredRoutes(&routes, error)) return false;
  OutputFile file;
  // On any early return after this, the OutputFile destructor abandons the temporary file and the
  // target stays untouched.
  if (!file.Create(path, error)) return false;
  GpxOut out(file);
  out.Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"tavrel\" ");
  out.Text(std::string("xmlns=\"") + kGpx11Namespace + "\" xmlns:" + kTavrelPrefix + "=\"" +
           kTavrelNamespace + "\">\n");
  Waypoints(out);
  Routes(out, routes);
  for (int32_t t = 0; t < GetTrackCount_TVTK(); ++t) Track(out, t);
  out.Text("</gpx>\n");
  // The target is replaced only here; any write failure kept since Create is reported through
  // error.
  return file.Commit(error);
}

}  // namespace tavrel
