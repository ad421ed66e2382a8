// Waypoint list lines and upload sentences.
#include "flytec_waypoint.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "flytec_numbers.h"
#include "flytec_sentence.h"
#include "tv/platform.h"
#include "tvtext/if_tokenizer.h"

namespace tv::varioport {

namespace {

// Degrees per minute of arc, as the instrument's positions are converted.
constexpr double kDegreesPerMinute = 0.016666666666666666;
constexpr int32_t kMinutesPerDegree = 60;
constexpr int32_t kThousandthsPerMinute = 1000;
constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
// The altitude field takes at most nine digits.
constexpr double kMaxAltitude = 999999999.0;
// The name field holds this many bytes of text and at least one space.
constexpr size_t kNameTextBytes = kNameFieldWidth - 1;
constexpr size_t kNameBytesKept = kWaypointNameSize - 1;
constexpr size_t kSentenceSize = 128;
// Fields of a list line: name, position and hemispheres, unused, name, altitude.
constexpr int kWaypointFields = 8;

// Bytes that end a field or the sentence, or that the instrument's files
// cannot hold, besides the control characters.
bool Unsafe(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr(",*$!\\^~", c) != nullptr;
}

// Bytes of the character at text[at], no more than `avail`.
size_t CharLength(const char* text, size_t avail) {
  const int32_t n = PlatformCharLength(TV_CP_ANSI, text, avail);
  return n < 1 ? 1 : static_cast<size_t>(n) > avail ? avail : static_cast<size_t>(n);
}

// The first bytes of `text`, at most `limit`, never ending inside a character.
size_t WholeCharacters(const char* text, size_t length, size_t limit) {
  size_t at = 0;
  while (at < length) {
    const size_t n = CharLength(text + at, length - at);
    if (at + n > limit) break;
    at += n;
  }
  return at;
}

// Each character that holds an unsafe byte becomes as many spaces.
void Blank(std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t n = CharLength(text.data() + at, text.size() - at);
    bool unsafe = false;
    for (size_t i = 0; i < n; ++i) unsafe |= Unsafe(static_cast<unsigned char>(text[at + i]));
    if (unsafe) text.replace(at, n, n, ' ');
    at += n;
  }
}

// |degrees| as whole degrees and thousandths of a minute, rounded to the
// thousandth of a minute (so 59.9996 minutes carry into the next degree).
struct DegMin {
  int32_t degrees;
  int32_t thousandths;
};
DegMin ToDegMin(double degrees) {
  constexpr int64_t kPerDegree = int64_t{kMinutesPerDegree} * kThousandthsPerMinute;
  const int64_t total = std::llround(std::fabs(degrees) * static_cast<double>(kPerDegree));
  return {static_cast<int32_t>(total / kPerDegree), static_cast<int32_t>(total % kPerDegree)};
}

}  // namespace

double DegMinToDegrees(const char* text) {
  const int32_t degrees = TextInt(text) / 100;
  const double value = TextDouble(text);
  return (value - degrees * 100.0) * kDegreesPerMinute + degrees;
}

bool ParseWaypointLine(const char* line, DeviceWaypoint* out) {
  IFTokenizer tokenizer(line, ",");
  // Each token lives until the next is asked for, so each is used at once.
  const char* field = tokenizer.FirstToken(0);
  for (int i = 1; i <= kWaypointFields; ++i, field = tokenizer.NextToken(0)) {
    if (!field) return false;
    switch (i) {
      case 2:
        out->latitude = DegMinToDegrees(field);
        break;
      case 3:
        if (field[0] == 'S') out->latitude = -out->latitude;
        break;
      case 4:
        out->longitude = DegMinToDegrees(field);
        break;
      case 5:
        if (field[0] == 'W') out->longitude = -out->longitude;
        break;
      case 7:
        std::memset(out->name, 0, sizeof out->name);
        std::memcpy(out->name, field, WholeCharacters(field, std::strlen(field), kNameBytesKept));
        break;
      case 8:
        out->altitude = TextInt(field);
        break;
      default:  // the sentence name and the unused field
        break;
    }
  }
  return true;
}

std::string WaypointNameField(const char* id, const char* comment) {
  std::string text = std::string(id ? id : "") + " " + (comment ? comment : "");
  text.resize(WholeCharacters(text.data(), text.size(), kNameTextBytes));
  Blank(text);
  text.resize(kNameFieldWidth, ' ');
  return text;
}

std::string WaypointSentence(const char* id, const char* comment, double latitude, double longitude,
                             double altitude) {
  if (!(std::fabs(latitude) <= kMaxLatitude) || !(std::fabs(longitude) <= kMaxLongitude) ||
      std::isnan(altitude)) {
    return {};
  }
  const DegMin lat = ToDegMin(latitude);
  const DegMin lon = ToDegMin(longitude);
  const double clamped = altitude > kMaxAltitude    ? kMaxAltitude
                         : altitude < -kMaxAltitude ? -kMaxAltitude
                                                    : altitude;
  const int32_t metres = static_cast<int32_t>(std::trunc(clamped));
  char sentence[kSentenceSize];
  std::snprintf(sentence, sizeof sentence, "$PBRWPR,%02d%02d.%03d,%c,%03d%02d.%03d,%c,,%s,%04d",
                static_cast<int>(lat.degrees), static_cast<int>(lat.thousandths / 1000),
                static_cast<int>(lat.thousandths % 1000), latitude >= 0 ? 'N' : 'S',
                static_cast<int>(lon.degrees), static_cast<int>(lon.thousandths / 1000),
                static_cast<int>(lon.thousandths % 1000), longitude >= 0 ? 'E' : 'W',
                WaypointNameField(id, comment).c_str(), static_cast<int>(metres));
  std::string text(sentence);
  AppendChecksum(text);
  return text;
}

}  // namespace tv::varioport
