// The user's systemd units: written into $XDG_CONFIG_HOME/systemd/user (by
// default ~/.config/systemd/user) and enabled through `systemctl --user`.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "schedule/command_posix.h"
#include "schedule/system_schedule.h"
#include "schedule/systemd_units.h"
#include "support/file_services.h"
#include "support/installed_settings.h"
#include "support/system_text.h"

namespace pikorem {

namespace {

namespace fsys = std::filesystem;

// Where the user's units go; empty without a configuration folder.
fsys::path UnitFolder() {
  const std::string config = ConfigHome();
  // An empty configuration path stays empty and does not become the relative "systemd/user", which
  // would lie under the current directory.
  return config.empty() ? fsys::path() : fsys::path(config) / "systemd" / "user";
}

// Takes the list by value because it puts the common part in front: {"daemon-reload"} runs as
// `systemctl --user --quiet daemon-reload`.
CommandResult Systemctl(std::vector<std::string> args) {
  args.insert(args.begin(), {"systemctl", "--user", "--quiet"});
  return RunCommand(args);
}

Status Failed(const std::string& lead, const std::string& detail) {
  return Status::Failure(0, detail.empty() ? lead : lead + ": " + detail);
}

// A file replaced in one step, so that the manager never reads half of one.
Status WriteUnit(const fsys::path& path, const std::string& text) {
  // Lies in the same folder as the target, so the rename stays within one file system. The added
  // ending is no unit type, so the manager does not take the file for a unit.
  const fsys::path temporary = path.string() + ".pikorem-new";
  {
    // The enclosing block closes the stream before the rename. The flush comes before the check
    // because a write error may show only when the buffer goes out.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::error_code ignored;
      fsys::remove(temporary, ignored);
      return Failed(Say("ユニット ファイルを書き込めません", "cannot write the unit file"),
                    path.string());
    }
  }
  std::error_code error;
  fsys::rename(temporary, path, error);
  if (error) {
    fsys::remove(temporary, error);
    return Failed(Say("ユニット ファイルを書き込めません", "cannot write the unit file"),
                  path.string() + ": " + error.message());
  }
  return Status();
}

// Keeps no record of its own: each method works out the unit name from the settings file's native
// path and looks at the files on disk. It holds only a reference to the file services, which must
// outlive it.
class LinuxSchedule : public SystemSchedule {
 public:
  explicit LinuxSchedule(FileServices& fs) : fs_(fs) {}

  Status Install(const Schedule& schedule, const std::string& settings_file,
                 std::string& done) override {
    if (schedule.empty()) return Remove(settings_file, done);
    // Asked first: where no manager runs, nothing is written at all.
    if (const Status status = ManagerRuns(); !status.ok()) return status;
    UnitTarget target;
    target.settings_file = fs_.ToNativePath(settings_file);
    // The service starts the command-line program beside the one running now, by its full path, so
    // after the programs are moved the schedule has to be installed again.
    target.cli_path =
        (fsys::path(fs_.ToNativePath(fs_.ExecutablePath())).parent_path() / "pikorem-cli").string();
    // The path is written into the service, which does not run in the caller's working directory,
    // so only an absolute one will do. Refused here, before any file is written.
    if (target.settings_file.empty() || target.settings_file[0] != '/') {
      return Failed(Say("設定ファイルのパスがわかりません", "the settings file has no host path"),
                    settings_file);
    }
    const SystemdUnits units = MakeSystemdUnits(schedule, target);
    const fsys::path folder = UnitFolder();
    if (folder.empty()) {
      return Failed(Say("ホーム フォルダがわかりません", "no home folder is known"), {});
    }
    std::error_code error;
    fsys::create_directories(folder, error);
    if (error) {
      return Failed(Say("フォルダを作れません", "cannot make the folder"),
                    folder.string() + ": " + error.message());
    }
    const fsys::path timer = folder / (units.name + ".timer");
    const fsys::path service = folder / (units.name + ".service");
    // Has to be asked before WriteUnit creates the timer, as it decides on the restart below.
    const bool existed = fsys::exists(timer, error);
    // Each step runs only when those before it succeeded. The reload needs both files in place,
    // and the enabling needs the manager to have loaded them.
    Status status = WriteUnit(service, units.service);
    if (status.ok()) status = WriteUnit(timer, units.timer);
    if (status.ok()) status = Run({"daemon-reload"});
    // `enable --now` also restarts a timer that runs: the new times apply at once.
    if (status.ok()) status = Run({"enable", "--now", units.name + ".timer"});
    // Starting a timer that is already active changes nothing, so one that was there before is
    // restarted to take up its new times.
    if (status.ok() && existed) status = Run({"restart", units.name + ".timer"});
    // Removes both units, even where they replaced an earlier schedule. The caller gets the error
    // of the failed step, not the outcome of the cleaning up.
    if (!status.ok()) {
      std::string ignored;
      Remove(settings_file, ignored);
      return status;
    }
    done =
        Say("systemd のユーザー タイマーを登録しました: ", "installed the systemd user timer: ") +
        timer.string();
    return Status();
  }

