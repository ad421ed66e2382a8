// The waypoint list over any bytes an instrument sends, and the upload
// sentence of any name: the sentence always has its eight fields, a name
// field of 17 safe bytes and a matching checksum.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "flytec_sentence.h"
#include "fuzz_flytec_answer.h"

namespace {

void CheckUpload(const uint8_t* data, size_t size) {
  // The input as id and comment, split at its first NUL.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string id = text.substr(0, text.find('\0'));
  const std::string comment = id.size() < text.size() ? text.substr(id.size() + 1) : "";
  // A position picked by the first byte, edge values among them.
  const double positions[][3] = {{47.50205, 8.20575, 1234.7},
                                 {-0.5, -0.25, -5.0},
                                 {89.99999999, 179.99999999, 1e12},
                                 {-90.0, -180.0, -1e12}};
  const double* p = positions[size ? data[0] % 4 : 0];
  const std::string sentence =
      tv::varioport::WaypointSentence(id.c_str(), comment.c_str(), p[0], p[1], p[2]);
  fuzz::Check(!sentence.empty());
  const size_t star = sentence.rfind('*');
  fuzz::Check(star != std::string::npos && sentence.ends_with("\r\n"));
  std::string body = sentence.substr(0, star);
  std::string again = body;
  tv::varioport::AppendChecksum(again);
  fuzz::Check(again == sentence);
  fuzz::Check(std::count(body.begin(), body.end(), ',') == 7);
  fuzz::Check(body.find_first_of("*$!\\^~", 1) == std::string::npos);
  for (const char c : body) fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  const size_t name = body.find(",,") + 2;
  fuzz::Check(body.find(',', name) == name + tv::varioport::kNameFieldWidth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Answering answering(data, size);
  tv::varioport::FlytecDevice& device = answering.device();
  fuzz::Check(device.ReadWaypoints(fuzz::TransferFile().c_str()));
  for (const tv::varioport::DeviceWaypoint& w : device.Waypoints()) {
    fuzz::Check(std::memchr(w.name, 0, sizeof w.name) != nullptr);
  }
  CheckUpload(data, size);
  return 0;
}
