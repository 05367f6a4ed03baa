// One entry of the copy phase as the run's thread settles it after its pump,
// and what copying it gave, to be reported on the run's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pikorem {

struct CopyOrder {
  std::size_t index = 0;    // its place in the found list
  std::string source;       // the found entry, as found
  std::string source_path;  // the source as the copy reads it (see CopyPhase::OrderFor)
  std::string dest;         // the normalised destination path
  std::string destination;  // the destination folder the parameters name
  int policy = -1;
  // The source's age as its search found it; -1: ask the file system.
  std::int32_t source_age = -1;
  // The source's size as its search found it.
  std::uint64_t source_size = 0;
  // A name or path that cannot be written: it fails without a file call.
  bool refused = false;
};

struct CopyOutcome {
  struct Line {
    std::string target;
    const char* suffix;  // one of the result-line suffixes (engine_texts)
    bool failed;
    std::string reason;  // why it failed
  };
  std::vector<Line> lines;
  // A copy reached the destination folder (which must be made durable).
  bool wrote = false;
  // Left alone because its target is as new as the source (overwrite when newer).
  bool current = false;
  // Its copy failed because the destination's volume is full.
  bool full = false;
  // Not begun: an earlier copy found the destination full.
  bool skipped = false;
  // The target written (when `wrote`), as a file system that folds case
  // names it, and as written (FoldedKey, ExactKey).
  std::uint64_t written_folded = 0;
  std::uint64_t written_exact = 0;

  // As new, keeping the lines' room (an outcome is reused for later entries).
  void Clear() {
    lines.clear();
    wrote = false;
    current = false;
    full = false;
    skipped = false;
  }
};

}  // namespace pikorem
