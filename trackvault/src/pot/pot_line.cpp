#include "pot/pot_line.h"

#include <algorithm>
#include <cstring>

#include "pot/pot_numbers.h"
#include "store/sphere.h"
#include "store/track_time.h"
#include "textout/number_text.h"
#include "tv/platform.h"

namespace tv {
namespace {

// Lines shorter than this hold no point (the datum line of a file is longer,
// but has neither TEX nor ADR).
constexpr size_t kPotMinLine = 10;
// Degrees of one arc second (1/3600), as the file's angles were always read.
constexpr double kDegreesPerSecond = 0.0002777777777777778;
// Added before truncating minutes and seconds, so that 30.0 minutes held as
// 29.999999999 still writes as 30.
constexpr double kAngleNudge = 1e-9;

// The identifier of a TEX value ends at a ':' found before this byte
// ("KAMI01:Summit" is KAMI01 and Summit), else after six bytes.
constexpr size_t kPotIdColonEnd = 7;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when key starts with name (upper case) compared without regard to
// case; a key shorter than name matches nothing.
bool KeyIs(std::string_view key, std::string_view name) {
  if (key.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Upper(key[i]) != name[i]) return false;
  }
  return true;
}

// Bytes [from, from + n) of text, cut at its end.
std::string_view Chars(std::string_view text, size_t from, size_t n) {
  if (from >= text.size()) return {};
  return text.substr(from, n);
}

int32_t MonthOf(std::string_view name) {
  if (name.size() == 3) {
    for (int32_t m = 0; m < 12; ++m) {
      if (KeyIs(name, kPotMonthNames[m])) return m + 1;
    }
  }
  return 1;
}

int32_t TimeOfDayPart(std::string_view value) {
  const int64_t h = PotInteger(Chars(value, 0, 2));
  const int64_t m = PotInteger(Chars(value, 3, 2));
  const int64_t s = PotInteger(Chars(value, 6, 2));
  return static_cast<int32_t>((h * 60 + m) * 60 + s);
}

// Splits the next item off rest at '/', the way the line tokenizer does: the
// text up to the next slash (the slash consumed). False when rest is used up.
// The delimiters '/', '=' and '\'' are below 0x40, so they never occur as the
// trail byte of a double-byte character and a plain byte split is exact.
bool NextPiece(std::string_view& rest, char delimiter, std::string_view& piece) {
  if (rest.empty()) return false;
  const size_t at = rest.find(delimiter);
  piece = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
  return true;
}

// The time items of a line: the last PDATE and PTIME values read.
struct LineTime {
  int32_t datePart = 0;       // Unix UTC seconds of 00:00 of the date
  int32_t timeOfDayPart = 0;  // seconds since 00:00
};

// Applies one key=value item; false when the item ends the line (empty key).
bool ApplyItem(std::string_view item, PotRecord& rec, LineTime& time, PotDateCache* dates) {
  std::string_view key, value;
  if (!NextPiece(item, '=', key) || key.empty()) return false;
  if (!NextPiece(item, '=', value)) return true;  // no value: skipped
  if (KeyIs(key, "IDO")) {
    rec.latitude = ParseAngle(value);
  } else if (KeyIs(key, "KEI")) {
    rec.longitude = ParseAngle(value);
  } else if (KeyIs(key, "ALT")) {
    rec.altitude = PotDecimal(value);
  } else if (KeyIs(key, "RAD")) {
    rec.radius = static_cast<int16_t>(static_cast<uint16_t>(PotInteger(value)));
  } else if (KeyIs(key, "ADR")) {
    rec.address = PotInteger(value);
    rec.hasAddress = true;
  } else if (KeyIs(key, "PDATE")) {
    time.datePart = dates ? dates->DatePart(value) : PotDatePart(value);
  } else if (KeyIs(key, "PTIME")) {
    time.timeOfDayPart = TimeOfDayPart(value);
  }
  if (KeyIs(key, "TEX") && !value.empty()) {
    rec.text.assign(value);
    rec.hasText = true;
  }
  return true;
}

int32_t KindOf(const PotRecord& rec) {
  if (rec.hasText) return rec.hasAddress ? TVTK_KIND_ROUTES : TVTK_KIND_WAYPOINTS;
  return rec.hasAddress ? TVTK_KIND_TRACKS : kPotNoPoint;
}

}  // namespace

