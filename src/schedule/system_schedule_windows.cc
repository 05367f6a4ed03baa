// A task of the user's in the Task Scheduler's root folder, registered through
// its COM interface with an interactive token: the user's own rights, no
// administrator's, and no password kept.
#include <windows.h>
// After <windows.h>.
#include <objbase.h>
#include <oleauto.h>
#include <taskschd.h>

#include <string>

#include "schedule/schedule_name.h"
#include "schedule/system_schedule.h"
#include "schedule/task_xml.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/wide_text_windows.h"

namespace pikorem {

namespace {

// The system's text for `hr`, in the program's language where it has one.
std::string Reason(HRESULT hr) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the function allocates the text and stores its address through the cast
  // pointer; LocalFree releases it. `text` stays null when the system has no message for the code.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = text ? Utf8(text) : std::string();
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  // "0x", eight digits and the terminator take 11 of the 16 bytes. The code is returned alone when
  // there is no text.
  char code[16];
  wsprintfA(code, "0x%08lX", static_cast<unsigned long>(hr));
  return reason.empty() ? code : reason + " (" + code + ")";
}

Status Failed(const char* japanese, const char* english, HRESULT hr) {
  return Status::Failure(static_cast<int>(hr), Say(japanese, english) + ": " + Reason(hr));
}

// Owns one reference to a COM interface and releases it at the end. Copying is off because two
// holders would release the same reference. out() does not release what is held already, so use it
// only on an empty holder.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// Owns a BSTR under the same rules as Com. SysFreeString accepts null, so an empty holder needs no
// check.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text) : b_(SysAllocString(text.c_str())) {}
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR get() const { return b_; }
  BSTR* out() { return &b_; }

 private:
  BSTR b_ = nullptr;
};

// COM for the calls of one operation, on this thread.
class ComScope {
 public:
  // Declare it before the Com holders: locals are destroyed in reverse order, so the interfaces
  // are released while COM is still up.
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // Balances only a call that succeeded, S_FALSE included. After RPC_E_CHANGED_MODE nothing was
    // added, and uninitializing would take away COM that the thread set up elsewhere.
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  // RPC_E_CHANGED_MODE: the thread has COM already, in the other model; it serves.
  bool ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }
  HRESULT hr() const { return hr_; }

 private:
  HRESULT hr_;
};

// The root folder of the Task Scheduler.
HRESULT RootFolder(Com<ITaskFolder>& folder) {
  Com<ITaskService> service;
  HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ITaskService, reinterpret_cast<void**>(service.out()));
  if (FAILED(hr)) return hr;
  VARIANT empty;
  VariantInit(&empty);
  // Four empty values mean the local computer and the current user.
  hr = service->Connect(empty, empty, empty, empty);
  if (FAILED(hr)) return hr;
  const Bstr root(L"\\");
  // The folder carries its own reference, so it stays usable after `service` is released on
  // return.
  return service->GetFolder(root.get(), folder.out());
}

// The root folder within `com`'s apartment; a failure says which step failed.
Status ReachRootFolder(const ComScope& com, Com<ITaskFolder>& folder) {
  // Checked before any COM object is created. The caller owns the scope, because `folder` is used
  // after this returns.
  if (!com.ok()) return Failed("COM を使えません", "COM is not available", com.hr());
  if (const HRESULT hr = RootFolder(folder); FAILED(hr)) {
    return Failed("タスク スケジューラに接続できません", "cannot reach the Task Scheduler", hr);
  }
  return Status();
}

