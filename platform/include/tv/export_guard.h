// The error boundary of the exported functions: every export runs its body
// inside Guarded, so that no exception crosses the C boundary and any
// exception (memory running out above all) becomes the export's failure
// result.
//
//   return tv::Guarded(0, [&] { return store.Save(path); });
//   tv::Guarded([&] { region.Shift(dlat, dlon); });
//   tv::Guarded([&] { *out = EmptyText(); }, [&] { *out = NameText(); });
#ifndef TV_EXPORT_GUARD_H
#define TV_EXPORT_GUARD_H

#include <type_traits>

namespace tv {

// Never thrown: Guarded's default Passed, which lets no exception through.
struct NothingPassed {};

// Returns body(). When an exception leaves body, the result is `failure`
// instead: a value, or a function without arguments that makes the result
// (or, for a body without result, does the failure's work). The failure
// function runs after the exception was caught and must not throw itself.
// An exception of type Passed goes on to the caller: only an export whose
// contract is to throw names one.
template <class Passed = NothingPassed, class Failure, class Body>
auto Guarded(Failure&& failure, Body&& body) noexcept(std::is_same_v<Passed, NothingPassed>)
    -> std::invoke_result_t<Body&> {
  try {
    return body();
  } catch (...) {
    if constexpr (!std::is_same_v<Passed, NothingPassed>) {
      // Sorts the exception being handled: a Passed leaves, any other stays caught.
      try {
        throw;
      } catch (const Passed&) {
        throw;
      } catch (...) {
      }
    }
    if constexpr (std::is_invocable_v<Failure&>) {
      return failure();
    } else {
      return failure;
    }
  }
}

// The form for a body without result whose failure needs no work.
template <class Body>
void Guarded(Body&& body) noexcept {
  Guarded([] {}, body);
}

}  // namespace tv

#endif
