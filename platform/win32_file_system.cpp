/*
 * Implements the FileSystem interface and its open files on the Win32 wide-character calls. Each
 * byte path is turned into UTF-16 first, and each system error into the errno number and text the
 * POSIX build uses. Win32File wraps one handle and does positioned reads and writes in chunks.
 * Win32FileSystem checks the read-only attribute itself before anything that would replace or
 * delete a file, and rename moves a still-open target aside when Windows refuses to take over its
 * name. Held temporary files sit in eight process-wide slots under one lock, set up once, and a
 * console handler deletes whatever is still held when the process is ended.
 */
#include "platform/win32_file_system.h"

#include <cerrno>

#include <windows.h>

namespace vorla {

namespace {

// Converts with the usual two calls: the first only measures the UTF-16 length, the second fills a
// string of exactly that size. A failed measurement, such as invalid UTF-8 under
// MB_ERR_INVALID_CHARS, gives an empty string, which hostPathToWide takes as the cue to try code
// page 437.
std::wstring decode(UINT codePage, DWORD flags, const char* bytes, int size) {
  int n = MultiByteToWideChar(codePage, flags, bytes, size, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, bytes, size, wide.data(), n);
  return wide;
}

}  // namespace

// Each component on its own: a folder of the drive map in UTF-8 may hold a
// name from an index in code page 437.
std::wstring hostPathToWide(const std::string& path) {
  std::wstring wide;
  size_t start = 0;
  // Splits at each backslash or slash and keeps the separator itself. For "A\B" the first pass
  // decodes "A" and adds the backslash, so start becomes 2; the second finds no separator, decodes
  // "B", and start becomes 4, ending the loop. The <= lets the segment after the last separator be
  // read, and an empty path gives an empty string.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const char* bytes = path.data() + start;
    int size = static_cast<int>(end - start);
    if (size > 0) {
      std::wstring part = decode(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, size);
      // Code page 437 is tried only for a segment that is not valid UTF-8, so one path may mix
      // both encodings segment by segment.
      if (part.empty()) part = decode(437, 0, bytes, size);
      wide += part;
    }
    if (end < path.size()) wide += static_cast<wchar_t>(path[end]);
    start = end + 1;
  }
  return wide;
}

// Always UTF-8, whatever encoding the bytes came from; an empty input or a failed measurement
// gives an empty string.
std::string wideToHostPath(const std::wstring& path) {
  if (path.empty()) return std::string();
  int size = static_cast<int>(path.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, path.data(), size, bytes.data(), n,
                        nullptr, nullptr);
  return bytes;
}

// Maps groups of Win32 codes to one errno each. Any code not listed gives 0, which win32Reason
// takes as the cue to ask the system for its own text.
int win32Code(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
  }
  return 0;
}

SystemError win32Error(unsigned long error) {
  return {win32Code(error), win32Reason(error)};
}

// The texts of the POSIX build for the codes both hosts know.
std::string win32Reason(unsigned long error) {
  switch (win32Code(error)) {
    case ENOENT: return "No such file or directory";
    case EACCES: return "Permission denied";
    case EEXIST: return "File exists";
    case ENOSPC: return "No space left on device";
    case ENOMEM: return "Cannot allocate memory";
    case ENOTDIR: return "Not a directory";
    case ENOTEMPTY: return "Directory not empty";
    case EXDEV: return "Invalid cross-device link";
  }
  // Only codes with no errno counterpart get here. The system allocates the message buffer, which
  // is freed with LocalFree whether or not the conversion worked.
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0,
                           nullptr);
  std::string reason;
  if (n > 0 && text) reason = wideToHostPath(std::wstring(text, n));
  if (text) LocalFree(text);
  // Trims the line break, spaces and final period that system messages end with, so the text reads
  // like the fixed ones; if nothing is left, "system error " and the decimal code are reported
  // instead.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason.empty() ? "system error " + std::to_string(error) : reason;
}

namespace {

// Reads GetLastError at once, so it must be called right after the failing call, before another
// call can overwrite the thread's last error.
SystemError lastError() { return win32Error(GetLastError()); }

// Splits the 64-bit position into the two 32-bit halves Win32 takes: offset 0x100000010 gives
// Offset 0x10 and OffsetHigh 1. The rest of the structure stays zero.
OVERLAPPED at(uint64_t offset) {
  OVERLAPPED o = {};
  o.Offset = static_cast<DWORD>(offset);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// Each call moves at most this much, so sizes fit a DWORD.
constexpr size_t kChunk = 1u << 30;

// Owns the handle from open() and closes it when destroyed. Every read and write names its own
// offset, so no shared position is relied on.
class Win32File : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }

  bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
              SystemError* err) override {
    size_t done = 0;
    char* out = static_cast<char*>(buffer);
    // Reads until n bytes are in or the file ends. ERROR_HANDLE_EOF or a zero-byte read stops the
    // loop and still returns true with *got below n, so callers must check *got. For n = 3 GiB
    // this makes three requests of 1 GiB each, at offset + done.
    while (done < n) {
      OVERLAPPED o = at(offset + done);
      DWORD want = static_cast<DWORD>(n - done < kChunk ? n - done : kChunk);
      DWORD r = 0;
      if (!ReadFile(handle_, out + done, want, &r, &o)) {
        DWORD error = GetLastError();
        // On a real error *got still reports the bytes read before it.
        if (error == ERROR_HANDLE_EOF) break;
        *got = done;
        *err = win32Error(error);
        return false;
      }
      if (r == 0) break;
      done += r;
    }
    *got = done;
    return true;
  }

  bool writeAt(uint64_t offset, const void* buffer, size_t n,
               SystemError* err) override {
    size_t done = 0;
    const char* in = static_cast<const char*>(buffer);
    while (done < n) {
      OVERLAPPED o = at(offset + done);
      DWORD want = static_cast<DWORD>(n - done < kChunk ? n - done : kChunk);
      DWORD w = 0;
      if (!WriteFile(handle_, in + done, want, &w, &o)) {
        *err = lastError();
        return false;
      }
      // A successful write of zero bytes would otherwise loop forever, so it is reported as a full
      // disk, which win32Code turns into ENOSPC.
      if (w == 0) {
        *err = win32Error(ERROR_DISK_FULL);
        return false;
      }
      done += w;
    }
    return true;
  }

  bool size(uint64_t* bytes, SystemError* err) override {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(handle_, &s)) {
      *err = lastError();
      return false;
    }
    *bytes = static_cast<uint64_t>(s.QuadPart);
    return true;
  }

  bool sync(SystemError* err) override {
    if (!FlushFileBuffers(handle_)) {
      *err = lastError();
      return false;
    }
    return true;
  }

 private:
  HANDLE handle_;
};

// An empty path means the working folder; INVALID_FILE_ATTRIBUTES stands for a missing or
// unreadable entry.
DWORD attributesOf(const std::string& path) {
  return GetFileAttributesW(hostPathToWide(path.empty() ? "." : path).c_str());
}

// Windows itself refuses to delete or rename over a read-only file, but
// not every layer that emulates it does (wine run as root): ask first.
bool readOnly(const std::string& path, SystemError* err) {
  // Returns true only for an existing entry carrying the read-only attribute, and only then sets
  // *err, to EACCES. A missing path returns false and leaves the real error to the call that
  // follows.
  DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !(attributes & FILE_ATTRIBUTE_READONLY))
    return false;
  *err = win32Error(ERROR_ACCESS_DENIED);
  return true;
}

}  // namespace

std::unique_ptr<File> Win32FileSystem::open(const std::string& path,
                                            OpenMode mode, SystemError* err) {
  // Every mode reads. kCreate truncates or creates, while kCreateNew fails if the name exists,
  // which is what the temporary-name loop relies on.
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::kRead: break;
    case OpenMode::kReadWrite: access |= GENERIC_WRITE; break;
    case OpenMode::kCreate:
      access |= GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case OpenMode::kCreateNew:
      access |= GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
  }
  // Other programs may go on reading, and a file open here can still be
  // renamed over, as on POSIX.
  if ((mode == OpenMode::kReadWrite || mode == OpenMode::kCreate) && readOnly(path, err))
    return nullptr;
  // kCreateNew needs no read-only check, since CREATE_NEW already fails on any existing name.
  HANDLE h = CreateFileW(hostPathToWide(path).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *err = win32Error(GetLastError());
    // The error is rewritten only when the name is a folder. An existing folder under CREATE_NEW
    // keeps EEXIST, any other failure becomes EISDIR, and both get the text "Is a directory".
    DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // A name taken by a folder is still taken: the temporary-name loop
      // goes on to the next name on EEXIST, as on POSIX.
      err->text = "Is a directory";
      if (err->code != EEXIST) err->code = EISDIR;
    }
    return nullptr;
  }
  // A device (CON, NUL, a port) is no file to a tool.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    // Closed here because no Win32File takes ownership. Code 0 matches no errno test.
    CloseHandle(h);
    *err = {0, "not a regular file"};
    return nullptr;
  }
  return std::make_unique<Win32File>(h);
}

// Attributes alone decide, with the folder bit checked before the device bit. Anything that exists
// but has neither counts as a file.
EntryKind Win32FileSystem::kindOf(const std::string& path) {
  DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kNone;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::kOther;
  return EntryKind::kFile;
}

