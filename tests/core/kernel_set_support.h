// Helpers for the tests that run every kernel set: the sets this processor
// runs, and the selection put back at the end of a scope.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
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

// One kernel's twin as a test parameter: its name in test names, the
// function, and the kernel set it belongs to.
template <typename Function>
struct KernelTwin {
  const char* name;
  Function function;
  int set;  // skipped where this set cannot run
};

template <typename Function>
void PrintTo(const KernelTwin<Function>& twin, std::ostream* os) {
  *os << twin.name;
}

// A test run once per twin; twins this processor cannot run are skipped.
template <typename Function>
class KernelTwinTest : public ::testing::TestWithParam<KernelTwin<Function>> {
 protected:
  void SetUp() override {
    if (!KernelSetAvailable(this->GetParam().set)) GTEST_SKIP() << "not available on this processor";
  }
  Function Twin() const { return this->GetParam().function; }
};

// The twin's name as the test's suffix.
struct KernelTwinName {
  template <typename Function>
  const char* operator()(const ::testing::TestParamInfo<KernelTwin<Function>>& info) const {
    return info.param.name;
  }
};
