// The simulator on its pseudo-terminal, driven through the terminal's device
// as a host drives a serial port: pacing, XON/XOFF both ways, misbehaviour,
// and the program itself.
#include "flytec_sim/flytec_sim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim_pty/served.h"
#include "tv/child_program.h"
#include "tv/testsupport.h"

namespace flytec_sim {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A flight of `n` fixes one second apart from 10:00:00 on 2 March 2021.
SimFlight Flight(int n) {
  std::string igc = "HFDTE020321\r\n";
  char line[48];
  for (int i = 0; i < n; ++i) {
    const int s = 36000 + i;
    std::snprintf(line, sizeof line, "B%02d%02d%02d4612345N00712345EA0100001050\r\n", s / 3600,
                  s / 60 % 60, s % 60);
    igc += line;
  }
  return MakeFlight(igc);
}

// The host's end: the terminal's device, raw at 57600 baud, with XON/XOFF
// output flow control when asked.
class Port {
 public:
  explicit Port(const std::string& device, bool flowControl = false) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd_, 0) << device;
    termios t{};
    EXPECT_EQ(::tcgetattr(fd_, &t), 0);
    ::cfmakeraw(&t);
    if (flowControl) t.c_iflag |= IXON;
    ::cfsetspeed(&t, B57600);
    EXPECT_EQ(::tcsetattr(fd_, TCSANOW, &t), 0);
  }
  ~Port() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Up to `n` bytes, or what has come when `ms` milliseconds have passed.
  std::string Receive(size_t n, int ms) {
    std::string out;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (out.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[4096];
      const ssize_t got = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
      if (got <= 0) break;
      out.append(buf, static_cast<size_t>(got));
    }
    return out;
  }

 private:
  int fd_ = -1;
};

// The simulator serving on a thread for the life of the object.
struct Served : sim::Served<FlytecSim> {
  explicit Served(SimConfig config) : sim::Served<FlytecSim>(std::move(config)) {
    EXPECT_TRUE(ok()) << error();
  }
};

TEST(FlytecSim, PacesItsAnswersAtTheWireSpeed) {
  SimConfig config;
  config.flights = {Flight(150)};  // 5.7 kB: a second of the wire
  const std::string igc = config.flights[0].igc;
  Served served(std::move(config));
  Port port(served.device());
  const auto start = Clock::now();
  port.Send("$PBRIGC,*21\r\n");
  EXPECT_EQ(igc, port.Receive(igc.size(), 5000));
  const double wire = igc.size() * 10.0 / 57600;
  EXPECT_GE(SecondsSince(start), wire * 0.99);
  EXPECT_LT(SecondsSince(start), wire * 1.3);
}

TEST(FlytecSim, HostsXoffHoldsTheAnswer) {
  SimConfig config;
  config.flights = {Flight(150)};
  const std::string igc = config.flights[0].igc;
  Served served(std::move(config));
  Port port(served.device());
  port.Send("$PBRIGC,*21\r\n");
  std::string got = port.Receive(1000, 2000);
  port.Send("\x13");
  got += port.Receive(igc.size(), 100);  // what was on its way
  EXPECT_EQ("", port.Receive(igc.size(), 400));
  port.Send("\x11");
  got += port.Receive(igc.size() - got.size(), 3000);
  EXPECT_EQ(igc, got);
}

