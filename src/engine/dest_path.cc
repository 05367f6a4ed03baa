// Destination mapping: destination folder, type folder, drive folder, then the
// source path below its drive.
#include "engine/backup_engine.h"
#include "params/params.h"
#include "support/text.h"

namespace pikorem {

std::string BackupEngine::GetDriveFolder(const std::string& drive) {
  std::string d = DriveOf(drive);
  // The folders "CDrive" .. "ZDrive"; A:, B:, network shares and texts without a
  // drive stay as they are.
  if (d.size() == 2 && d[1] == ':') {
    const char letter = AsciiUpper(d)[0];
    if (letter >= 'C' && letter <= 'Z') return std::string(1, letter) + "Drive";
  }
  return d;
}

std::string BackupEngine::GetTypeFolder(const std::string& source) const {
  return params_.GetFolderName(ExtOf(source));
}

std::string BackupEngine::MakeDestPath(const std::string& source) const {
  std::string dest;
  MakeDestPathInto(source, dest);
  return dest;
}

void BackupEngine::MakeDestPathInto(const std::string& source, std::string& dest) const {
  const std::string drive = DriveOf(source);
  // The whole rest of the source below its drive root is kept: cutting it short
  // would merge different sources into one target. Only the separator after the
  // drive is dropped, so a path without a drive keeps every name.
  std::size_t rest = drive.size();
  if (rest < source.size() && source[rest] == '\\') ++rest;
  dest.clear();
  AppendWithBackslash(dest, params_.destination());
  AppendWithBackslash(dest, GetTypeFolder(source));
  AppendWithBackslash(dest, GetDriveFolder(drive));
  dest.append(source, rest, std::string::npos);
}

std::string BackupEngine::NormalDestPath(const std::string& source) const {
  std::string dest;
  NormalDestPathInto(source, dest);
  return dest;
}

void BackupEngine::NormalDestPathInto(const std::string& source, std::string& dest) const {
  MakeDestPathInto(source, dest);
  // Without two backslashes in a row in its bytes, there is nothing to replace
  // in any code page (the usual case, asked for every found entry).
  if (dest.find("\\\\") != std::string::npos) dest = ReplaceAll(dest, "\\\\", "\\");
}

}  // namespace pikorem
