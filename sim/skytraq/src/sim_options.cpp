/*
 * Turns the simulator's command-line words into a LoggerConfig. Each word is either one of two
 * bare flags or a name from kValueOptions followed by its value. Numbers go through ParseNumber
 * with a range for each option, and the two log sources read a file into the config's image. The
 * first bad word stops parsing and leaves a message in error.
 */
#include "skytraq_sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "skytraq_sim/log_encode.h"

namespace skytraq_sim {

const char kUsage[] =
    "usage: skytraq_sim [--image FILE | --igc FILE] [options]\n"
    "Serves a SkyTraq data logger on a pseudo-terminal; prints the device path,\n"
    "then serves until killed or until standard input (a pipe) closes.\n"
    "  --image FILE          log memory from a raw dump (whole sectors of 4096 bytes)\n"
    "  --igc FILE            log memory made from the fixes of an IGC flight\n"
    "  --total N             sectors of log memory (64, or the log's if more)\n"
    "  --free N              free sectors it reports (total - log sectors + 1)\n"
    "  --speed BAUD          the speed it starts at (38400); another sits at an unknown speed\n"
    "Misbehaviour:\n"
    "  --nak ID              answers command ID (0x17, 23, ...) with a NAK (repeatable)\n"
    "  --silent ID           never answers command ID (repeatable)\n"
    "  --garbage N           sends N noise bytes before every frame\n"
    "  --bad-log-checksum    sends a wrong log checksum after the log\n"
    "  --bad-frame-checksum  sends every frame with a wrong checksum\n"
    "  --short-sector N      sends only the first N bytes of each sector\n"
    "  --stall-after N       falls silent after N bytes of a log or sector stream\n";

namespace {

const std::set<std::string> kValueOptions{"--image",        "--igc",        "--total",  "--free",
                                          "--speed",        "--nak",        "--silent", "--garbage",
                                          "--short-sector", "--stall-after"};

// Accepts the whole text as one integer in min..max. Base 0 lets both "0x17" and "23" work. An
// empty text is refused up front because strtoll would read it as 0 with nothing left over.
bool ParseNumber(const std::string& text, long long min, long long max, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 0);
  // errno catches overflow, and the end check catches trailing text such as "fast"; out is left
  // untouched on any failure.
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

bool ReadBytes(const std::string& path, Bytes* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading to the end sets the end-of-file state, which is expected; only an I/O error counts as
  // failure.
  return !in.bad();
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, LoggerConfig* config, std::string* error) {
  *config = LoggerConfig{};
  Misbehaviour& m = config->misbehave;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    if (opt == "--bad-log-checksum") {
      m.badLogChecksum = true;
      continue;
    }
    if (opt == "--bad-frame-checksum") {
      m.badFrameChecksum = true;
      continue;
    }
    // Any word reaching this point that is neither a flag nor a value option is rejected, and so
    // is a stray value with no option before it.
    if (!kValueOptions.count(opt)) {
      *error = "unknown option " + opt;
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = opt + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    long long v = 0;
    // Parses value into v within the option's range and writes the error message itself on
    // failure.
    auto number = [&](long long min, long long max) {
      if (ParseNumber(value, min, max, &v)) return true;
      *error = "bad value for " + opt + ": " + value;
      return false;
    };
    if (opt == "--image") {
      if (!ReadBytes(value, &config->image)) {
        *error = "cannot read " + value;
        return false;
      }
    } else if (opt == "--igc") {
      std::vector<Fix> fixes;
      if (!ReadIgcFixes(value, &fixes)) {
        *error = "cannot read " + value;
        return false;
      }
      // --image and --igc both replace the whole image, so the last of them on the line wins.
      config->image = EncodeLog(fixes);
    } else if (opt == "--total" || opt == "--free") {
      if (!number(0, 0xFFFF)) return false;
      (opt == "--total" ? config->totalSectors : config->freeSectors) = static_cast<int32_t>(v);
    } else if (opt == "--speed") {
      if (!number(1, 4000000)) return false;
      config->baud = static_cast<int32_t>(v);
    } else if (opt == "--nak" || opt == "--silent") {
      // Each --nak or --silent adds one command id to a set, so a repeated id collapses into one
      // entry; 0x100 is out of range.
      if (!number(0, 0xFF)) return false;
      (opt == "--nak" ? m.nak : m.silent).insert(static_cast<uint8_t>(v));
    } else if (opt == "--garbage") {
      if (!number(0, 1 << 20)) return false;
      m.garbage = static_cast<int32_t>(v);
    } else if (opt == "--short-sector") {
      if (!number(0, 4096)) return false;
      m.shortSector = static_cast<int32_t>(v);
    } else {  // --stall-after
      if (!number(0, 1LL << 40)) return false;
      m.stallAfter = v;
    }
  }
  return true;
}

}  // namespace skytraq_sim
