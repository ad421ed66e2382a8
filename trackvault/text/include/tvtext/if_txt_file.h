// IFTxtFile: a buffered, forward-only reader of text lines. It keeps a
// 32768-byte window of the file and hands out one line at a time into the
// caller's buffer. Not thread-safe: a reader belongs to the caller that made it.
#ifndef TVTEXT_IF_TXT_FILE_H
#define TVTEXT_IF_TXT_FILE_H

#include <stdint.h>

class IFTxtFile {
 public:
  // Size of the window in bytes; it is refilled by halves.
  static constexpr int32_t kWindowSize = 32768;
  static constexpr int32_t kHalfWindow = kWindowSize / 2;

  // separator: the line separator character (10, line feed, for every user).
  explicit IFTxtFile(uint16_t separator);
  ~IFTxtFile();
  IFTxtFile(const IFTxtFile&) = delete;
  IFTxtFile& operator=(const IFTxtFile&) = delete;

  // Opens an existing file for reading and fills the window. Returns 1, or 0
  // when the file cannot be opened or a file is already open.
  int32_t Open(const char* path);
  // Number of separator bytes in the whole file (0 with no open file). Counted
  // once, by a separate pass that leaves the window and read position alone.
  int32_t GetLineCount();
  // True when the file holds a separator byte: looked up in the window, and
  // only when the window is full and has none, counted over the whole file.
  bool HasSeparator();
  // Copies the next line, without its separator and without a carriage return
  // just before the separator, NUL-terminated into dest[size]. Returns its
  // length in bytes, or -1 at the end of the file, for a line that does not
  // fit, a size of 16384 or more ("Too big buffer") or a line longer than
  // the window can hold ("Buffer Over Flow"). With no open file: "" and 0.
  int32_t ReadLine(char* dest, int32_t size);
  void Close();

 private:
  void Refill();

  int fd_;
  char* buffer_;
  int32_t windowSize_;
  int32_t readPos_;
  int32_t validBytes_;
  uint16_t separator_;
  int32_t lineCount_;
};

#endif
