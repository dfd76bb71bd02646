/*
 * Keeps a file tree in memory as a map from path to shared node (bytes and flags), a set of
 * folders and a map from link name to target text. Every call turns its path into a key through
 * followFrom, which adds the working folder, normalises and splices in link targets. plain()
 * leaves the last component alone, for calls that act on a link itself. Handles share their node,
 * so they survive a rename and see a truncation, and every write passes through chargeWrite.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vorla {

// writable is false for kRead opens, and the file-system pointer reaches the write budget.
class MemoryFile : public File {
 public:
  MemoryFile(MemoryFileSystem* fs, std::shared_ptr<MemoryFileSystem::Node> node,
             bool writable)
      : fs_(fs), node_(std::move(node)), writable_(writable) {}

  bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
              SystemError*) override {
    const std::string& b = node_->bytes;
    // Reading at or past the end succeeds with *got = 0, which is how end of file shows.
    if (offset >= b.size()) {
      *got = 0;
      return true;
    }
    size_t take = std::min<uint64_t>(n, b.size() - offset);
    memcpy(buffer, b.data() + offset, take);
    *got = take;
    return true;
  }

  bool writeAt(uint64_t offset, const void* buffer, size_t n,
               SystemError* err) override {
    // A read-only handle fails with EBADF before anything is charged to the budget.
    if (!writable_) {
      *err = {EBADF, "Bad file descriptor"};
      return false;
    }
    // A write refused for space changes neither the file nor the count of bytes written.
    if (!fs_->chargeWrite(n)) {
      *err = {ENOSPC, "No space left on device"};
      return false;
    }
    std::string& b = node_->bytes;
    // A gap past the end is zero-filled, and even a zero-length write past the end grows the file
    // to that offset.
    if (b.size() < offset + n) b.resize(offset + n, '\0');
    if (n) memcpy(&b[offset], buffer, n);
    return true;
  }

  bool size(uint64_t* bytes, SystemError*) override {
    *bytes = node_->bytes.size();
    return true;
  }

  bool sync(SystemError*) override { return true; }

 private:
  MemoryFileSystem* fs_;
  std::shared_ptr<MemoryFileSystem::Node> node_;
  bool writable_;
};

// "" and "/" are the roots of the relative and the absolute tree, so addDirectory stops climbing
// at them and parentOf of a top-level name finds them.
MemoryFileSystem::MemoryFileSystem() {
  directories_.insert("");
  directories_.insert("/");
}

// Drops empty and "." parts, and ".." removes the part before it but never climbs above the root.
// So "/a/./b/../c" gives "/a/c", "../x" gives "x" and "//" gives "/".
std::string MemoryFileSystem::normalise(const std::string& path) {
  bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  return out;
}

std::string MemoryFileSystem::parentOf(const std::string& normalised) {
  size_t slash = normalised.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return normalised.substr(0, slash);
}

// Each pass looks every path prefix up in links_. At the first link it puts the target, taken from
// the link's folder when relative, in front of the remaining parts, and then starts over. Example:
// link /a/l to d turns /a/l/f into /a/d/f. Forty passes bound a loop of links, and the path
// reached by then is returned.
std::string MemoryFileSystem::followFrom(std::string path, bool last) const {
  if (!workingDir.empty() && (path.empty() || path[0] != '/'))
    path = workingDir + "/" + path;
  path = normalise(path);
  for (int hops = 0; hops < 40; ++hops) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    for (size_t i = absolute ? 1 : 0; i <= path.size();) {
      size_t j = path.find('/', i);
      if (j == std::string::npos) j = path.size();
      if (j > i) parts.push_back(path.substr(i, j - i));
      i = j + 1;
    }
    std::string prefix = absolute ? "/" : "";
    bool changed = false;
    for (size_t k = 0; k < parts.size(); ++k) {
      prefix += (prefix.empty() || prefix == "/" ? "" : "/") + parts[k];
      // plain() stops before the last component, so a link there stays a link.
      if (k + 1 == parts.size() && !last) break;
      auto link = links_.find(prefix);
      if (link == links_.end()) continue;
      std::string target = link->second;
      if (target.empty() || target[0] != '/') {
        std::string folder = parentOf(prefix);
        target = folder.empty() ? target : folder + "/" + target;
      }
      for (size_t r = k + 1; r < parts.size(); ++r) target += "/" + parts[r];
      path = normalise(target);
      changed = true;
      break;
    }
    if (!changed) return path;
  }
  return path;
}

std::string MemoryFileSystem::plain(const std::string& path) const {
  return followFrom(path, false);
}

std::string MemoryFileSystem::followed(const std::string& path) const {
  return followFrom(path, true);
}

// With failWritesAfter at 10 and 8 bytes written, a 3-byte write fails (11 > 10) and leaves the
// count at 8, so a 2-byte write still fits.
bool MemoryFileSystem::chargeWrite(size_t n) {
  if (failWritesAfter >= 0 &&
      written_ + static_cast<int64_t>(n) > failWritesAfter)
    return false;
  written_ += static_cast<int64_t>(n);
  return true;
}

void MemoryFileSystem::addDirectory(const std::string& path) {
  std::string p = followed(path);
  while (!directories_.count(p)) {
    directories_.insert(p);
    p = parentOf(p);
  }
}

// A file already at that name gets a fresh node, so handles open on the old node keep its bytes.
void MemoryFileSystem::addFile(const std::string& path,
                               const std::string& bytes) {
  std::string p = followed(path);
  addDirectory(parentOf(p));
  auto node = std::make_shared<Node>();
  node->bytes = bytes;
  files_[p] = node;
}

void MemoryFileSystem::setReadOnly(const std::string& path, bool readOnly) {
  auto it = files_.find(followed(path));
  if (it != files_.end()) it->second->readOnly = readOnly;
}

void MemoryFileSystem::setUnreadable(const std::string& path) {
  auto it = files_.find(followed(path));
  if (it != files_.end()) it->second->unreadable = true;
}

// The name is taken with plain(), so a link already there is replaced, not followed. The target is
// stored as text and resolved only when a path goes through it.
void MemoryFileSystem::addLink(const std::string& path,
                               const std::string& target) {
  std::string p = plain(path);
  addDirectory(parentOf(p));
  links_[p] = target;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return files_.count(followed(path)) > 0;
}

bool MemoryFileSystem::isLink(const std::string& path) const {
  return links_.count(plain(path)) > 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  auto it = files_.find(followed(path));
  return it == files_.end() ? std::string() : it->second->bytes;
}

std::set<std::string> MemoryFileSystem::fileNames() const {
  std::set<std::string> names;
  for (const auto& f : files_) names.insert(f.first);
  return names;
}

// Folders are refused first. kRead and kReadWrite need an existing, readable file, and kReadWrite
// also needs it writable.
std::unique_ptr<File> MemoryFileSystem::open(const std::string& path,
                                             OpenMode mode, SystemError* err) {
  std::string p = followed(path);
  if (directories_.count(p)) {
    *err = {EISDIR, "Is a directory"};
    return nullptr;
  }
  auto it = files_.find(p);
  if (mode == OpenMode::kRead || mode == OpenMode::kReadWrite) {
    if (it == files_.end()) {
      *err = {ENOENT, "No such file or directory"};
      return nullptr;
    }
    if (mode == OpenMode::kReadWrite && it->second->readOnly) {
      *err = {EACCES, "Permission denied"};
      return nullptr;
    }
    if (it->second->unreadable) {
      *err = {EACCES, "Permission denied"};
      return nullptr;
    }
    return std::make_unique<MemoryFile>(this, it->second,
                                        mode == OpenMode::kReadWrite);
  }
  // EEXIST is checked before read-only, so kCreateNew on a read-only file reports the name as
  // taken.
  if (it != files_.end() && mode == OpenMode::kCreateNew) {
    *err = {EEXIST, "File exists"};
    return nullptr;
  }
  if (!directories_.count(parentOf(p))) {
    *err = {ENOENT, "No such file or directory"};
    return nullptr;
  }
  if (it != files_.end()) {
    if (it->second->readOnly) {
      *err = {EACCES, "Permission denied"};
      return nullptr;
    }
    // Clearing the shared node empties the file for every handle already open on it.
    it->second->bytes.clear();
    return std::make_unique<MemoryFile>(this, it->second, true);
  }
  auto node = std::make_shared<Node>();
  files_[p] = node;
  return std::make_unique<MemoryFile>(this, node, true);
}

EntryKind MemoryFileSystem::kindOf(const std::string& path) {
  std::string p = followed(path);
  if (files_.count(p)) return EntryKind::kFile;
  if (directories_.count(p)) return EntryKind::kDirectory;
  return EntryKind::kNone;
}

bool MemoryFileSystem::listDirectory(const std::string& path,
                                     std::vector<DirEntry>* entries,
                                     SystemError* err) {
  std::string p = followed(path);
  if (!directories_.count(p)) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  entries->clear();
  // Files, folders and links are gathered in three passes. A link's kind is its target's, or kNone
  // when the target is missing.
  for (const auto& f : files_)
    if (parentOf(f.first) == p && f.first != p)
      entries->push_back({f.first.substr(f.first.rfind('/') + 1),
                          EntryKind::kFile});
  for (const auto& d : directories_)
    if (!d.empty() && d != "/" && parentOf(d) == p)
      entries->push_back({d.substr(d.rfind('/') + 1), EntryKind::kDirectory});
  for (const auto& l : links_)
    if (parentOf(l.first) == p)
      entries->push_back({l.first.substr(l.first.rfind('/') + 1), kindOf(l.first)});
  for (auto& e : *entries)
    if (e.name.empty()) e.name.assign(1, '/');  // g++ 12 warns wrongly on = "/"
  std::sort(entries->begin(), entries->end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

bool MemoryFileSystem::remove(const std::string& path, SystemError* err) {
  // The last component is not followed, so a link is removed itself and skips the read-only check.
  // A folder name fails with ENOENT.
  std::string p = plain(path);
  if (links_.erase(p)) return true;
  auto it = files_.find(p);
  if (it != files_.end() && it->second->readOnly) {
    *err = {EACCES, "Permission denied"};
    return false;
  }
  if (it == files_.end()) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  files_.erase(it);
  return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to,
                              SystemError* err) {
  if (failRenames) {
    *err = {EIO, "Input/output error"};
    return false;
  }
  // The last component of each name is not followed. A read-only target is refused before the
  // source's existence is checked.
  std::string f = plain(from), t = plain(to);
  auto target = files_.find(t);
  if (target != files_.end() && target->second->readOnly) {
    *err = {EACCES, "Permission denied"};
    return false;
  }
  auto it = files_.find(f);
  if (it == files_.end()) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  if (directories_.count(t) || !directories_.count(parentOf(t))) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  // The node moves to the new name, so open handles keep working, and any file or link at `to` is
  // replaced.
  auto node = it->second;
  files_.erase(it);
  links_.erase(t);
  files_[t] = node;
  return true;
}

// Reports the fixed freeBytes for any existing folder; writes do not lower it.
bool MemoryFileSystem::freeSpace(const std::string& folder, uint64_t* bytes,
                                 SystemError* err) {
  if (!directories_.count(followed(folder))) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  *bytes = freeBytes;
  return true;
}

bool MemoryFileSystem::copyMode(const std::string& from, const std::string& to,
                                SystemError* err) {
  auto f = files_.find(followed(from));
  auto t = files_.find(followed(to));
  if (f == files_.end() || t == files_.end()) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  // Only the read-only flag is copied; `to` keeps its own unreadable flag.
  t->second->readOnly = f->second->readOnly;
  return true;
}

// Compares nodes, so names that reach one path through links match, and a missing name gives
// false.
bool MemoryFileSystem::sameFile(const std::string& a, const std::string& b) {
  auto x = files_.find(followed(a));
  auto y = files_.find(followed(b));
  return x != files_.end() && y != files_.end() && x->second == y->second;
}

// Gives the followed, normalised path, which is absolute when workingDir is set, or false when no
// file or folder lies there.
bool MemoryFileSystem::realPath(const std::string& path, std::string* real) {
  std::string p = followed(path);
  if (!files_.count(p) && !directories_.count(p)) return false;
  *real = p;
  return true;
}

bool MemoryFileSystem::readLink(const std::string& path, std::string* target) {
  auto it = links_.find(plain(path));
  if (it == links_.end()) return false;
  *target = it->second;
  return true;
}

// Only a file's read-only flag counts; folders and unreadable files give false.
bool MemoryFileSystem::isReadOnly(const std::string& path, SystemError* why) {
  auto it = files_.find(followed(path));
  if (it == files_.end() || !it->second->readOnly) return false;
  *why = {EACCES, "Permission denied"};
  return true;
}

bool MemoryFileSystem::syncFolder(const std::string&, SystemError* err) {
  if (failFolderSync) {
    *err = {EIO, "Input/output error"};
    return false;
  }
  ++folderSyncs;
  return true;
}

// Paths are kept as spelled, not normalised, so releaseTemporary must use the same spelling.
// Nothing here removes the files.
void MemoryFileSystem::holdTemporary(const std::string& path) {
  held_.insert(path);
}

void MemoryFileSystem::releaseTemporary(const std::string& path) {
  held_.erase(path);
}

}  // namespace vorla