// Remove takes either code to mean that no such task exists.
bool NotFound(HRESULT hr) {
  return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
         hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

std::string Environment(const wchar_t* name) {
  wchar_t value[256];
  const DWORD n = GetEnvironmentVariableW(name, value, 256);
  // On success `n` leaves out the terminator. A missing variable gives 0 and one too long gives
  // the size it needs, above 256; both read as empty.
  return n > 0 && n < 256 ? Utf8(std::wstring_view(value, n)) : std::string();
}

// Each method opens its own COM scope and connects afresh, so nothing but the file services
// reference lasts between calls. The methods find the same task because each takes its name from
// TaskName.
class WindowsSchedule : public SystemSchedule {
 public:
  explicit WindowsSchedule(FileServices& fs) : fs_(fs) {}

  Status Install(const Schedule& schedule, const std::string& settings_file,
                 std::string& done) override {
    if (schedule.empty()) return Remove(settings_file, done);
    std::string exe = fs_.ExecutablePath();
    const std::size_t slash = exe.find_last_of('\\');
    // "C:\App\Pikorem.exe" gives "C:\App"; a path without a backslash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash);
    TaskTarget target;
    target.program_folder = folder;
    target.settings_file = settings_file;
    const std::string domain = Environment(L"USERDOMAIN");
    const std::string user = Environment(L"USERNAME");
    if (!user.empty()) target.user_id = domain.empty() ? user : domain + "\\" + user;

    ComScope com;
    Com<ITaskFolder> root;
    if (Status reached = ReachRootFolder(com, root); !reached.ok()) return reached;
    const Bstr name(Wide(TaskName(settings_file)));
    const Bstr xml(Wide(TaskXml(schedule, target)));
    VARIANT empty;
    VariantInit(&empty);
    Com<IRegisteredTask> task;
    // Creating and updating are one call, so a task of the same name is replaced without being
    // deleted first.
    const HRESULT hr = root->RegisterTask(name.get(), xml.get(), TASK_CREATE_OR_UPDATE, empty,
                                          empty, TASK_LOGON_INTERACTIVE_TOKEN, empty, task.out());
    if (FAILED(hr)) {
      return Failed("タスク スケジューラがタスクを登録しませんでした",
                    "the Task Scheduler refused the task", hr);
    }
    done = Say("タスク スケジューラに登録しました: ", "registered in the Task Scheduler: ") +
           TaskName(settings_file);
    return Status();
  }

  Status Remove(const std::string& settings_file, std::string& done) override {
    ComScope com;
    Com<ITaskFolder> root;
    if (Status reached = ReachRootFolder(com, root); !reached.ok()) return reached;
    const Bstr name(Wide(TaskName(settings_file)));
    const HRESULT hr = root->DeleteTask(name.get(), 0);
    // Tested before FAILED, because the not-found codes are failures too and would otherwise be
    // reported as errors.
    if (NotFound(hr)) {
      done = Say("登録されたスケジュールはありません", "no schedule was installed");
      return Status();
    }
    if (FAILED(hr)) {
      return Failed("タスクを削除できません", "cannot remove the task", hr);
    }
    done = Say("タスク スケジューラから削除しました: ", "removed from the Task Scheduler: ") +
           TaskName(settings_file);
    return Status();
  }

  // Has no way to report an error: an unreachable Task Scheduler gives an empty list, just as a
  // missing task does.
  std::vector<std::string> Holds(const std::string& settings_file) override {
    std::vector<std::string> lines;
    ComScope com;
    if (!com.ok()) return lines;
    Com<ITaskFolder> root;
    if (FAILED(RootFolder(root))) return lines;
    const Bstr name(Wide(TaskName(settings_file)));
    Com<IRegisteredTask> task;
    if (FAILED(root->GetTask(name.get(), task.out()))) return lines;
    std::string line = Say("タスク スケジューラのタスク ", "Task Scheduler task ") + "\\" +
                       TaskName(settings_file);
    VARIANT_BOOL enabled = VARIANT_FALSE;
    // The state is an extra: when it cannot be read, the task is still listed without it.
    if (SUCCEEDED(task->get_Enabled(&enabled))) {
      line += enabled ? Say(" (有効)", " (enabled)") : Say(" (無効)", " (disabled)");
    }
    lines.push_back(line);
    return lines;
  }

 private:
  static std::string TaskName(const std::string& settings_file) {
    // Folds case, so two spellings of one path that differ only in ASCII case share a task.
    return ScheduleName("Pikorem-", settings_file, true);
  }

  FileServices& fs_;
};

}  // namespace

std::unique_ptr<SystemSchedule> NewSystemSchedule(FileServices& fs) {
  return std::make_unique<WindowsSchedule>(fs);
}

}  // namespace pikorem
