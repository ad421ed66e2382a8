// A SkyTraq logger on the fake serial line, for the frame, command and
// download tests: the simulator's LoggerModel answers every command, and this
// adapter puts its answers on the line at the pace of the logger's speed. It
// hears the frames the host writes at the logger's own speed only, and bends
// the model's answers on request (silence, refusals, garbage, cut and paused
// streams), so the tests keep their faults while the logger is stated once.
#ifndef LOGGERLINK_TESTS_FAKE_LOGGER_H
#define LOGGERLINK_TESTS_FAKE_LOGGER_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "skytraq_sim/log_format.h"
#include "skytraq_sim/logger_model.h"
#include "skytraq_sim/sim_frame.h"
#include "tv/fake_serial.h"

namespace tv::loggerlink::test {

// A frame around a payload.
inline tv::test::Bytes Frame(const tv::test::Bytes& payload, bool corruptChecksum = false) {
  return skytraq_sim::Frame(payload, corruptChecksum);
}

class FakeLogger {
 public:
  using Bytes = tv::test::Bytes;

  explicit FakeLogger(tv::test::FakeSerialLine& line) : line_(line) {
    line.OnWrite([this](tv::test::FakeSerialLine& l, const Bytes& bytes) { Hear(l, bytes); });
  }

  // ---- State: the model's, which the tests may change between commands ----
  int32_t baud = 38400;  // the speed it listens and answers at
  uint16_t freeSectors = 0;
  uint16_t totalSectors = 0;
  Bytes memory;  // log memory; what lies beyond it reads as erased
  uint32_t answerDelayMs = 1;
  bool paced = true;  // false: everything it sends arrives at once

  // ---- Misbehaviour ----
  uint8_t nakId = 0;                   // refuses commands with this id
  bool silent = false;                 // hears, never answers
  bool silentAfterAck = false;         // acknowledges, then sends nothing
  int64_t logBytesBeforeSilence = -1;  // log stream bytes sent before it falls silent
  bool corruptLogChecksum = false;
  bool corruptReplyChecksum = false;  // on the identify and status replies
  Bytes garbage;                      // sent before every frame
  int32_t refuseSectorsFrom = -1;     // NAKs sector requests from this number on
  int32_t cutSector = -1;             // sends this sector with cutSectorBytes data bytes
  int32_t cutSectorBytes = 0;
  bool cutSectorHasMarker = true;
  int32_t pauseAtByte = -1;  // pauses every sector stream before this byte
  uint32_t pauseMs = 0;

  // Counts the log stream bytes for logBytesBeforeSilence from zero again.
  void ResetLogBytesSent() { logBytesSent_ = 0; }

  // ---- What it heard ----
  std::vector<Bytes> commands;  // payloads, in order
  int32_t Count(uint8_t id) const {
    return static_cast<int32_t>(std::count_if(commands.begin(), commands.end(),
                                              [id](const Bytes& c) { return c[0] == id; }));
  }

  // Sector s of log memory as the logger holds it.
  Bytes Sector(int32_t s) const {
    constexpr int32_t kBytes = skytraq_sim::kSectorBytes;
    Bytes sector(kBytes, skytraq_sim::kErasedByte);
    const size_t start = static_cast<size_t>(s) * kBytes;
    if (start < memory.size()) {
      const size_t n = std::min<size_t>(kBytes, memory.size() - start);
      std::copy(memory.begin() + start, memory.begin() + start + n, sector.begin());
    }
    return sector;
  }

 private:
  // What the model was made from; a change the tests made makes it anew.
  struct Made {
    Bytes memory;
    int32_t baud = 0;
    uint16_t freeSectors = 0, totalSectors = 0;
    uint8_t nakId = 0;
    bool corruptLogChecksum = false;
  };

  skytraq_sim::LoggerModel& Model() {
    if (!model_ || memory != made_.memory || baud != made_.baud ||
        freeSectors != made_.freeSectors || totalSectors != made_.totalSectors ||
        nakId != made_.nakId || corruptLogChecksum != made_.corruptLogChecksum) {
      skytraq_sim::LoggerConfig config;
      config.image = memory;
      config.totalSectors = totalSectors;
      config.freeSectors = freeSectors;
      config.baud = baud;
      if (nakId != 0) config.misbehave.nak = {nakId};
      config.misbehave.badLogChecksum = corruptLogChecksum;
      model_.emplace(std::move(config));
      made_ = {memory, baud, freeSectors, totalSectors, nakId, corruptLogChecksum};
    }
    return *model_;
  }

  // Takes the state the model moved to (a new speed, an erased log) back into
  // the fields the tests read.
  void TakeBack(uint8_t id) {
    baud = made_.baud = model_->baud();
    freeSectors = made_.freeSectors = static_cast<uint16_t>(model_->freeSectors());
    if (id == skytraq_sim::kEraseLog) memory = made_.memory = model_->image();
  }

