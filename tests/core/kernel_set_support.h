// Helpers for the tests that run every kernel set: the sets this processor
// runs, and the selection put back at the end of a scope.
#pragma once
#include <vector>

#include "effect/kernel_sets.h"

// The kernel sets this processor runs, in table order; without the scalar
// reference when the sets are compared against it.
inline std::vector<int> AvailableKernelSets(bool withReference = true) {
  std::vector<int> sets;
  for (int set = 0; set < kKernelSetCount; ++set) {
    if (set == kKernelSetScalar && !withReference) continue;
    if (KernelSetAvailable(set)) sets.push_back(set);
  }
  return sets;
}

// The available kernel sets compared against the scalar reference.
inline std::vector<int> KernelSetsUnderTest() { return AvailableKernelSets(false); }

// Selects the kernel set that was selected at construction again when it
// goes out of scope.
class ScopedKernelSet {
 public:
  ScopedKernelSet() : saved_(CurrentKernelSet()) {}
  ~ScopedKernelSet() { SelectKernelSet(saved_); }
  ScopedKernelSet(const ScopedKernelSet&) = delete;
  ScopedKernelSet& operator=(const ScopedKernelSet&) = delete;

 private:
  int saved_;
};
