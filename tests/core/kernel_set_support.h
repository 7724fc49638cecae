// Helpers for the tests that run every kernel set: the sets this processor
// runs, and the selection put back at the end of a scope.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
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

// A test run once per twin; twins this processor cannot run are skipped,
// with the reason.
template <typename Function>
class KernelTwinTest : public ::testing::TestWithParam<KernelTwin<Function>> {
 protected:
  void SetUp() override {
    const int set = this->GetParam().set;
    if (!KernelSetAvailable(set)) GTEST_SKIP() << KernelSetName(set) << ": " << KernelSetUnavailableReason(set);
  }
  Function Twin() const { return this->GetParam().function; }
};

// A test on Base run once per kernel set (GetParam()), instantiated with
// EveryKernelSet() and KernelSetParamName(); a set this build or processor
// cannot run is skipped, with the reason.
template <class Base>
class PerKernelSet : public Base, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Base::SetUp();
    const int set = GetParam();
    if (!KernelSetAvailable(set)) GTEST_SKIP() << KernelSetName(set) << ": " << KernelSetUnavailableReason(set);
  }
};

// Every kernel set, or every one but the scalar reference.
inline auto EveryKernelSet(bool withReference = true) {
  return ::testing::Range(withReference ? 0 : 1, static_cast<int>(kKernelSetCount));
}

// The set's name as the test's suffix ("avx512_rows").
struct KernelSetParamName {
  std::string operator()(const ::testing::TestParamInfo<int>& info) const {
    std::string name = KernelSetName(info.param);
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
  }
};

// The twin's name as the test's suffix.
struct KernelTwinName {
  template <typename Function>
  const char* operator()(const ::testing::TestParamInfo<KernelTwin<Function>>& info) const {
    return info.param.name;
  }
};