  void Hear(tv::test::FakeSerialLine& line, const Bytes& bytes) {
    if (line.Baud() != baud) {  // noise at the wrong speed
      reader_.Reset();
      return;
    }
    for (uint8_t b : bytes) {
      const skytraq_sim::FrameReader::Result r = reader_.Feed(b);
      if (r == skytraq_sim::FrameReader::kFrame) {
        Answer(reader_.payload());
      } else if (r == skytraq_sim::FrameReader::kBadChecksum && !silent) {
        Send(Model().HandleBadFrame(reader_.payload()), {});
      }
    }
  }

  void Answer(const Bytes& payload) {
    commands.push_back(payload);
    if (silent || payload.empty()) return;
    const uint8_t id = payload[0];
    if (id == skytraq_sim::kReadSector && refuseSectorsFrom >= 0 && payload.size() > 1 &&
        payload[1] >= refuseSectorsFrom) {
      Send(skytraq_sim::Frame({skytraq_sim::kNak, id}), {});
      return;
    }
    const uint32_t usPerByte = UsPerByte();  // the answer goes out at the old speed
    Bytes answer = Model().Handle(payload);
    TakeBack(id);
    if (answer.empty()) return;
    // The first frame is the acknowledgement (or the refusal); what follows
    // is a reply frame or a log stream.
    const size_t first = FrameSize(answer, 0);
    Bytes rest(answer.begin() + static_cast<ptrdiff_t>(first), answer.end());
    answer.resize(first);
    if (silentAfterAck || rest.empty()) {
      Send(answer, {}, usPerByte);
      return;
    }
    switch (id) {
      case skytraq_sim::kIdentify:
      case skytraq_sim::kLogStatus:
        if (corruptReplyChecksum) rest[rest.size() - 3] ^= 1;  // the reply's checksum byte
        Send(answer, rest, usPerByte);
        break;
      case skytraq_sim::kReadSector:
        if (payload[1] == cutSector) rest = CutSector(rest);
        Send(answer, {}, usPerByte);
        SendStream(rest, usPerByte);
        break;
      case skytraq_sim::kReadLog:
        Send(answer, {}, usPerByte);
        SendLog(rest, 1, usPerByte);
        break;
      default:
        Send(answer, rest, usPerByte);
    }
  }

  static size_t FrameSize(const Bytes& bytes, size_t at) {
    return 7 + ((static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3]);
  }

  // A sector stream with cutSectorBytes data bytes (zeros past the sector's
  // data), and its end marker and checksum unless told to leave them out.
  Bytes CutSector(const Bytes& stream) const {
    const size_t tail = stream.size() - skytraq_sim::kSectorBytes;  // marker and checksum
    Bytes cut(stream.begin(), stream.begin() + skytraq_sim::kSectorBytes);
    cut.resize(static_cast<size_t>(cutSectorBytes), 0);
    if (cutSectorHasMarker) {
      cut.insert(cut.end(), stream.end() - static_cast<ptrdiff_t>(tail), stream.end() - 1);
      cut.push_back(skytraq_sim::Xor(cut.data(), static_cast<size_t>(cutSectorBytes)));
    }
    return cut;
  }

  uint32_t UsPerByte() const {
    return paced ? 10000000u / static_cast<uint32_t>(baud) : 0;  // 10 bits a byte
  }
  // Frames, each after the garbage.
  void Send(const Bytes& frame, const Bytes& reply) { Send(frame, reply, UsPerByte()); }
  void Send(const Bytes& frame, const Bytes& reply, uint32_t usPerByte) {
    for (const Bytes* f : {&frame, &reply}) {
      if (f->empty()) continue;
      SendRaw(garbage, answerDelayMs, usPerByte);
      SendRaw(*f, answerDelayMs, usPerByte);
    }
  }
  void SendRaw(const Bytes& bytes, uint32_t afterMs, uint32_t usPerByte) {
    if (!bytes.empty()) line_.Send(bytes, afterMs, usPerByte);
  }
  // A sector stream, paused before pauseAtByte on request.
  void SendStream(const Bytes& stream, uint32_t usPerByte) {
    if (pauseAtByte >= 0 && static_cast<size_t>(pauseAtByte) < stream.size()) {
      SendLog(Bytes(stream.begin(), stream.begin() + pauseAtByte), 1, usPerByte);
      SendLog(Bytes(stream.begin() + pauseAtByte, stream.end()), pauseMs, usPerByte);
      return;
    }
    SendLog(stream, 1, usPerByte);
  }
  // Log stream bytes go out until the logger falls silent.
  void SendLog(Bytes bytes, uint32_t afterMs, uint32_t usPerByte) {
    if (logBytesBeforeSilence >= 0) {
      const int64_t room = std::max<int64_t>(0, logBytesBeforeSilence - logBytesSent_);
      if (static_cast<int64_t>(bytes.size()) > room) bytes.resize(static_cast<size_t>(room));
    }
    logBytesSent_ += static_cast<int64_t>(bytes.size());
    SendRaw(bytes, afterMs, usPerByte);
  }

  tv::test::FakeSerialLine& line_;
  skytraq_sim::FrameReader reader_;
  std::optional<skytraq_sim::LoggerModel> model_;
  Made made_{};
  int64_t logBytesSent_ = 0;
};

}  // namespace tv::loggerlink::test

#endif