bool Win32FileSystem::listDirectory(const std::string& path,
                                    std::vector<DirEntry>* entries,
                                    SystemError* err) {
  // Builds "path\*"; a path already ending in a separator, such as "Z:\", gets no second one.
  std::wstring pattern = hostPathToWide(path.empty() ? "." : path);
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  // Cleared before the result is known, so a caller sees an empty list on failure too.
  entries->clear();
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;  // an empty drive root
    *err = win32Error(error);
    return false;
  }
  do {
    std::wstring name = found.cFileName;
    // Inside a do-while, continue jumps to the condition, so FindNextFileW still runs after a
    // skipped dot entry.
    if (name == L"." || name == L"..") continue;
    EntryKind kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                         ? EntryKind::kDirectory
                     : (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
                         ? EntryKind::kOther
                         : EntryKind::kFile;
    entries->push_back({wideToHostPath(name), kind});
  } while (FindNextFileW(h, &found));
  // Read before FindClose, which may overwrite the last error. Only ERROR_NO_MORE_FILES means the
  // listing ended normally.
  DWORD error = GetLastError();
  FindClose(h);
  if (error != ERROR_NO_MORE_FILES) {
    *err = win32Error(error);
    return false;
  }
  return true;
}

bool Win32FileSystem::remove(const std::string& path, SystemError* err) {
  // The read-only attribute keeps the file, as it did on DOS.
  if (readOnly(path, err)) return false;
  if (!DeleteFileW(hostPathToWide(path).c_str())) {
    *err = lastError();
    return false;
  }
  return true;
}

bool Win32FileSystem::rename(const std::string& from, const std::string& to,
                             SystemError* err) {
  // A read-only target stops the rename before any move, leaving both names as they were.
  if (readOnly(to, err)) return false;
  std::wstring source = hostPathToWide(from), target = hostPathToWide(to);
  // WRITE_THROUGH: the call returns once the new name is on the disk.
  if (MoveFileExW(source.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DWORD error = GetLastError();
  // The fallback runs only when the target is a plain file; a folder or a missing target gets the
  // first error.
  if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
      kindOf(to) == EntryKind::kFile) {
    // The old file is still open (the tool read it, as the sorter does):
    // its name cannot be taken over, but the file may move aside, and is
    // removed once the last handle to it closes.
    std::wstring aside = target + L".vorla-old-" + std::to_wstring(GetCurrentProcessId());
    // The aside name carries the process id, so two processes replacing the same target pick
    // different names; in process 4242, MAIN.IDX moves to MAIN.IDX.vorla-old-4242.
    if (MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
      if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // The result is not checked, since the file may go only when its last handle closes.
        DeleteFileW(aside.c_str());
        return true;
      }
      // Keeps the second move's error for the report, then moves the old file back so the target
      // name is not left empty. That restoring move's own result is not checked.
      error = GetLastError();
      MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
  }
  *err = win32Error(error);
  return false;
}

// Receives the bytes free to this caller, which under disk quotas can be less than the volume's
// total free space.
bool Win32FileSystem::freeSpace(const std::string& folder, uint64_t* bytes,
                                SystemError* err) {
  ULARGE_INTEGER available;
  std::wstring wide = hostPathToWide(folder.empty() ? "." : folder);
  if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) {
    *err = lastError();
    return false;
  }
  *bytes = available.QuadPart;
  return true;
}

bool Win32FileSystem::copyMode(const std::string& from, const std::string& to,
                               SystemError* err) {
  // The replaced file's hidden, system and archive bits; read-only cannot
  // carry over, since a read-only file is never replaced.
  DWORD attributes = attributesOf(from);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *err = lastError();
    return false;
  }
  // Only these three bits survive. A zero mask becomes FILE_ATTRIBUTE_NORMAL, the value Win32
  // takes for no attributes, which also clears any other attribute on `to`.
  attributes &= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if (!SetFileAttributesW(hostPathToWide(to).c_str(),
                          attributes ? attributes : FILE_ATTRIBUTE_NORMAL)) {
    *err = lastError();
    return false;
  }
  return true;
}

namespace {

// Opens with no access rights and with backup semantics, so folders open too and no read
// permission is needed. The handle lives only for the query.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE h = CreateFileW(hostPathToWide(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileInformationByHandle(h, info) != 0;
  CloseHandle(h);
  return ok;
}

}  // namespace

