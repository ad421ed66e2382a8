// The simulator on its pseudo-terminal, driven through the terminal's device
// as a host drives a serial port.
#include "skytraq_sim/logger_sim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "sim_pty/served.h"
#include "skytraq_sim/log_format.h"
#include "tv/child_program.h"

namespace {

using skytraq_sim::Bytes;
using skytraq_sim::Frame;
using skytraq_sim::LoggerConfig;
using skytraq_sim::LoggerSim;
using Clock = std::chrono::steady_clock;

speed_t SpeedCode(int32_t baud) {
  switch (baud) {
    case 9600:
      return B9600;
    case 115200:
      return B115200;
    default:
      return B38400;
  }
}

// The host's end: the terminal's device, raw, at a chosen speed.
class Port {
 public:
  explicit Port(const std::string& device, int32_t baud = 38400) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd_, 0) << device;
    SetSpeed(baud);
  }
  ~Port() {
    if (fd_ >= 0) ::close(fd_);
  }
  void SetSpeed(int32_t baud) {
    termios t{};
    ASSERT_EQ(::tcgetattr(fd_, &t), 0);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, SpeedCode(baud));
    ASSERT_EQ(::tcsetattr(fd_, TCSANOW, &t), 0);
  }
  void Send(const Bytes& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Up to `n` bytes, or what has come when `ms` milliseconds have passed.
  Bytes Receive(size_t n, int ms) {
    Bytes out;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (out.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      uint8_t buf[4096];
      const ssize_t got = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }

 private:
  int fd_ = -1;
};

// The simulator serving on a thread for the life of the fixture.
struct Served : sim::Served<LoggerSim> {
  explicit Served(LoggerConfig config = {}) : sim::Served<LoggerSim>(std::move(config)) {
    EXPECT_TRUE(ok()) << error();
  }
};

const Bytes kIdentify{0x02, 0x01};
// Acknowledgement (9 bytes) and identity reply (21 bytes).
constexpr size_t kIdentifyAnswer = 30;

TEST(LoggerSim, AnswersAtItsSpeedOnly) {
  Served served;
  Port port(served.device(), 115200);
  port.Send(Frame(kIdentify));
  EXPECT_TRUE(port.Receive(1, 300).empty());
  port.SetSpeed(38400);
  port.Send(Frame(kIdentify));
  const Bytes answer = port.Receive(kIdentifyAnswer, 2000);
  ASSERT_EQ(answer.size(), kIdentifyAnswer);
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 9), Frame({0x83, 0x02}));
  EXPECT_EQ(answer[13], 0x80);
}

TEST(LoggerSim, SwitchesSpeedAfterItsAcknowledgement) {
  Served served;
  Port port(served.device());
  port.Send(Frame({0x05, 0x00, 0x05, 0x00}));
  EXPECT_EQ(port.Receive(9, 2000), Frame({0x83, 0x05}));
  // The simulator switches right after its acknowledgement has gone out; on
  // a busy machine its thread may take a moment to get there.
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (served.sim().baud() != 115200 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(served.sim().baud(), 115200);
  port.Send(Frame(kIdentify));  // still at 38400: not heard
  EXPECT_TRUE(port.Receive(1, 300).empty());
  port.SetSpeed(115200);
  port.Send(Frame(kIdentify));
  EXPECT_EQ(port.Receive(kIdentifyAnswer, 2000).size(), kIdentifyAnswer);
}

TEST(LoggerSim, SitsAtAnUnknownSpeedWhenToldTo) {
  LoggerConfig config;
  config.baud = 9600;
  Served served(config);
  Port port(served.device());
  port.Send(Frame(kIdentify));
  EXPECT_TRUE(port.Receive(1, 300).empty());
  port.SetSpeed(9600);
  port.Send(Frame(kIdentify));
  EXPECT_EQ(port.Receive(kIdentifyAnswer, 2000).size(), kIdentifyAnswer);
}

TEST(LoggerSim, PacesItsOutputAtTheWireSpeed) {
  Served served;
  Port port(served.device());
  const size_t total = 9 + skytraq_sim::kSectorBytes + 19;
  const auto start = Clock::now();
  port.Send(Frame({0x1D, 0x00, 0x00, 0x00, 0x01}));
  const Bytes answer = port.Receive(total, 5000);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_EQ(answer.size(), total);
  // 10 bits a byte at 38400 baud; never sooner than the wire allows.
  EXPECT_GE(seconds, total * 10.0 / 38400 * 0.99);
}

TEST(LoggerSim, StopEndsServingMidStream) {
  auto served = std::make_unique<Served>();
  Port port(served->device());
  port.Send(Frame({0x1D, 0x00, 0x00, 0x00, 0x10}));  // 16 sectors: 17 s of wire
  ASSERT_FALSE(port.Receive(100, 2000).empty());
  const auto start = Clock::now();
  served.reset();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
}

// The simulator program with pipes as its standard input and output.
struct Program : tv::test::ChildProgram {
  explicit Program(const std::vector<std::string>& args)
      : ChildProgram(SKYTRAQ_SIM_PROGRAM, args) {}
};

TEST(SkytraqSimProgram, PrintsItsDeviceAndServesUntilInputCloses) {
  Program program({"--free", "60"});
  const std::string line = program.Line();
  ASSERT_EQ(line.rfind("/dev/", 0), 0u) << line;
  ASSERT_EQ(line.back(), '\n');
  {
    Port port(line.substr(0, line.size() - 1));
    port.Send(Frame({0x17}));
    const Bytes answer = port.Receive(9 + 41, 2000);
    ASSERT_EQ(answer.size(), 9u + 41);
    EXPECT_EQ(answer[9 + 4 + 5], 60);  // free sectors, low byte
  }
  ::close(program.input);
  program.input = -1;
  EXPECT_EQ(program.Wait(2000), 0);
}

TEST(SkytraqSimProgram, RefusesBadArguments) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                               {"--nak", "0x100"},
                                               {"--image"},
                                               {"--image", "/nonexistent/log.bin"},
                                               {"--speed", "fast"}}) {
    Program program(args);
    EXPECT_EQ(program.Line(), "");
    EXPECT_EQ(program.Wait(2000), 2) << args[0];
  }
}

}  // namespace
