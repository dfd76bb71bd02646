#include "make/listed_folder.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "core/command_line.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> splitAt(std::string_view text, bool (*separator)(char)) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (separator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The components of an absolute host path, "." and ".." taken lexically.
std::vector<std::string> hostComponents(const std::string& path,
                                        const std::string& workingFolder) {
  std::string absolute = !path.empty() && path[0] == '/' ? path : workingFolder + "/" + path;
  std::vector<std::string> kept;
  for (const std::string& p : splitAt(absolute, [](char c) { return c == '/'; })) {
    if (p == ".") continue;
    if (p == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(p);
  }
  return kept;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (path[k] != prefix[k]) return false;
  return true;
}

// The mapped drive whose folder holds the working folder (the innermost
// when drives nest), and the working folder's components below its root.
bool findCurrentDrive(const Host& host, const std::string& workingFolder, char* letter,
                      std::vector<std::string>* below) {
  if (workingFolder.empty()) return false;
  std::vector<std::string> working = hostComponents(workingFolder, "/");
  size_t best = 0;
  bool found = false;
  for (const auto& [drive, folder] : host.drives()) {
    std::vector<std::vector<std::string>> spellings = {
        hostComponents(folder.empty() ? "." : folder, workingFolder)};
    // The working folder comes with links resolved; so must the drive's.
    char real[PATH_MAX];
    if (::realpath(folder.empty() ? "." : folder.c_str(), real))
      spellings.push_back(hostComponents(real, "/"));
    for (const std::vector<std::string>& root : spellings) {
      if (!startsWith(working, root) || (found && root.size() <= best)) continue;
      found = true;
      best = root.size();
      *letter = drive;
      below->assign(working.begin() + static_cast<long>(root.size()), working.end());
    }
  }
  return found;
}

}  // namespace

std::string currentWorkingFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool resolveListedFolder(Host& host, std::string_view line,
                         const std::string& workingFolder, ListedFolder* folder,
                         std::string* err) {
  folder->dosPath = upperCaseAscii(line);
  folder->hostPath.clear();
  char letter = 0;
  std::vector<std::string> parts;
  std::string_view rest = line;
  if (line.size() >= 2 && line[1] == ':' && std::isalpha(static_cast<unsigned char>(line[0]))) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    rest = line.substr(2);
  } else if (!findCurrentDrive(host, workingFolder, &letter, &parts)) {
    *err = "the working folder lies on no mapped drive";
    return false;
  } else if (!rest.empty() && isSeparator(rest[0])) {
    parts.clear();
  }
  for (std::string p : splitAt(rest, isSeparator)) {
    // "FILES." is FILES, as on DOS; done first, so "..." stops at the root too.
    if (p.size() > 1 && p.back() == '.' && p != "..") p.pop_back();
    if (p == ".") continue;
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(p);
  }
  std::string dos = std::string(1, letter) + ":\\";
  for (const std::string& p : parts) dos += upperCaseAscii(p) + "\\";
  folder->dosPath = dos;
  if (!host.drives().count(letter)) {
    *err = std::string("drive ") + letter + ": is not mapped";
    return false;
  }
  return resolveName(host, dos, &folder->hostPath, err);
}

}  // namespace vorla
