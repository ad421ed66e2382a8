// IFTokenizer: splits a text held in memory into tokens at any of a set of
// delimiter bytes, never inside a double-byte character of the ANSI code page.
// Owns its copy of the text, of the delimiters and of the last token.
#ifndef TVTEXT_IF_TOKENIZER_H
#define TVTEXT_IF_TOKENIZER_H

#include <stdint.h>

class IFTokenizer {
 public:
  // text: the text to split (null is taken as empty); delimiters: each byte
  // of this NUL-terminated string is a delimiter.
  IFTokenizer(const char* text, const char* delimiters);
  ~IFTokenizer();
  IFTokenizer(const IFTokenizer&) = delete;
  IFTokenizer& operator=(const IFTokenizer&) = delete;

  // First token, or null for an empty text. includeDelimiter 1 appends the
  // delimiter that ended the token. The token stays valid until the next call.
  char* FirstToken(int32_t includeDelimiter);
  // Next token, or null when the text is used up. Two delimiters in a row give
  // an empty token; a delimiter at the very end gives none after it.
  char* NextToken(int32_t includeDelimiter);

 private:
  int32_t FindDelimiter(int32_t from) const;

  int32_t pos_;
  char* text_;
  int32_t textLen_;
  char* delimiters_;
  int32_t delimitersLen_;
  char* token_;
};

#endif
