// FlytecDevice: the waypoint list and the waypoint upload.
#include <algorithm>
#include <cstring>
#include <string>

#include "flytec_answer_file.h"
#include "flytec_device.h"
#include "flytec_sentence.h"

namespace tv::varioport {

// The answer goes into the file at `path` with no progress events and is then read back line by
// line, each line parsed as one waypoint. The last argument below makes the read stop short of a
// line that the answer stopped inside.
bool FlytecDevice::ReadWaypoints(const char* path) {
  answerState_ = VARIOPORT_ANSWER_NONE;
  if (!port_.IsOpen()) return false;
  const bool received = ReceiveIntoFile(kWaypointListRequest, path, kWaypointListCap, false);
  // Cleared before the result of the transfer is checked, so a failed download never leaves the
  // list of an earlier read.
  waypoints_.clear();
  if (!received) return false;
  std::vector<DeviceWaypoint> waypoints;
  const bool read = ForEachLine(
      path,
      [&](std::string_view line) {
        const std::string text(line);  // the tokenizer takes a terminated text
        DeviceWaypoint w{};
        if (!ParseWaypointLine(text.c_str(), &w)) return false;
        // The count is checked only after a line parses, so only a valid waypoint beyond
        // VARIOPORT_MAX_WAYPOINTS marks the answer as over its cap.
        if (waypoints.size() == size_t{VARIOPORT_MAX_WAYPOINTS}) {
          answerState_ = VARIOPORT_ANSWER_OVER_CAP;  // one more than a list can hold
          return false;
        }
        waypoints.push_back(w);
        return true;
      },
      answerState_ == VARIOPORT_ANSWER_WHOLE);  // a line the answer stopped inside is not read
  if (!read) return false;
  // The waypoints of an answer over its cap are kept, but the list fails.
  waypoints_ = std::move(waypoints);
  // Over its cap can come from the byte cap of ReceiveIntoFile or from the count check above;
  // either way the call fails.
  return answerState_ != VARIOPORT_ANSWER_OVER_CAP;
}

bool FlytecDevice::WaypointName(int32_t index, char* buffer, uint32_t size) const {
  if (index < 0 || index >= WaypointCount()) return false;
  if (!buffer || size == 0) return true;
  std::memset(buffer, 0, size);
  const char* name = waypoints_[static_cast<size_t>(index)].name;
  // The name is read up to its terminator or kWaypointNameSize bytes and cut to size - 1, so the
  // buffer is always terminated: "ALPHA" with size 4 gives "ALP".
  std::memcpy(buffer, name, std::min<size_t>(strnlen(name, kWaypointNameSize), size - 1));
  return true;
}

// The instrument's list carries no comment, so any valid index gives an all-zero buffer.
bool FlytecDevice::WaypointComment(int32_t index, char* buffer, uint32_t size) const {
  if (index < 0 || index >= WaypointCount()) return false;
  if (buffer && size > 0) std::memset(buffer, 0, size);
  return true;
}

bool FlytecDevice::WaypointPosition(int32_t index, double* latitude, double* longitude,
                                    double* altitude) const {
  if (index < 0 || index >= WaypointCount()) return false;
  const DeviceWaypoint& w = waypoints_[static_cast<size_t>(index)];
  if (latitude) *latitude = w.latitude;
  if (longitude) *longitude = w.longitude;
  if (altitude) *altitude = w.altitude;
  return true;
}

bool FlytecDevice::WriteWaypoint(const char* idText, const char* commentText, double latitude,
                                 double longitude, double altitude) {
  if (!port_.IsOpen()) return false;
  const std::string sentence = WaypointSentence(idText, commentText, latitude, longitude, altitude);
  // A position that WaypointSentence rejects returns false without sending anything.
  return !sentence.empty() && SendSentence(sentence);
}

}  // namespace tv::varioport
