/*
 * Gets the tool its arguments, environment variables and folders from the Win32 wide-character
 * calls and converts each result to UTF-8 with wideToHostPath.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/process.h"
#include "platform/win32_file_system.h"

namespace vorla {

std::vector<std::string> commandArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // When the wide command line cannot be split, the narrow argv is used as it came.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(wideToHostPath(wide[i]));
  LocalFree(wide);
  return args;
}

bool environmentVariable(const char* name, std::string* value) {
  std::wstring wideName = hostPathToWide(name);
  DWORD n = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (n == 0) {
    // A zero length with any other error counts as a variable that exists but is empty.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    value->clear();
    return true;
  }
  std::wstring text(n, L'\0');
  n = GetEnvironmentVariableW(wideName.c_str(), text.data(), n);
  // The second call returns the length without the terminator, so the resize drops the trailing
  // L'\0'.
  text.resize(n);
  *value = wideToHostPath(text);
  return true;
}

std::string workingFolder() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::wstring text(n, L'\0');
  n = GetCurrentDirectoryW(n, text.data());
  text.resize(n);
  return wideToHostPath(text);
}

std::string absoluteHostPath(const std::string& path) {
  std::wstring wide = hostPathToWide(path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(n);
  // One spelling per file: one separator, and letters as the file system
  // compares them (without case).
  for (wchar_t& c : full) c = c == L'/' ? L'\\' : c;
  // Upper-cased after every slash has become a backslash, so "c:/bbs/main.idx" and
  // "C:\BBS\MAIN.IDX" give one string.
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return wideToHostPath(full);
}

unsigned long processId() { return GetCurrentProcessId(); }

}  // namespace vorla
