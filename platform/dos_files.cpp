#include "platform/dos_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace vorla {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (isSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The component as it stands in `folder`: exact, else the first entry in
// byte order equal to it ignoring case, else as written.
std::string lookUp(Host& host, const std::string& folder,
                   const std::string& component, FolderListings* listings) {
  std::string exact = join(folder, component);
  if (component == "." || component == ".." ||
      host.fs().kindOf(exact) != EntryKind::kNone)
    return exact;
  std::vector<DirEntry> own;
  const std::vector<DirEntry>* entries = &own;
  std::string where = folder.empty() ? "." : folder, err;
  if (listings) {
    entries = listFolder(host, where, listings);
    if (!entries) return exact;
  } else if (!host.fs().listDirectory(where, &own, &err)) {
    return exact;
  }
  const std::string* best = nullptr;
  for (const DirEntry& e : *entries)
    if (equalIgnoringCase(e.name, component) && (!best || e.name < *best))
      best = &e.name;
  return best ? join(folder, *best) : exact;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

const std::vector<DirEntry>* listFolder(Host& host, const std::string& hostPath,
                                        FolderListings* listings) {
  auto [it, added] = listings->byFolder.try_emplace(hostPath);
  if (added) {
    std::string err;
    if (!host.fs().listDirectory(hostPath, &it->second, &err)) {
      listings->byFolder.erase(it);
      return nullptr;
    }
  }
  return &it->second;
}

bool resolveName(Host& host, const std::string& name, std::string* path,
                 std::string* err) {
  return resolveName(host, name, path, err, nullptr);
}

bool resolveName(Host& host, const std::string& name, std::string* path,
                 std::string* err, FolderListings* listings) {
  std::string rest = name;
  std::string base;
  bool onDrive = false;
  if (rest.size() >= 2 && rest[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(rest[0]))) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    auto it = host.drives().find(letter);
    if (it == host.drives().end()) {
      *err = std::string("drive ") + letter + ": is not mapped";
      return false;
    }
    base = it->second.empty() ? "." : it->second;
    rest = rest.substr(2);
    onDrive = true;
  } else if (!rest.empty() && isSeparator(rest[0])) {
    base = "/";
  }

  std::vector<std::string> parts = splitPath(rest);
  if (onDrive) {
    // Confine the path to the drive: "." is skipped and ".." stops at root.
    std::vector<std::string> kept;
    for (const std::string& p : parts) {
      if (p == ".") continue;
      if (p == "..") {
        if (!kept.empty()) kept.pop_back();
        continue;
      }
      kept.push_back(p);
    }
    parts.swap(kept);
  }
  if (parts.empty() && base.empty()) {
    *err = "No such file or directory";
    return false;
  }
  // "README." names README, as on DOS.
  if (!parts.empty()) {
    std::string& last = parts.back();
    if (last.size() > 1 && last.back() == '.' && last != "..") last.pop_back();
  }
  std::string current = base;
  for (const std::string& p : parts) current = lookUp(host, current, p, listings);
  *path = current;
  return true;
}

std::unique_ptr<File> openFile(Host& host, const std::string& name,
                               OpenMode mode, std::string* err) {
  std::string path;
  if (!resolveName(host, name, &path, err)) return nullptr;
  return host.fs().open(path, mode, err);
}

bool fileExists(Host& host, const std::string& name) {
  std::string err;
  return openFile(host, name, OpenMode::kRead, &err) != nullptr;
}

bool deleteFile(Host& host, const std::string& name, std::string* err) {
  std::string path;
  if (!resolveName(host, name, &path, err)) return false;
  return host.fs().remove(path, err);
}

bool renameFile(Host& host, const std::string& from, const std::string& to,
                std::string* err) {
  std::string a, b;
  if (!resolveName(host, from, &a, err) || !resolveName(host, to, &b, err))
    return false;
  return host.fs().rename(a, b, err);
}

bool sameFile(Host& host, const std::string& a, const std::string& b) {
  std::string pa, pb, err;
  if (!resolveName(host, a, &pa, &err) || !resolveName(host, b, &pb, &err))
    return false;
  if (host.fs().sameFile(pa, pb)) return true;
  auto absolute = [](const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + p : p;
  };
  return absolute(pa) == absolute(pb);
}

uint64_t freeSpaceFor(Host& host, const std::string& name) {
  std::string path, err;
  if (!resolveName(host, name, &path, &err)) return 0;
  // The nearest folder that exists carries the file system.
  std::string folder = folderOf(path);
  for (int depth = 0; depth < 256; ++depth) {
    if (host.fs().kindOf(folder) == EntryKind::kDirectory) break;
    std::string up = folderOf(folder);
    if (up == folder) break;
    folder = up;
  }
  uint64_t bytes = 0;
  return host.fs().freeSpace(folder, &bytes) ? bytes : 0;
}

bool matchWildcard(const std::string& pattern, const std::string& name) {
  // Iterative glob with backtracking to the last "*".
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // DOS: "NAME.*" also matches a name without an extension.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*' &&
      name.find('.') == std::string::npos)
    return true;
  return p == pattern.size();
}

std::vector<std::string> findFiles(Host& host, const std::string& pattern) {
  std::vector<std::string> found;
  size_t cut = pattern.find_last_of("\\/");
  std::string folderName, mask;
  if (cut != std::string::npos) {
    folderName = pattern.substr(0, cut + 1);
    mask = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    folderName = pattern.substr(0, 2);
    mask = pattern.substr(2);
  } else {
    mask = pattern;
  }
  std::string folder, err;
  if (folderName.empty()) {
    folder = ".";
  } else if (!resolveName(host, folderName, &folder, &err)) {
    return found;
  }
  std::vector<DirEntry> entries;
  if (!host.fs().listDirectory(folder, &entries, &err)) return found;
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile || !matchWildcard(mask, e.name)) continue;
    std::string upper = e.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    found.push_back(upper);
  }
  std::sort(found.begin(), found.end());
  return found;
}

ReplacementFile::~ReplacementFile() { abandon(); }

bool ReplacementFile::begin(const std::string& finalName, std::string* err) {
  if (!resolveName(host_, finalName, &finalPath_, err)) return false;
  std::string folder = folderOf(finalPath_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath_ = (folder == "." && finalPath_.find('/') == std::string::npos
                     ? std::string()
                     : folder + "/") +
                ".vorla-" + std::to_string(::getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    file_ = host_.fs().open(tempPath_, OpenMode::kCreateNew, err);
    if (file_) return true;
    if (*err != "File exists") break;
  }
  tempPath_.clear();
  return false;
}

bool ReplacementFile::commit(std::string* err) {
  if (!file_->sync(err)) return false;
  file_.reset();
  if (host_.fs().kindOf(finalPath_) == EntryKind::kFile) {
    std::string ignored;
    host_.fs().copyMode(finalPath_, tempPath_, &ignored);
  }
  if (!host_.fs().rename(tempPath_, finalPath_, err)) return false;
  tempPath_.clear();
  return true;
}

void ReplacementFile::abandon() {
  file_.reset();
  if (!tempPath_.empty()) {
    std::string ignored;
    host_.fs().remove(tempPath_, &ignored);
    tempPath_.clear();
  }
}

}  // namespace vorla
