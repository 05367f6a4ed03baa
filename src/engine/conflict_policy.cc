// One entry's file work under its conflict policy: hold the destination, make
// the target's folder, decide by the policy, copy. On any thread; nothing here
// calls the monitor.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/conflict_policy.h"
#include "engine/copy_order.h"
#include "engine/copy_phase.h"
#include "engine/engine_texts.h"
#include "engine/name_fold.h"
#include "engine/numbered_name.h"
#include "engine/path_list.h"
#include "engine/reached_folders.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/text.h"

namespace pikorem {

namespace {

void Fail(CopyOutcome& outcome, const std::string& target, std::string reason) {
  outcome.lines.push_back({target, engine_texts::kCopyFailed, true, std::move(reason)});
}

}  // namespace

std::uint64_t FoldedKey(std::string_view target) {
  return FeedFoldedHash(ActiveCodePage(), kNameHashStart, target);
}

std::uint64_t ExactKey(std::string_view target) { return FeedHash(kNameHashStart, target); }

bool CopyPhase::TargetThere(const HeldLock& held, const std::string& target, bool& there,
                            CopyOutcome& outcome) {
  ReachedFolders::Found found;
  for (bool afresh = false;; afresh = true) {
    if (Status reached = reached_.Find(held, target, afresh, found); !reached.ok()) {
      FailFull(outcome, target, reached.At(CopyStage::kWrite));
      return false;
    }
    there = found.folder != nullptr && fs_.FileExistsIn(*found.folder, target, found.name_at);
    // A "no" lets the copy take the name: asked of the folder as it is now,
    // not as this thread reached it (it may have been removed or moved).
    if (there || found.fresh) return true;
  }
}

bool CopyPhase::LandsOnAWrittenTarget(const CopyOrder& order) {
  if (!wrote_any_.load(std::memory_order_acquire)) return false;
  Written first{};
  {
    MutexLock lock(written_mutex_);
    const auto found = written_.find(FoldedKey(order.dest));
    if (found == written_.end()) return false;
    first = found->second;
  }
  // The same source found twice (its extension listed twice) is copied again.
  if (found_[first.index] == order.source) return false;
  if (first.exact == ExactKey(order.dest)) return true;
  // Another spelling of a written name: one file when something answers to
  // this spelling and the folder holds no entry of exactly this name (a
  // destination that folds case); two files where it tells them apart.
  if (!fs_.FileExists(order.dest)) return false;
  std::string folder = FolderOf(order.dest);
  const std::string name = order.dest.substr(folder.size());
  if (folder.size() > 3) folder.pop_back();
  std::unique_ptr<DirSearch> search = fs_.Search(folder);
  DirEntry entry;
  while (search->Next(entry)) {
    if (entry.name == name) return false;
  }
  return true;
}

void CopyPhase::FailFull(CopyOutcome& outcome, const std::string& target, const Status& failure) {
  Fail(outcome, target, ReasonOf(failure));
  if (IsDiskFull(failure)) {
    // No copy begins after this one: each would fail the same way, one by one.
    outcome.full = true;
    full_.store(true, std::memory_order_relaxed);
  }
}

void CopyPhase::CopyEntry(const CopyOrder& order, CopyOutcome& outcome) {
  if (full_.load(std::memory_order_relaxed)) {
    outcome.skipped = true;
    return;
  }
  if (order.refused) {
    if (Copies(order.policy)) Fail(outcome, order.dest, NotAPathReason());
    return;
  }
  // The destination may have changed during the run (the parameters dialog):
  // each one is held before anything is written to it.
  const HeldLock* held = nullptr;
  if (!HoldDestination(order, held, outcome)) return;
  // Two sources that land on one target: the second is not copied over the
  // first, nor taken for a backup that was there; a numbered name is a name
  // of its own.
  if (order.policy != kNumberedName && Copies(order.policy) && LandsOnAWrittenTarget(order)) {
    Fail(outcome, order.dest, engine_texts::SameTargetReason());
    return;
  }
  const std::string& dest = order.dest;
  // The destination folder is made when missing, before anything is copied
  // into it. A target that exists shows its folder exists: that folder is not
  // asked about again (the order of two questions without an effect). Nor is
  // a folder this copy phase has made or seen already: should it have gone
  // since, the copy into it fails and the folder is made then (CopyTo).
  // Its path is worked out when needed: an unchanged rerun leaves most
  // entries after one query.
  TargetFolder folder;
  auto with_path = [&]() -> TargetFolder& {
    if (folder.path.empty()) folder.path = FolderOf(dest);
    return folder;
  };
  auto make_folder = [&] {
    with_path();
    if (folders_.Known(folder.path)) {
      folder.assumed = true;
      return;
    }
    bool made = false;
    if (!fs_.FolderExists(folder.path)) {
      // A failure here shows up as a failed copy, with this reason. A folder
      // made now holds no leftovers to clear.
      folder.failure = fs_.CreateFoldersBelow(*held, folder.path);
      made = folder.failure.ok();
    }
    if (folder.failure.ok()) folders_.Remember(folder.path, made);
  };
  // The questions about the target below the destination (is it there, how
  // old) are asked of its folder reached as the writes reach it: a link on
  // the way fails them as it fails a write, rather than answering for the
  // folder it leads to.
  bool there = false;
  switch (order.policy) {
    case kDoNotCopy:
      if (!TargetThere(*held, dest, there, outcome)) return;
      if (there) {
        outcome.lines.push_back({dest, engine_texts::kNotCopied, false, {}});
      } else {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
      }
      break;
    case kOverwriteWhenNewer: {
      // A target without an age is missing, a folder (the copy fails), or
      // dated outside the DOS range: each is copied, so one query answers
      // both "exists" and "how old". The source's age is the one its search
      // found (as rsync compares with what its scan saw); without one there
      // is nothing to compare either, and copying is the safe side: a newer
      // source is never left out.
      ReachedFolders::Found found;
      if (Status reached = reached_.Find(*held, dest, false, found); !reached.ok()) {
        FailFull(outcome, dest, reached.At(CopyStage::kWrite));
        return;
      }
      const std::int32_t dest_age =
          found.folder != nullptr ? fs_.FileAgeIn(*found.folder, dest, found.name_at) : -1;
      if (dest_age == -1) {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
        break;
      }
      const std::int32_t source_age =
          order.source_age != -1 ? order.source_age : fs_.FileAge(order.source_path);
      if (source_age == -1 || NewerThan(source_age, dest_age)) {
        CopyTo(order, *held, dest, with_path(), outcome);
      } else {
        outcome.current = true;
      }
      break;
    }
    case kOverwrite:
      make_folder();
      CopyTo(order, *held, dest, with_path(), outcome);
      break;
    case kNumberedName:
      if (!TargetThere(*held, dest, there, outcome)) return;
      if (there) {
        std::string target;
        for (unsigned long long n = 1;; ++n) {
          MakeNumberedName(dest, n, target);
          if (!TargetThere(*held, target, there, outcome)) return;
          if (!there) break;
        }
        CopyTo(order, *held, target, with_path(), outcome);
      } else {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
      }
      break;
    default:  // no policy selected: nothing is copied, the folder is made all the same
      make_folder();
      break;
  }
}

bool CopyPhase::HoldDestination(const CopyOrder& order, const HeldLock*& held,
                                CopyOutcome& outcome) {
  using State = DestinationLocks::State;
  Status failure;
  State lock = locks_.Lock(order.destination, &held, &failure);
  if (lock == State::kMissing) {
    // Made before anything below it, and then held like one that was there.
    failure = fs_.CreateFolders(order.destination);
    if (failure.ok()) {
      lock = locks_.Lock(order.destination, &held, &failure);
    } else {
      failure.At(CopyStage::kMakeFolder);
    }
  }
  if (lock == State::kHeld) return true;
  if (Copies(order.policy)) {
    std::string reason;
    if (lock == State::kHeldElsewhere) {
      reason = engine_texts::DestinationBusyReason();
    } else if (failure.stage() != CopyStage::kNone) {
      reason = ReasonOf(failure);
    } else {
      reason = engine_texts::DestinationUnlockableReason() + failure.message();
    }
    Fail(outcome, order.dest, std::move(reason));
  }
  return false;
}

void CopyPhase::CopyTo(const CopyOrder& order, const HeldLock& held, const std::string& target,
                       const TargetFolder& folder, CopyOutcome& outcome) {
  // A folder that could not be made is not written to: it stays unwritten, so
  // that a later copy into it, once it is there, still clears its leftovers.
  if (folder.failure.ok() && folders_.FirstWriteTo(folder.path)) {
    // The folder is reached as every write reaches it, without a link on the
    // way, before its leftovers are cleared: a link in the destination leads
    // nothing out of it. Its failure reads as the copy's own would, whichever
    // copy to the folder comes first.
    if (Status reached = fs_.CreateFoldersBelow(held, folder.path); !reached.ok()) {
      FailFull(outcome, target, reached.At(CopyStage::kWrite));
      return;
    }
    folders_.ClearLeftovers(folder.path);
  }
  Status copied = fs_.CopyFileBelow(held, order.source_path, target);
  if (!copied.ok() && folder.assumed && !fs_.FolderExists(folder.path)) {
    // Gone since this run made or saw it: made again, as for a first copy.
    if (Status remade = fs_.CreateFoldersBelow(held, folder.path); !remade.ok()) {
      FailFull(outcome, target, remade.At(CopyStage::kMakeFolder));
      return;
    }
    copied = fs_.CopyFileBelow(held, order.source_path, target);
  }
  if (!copied.ok()) {
    // Without its folder the copy fails for want of it; why the folder is
    // missing says more.
    FailFull(outcome, target,
             folder.failure.ok() ? copied : Status(folder.failure).At(CopyStage::kMakeFolder));
    return;
  }
  outcome.lines.push_back({target, engine_texts::kCopyOk, false, {}});
  outcome.wrote = true;
  outcome.written_folded = FoldedKey(target);
  outcome.written_exact = ExactKey(target);
}

}  // namespace pikorem
