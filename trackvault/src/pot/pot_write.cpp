// Writing the store's records as POT lines.
#include <cstring>
#include <string>
#include <string_view>

#include "pot/pot_file.h"
#include "pot/pot_line.h"
#include "pot/pot_numbers.h"
#include "store/segment_ranges.h"
#include "textout/number_text.h"
#include "textout/replacing_file.h"

namespace tv {
namespace {

// Every line is cut to this many bytes before its line end.
constexpr size_t kPotLineMax = 255;
// Identifier and comment lengths a waypoint's text item carries at most.
constexpr size_t kPotIdMax = 98;
// Waypoint ids and comments are cut to these lengths, while route points are written with their
// whole fields.
constexpr size_t kPotCommentMax = 62;

// A line being built; cut to kPotLineMax when written.
class LineText {
 public:
  // Each builder appends to the line and returns it, so a line is written as one chain of calls;
  // WriteTo empties it again, which lets one LineText serve every line of the file.
  LineText& Text(std::string_view s) {
    text_.append(s);
    return *this;
  }
  LineText& Int(int64_t v, int width = 0) {
    char digits[32];
    text_.append(digits, FormatInt(digits, v, width, true));
    return *this;
  }
  LineText& Angle(double degrees) {
    char angle[kPotAngleTextMax];
    text_.append(angle, AppendAngleText(angle, FormatAngle(degrees)));
    return *this;
  }
  LineText& Fixed(double v, int width, int decimals) {
    char number[kFixedTextMax + 16];
    text_.append(number, FormatFixedWidth(number, v, width, decimals));
    return *this;
  }
  // Longer text is cut at exactly kPotLineMax bytes before the line goes out, and clearing
  // afterwards keeps the next line from starting with this one's text.
  void WriteTo(ReplacingFile& out) {
    if (text_.size() > kPotLineMax) text_.resize(kPotLineMax);
    out.Line(text_);
    text_.clear();
  }

 private:
  std::string text_;
};

// The store's text fields are fixed-size arrays that need not end in a terminator; strnlen stops
// at the array size, so a full field gives all of its bytes.
std::string_view FieldText(const char* field, size_t size) {
  return std::string_view(field, strnlen(field, size));
}

// The datum line is written first whatever the kind. A null name or ellipsoid gives an empty item,
// and the shifts are truncated toward zero, so -128.7 is written as -128.
void WriteDatum(ReplacingFile& out, const PotDatum& d, LineText& line) {
  line.Text("Dat=").Text(d.name ? d.name : "").Text("/").Text(d.ellipsoid ? d.ellipsoid : "");
  line.Text("/").Fixed(d.dA, 5, 3).Text("/").Fixed(d.dF, 13, 11);
  line.Text("/").Int(TruncateToInt(d.dX)).Text("/").Int(TruncateToInt(d.dY));
  line.Text("/").Int(TruncateToInt(d.dZ));
  line.WriteTo(out);
}

void WriteTrackPoint(ReplacingFile& out, const TrackData& d, int32_t address, LineText& line) {
  uint16_t year = 0, month = 1, day = 0, hour = 0, minute = 0, second = 0;
  UnixUTCToSystemTime(GarminToUnix(d.time), &year, &month, &day, &hour, &minute, &second);
  line.Text("ORD=POI/tex=/ido=").Angle(d.latitude).Text("/kei=").Angle(d.longitude);
  line.Text("/alt=").Int(TruncateToInt(d.altitude), 5);
  // The month 1..12 maps to a name index 0..11: month 1 gives (12 % 12) = 0 and month 12 gives 23
  // % 12 = 11.
  line.Text("/pdate=").Int(day, 2).Text("-").Text(kPotMonthNames[(month + 11) % 12]);
  // Only the last two digits of the year are written, padded to width 2.
  line.Text("-").Int(year % 100, 2).Text("/ptime=").Int(hour, 2).Text(":").Int(minute, 2);
  line.Text(":").Int(second, 2).Text("/col=14/lev=8/adr=").Int(address);
  line.WriteTo(out);
}

// Addresses start at 1 and grow by one for each written segment across all tracks, so the reader
// sees every segment as a change of address; a segment without points uses no address.
void WriteTracks(ReplacingFile& out, const TrackStore& store, LineText& line) {
  int32_t address = 1;
  for (int32_t t = 0; t < store.GetTrackCount(); ++t) {
    const Track& track = *store.GetTrack(t);
    for (const SegmentRange& r : FindSegmentRanges(track)) {
      if (r.first < 0) continue;
      for (int32_t p = r.first; p <= r.last; ++p)
        WriteTrackPoint(out, track.points[p], address, line);
      ++address;
    }
  }
}

// "ORD=POI/tex=<text>/ido=.../kei=.../altitude=%05d" of a waypoint-shaped record.
void StartPlaceLine(LineText& line, const Waypoint& w, size_t idMax, size_t commentMax) {
  line.Text("ORD=POI/tex=").Text(FieldText(w.id, sizeof w.id).substr(0, idMax)).Text(":");
  line.Text(FieldText(w.comment, sizeof w.comment).substr(0, commentMax));
  line.Text("/ido=").Angle(w.latitude).Text("/kei=").Angle(w.longitude);
  line.Text("/altitude=").Int(TruncateToInt(w.altitude), 5);
}

void WriteWaypoints(ReplacingFile& out, const TrackStore& store, LineText& line) {
  for (int32_t i = 0; i < store.GetWaypointCount(); ++i) {
    const Waypoint& w = *store.GetWaypoint(i);
    StartPlaceLine(line, w, kPotIdMax, kPotCommentMax);
    line.Text("/rad=").Int(w.radius, 5).Text("/col=14/lev=8");
    line.WriteTo(out);
  }
}

void WriteRoutes(ReplacingFile& out, const TrackStore& store, LineText& line) {
  for (int32_t r = 0; r < store.GetRouteCount(); ++r) {
    const Route& route = *store.GetRoute(r);
    for (int32_t j = 0; route.points && j < route.pointCount; ++j) {
      StartPlaceLine(line, route.points[j], sizeof route.points[j].id,
                     sizeof route.points[j].comment);
      // The route number is widened to 64 bits before adding 1, so the last possible index cannot
      // overflow.
      line.Text("/col=14/lev=8/adr=").Int(int64_t{r} + 1);
      line.WriteTo(out);
    }
  }
}

}  // namespace

// Returns 1 only when Commit succeeds, and 0 when the file cannot be created. A kind other than
// the three known ones writes only the datum line.
int32_t WritePotFile(const TrackStore& store, const char* path, int32_t kind,
                     const PotDatum& datum) {
  ReplacingFile out;
  if (!out.Create(path)) return 0;
  LineText line;
  WriteDatum(out, datum, line);
  if (kind == TVTK_KIND_TRACKS) WriteTracks(out, store, line);
  if (kind == TVTK_KIND_WAYPOINTS) WriteWaypoints(out, store, line);
  if (kind == TVTK_KIND_ROUTES) WriteRoutes(out, store, line);
  return out.Commit() ? 1 : 0;
}

}  // namespace tv