  Status Remove(const std::string& settings_file, std::string& done) override {
    // Must be built from the same native path as in Install; any difference gives another hash,
    // and the units would not be found.
    const std::string name = SystemdUnitName(fs_.ToNativePath(settings_file));
    const fsys::path folder = UnitFolder();
    const fsys::path timer = folder / (name + ".timer");
    const fsys::path service = folder / (name + ".service");
    std::error_code error;
    // One file alone is enough, so when a removal deleted the timer but failed on the service, the
    // next call finishes it.
    const bool held =
        !folder.empty() && (fsys::exists(timer, error) || fsys::exists(service, error));
    if (!held) {
      done = Say("登録されたスケジュールはありません", "no schedule was installed");
      return Status();
    }
    // Without a manager the files go all the same: nothing is left behind.
    const bool manager = ManagerRuns().ok();
    // Comes before the files are deleted, so that the manager can still stop the timer and drop
    // its link. The result is not looked at: the files go either way.
    if (manager) Systemctl({"disable", "--now", name + ".timer"});
    // A file that does not exist is no error to remove, so a service left without its timer passes
    // this step.
    fsys::remove(timer, error);
    if (error) {
      return Failed(Say("ユニット ファイルを消せません", "cannot remove the unit file"),
                    timer.string() + ": " + error.message());
    }
    fsys::remove(service, error);
    if (error) {
      return Failed(Say("ユニット ファイルを消せません", "cannot remove the unit file"),
                    service.string() + ": " + error.message());
    }
    // Makes the manager forget the units whose files are now gone.
    if (manager) Systemctl({"daemon-reload"});
    done = Say("systemd のユーザー タイマーを削除しました: ", "removed the systemd user timer: ") +
           timer.string();
    return Status();
  }

  // Lists the unit files found on disk first, then one line from the manager. Without files the
  // manager is not asked at all.
  std::vector<std::string> Holds(const std::string& settings_file) override {
    std::vector<std::string> lines;
    const std::string name = SystemdUnitName(fs_.ToNativePath(settings_file));
    const fsys::path folder = UnitFolder();
    if (folder.empty()) return lines;
    std::error_code error;
    for (const char* suffix : {".timer", ".service"}) {
      const fsys::path unit = folder / (name + suffix);
      if (fsys::exists(unit, error)) lines.push_back(unit.string());
    }
    if (lines.empty()) return lines;
    if (!ManagerRuns().ok()) {
      lines.push_back(Say("ユーザーのサービス マネージャが動いていません",
                          "no user service manager is running"));
      return lines;
    }
    // Calls RunCommand directly, as the --quiet that Systemctl adds would suppress this answer.
    // The exit status is not checked: for a disabled timer it is not zero, yet the state is
    // printed.
    const CommandResult enabled =
        RunCommand({"systemctl", "--user", "is-enabled", name + ".timer"});
    const CommandResult next = RunCommand({"systemctl", "--user", "show", "--property",
                                           "NextElapseUSecRealtime", "--value", name + ".timer"});
    lines.push_back(name + ".timer: " + enabled.output +
                    (next.output.empty() ? "" : ", " + next.output));
    return lines;
  }

 private:
  static Status ManagerRuns() {
    // Asks the manager for something that changes nothing, so the exit status tells whether one
    // answers.
    const CommandResult result = RunCommand({"systemctl", "--user", "show-environment"});
    if (result.exit_status == 0) return Status();
    return Failed(Say("ユーザーのサービス マネージャ (systemd --user) が動いていないため、"
                      "スケジュールを登録できません",
                      "no user service manager (systemd --user) is running, so no schedule "
                      "can be installed"),
                  result.output);
  }

  static Status Run(std::vector<std::string> args) {
    // Taken before `args` is moved away in the next statement. The list must not be empty, as
    // front() needs an element.
    const std::string what = "systemctl --user " + args.front();
    const CommandResult result = Systemctl(std::move(args));
    if (result.exit_status == 0) return Status();
    return Failed(what + Say(" が失敗しました", " failed"), result.output);
  }

  FileServices& fs_;
};

}  // namespace

std::unique_ptr<SystemSchedule> NewSystemSchedule(FileServices& fs) {
  return std::make_unique<LinuxSchedule>(fs);
}

}  // namespace pikorem