int32_t PotDatePart(std::string_view value) {
  DateTimeFields fields{};
  int32_t year = PotInteger(Chars(value, 7, 2)) + 1900;
  if (year < 1970) year += 100;
  fields.year = static_cast<uint16_t>(year);
  fields.month = static_cast<uint16_t>(MonthOf(Chars(value, 3, 3)));
  fields.day = static_cast<uint16_t>(PotInteger(Chars(value, 0, 2)));
  const uint32_t local = static_cast<uint32_t>(SystemTimeToUnixUTC(fields));
  return static_cast<int32_t>(local - static_cast<uint32_t>(PlatformTimezoneBias()));
}

int32_t PotDateCache::DatePart(std::string_view value) {
  const std::string_view key = value.substr(0, std::min<size_t>(value.size(), 9));
  if (!valid_ || key != last_) {
    part_ = PotDatePart(value);
    last_.assign(key);
    valid_ = true;
  }
  return part_;
}

void ParsePotLine(std::string_view line, PotRecord& rec, PotDateCache* dates) {
  rec.latitude = rec.longitude = rec.altitude = 0.0;
  rec.radius = 0;
  rec.time = 0;
  rec.hasText = false;
  rec.text.clear();
  rec.hasAddress = false;
  rec.address = kPotNoAddress;
  rec.kind = kPotNoPoint;
  if (line.size() < kPotMinLine) return;
  std::string_view item;
  LineTime time;
  while (NextPiece(line, '/', item)) {
    if (!ApplyItem(item, rec, time, dates)) break;
  }
  rec.time = static_cast<int32_t>(static_cast<uint32_t>(time.datePart) +
                                  static_cast<uint32_t>(time.timeOfDayPart));
  rec.kind = KindOf(rec);
}

double ParseAngle(std::string_view text) {
  std::string_view part[4];
  for (std::string_view& p : part) {
    if (!NextPiece(text, '\'', p)) break;
  }
  const double degrees = PotDecimal(part[0]);
  const size_t lead = part[0].find_first_not_of(" \t\n\v\f\r");
  const bool minus = lead != std::string_view::npos && part[0][lead] == '-';
  const double s = (minus || degrees < 0.0) ? -1.0 : 1.0;
  const double seconds = PotDecimal(part[2]) * s + PotDecimal(part[3]) * s * 0.1;
  return seconds * kDegreesPerSecond + PotDecimal(part[1]) * s * kDegreesPerMinute + degrees;
}

PotAngle FormatAngle(double v) {
  PotAngle angle;
  const double a = v < 0.0 ? -v : v;
  angle.negative = v < 0.0;
  angle.degrees = TruncateToInt(a);
  const double r1 = (a - angle.degrees) * 60.0 + kAngleNudge;
  angle.minutes = TruncateToInt(r1);
  const double r2 = (r1 - angle.minutes) * 60.0 + kAngleNudge;
  angle.seconds = TruncateToInt(r2);
  angle.tenths = TruncateToInt((r2 - angle.seconds) * 10.0);
  return angle;
}

size_t AppendAngleText(char* out, const PotAngle& angle) {
  size_t len = 0;
  if (angle.negative && angle.degrees == 0) {
    std::memcpy(out, "-000", 4);
    len = 4;
  } else {
    const int64_t d = angle.negative ? -int64_t{angle.degrees} : angle.degrees;
    len = FormatInt(out, d, 3, true);
  }
  out[len++] = '\'';
  len += FormatInt(out + len, angle.minutes, 2, true);
  out[len++] = '\'';
  len += FormatInt(out + len, angle.seconds, 2, true);
  out[len++] = '\'';
  len += FormatInt(out + len, angle.tenths, 1, true);
  return len;
}

PotText SplitPotText(std::string_view text) {
  PotText out;
  const size_t colon = Chars(text, 0, kPotIdColonEnd).find(':');
  const size_t idLen = colon == std::string_view::npos ? 6 : colon;
  const std::string_view id = Chars(text, 0, std::min<size_t>(idLen, sizeof out.id - 1));
  const size_t rest = colon == std::string_view::npos ? 6 : colon + 1;
  const std::string_view comment = Chars(text, rest, sizeof out.comment - 1);
  id.copy(out.id, id.size());
  comment.copy(out.comment, comment.size());
  return out;
}

}  // namespace tv