bool Win32FileSystem::sameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  // A path that cannot be opened is never the same file as anything. Identity is the volume serial
  // number plus the 64-bit file index, so two spellings or links of one file compare equal.
  if (!identityOf(a, &ia) || !identityOf(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool Win32FileSystem::realPath(const std::string& path, std::string* real) {
  HANDLE h = CreateFileW(hostPathToWide(path.empty() ? "." : path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Tries MAX_PATH first. For a longer name the call returns the size it needs including the
  // terminator, so n >= size triggers one retry with n + 1; n == 0 or a second overflow means
  // failure.
  std::wstring wide(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, wide.data(), static_cast<DWORD>(wide.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= wide.size()) {
    wide.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, wide.data(), static_cast<DWORD>(wide.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(h);
  if (n == 0 || n >= wide.size()) return false;
  wide.resize(n);
  // "\\?\Z:\BBS" and "\\?\UNC\server\share" in their everyday spellings.
  if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0)
    wide = L"\\\\" + wide.substr(8);
  else if (wide.compare(0, 4, L"\\\\?\\") == 0)
    wide = wide.substr(4);
  // Every backslash becomes a slash, so "\\?\UNC\srv\share" ends as "//srv/share" and a root
  // "\\?\Z:\" ends as "Z:/", which the next line shortens to "Z:".
  for (wchar_t& c : wide)
    if (c == L'\\') c = L'/';
  if (wide.size() == 3 && wide[1] == L':' && wide[2] == L'/') wide.pop_back();
  *real = wideToHostPath(wide);
  return true;
}

// A folder or a missing path always gives false; *why is set only when the answer is true.
bool Win32FileSystem::isReadOnly(const std::string& path, SystemError* why) {
  // The attribute on a folder means something else to Windows.
  return kindOf(path) == EntryKind::kFile && readOnly(path, why);
}

bool Win32FileSystem::syncFolder(const std::string&, SystemError*) {
  // Windows has no flush of a folder: MOVEFILE_WRITE_THROUGH in rename()
  // already returns only once the new name is on the disk.
  return true;
}

namespace {

// Fixed slots and a lock: the console's events arrive on a thread of
// their own while the tool goes on.
constexpr int kSlots = 8;
// gHeld marks the slots in use. A released slot's path stays in gHeldPaths until the slot is taken
// again, and both arrays are touched only under gHeldLock.
std::wstring gHeldPaths[kSlots];
bool gHeld[kSlots];
CRITICAL_SECTION gHeldLock;
// The first call to holdTemporary, releaseTemporary or removeHeldTemporaryFiles, from any thread,
// initializes the lock and registers the handler exactly once.
INIT_ONCE gHeldOnce = INIT_ONCE_STATIC_INIT;

// Runs on the console's own thread and takes the same lock, so a hold or release in progress
// finishes first.
BOOL WINAPI onEndingEvent(DWORD) {
  removeHeldTemporaryFiles();
  return FALSE;  // and then the usual ending, or the next handler's
}

// Absolute now: the handler must not depend on the working folder.
std::wstring absolute(const std::string& path) {
  std::wstring wide = hostPathToWide(path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // Either failure falls back to the path as given, relative or not. The first call's n includes
  // the terminator, while the second returns the length without it.
  if (n == 0) return wide;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return wide;
  full.resize(n);
  return full;
}

BOOL CALLBACK setUp(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&gHeldLock);
  SetConsoleCtrlHandler(onEndingEvent, TRUE);
  return TRUE;
}

}  // namespace

void Win32FileSystem::holdTemporary(const std::string& path) {
  if (path.empty()) return;
  InitOnceExecuteOnce(&gHeldOnce, setUp, nullptr, nullptr);
  // Stored in absolute form, so releaseTemporary matches only a path that resolves to the same
  // string; a relative path released after the working folder changed would not match.
  std::wstring wide = absolute(path);
  EnterCriticalSection(&gHeldLock);
  // Takes the first free slot; when all eight are held, the path is not recorded and the handler
  // will not remove it.
  for (int i = 0; i < kSlots; ++i) {
    if (gHeld[i]) continue;
    gHeldPaths[i] = wide;
    gHeld[i] = true;
    break;
  }
  LeaveCriticalSection(&gHeldLock);
}

void Win32FileSystem::releaseTemporary(const std::string& path) {
  if (path.empty()) return;
  InitOnceExecuteOnce(&gHeldOnce, setUp, nullptr, nullptr);
  std::wstring wide = absolute(path);
  EnterCriticalSection(&gHeldLock);
  // Frees only the first matching slot, so a path held twice needs two releases.
  for (int i = 0; i < kSlots; ++i)
    if (gHeld[i] && gHeldPaths[i] == wide) {
      gHeld[i] = false;
      break;
    }
  LeaveCriticalSection(&gHeldLock);
}

void removeHeldTemporaryFiles() {
  InitOnceExecuteOnce(&gHeldOnce, setUp, nullptr, nullptr);
  EnterCriticalSection(&gHeldLock);
  // Each slot is cleared whether or not DeleteFileW succeeded, so each file is tried once.
  for (int i = 0; i < kSlots; ++i)
    if (gHeld[i]) {
      DeleteFileW(gHeldPaths[i].c_str());
      gHeld[i] = false;
    }
  LeaveCriticalSection(&gHeldLock);
}

}  // namespace vorla
