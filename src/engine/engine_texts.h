// The texts the engine shows: status texts and the suffixes of result-log lines.
// Kept in one place so that a platform whose code page is not UTF-8 can convert
// them at one point.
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
