// The simulated instrument's memory and its answers.
#include "flytec_sim/instrument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "tvigcline/igc_date.h"

namespace flytec_sim {

namespace {

// A B record as the instrument writes it: "B", time (6), latitude (8),
// longitude (9), validity (1), pressure and GNSS altitude (5 each).
constexpr size_t kBRecordSize = 35;
// 60 minutes a degree times 1000 thousandths of a minute: 47.5 degrees is 2850000 thousandths,
// that is 47 degrees and 30000 (30.000 minutes).
constexpr int32_t kThousandthsPerDegree = 60000;
constexpr char kHeader[] = "AXFLSIM FLYTEC SIMULATOR\r\n";
constexpr char kRecorderLine[] = "HFFTYFRTYPE:FLYTEC,SIMULATOR\r\n";
constexpr char kSecurityLine[] = "G5F0A9C3E71B24D86A0F3C5E7192B4D6F\r\n";

// The lines of a text without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  // Splits at each line feed and drops a carriage return before it, so CR LF and LF texts give the
  // same lines; empty lines inside are kept, a last line without a line feed is kept, and a final
  // line feed adds no empty line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int32_t Digits(std::string_view text) {
  int32_t value = 0;
  // A non-digit counts as a 0 digit rather than ending the number: "1x" gives 10 and "" gives 0.
  for (const char c : text) value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return value;
}

// Degrees as whole degrees and thousandths of a minute, rounded.
void DegMin(double degrees, int32_t* whole, int32_t* thousandths) {
  // Rounding the total before splitting keeps the thousandths below 60000: 8.9999999 degrees
  // rounds to 540000 and so gives 9 and 0, never 8 and 60000. The sign is dropped; callers write
  // the hemisphere.
  const long long total = std::llround(std::fabs(degrees) * kThousandthsPerDegree);
  *whole = static_cast<int32_t>(total / kThousandthsPerDegree);
  *thousandths = static_cast<int32_t>(total % kThousandthsPerDegree);
}

// Degrees of a DDMM.mmm or DDDMM.mmm text.
double Degrees(const std::string& text) {
  // The hundreds and up are whole degrees, the rest minutes: 4730.500 gives 47 + 30.5 / 60 =
  // 47.50833; a negative text keeps its sign in both parts.
  const double value = std::atof(text.c_str());
  const double whole = std::trunc(value / 100.0);
  return whole + (value - whole * 100.0) / 60.0;
}

// Keeps empty fields: "a,,b" gives three, a trailing comma gives an empty last field, and a text
// without a comma is one field.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  for (;;) {
    const size_t comma = text.find(',');
    fields.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string WithChecksum(std::string_view body) {
  uint8_t sum = 0;
  for (const char c : body) sum ^= static_cast<uint8_t>(c);
  char tail[8];
  // "*XX\r\n" and its terminator fit the 8 bytes; a body of "A" (0x41) gives "$A*41\r\n".
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + std::string(body) + tail;
}

SimFlight MakeFlight(std::string_view igcText) {
  SimFlight flight;
  std::string dateLine;
  std::string records;
  tv::igc::FixClock clock;
  // The times clock.TimeOf gives for the first and last kept B records; -1 while none was kept.
  int64_t first = -1;
  int64_t last = -1;
  for (const std::string_view line : Lines(igcText)) {
    tv::igc::DateLine date;
    // Only the first line ParseDateLine accepts is kept; later date lines do not start with B and
    // are dropped.
    if (dateLine.empty() && tv::igc::ParseDateLine(line, &date)) {
      dateLine = line;
      flight.day = date.day;
      flight.month = date.month;
      flight.year = date.year % 100;
    } else if (line.starts_with("B") && line.size() >= kBRecordSize) {
      records.append(line.substr(0, kBRecordSize)).append("\r\n");
      // The time of day is the HHMMSS after the B: "B123456" gives 12 * 3600 + 34 * 60 + 56 =
      // 45296 seconds before clock.TimeOf.
      last = clock.TimeOf(Digits(line.substr(1, 2)) * 3600 + Digits(line.substr(3, 2)) * 60 +
                          Digits(line.substr(5, 2)));
      if (first < 0) first = last;
      ++flight.fixes;
    }
  }
  // With no usable B record the start and duration stay 0.
  flight.startSecond = first < 0 ? 0 : static_cast<int32_t>(first);
  flight.seconds = first < 0 ? 0 : static_cast<int32_t>(last - first);
  flight.igc = kHeader;
  // Without a date line the flight's date fields stay 0.
  if (!dateLine.empty()) flight.igc += dateLine + "\r\n";
  flight.igc += kRecorderLine;
  flight.igc += records;
  flight.igc += kSecurityLine;
  return flight;
}

bool LoadFlight(const std::string& path, SimFlight* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A failing read gives false; an empty file still gives a flight with no fixes.
  if (in.bad()) return false;
  *out = MakeFlight(text);
  return true;
}

Instrument::Instrument(std::vector<SimFlight> flights, std::vector<SimWaypoint> waypoints)
    : flights_(std::move(flights)), waypoints_(std::move(waypoints)) {}

std::string Instrument::Identity() const {
  return WithChecksum("PBRSNP,FLYTEC SIMULATOR,0001,1.00");
}

std::string Instrument::FlightList() const {
  std::string list;
  const int32_t count = static_cast<int32_t>(flights_.size());
  for (int32_t i = 0; i < count; ++i) {
    const SimFlight& f = flights_[static_cast<size_t>(i)];
    char body[160];
    // Each sentence carries the flight count and its own index: with 3 flights the second reads
    // "PBRTL,03,01,..." and a start of 45296 s is written 12:34:56. No flights gives an empty
    // answer.
    std::snprintf(body, sizeof body, "PBRTL,%02d,%02d,%02d.%02d.%02d,%02d:%02d:%02d,%02d:%02d:%02d",
                  count, i, f.day, f.month, f.year, f.startSecond / 3600, f.startSecond / 60 % 60,
                  f.startSecond % 60, f.seconds / 3600, f.seconds / 60 % 60, f.seconds % 60);
    list += WithChecksum(body);
  }
  return list;
}

std::string Instrument::Flight(int32_t no) const {
  if (no < 0 || no >= static_cast<int32_t>(flights_.size())) return {};
  return flights_[static_cast<size_t>(no)].igc;
}

std::string Instrument::WaypointList() const {
  std::string list;
  for (const SimWaypoint& w : waypoints_) {
    int32_t latDeg, latTh, lonDeg, lonTh;
    DegMin(w.latitude, &latDeg, &latTh);
    DegMin(w.longitude, &lonDeg, &lonTh);
    char body[128];
    // 47.5 N is written "4730.000,N"; the empty field before the name is the layout Store reads
    // back, eight fields with the name seventh and the altitude last.
    std::snprintf(body, sizeof body, "PBRWPR,%02d%02d.%03d,%c,%03d%02d.%03d,%c,,%s,%04d", latDeg,
                  latTh / 1000, latTh % 1000, w.latitude < 0 ? 'S' : 'N', lonDeg, lonTh / 1000,
                  lonTh % 1000, w.longitude < 0 ? 'W' : 'E', w.name.c_str(), w.altitude);
    list += WithChecksum(body);
  }
  return list;
}

std::string Instrument::Handle(std::string_view sentence) {
  if (!sentence.starts_with("$")) return {};
  // The last star starts the checksum, so a star inside the body stays in it.
  const size_t star = sentence.rfind('*');
  if (star == std::string_view::npos) return {};
  const std::string_view body = sentence.substr(1, star - 1);
  // Matches only when rebuilding the sentence from its body gives it back byte for byte, so
  // lower-case digits or bytes after them fail.
  const bool checksumOk = WithChecksum(body) == std::string(sentence) + "\r\n";
  // Uploads are recorded before the checksum decides, so bad ones are kept too; none gets an
  // answer.
  if (body.starts_with("PBRWPR,")) {
    uploads_.push_back({std::string(sentence), checksumOk});
    if (checksumOk) Store(body);
    return {};
  }
  if (!checksumOk) return {};
  // Requests match only this exact body, trailing comma included.
  if (body == "PBRSNP,") return Identity();
  if (body == "PBRTL,") return FlightList();
  if (body == "PBRIGC,") return Flight(0);
  if (body == "PBRWPS,") return WaypointList();
  // "PBRTR,05," asks for flight 5; a non-digit counts as 0, and a number past the list gives no
  // answer.
  if (body.starts_with("PBRTR,") && body.size() == 9 && body.back() == ',') {
    return Flight(Digits(body.substr(6, 2)));
  }
  return {};
}

void Instrument::Store(std::string_view body) {
  const std::vector<std::string> f = Fields(body);
  // Any other field count stores nothing, though Handle has recorded the upload.
  if (f.size() != 8) return;
  SimWaypoint w;
  // Only "S" and "W" make a coordinate negative; the sixth field is not read, and a non-numeric
  // altitude becomes 0.
  w.latitude = Degrees(f[1]) * (f[2] == "S" ? -1 : 1);
  w.longitude = Degrees(f[3]) * (f[4] == "W" ? -1 : 1);
  w.name = f[6];
  w.altitude = std::atoi(f[7].c_str());
  waypoints_.push_back(std::move(w));
}

}  // namespace flytec_sim
