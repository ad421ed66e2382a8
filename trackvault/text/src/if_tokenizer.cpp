// The tokenizer. A byte at or above 0x80 may lead a multi-byte character of
// the ANSI code page; such a character is stepped over whole, so that its
// trail byte is never taken for a delimiter.
#include "tvtext/if_tokenizer.h"

#include <cstring>
#include <new>

#include "tv/platform.h"

namespace {

// Copies text into a new NUL-terminated buffer; null when memory runs out.
char* CopyOf(const char* text, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

IFTokenizer::IFTokenizer(const char* text, const char* delimiters)
    : pos_(0),
      text_(nullptr),
      textLen_(0),
      delimiters_(nullptr),
      delimitersLen_(0),
      token_(nullptr) {
  const char* t = text ? text : "";
  const char* d = delimiters ? delimiters : "";
  const size_t tLen = std::strlen(t);
  const size_t dLen = std::strlen(d);
  if (tLen > INT32_MAX || dLen > INT32_MAX) return;
  text_ = CopyOf(t, tLen);
  delimiters_ = CopyOf(d, dLen);
  if (!text_ || !delimiters_) {  // left empty: every call returns null
    delete[] text_;
    delete[] delimiters_;
    text_ = delimiters_ = nullptr;
    return;
  }
  textLen_ = static_cast<int32_t>(tLen);
  delimitersLen_ = static_cast<int32_t>(dLen);
}

IFTokenizer::~IFTokenizer() {
  delete[] text_;
  delete[] delimiters_;
  delete[] token_;
}

char* IFTokenizer::FirstToken(int32_t includeDelimiter) {
  pos_ = 0;
  return NextToken(includeDelimiter);
}

int32_t IFTokenizer::FindDelimiter(int32_t from) const {
  int32_t i = from;
  while (i < textLen_) {
    const unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c >= 0x80) {
      const int32_t n =
          PlatformCharLength(TV_CP_ANSI, text_ + i, static_cast<size_t>(textLen_ - i));
      if (n > 1) {
        i += n;
        continue;
      }
    }
    if (c != 0 && std::memchr(delimiters_, c, static_cast<size_t>(delimitersLen_))) return i;
    ++i;
  }
  return textLen_;
}

char* IFTokenizer::NextToken(int32_t includeDelimiter) {
  if (!text_ || pos_ >= textLen_) return nullptr;
  const int32_t i = FindDelimiter(pos_);
  int32_t length = i - pos_;
  if (includeDelimiter == 1 && i < textLen_) ++length;
  char* token = CopyOf(text_ + pos_, static_cast<size_t>(length));
  if (!token) return nullptr;
  delete[] token_;
  token_ = token;
  pos_ = i + 1;
  return token_;
}
