// The numbered names of a target, made and read back here alone: the policy
// that keeps an existing target copies to the first free name of the target's
// series, 'a.jpg': 'a_1.jpg', 'a_2.jpg' ... The number goes right before the
// extension as ExtOf finds it ('README': 'README_1'; 'a.tar.gz': 'a.tar_1.gz';
// '.bashrc': '_1.bashrc'; 'a.': 'a_1.').
//
// Whoever must know whether two copies may touch one name (TargetClaims)
// reads names back with the same rule that the copy phase makes them with,
// so that a change of the rule cannot part the two.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pikorem {

// Sets `name` to the `n`-th name (n >= 1) of the series of `target` (a path
// or a name), reusing its room.
void MakeNumberedName(std::string_view target, unsigned long long n, std::string& name);

// Where a name of a series parts from its target: the name is
// name[0, stem_end) + '_' + digits + name[ext_start, end), and its target
// name[0, stem_end) + name[ext_start, end).
struct NumberedParts {
  std::size_t stem_end = 0;
  std::size_t ext_start = 0;
};

// How `name` (a path or a name) reads as a name made by MakeNumberedName; none
// when it is not one. Any digits count (no number is left out).
std::optional<NumberedParts> ReadNumberedName(std::string_view name);

// The readings of a name as a file system that drops the blanks and dots at
// the end of a name (Windows) keeps it: a target whose extension is a '.' and
// blanks loses it, with its number before it ('a.jpg.': 'a.jpg_1.', kept as
// 'a.jpg_1'). Its targets are kept that way too: a target without an
// extension ends before the blanks and dots before its number.
struct NumberedReadings {
  std::array<NumberedParts, 2> parts;
  std::size_t count = 0;
};

// The targets (at most two) whose series may hold `name`, one name as such a
// file system keeps it ('a_1.b_2': 'a.b_2', and 'a_1.b.' whose name 'a_1.b_2.'
// is kept as 'a_1.b_2'). Makes no copy of the name.
NumberedReadings ReadKeptNumberedName(std::string_view name);

}  // namespace pikorem