// A host that sends many sentences while the instrument is still answering
// the first: each is heard and stored, in order.
TEST(FlytecSim, HearsEverySentenceOfAQuickSeries) {
  Served served(SimConfig{});
  Port port(served.device());
  constexpr int kSentences = 20;
  std::string all;
  for (int i = 0; i < kSentences; ++i) {
    char body[64];
    std::snprintf(body, sizeof body, "PBRWPR,4730.123,N,00812.345,E,,UP%03d            ,1234", i);
    all += WithChecksum(body) + "\r\n";
  }
  port.Send(all);
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (served.sim().Uploads().size() < kSentences && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(served.sim().Uploads().size(), size_t{kSentences});
  EXPECT_NE(served.sim().Uploads().back().sentence.find("UP019"), std::string::npos);
}

TEST(FlytecSim, BusyInstrumentHoldsTheHostsOutput) {
  SimConfig config;
  config.misbehave.busyMs = 400;
  Served served(std::move(config));
  Port port(served.device(), true);
  const std::string first = "$PBRWPR,4730.123,N,00812.345,E,,ABC              ,1234*4F\r\n";
  const std::string second = "$PBRWPR,4730.123,N,00812.345,W,,ABC              ,-005*41\r\n";
  port.Send(first);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = Clock::now();
  port.Send(second);  // waits while the instrument holds the line
  EXPECT_GT(SecondsSince(start), 0.2);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(2u, served.sim().Uploads().size());
  EXPECT_EQ(second.substr(0, second.size() - 2), served.sim().Uploads()[1].sentence);
  EXPECT_EQ(2u, served.sim().Waypoints().size());
  EXPECT_EQ(0, served.sim().HeldBytes());
}

TEST(FlytecSim, MisbehavesOnRequest) {
  const SimFlight flight = Flight(20);
  const std::string& igc = flight.igc;
  struct Case {
    const char* name;
    Misbehaviour misbehave;
    std::string first;   // what arrives at once
    std::string second;  // what arrives after a pause
  } cases[] = {
      {"silent", {true}, "", ""},
      {"cuts every answer short", {false, 100}, igc.substr(0, 100), ""},
      {"pauses mid-answer", {false, -1, 300, 1000}, igc.substr(0, 300), igc.substr(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimConfig config;
    config.flights = {flight};
    config.misbehave = c.misbehave;
    Served served(std::move(config));
    Port port(served.device());
    port.Send("$PBRTR,00,*46\r\n");
    EXPECT_EQ(c.first, port.Receive(igc.size(), 600));
    EXPECT_EQ(c.second, port.Receive(igc.size(), 1000));
  }
}

TEST(FlytecSim, FloodRepeatsEachAnswerUntilTheNextRequest) {
  SimConfig config;
  config.flights = {Flight(1)};
  config.waypoints = {{"TAKEOFF", 46.5, 7.25, 1200}};
  config.misbehave.flood = true;
  Served served(std::move(config));
  Port port(served.device());
  const std::string list = "$PBRTL,01,00,02.03.21,10:00:00,00:00:00*76\r\n";
  port.Send("$PBRTL,*74\r\n");
  // Far more than one answer, and nothing but that answer.
  const std::string flood = port.Receive(list.size() * 30, 2000);
  ASSERT_EQ(list.size() * 30, flood.size());
  for (size_t at = 0; at < flood.size(); at += list.size()) {
    ASSERT_EQ(list, flood.substr(at, list.size())) << at;
  }
  // A new request ends that flood and starts the next.
  const std::string waypoint = "$PBRWPR,4630.000,N,00715.000,E,,TAKEOFF,1200*57\r\n";
  port.Send("$PBRWPS,*38\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string next = port.Receive(200000, 300);
  const size_t from = next.find(waypoint);
  ASSERT_NE(std::string::npos, from);
  EXPECT_EQ(std::string::npos, next.find("$PBRTL", from));
  EXPECT_GE(next.size() - from, waypoint.size() * 10);
}

TEST(FlytecSim, XoffAfterIdentifyHoldsTheHostForGood) {
  SimConfig config;
  config.flights = {Flight(1)};
  config.misbehave.xoffAfterIdentify = true;
  Served served(std::move(config));
  {
    // A host that does not honour XOFF sees it end the identify answer.
    Port port(served.device());
    port.Send("$PBRSNP,*21\r\n");
    const std::string answer = port.Receive(200, 1000);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ("*", answer.substr(answer.size() - 6, 1));  // the checksum before CR LF XOFF
    EXPECT_EQ(std::string("\r\n\x13"), answer.substr(answer.size() - 3));
    // Its other requests are answered, but no XON ever comes.
    port.Send("$PBRTL,*74\r\n");
    const std::string list = port.Receive(200, 1000);
    EXPECT_EQ("$PBRTL,01,00,02.03.21,10:00:00,00:00:00*76\r\n", list);
    EXPECT_GT(served.sim().HeldBytes(), 0);  // sent while it was held
  }
  {
    // A host that honours XOFF cannot send its next request: its terminal
    // takes no byte of it.
    const int fd = ::open(served.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    t.c_iflag |= IXON;
    ::cfsetspeed(&t, B57600);
    ::tcsetattr(fd, TCSANOW, &t);
    const std::string identify = "$PBRSNP,*21\r\n";
    ASSERT_EQ(::write(fd, identify.data(), identify.size()), static_cast<ssize_t>(identify.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    char answer[256];
    EXPECT_GT(::read(fd, answer, sizeof answer), 0);
    const std::string list = "$PBRTL,*74\r\n";
    EXPECT_EQ(-1, ::write(fd, list.data(), list.size()));
    EXPECT_EQ(EAGAIN, errno);
    ::tcflush(fd, TCIOFLUSH);
    ::close(fd);
  }
}

TEST(FlytecSim, HearsNothingAtAnotherSpeed) {
  SimConfig config;
  Served served(std::move(config));
  const int fd = ::open(served.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, B9600);
  ::tcsetattr(fd, TCSANOW, &t);
  const char request[] = "$PBRSNP,*21\r\n";
  ASSERT_EQ(::write(fd, request, sizeof request - 1), static_cast<ssize_t>(sizeof request - 1));
  pollfd p{fd, POLLIN, 0};
  EXPECT_EQ(0, ::poll(&p, 1, 500));
  ::close(fd);
}

// The simulator program with pipes as its standard input and output.
struct Program : tv::test::ChildProgram {
  explicit Program(const std::vector<std::string>& args) : ChildProgram(FLYTEC_SIM_PROGRAM, args) {}
};

TEST(FlytecSimProgram, PrintsItsDeviceAndServesUntilInputCloses) {
  tv::test::TempDir dir;
  const std::string igc =
      dir.write("f.igc", "HFDTE020321\r\nB1000004612345N00712345EA0100001050\r\n");
  const std::string wpts = dir.write("w.txt", "# name,lat,lon,alt\nTAKEOFF,46.5,7.25,1200\n");
  Program program({"--igc", igc, "--waypoints", wpts});
  const std::string line = program.Line();
  ASSERT_EQ(line.rfind("/dev/", 0), 0u) << line;
  ASSERT_EQ(line.back(), '\n');
  {
    Port port(line.substr(0, line.size() - 1));
    port.Send("$PBRTL,*74\r\n");
    EXPECT_EQ("$PBRTL,01,00,02.03.21,10:00:00,00:00:00*76\r\n", port.Receive(44, 2000));
    port.Send("$PBRWPS,*38\r\n");
    EXPECT_EQ("$PBRWPR,4630.000,N,00715.000,E,,TAKEOFF,1200*57\r\n", port.Receive(49, 2000));
  }
  ::close(program.input);
  program.input = -1;
  EXPECT_EQ(program.Wait(2000), 0);
}

TEST(FlytecSimProgram, RefusesBadArguments) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                               {"--igc"},
                                               {"--igc", "/nonexistent/flight.igc"},
                                               {"--cut-after", "-1"},
                                               {"--flood", "--xoff"},
                                               {"--busy-ms", "soon"}}) {
    Program program(args);
    EXPECT_EQ(program.Line(), "");
    EXPECT_EQ(program.Wait(2000), 2) << args[0];
  }
}

}  // namespace
}  // namespace flytec_sim
