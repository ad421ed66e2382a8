// The real termios transport on a pseudo-terminal: the settings Open applies,
// binary transparency, exclusive opening and real read timeouts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tv/platform.h"
#include "tvserial/serial_port.h"

namespace {

using tvserial::SerialPort;

// The number only links SerialPort to the pseudo-terminal through PlatformSetSerialDevice; it
// names no real device.
constexpr int32_t kPort = 11;

// A pseudo-terminal whose other side plays the device; port kPort names it.
class TermiosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal.
    // grantpt and unlockpt must both succeed before the other side can be opened.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // From here on, opening kPort opens the pseudo-terminal's other side, the one that ptsname
    // names.
    PlatformSetSerialDevice(kPort, ptsname(master));
  }
  void TearDown() override {
    // Removes the mapping before the master is closed, so a later test cannot reach a terminal
    // that no longer exists.
    PlatformSetSerialDevice(kPort, nullptr);
    if (master >= 0) close(master);
  }
  termios Settings() const {
    termios t{};
    // The result of tcgetattr is not checked; on failure the zero-initialised struct is returned.
    tcgetattr(master, &t);  // a pseudo-terminal's sides share their settings
    return t;
  }
  void DeviceSends(const std::string& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string DeviceReceives(size_t n) const {
    std::string got(n, '\0');
    size_t have = 0;
    while (have < n) {
      // Reads from the master can return fewer bytes than asked, so the loop goes on until n bytes
      // arrive. It stops early at end or error, and then returns a shorter string.
      const ssize_t r = read(master, got.data() + have, n - have);
      if (r <= 0) break;
      have += static_cast<size_t>(r);
    }
    got.resize(have);
    return got;
  }

  int master = -1;
};

TEST_F(TermiosTest, OpenAppliesRaw8N1AtTheSpeed) {
  for (bool flow : {false, true}) {
    SCOPED_TRACE(flow);
    SerialPort port;
    ASSERT_TRUE(port.Open(kPort, 57600, flow));
    const termios t = Settings();
    EXPECT_EQ(cfgetospeed(&t), B57600);
    EXPECT_EQ(cfgetispeed(&t), B57600);
    // The mask leaves character size, parity, stop bits and hardware flow control, and only CS8
    // may remain: 8 data bits, no parity, one stop bit, no RTS/CTS.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | INPCK | IXOFF), 0u);
    EXPECT_EQ((t.c_iflag & IXON) != 0, flow);
    // The speed can be changed while the port is open, and the new speed reaches the terminal at
    // once.
    EXPECT_TRUE(port.SetBaudRate(115200));
    const termios after = Settings();
    EXPECT_EQ(cfgetospeed(&after), B115200);
  }
}

TEST_F(TermiosTest, CloseRestoresTheSettingsFoundAtOpen) {
  // The device starts as a cooked terminal at 9600 bit/s.
  termios before = Settings();
  // Puts the terminal in a distinct cooked state at 9600 bit/s, so that Close's restore of it can
  // be seen.
  cfsetispeed(&before, B9600);
  cfsetospeed(&before, B9600);
  before.c_lflag |= ICANON | ECHO;
  before.c_iflag |= ICRNL;
  ASSERT_EQ(tcsetattr(master, TCSANOW, &before), 0);
  // Re-reads the settings because the terminal may adjust what was set; the comparison is against
  // what it actually holds.
  before = Settings();
  for (bool flow : {false, true}) {
    SCOPED_TRACE(flow);
    SerialPort port;
    ASSERT_TRUE(port.Open(kPort, 115200, flow));
    // A speed change made while the port is open must not survive into the restored settings.
    ASSERT_TRUE(port.SetBaudRate(57600));
    ASSERT_TRUE(port.Close());
    const termios after = Settings();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before));
    // Compares every control character too, including those a raw open usually changes.
    for (size_t i = 0; i < NCCS; ++i) EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "c_cc " << i;
  }
}

TEST_F(TermiosTest, EveryByteValuePassesBothWays) {
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort, 38400, false));
  std::string all;
  // All 256 byte values are sent with software flow control off, so no byte may be taken as a
  // control byte.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  DeviceSends(all);
  uint8_t got[256] = {};
  ASSERT_EQ(port.ReadBlock(got, 256), 256);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 256), all);
  ASSERT_EQ(port.WriteBlock(reinterpret_cast<const uint8_t*>(all.data()), 256), 256);
  EXPECT_EQ(DeviceReceives(256), all);
}

TEST_F(TermiosTest, PortOpensExclusively) {
  SerialPort first;
  SerialPort second;
  ASSERT_TRUE(first.Open(kPort, 38400, false));
  // A second Open of the same device fails while the first is open, and leaves that port closed.
  EXPECT_FALSE(second.Open(kPort, 38400, false));
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  // Once the first port is closed, the device opens again, here at another speed.
  EXPECT_TRUE(second.Open(kPort, 9600, false));
}

