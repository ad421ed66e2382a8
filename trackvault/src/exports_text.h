// The name getters' hand-out of a stored text as a new owned string.
#ifndef TRACKVAULT_EXPORTS_TEXT_H
#define TRACKVAULT_EXPORTS_TEXT_H

#include <cstdint>
#include <new>

#include "tv/export_guard.h"
#include "tv/platform.h"

namespace tv {

// Buffer of the string getters: at most 126 characters of stored text.
constexpr int32_t kStringBufferSize = 128;

// Stores in *out (when out is not null) a new string of the text that
// `read(buffer, size)` copies; an empty string when that cannot be made.
template <class Read>
void HandOutText(OleStr* out, Read read) {
  Guarded(
      [&] {
        if (out) *out = OleStrAlloc(nullptr, 0);
      },
      [&] {
        if (!out) return;
        char buffer[kStringBufferSize] = {};
        read(buffer, kStringBufferSize);
        const OleStr text = OleStrFromAnsi(buffer, kStringBufferSize);
        if (!text) throw std::bad_alloc();
        *out = text;
      });
}

}  // namespace tv

#endif
