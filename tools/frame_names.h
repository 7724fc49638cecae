// Output names that carry a frame's time: "{ms}" becomes the time in
// decimal digits, "{ms:0N}" the time zero-padded to N digits (N from 1 to
// 10; a longer time keeps all its digits), so that a sequence's names sort
// in the order of its frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The number of time fields in name (0 when it has none); -1 with *error
// set when a field that begins "{ms" is not one of the two forms.
int CountTimeFields(const std::string& name, std::string* error);

// name with every time field replaced by ms; name must have passed
// CountTimeFields.
std::string NameForFrame(const std::string& name, uint32_t ms);

// A checked name cut into its pieces in order: text, or a time field.
struct NamePiece {
  std::string text;  // the text; empty for a field
  int field;         // 1 for a time field
  int width;         // a field's padding width, 0 when it is not padded
};
std::vector<NamePiece> SplitTimeFields(const std::string& name);