TEST_F(TermiosTest, ReadsWaitForTheirTimeoutsAndQueuedInputIsPurged) {
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort, 38400, false));
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // With nothing sent, ReadByte returns -1 only after its full 60 ms; the upper bound of 1 s
  // catches a wait that runs far too long.
  EXPECT_EQ(port.ReadByte(60), -1);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(60));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));

  DeviceSends("\x12\x34xyz");
  // 0x12 then 0x34 reads as 0x1234, so the first byte is the high one; "xyz" stays queued.
  EXPECT_EQ(port.ReadWord(500), 0x1234);
  // Purge drops the queued "xyz", so a read with no wait finds nothing, and only bytes sent after
  // it arrive.
  port.Purge();
  EXPECT_EQ(port.ReadByte(0), -1);
  DeviceSends("\x7F");
  EXPECT_EQ(port.ReadByte(500), 0x7F);
}

TEST_F(TermiosTest, WriteHeldByXoffEndsAtItsDeadline) {
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort, 38400, true));
  // XOFF stops the port's output; the byte after it arrives once the
  // terminal has taken the XOFF.
  DeviceSends("\x13M");
  ASSERT_EQ(port.ReadByte(1000), 'M');

  const std::vector<uint8_t> bytes(64, 0x55);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Runs the write on another thread because it may block; wait_for bounds how long the test can
  // hang.
  auto write = std::async(std::launch::async, [&] {
    return port.WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
  });
  // The write's own grace time plus one second of margin.
  const auto deadline = std::chrono::milliseconds(tvserial::kWriteGraceMs + 1000);
  ASSERT_EQ(write.wait_for(deadline), std::future_status::ready)
      << "the write is still held by XOFF";
  // While output is held, the write gives up with fewer than the 64 bytes, but not before its
  // grace time has passed.
  EXPECT_LT(write.get(), static_cast<int32_t>(bytes.size()));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(tvserial::kWriteGraceMs));
}

// Every wait of a port on a silent device ends soon after another thread
// requests cancel, with failure, however long its own timeout.
TEST_F(TermiosTest, CancelEndsWaitsOnASilentDevice) {
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort, 38400, true));
  DeviceSends("\x13M");  // holds the port's output from here on
  ASSERT_EQ(port.ReadByte(1000), 'M');
  uint8_t buffer[4096] = {};
  const std::vector<uint8_t> bytes(64, 0x55);
  struct Case {
    const char* name;
    std::function<bool()> call;  // true when the call failed as it should
  };
  const Case cases[] = {
      {"ReadByte", [&] { return port.ReadByte(30000) == -1; }},
      {"ReadBlock", [&] { return port.ReadBlock(buffer, sizeof buffer) == 0; }},
      {"ReadBlock idle", [&] { return port.ReadBlock(buffer, sizeof buffer, 30000) == 0; }},
      {"WriteBlock held by XOFF",
       [&] {
         return port.WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size())) <
                static_cast<int32_t>(bytes.size());
       }},
      {"SleepMs",
       [&] {
         // SleepMs returns nothing, so this case is judged only by how long it takes.
         tvserial::MonotonicClock().SleepMs(30000);
         return true;
       }},
  };
  using Clock = std::chrono::steady_clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears any earlier request, so a cancel left over from the previous case cannot end this
    // call at once.
    PlatformClearCancel();
    std::thread cancel([] {
      // The 100 ms delay lets the call be waiting before cancel is requested; the 600 ms bound is
      // far below the 30 s timeouts.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      PlatformRequestCancel();
    });
    const auto start = Clock::now();
    EXPECT_TRUE(c.call());
    const auto took = Clock::now() - start;
    // Joined before the next case clears the cancel, so a late request cannot leak into it.
    cancel.join();
    EXPECT_LT(took, std::chrono::milliseconds(600));
  }
  PlatformClearCancel();
  // Cleared, the port works again.
  DeviceSends("\x11z");
  EXPECT_EQ(port.ReadByte(1000), 'z');
}

TEST_F(TermiosTest, MissingOrOrdinaryFileDoesNotOpen) {
  SerialPort port;
  PlatformSetSerialDevice(kPort, "/nonexistent/serial");
  EXPECT_FALSE(port.Open(kPort, 38400, false));
  // /dev/null exists and opens, but is not a terminal, so Open must still fail.
  PlatformSetSerialDevice(kPort, "/dev/null");  // not a terminal
  EXPECT_FALSE(port.Open(kPort, 38400, false));
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
