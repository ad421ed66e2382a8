// The one error boundary of the component layer's C exports and of the entry
// points of the control libraries: no exception crosses a C export.
#ifndef COMPONENT_GUARD_H
#define COMPONENT_GUARD_H

namespace tv::component {

// Runs body and returns its result; any exception becomes `failure`.
template <class R, class F>
R Guarded(R failure, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// The same for a body without a result.
template <class F>
void GuardedVoid(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tv::component

#endif
