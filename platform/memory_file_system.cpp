#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorla {

class MemoryFile : public File {
 public:
  MemoryFile(MemoryFileSystem* fs, std::shared_ptr<MemoryFileSystem::Node> node,
             bool writable)
      : fs_(fs), node_(std::move(node)), writable_(writable) {}

  bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
              std::string*) override {
    const std::string& b = node_->bytes;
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
               std::string* err) override {
    if (!writable_) {
      *err = "Bad file descriptor";
      return false;
    }
    if (!fs_->chargeWrite(n)) {
      *err = "No space left on device";
      return false;
    }
    std::string& b = node_->bytes;
    if (b.size() < offset + n) b.resize(offset + n, '\0');
    if (n) memcpy(&b[offset], buffer, n);
    return true;
  }

  bool size(uint64_t* bytes, std::string*) override {
    *bytes = node_->bytes.size();
    return true;
  }

  bool sync(std::string*) override { return true; }

 private:
  MemoryFileSystem* fs_;
  std::shared_ptr<MemoryFileSystem::Node> node_;
  bool writable_;
};

MemoryFileSystem::MemoryFileSystem() {
  directories_.insert("");
  directories_.insert("/");
}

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

bool MemoryFileSystem::chargeWrite(size_t n) {
  if (failWritesAfter >= 0 &&
      written_ + static_cast<int64_t>(n) > failWritesAfter)
    return false;
  written_ += static_cast<int64_t>(n);
  return true;
}

void MemoryFileSystem::addDirectory(const std::string& path) {
  std::string p = normalise(path);
  while (!directories_.count(p)) {
    directories_.insert(p);
    p = parentOf(p);
  }
}

void MemoryFileSystem::addFile(const std::string& path,
                               const std::string& bytes) {
  std::string p = normalise(path);
  addDirectory(parentOf(p));
  auto node = std::make_shared<Node>();
  node->bytes = bytes;
  files_[p] = node;
}

void MemoryFileSystem::setReadOnly(const std::string& path, bool readOnly) {
  auto it = files_.find(normalise(path));
  if (it != files_.end()) it->second->readOnly = readOnly;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return files_.count(normalise(path)) > 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  auto it = files_.find(normalise(path));
  return it == files_.end() ? std::string() : it->second->bytes;
}

std::set<std::string> MemoryFileSystem::fileNames() const {
  std::set<std::string> names;
  for (const auto& f : files_) names.insert(f.first);
  return names;
}

std::unique_ptr<File> MemoryFileSystem::open(const std::string& path,
                                             OpenMode mode, std::string* err) {
  std::string p = normalise(path);
  if (directories_.count(p)) {
    *err = "Is a directory";
    return nullptr;
  }
  auto it = files_.find(p);
  if (mode == OpenMode::kRead || mode == OpenMode::kReadWrite) {
    if (it == files_.end()) {
      *err = "No such file or directory";
      return nullptr;
    }
    if (mode == OpenMode::kReadWrite && it->second->readOnly) {
      *err = "Permission denied";
      return nullptr;
    }
    return std::make_unique<MemoryFile>(this, it->second,
                                        mode == OpenMode::kReadWrite);
  }
  if (it != files_.end() && mode == OpenMode::kCreateNew) {
    *err = "File exists";
    return nullptr;
  }
  if (!directories_.count(parentOf(p))) {
    *err = "No such file or directory";
    return nullptr;
  }
  if (it != files_.end()) {
    if (it->second->readOnly) {
      *err = "Permission denied";
      return nullptr;
    }
    it->second->bytes.clear();
    return std::make_unique<MemoryFile>(this, it->second, true);
  }
  auto node = std::make_shared<Node>();
  files_[p] = node;
  return std::make_unique<MemoryFile>(this, node, true);
}

EntryKind MemoryFileSystem::kindOf(const std::string& path) {
  std::string p = normalise(path);
  if (files_.count(p)) return EntryKind::kFile;
  if (directories_.count(p)) return EntryKind::kDirectory;
  return EntryKind::kNone;
}

bool MemoryFileSystem::listDirectory(const std::string& path,
                                     std::vector<DirEntry>* entries,
                                     std::string* err) {
  std::string p = normalise(path);
  if (!directories_.count(p)) {
    *err = "No such file or directory";
    return false;
  }
  entries->clear();
  for (const auto& f : files_)
    if (parentOf(f.first) == p && f.first != p)
      entries->push_back({f.first.substr(f.first.rfind('/') + 1),
                          EntryKind::kFile});
  for (const auto& d : directories_)
    if (!d.empty() && d != "/" && parentOf(d) == p)
      entries->push_back({d.substr(d.rfind('/') + 1), EntryKind::kDirectory});
  for (auto& e : *entries)
    if (e.name.empty()) e.name = "/";
  return true;
}

bool MemoryFileSystem::remove(const std::string& path, std::string* err) {
  auto it = files_.find(normalise(path));
  if (it == files_.end()) {
    *err = "No such file or directory";
    return false;
  }
  files_.erase(it);
  return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to,
                              std::string* err) {
  if (failRenames) {
    *err = "Input/output error";
    return false;
  }
  std::string f = normalise(from), t = normalise(to);
  auto it = files_.find(f);
  if (it == files_.end()) {
    *err = "No such file or directory";
    return false;
  }
  if (directories_.count(t) || !directories_.count(parentOf(t))) {
    *err = "No such file or directory";
    return false;
  }
  auto node = it->second;
  files_.erase(it);
  files_[t] = node;
  return true;
}

bool MemoryFileSystem::freeSpace(const std::string& folder, uint64_t* bytes) {
  if (!directories_.count(normalise(folder))) return false;
  *bytes = freeBytes;
  return true;
}

bool MemoryFileSystem::copyMode(const std::string& from, const std::string& to,
                                std::string* err) {
  auto f = files_.find(normalise(from));
  auto t = files_.find(normalise(to));
  if (f == files_.end() || t == files_.end()) {
    *err = "No such file or directory";
    return false;
  }
  t->second->readOnly = f->second->readOnly;
  return true;
}

bool MemoryFileSystem::sameFile(const std::string& a, const std::string& b) {
  auto x = files_.find(normalise(a));
  auto y = files_.find(normalise(b));
  return x != files_.end() && y != files_.end() && x->second == y->second;
}

}  // namespace vorla
