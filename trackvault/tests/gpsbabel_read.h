// The track points of a file as gpsbabel, an independent reader of GPS
// formats, reads them: the check that files other programs read come out
// at the positions and times the store holds.
#ifndef TRACKVAULT_GPSBABEL_READ_H
#define TRACKVAULT_GPSBABEL_READ_H

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tv/platform.h"
#include "tv/testsupport.h"

namespace tv::test {

inline bool HaveGpsbabel() {
  return std::system("gpsbabel -V >/dev/null 2>&1") == 0;
}

#define TV_SKIP_WITHOUT_GPSBABEL()                                                \
  if (!tv::test::HaveGpsbabel())                                                  \
  GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it); the " \
                  "check that another program reads the file is skipped"

struct ReadPoint {
  double latitude = 0, longitude = 0;  // degrees, six decimals
  double altitude = 0;                 // metres, one decimal
  int64_t unixTime = 0;                // Unix UTC seconds; 0 when the format has no time
};

// The track points of the file at path in gpsbabel's format `format` ("igc",
// "kml"), in order; nothing is written beside the file. False, with
// gpsbabel's messages in *error, when it fails.
inline bool GpsbabelTrackPoints(const std::string& format, const std::string& path,
                                std::vector<ReadPoint>* points, std::string* error) {
  points->clear();
  // gpsbabel's output and messages go to a folder of their own: the file
  // read may lie in a folder of shared or checked-in data.
  const TempDir work;
  const std::string csv = work.file("read.csv");
  const std::string log = work.file("read.log");
  const std::string command = "gpsbabel -t -i " + format + " -f '" + path +
                              "' -o unicsv,utc=0 -F '" + csv + "' >'" + log + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    *error = command + ": " + ReadFile(log);
    return false;
  }
  *error = ReadFile(log);
  std::istringstream in(ReadFile(csv));
  std::string line;
  std::vector<std::string> columns;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::istringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    if (columns.empty()) {
      columns = cells;
      continue;
    }
    ReadPoint p;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    for (size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
      const char* v = cells[c].c_str();
      if (columns[c] == "Latitude") p.latitude = std::atof(v);
      if (columns[c] == "Longitude") p.longitude = std::atof(v);
      if (columns[c] == "Altitude") p.altitude = std::atof(v);
      if (columns[c] == "Date") std::sscanf(v, "%d/%d/%d", &year, &month, &day);
      if (columns[c] == "Time") std::sscanf(v, "%d:%d:%d", &hour, &minute, &second);
    }
    if (year != 0) {
      p.unixTime =
          PlatformDaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    }
    points->push_back(p);
  }
  return true;
}

// Unix UTC seconds as gpsbabel's text shows them, for messages.
inline std::string UtcText(int64_t unixTime) {
  int32_t y = 0, m = 0, d = 0;
  const int64_t days = (unixTime >= 0 ? unixTime : unixTime - 86399) / 86400;
  PlatformCivilFromDays(days, &y, &m, &d);
  const int64_t s = unixTime - days * 86400;
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", y, m, d,
                static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

}  // namespace tv::test

#endif
