// The texts the engine shows: status texts and the suffixes of result-log lines,
// in UTF-8 as written here; the Japanese ones reach the monitor through
// SystemText (support/system_text.h), in the system's code page.
#pragma once

namespace pikorem::engine_texts {

// Search phase.
inline constexpr char kTreeCreatedPrefix[] = "Tree created:";
inline constexpr char kTreeCreated[] = "Tree created!!";
inline constexpr char kSearching[] = "ファイルの検索中!!";
inline constexpr char kSearchFinished[] = "検索終了!!";
inline constexpr char kDirSuffix[] = " <dir>";

// Copy phase.
inline constexpr char kCopying[] = " コピー中";
inline constexpr char kCopyStopped[] = "中止しました!!";
inline constexpr char kCopyFinished[] = "コピー終了!!";
inline constexpr char kCopyOk[] = " :コピーOK";
inline constexpr char kCopyFailed[] = " :コピー失敗!!";
inline constexpr char kNotCopied[] = " :コピーしない";

}  // namespace pikorem::engine_texts
